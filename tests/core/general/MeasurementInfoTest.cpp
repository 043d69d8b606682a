/*
 * Checks how the texts that accompany a measurement are found, handed back and written out. A .SSF
 * file is taken before a .INF file, and the .PRO protocol fills the texts when neither is there;
 * it also supplies the date, time and extra remarks for the summary and causes an information file
 * to be written. Each test lays out the files it needs in a fresh folder, runs the operation and
 * compares results, the written files byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/general/MeasurementInfo.h"
#include "core/general/Standard.h"
#include "support/TempDir.h"

namespace {

// The umlaut and the sharp s are single code-page bytes, not UTF-8, so the comparison also fixes
// the encoding of the output.
const std::string H1 =
    "ACHTUNG!!!! Dieser File dient als Information \r\n"
    "             \xC4nderungen haben KEINEN Einflu\xDF auf die Daten-Verarbeitung!!\r\n";
const std::string H2Start = "Me\xDF" "objekt:     \t";
// Expected only when a protocol supplies date and time; the run without one has the first two
// headings but not this line.
const std::string H3 = "\r\nDatei\tBeschreibung\tDatum der Messung\tZeit\tDauer\tAbtastrate\r\n";

// Below the dashed line, the first line is skipped and the next two give object and description,
// each cut at the run of blanks. Later lines are extra remarks, of which the indented and the
// empty one are left out.
const char* kProtocol =
    "Protokoll der Messung\r\n"
    "Messung beendet am:    31.12.2004   16:45:10\r\n"
    "---------------- Kommentar am Ende der Messung ----------\r\n"
    "ignored\r\n"
    "Achse vorn   Rest der Zeile\r\n"
    "Fahrt 1   x\r\n"
    "Zusatz eins   \r\n"
    "          eingerueckt\r\n"
    "\r\n"
    "Zusatz zwei\r\n";

class MeasurementInfo : public ::testing::Test {
 protected:
  MeasurementInfo() {
    record.FileName = "run7.RMS";
    // 12000 samples at 400 Hz give the 30.00 sec expected in the summaries.
    record.EndSample = 12000;
    record.SampleRate = 400.0;
    data = (dir / "run7.RMS").string();
  }
  // Runs the operation with an open summary file and returns what it wrote there.
  std::string withSummary(int header, std::string* object) {
    kv::TextFileWriter out;
    EXPECT_TRUE(out.open(dir / "summary.txt", kv::TextFileWriter::Mode::Create));
    EXPECT_EQ(WriteMeasurementInfo(1, header, data, &out, object, &record), 1);
    // The file must be closed before it is read back, or buffered text could be missing.
    EXPECT_TRUE(out.close());
    return kvtest::readBytes(dir / "summary.txt");
  }
  kvtest::TempDir dir;
  CInputfileinfo record;
  CFilename data;
};

TEST_F(MeasurementInfo, SsfWinsOverInfAndIsRewrittenWhenAProtocolExists) {
  kvtest::writeBytes(dir / "run7.SSF", "SSF-Objekt\nSSF-Beschreibung\n");
  kvtest::writeBytes(dir / "run7.INF", "INF-Objekt\nINF-Beschreibung\n");
  kvtest::writeBytes(dir / "run7.PRO", kProtocol);
  std::string object;
  const std::string summary = withSummary(1, &object);
  EXPECT_EQ(object, "SSF-Objekt");
  EXPECT_EQ(record.Description, "SSF-Beschreibung");
  // The extra remarks are joined on in the summary line only; the record and the rewritten file
  // keep the plain description.
  EXPECT_EQ(summary, H1 + H2Start + "SSF-Objekt\r\n" + H3 +
                         "run7.RMS\tSSF-Beschreibung Zusatz eins Zusatz zwei \t31.12.2004\t"
                         "16:45:10\t30.00 sec\t400.0 Hz\r\n");
  // Rewriting turns the line end into CR LF and puts none after the last line. The .INF file,
  // which was not chosen, keeps its bytes.
  EXPECT_EQ(kvtest::readBytes(dir / "run7.SSF"), "SSF-Objekt\r\nSSF-Beschreibung");
  EXPECT_EQ(kvtest::readBytes(dir / "run7.INF"), "INF-Objekt\nINF-Beschreibung\n");
}

TEST_F(MeasurementInfo, ProtocolAloneFillsTheTextsAndWritesTheInformationFile) {
  kvtest::writeBytes(dir / "run7.PRO", kProtocol);
  std::string object;
  const std::string summary = withSummary(0, &object);
  EXPECT_EQ(object, "Achse vorn");
  EXPECT_EQ(record.Description, "Fahrt 1");
  EXPECT_EQ(summary, "run7.RMS\tFahrt 1 Zusatz eins Zusatz zwei \t31.12.2004\t16:45:10\t"
                     "30.00 sec\t400.0 Hz\r\n");
  EXPECT_EQ(kvtest::readBytes(dir / "run7.INF"), "Achse vorn\r\nFahrt 1");
}

TEST_F(MeasurementInfo, WithoutProtocolTheInformationFileIsOnlyRead) {
  kvtest::writeBytes(dir / "run7.INF", "Objekt\r\nBeschreibung\r\n");
  std::string object;
  const std::string summary = withSummary(1, &object);
  EXPECT_EQ(object, "Objekt");
  EXPECT_EQ(record.Description, "Beschreibung");
  // Without a protocol the name is padded to 30 columns, 8 characters plus 22 blanks, and the date
  // and time fields are absent.
  EXPECT_EQ(summary, H1 + H2Start + "Objekt\r\n" + "run7.RMS" + std::string(22, ' ') +
                         "\tBeschreibung\t30.00 sec\t400.0 Hz\r\n");
  EXPECT_EQ(kvtest::readBytes(dir / "run7.INF"), "Objekt\r\nBeschreibung\r\n");
}

TEST_F(MeasurementInfo, TheUtilityObjectKeepsBothTexts) {
  kvtest::writeBytes(dir / "run7.INF", "Objekt\nBeschreibung\n");
  CStandard standard;
  std::string object;
  // This form also stores both texts in the object passed first, and the summary writer may be
  // null.
  EXPECT_EQ(WriteMeasurementInfo(standard, 0, 0, data, nullptr, &object, &record), 1);
  EXPECT_EQ(standard.m_text1, "Objekt");
  EXPECT_EQ(standard.m_text2, "Beschreibung");
  EXPECT_EQ(object, "Objekt");
}

TEST_F(MeasurementInfo, CallersTextsStayAndBlankDescriptionsWriteNoFileLine) {
  kvtest::writeBytes(dir / "run7.INF", "Objekt\nBeschreibung\n");
  std::string object = "Mein Objekt";
  // Ten leading blanks mark the description as blank, so no summary line is written, and with
  // header 0 the file stays empty. Texts the caller has already set win over those in the .INF
  // file.
  record.Description = std::string(10, ' ') + "eingerueckt";
  EXPECT_EQ(withSummary(0, &object), "");
  EXPECT_EQ(object, "Mein Objekt");
  EXPECT_EQ(record.Description, std::string(10, ' ') + "eingerueckt");
}

TEST_F(MeasurementInfo, ShortTextsLeaveAnEmptyInformationFile) {
  kvtest::writeBytes(dir / "run7.PRO", "nothing to see\r\n");
  std::string object = "A";
  record.Description = "B";
  EXPECT_EQ(WriteMeasurementInfo(0, 0, data, nullptr, &object, &record), 1);
  // One-letter texts are too short to be written, yet the file is still created.
  EXPECT_EQ(kvtest::readBytes(dir / "run7.INF"), "");
}

TEST_F(MeasurementInfo, APathWithoutDotUsesTheWholeNameAsBase) {
  EXPECT_EQ(MeasurementInfoBase("/m/run7"), "/m/run7");
  EXPECT_EQ(MeasurementInfoBase("/m/run7.RMS"), "/m/run7");
  kvtest::writeBytes(dir / "plain.INF", "O\nD\n");
  std::string object;
  // Cleared because a description that is already set would not be replaced by the file's.
  record.Description.clear();
  // A relative name from inside the folder: the temporary folder's own path may hold a dot,
  // which (as intended) would then be taken for the extension's.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  WriteMeasurementInfo(0, 0, "plain", nullptr, &object, &record);
  // The current folder belongs to the whole process, so it is put back before the temporary folder
  // goes away and other tests run.
  std::filesystem::current_path(before);
  EXPECT_EQ(object, "O");
  EXPECT_EQ(record.Description, "D");
}

TEST_F(MeasurementInfo, ProFileReaderPrefersTheInformationFile) {
  kvtest::writeBytes(dir / "run7.PRO", kProtocol);
  {
    // This reader is gone before the .INF file appears, so the next one starts afresh.
    CProFile p(data);
    EXPECT_EQ(p.GetMeasuredObject(), "Achse vorn");
    EXPECT_EQ(p.GetDescription(), "Fahrt 1");
  }
  kvtest::writeBytes(dir / "run7.INF", "Aus INF\nBeschreibung INF\n");
  CProFile p(data);
  EXPECT_EQ(p.GetMeasuredObject(), "Aus INF");
  EXPECT_EQ(p.GetDescription(), "Beschreibung INF");

  std::string late;
  for (int i = 0; i < 500; ++i) late += "line\r\n";
  late += std::string(kProtocol).substr(std::string(kProtocol).find("----"));
  kvtest::writeBytes(dir / "late.PRO", late);  // the marker comes after 500 lines
  CProFile q((dir / "late.RMS").string());
  // The search for the marker has given up by then, which leaves empty texts and no error.
  EXPECT_EQ(q.GetMeasuredObject(), "");
  EXPECT_EQ(q.GetDescription(), "");
}

}  // namespace
