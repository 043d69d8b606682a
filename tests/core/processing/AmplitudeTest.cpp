// Amplitude counting by classes of a reference channel: the table of one file to the
// character (class bounds as printed hold the values counted in them, real values equal to
// the old empty markers), the three kinds, one table per file, a skipped file reported.
#include "core/processing/Amplitude.h"

#include "ProcessingFixture.h"

using namespace proctest;

namespace {

const std::vector<double> kReference = {5, 15, 9.99, 10, 39, 45, -7};
const std::vector<double> kSecond = {1, 2, 3, 4, 5, 6, 7};
const std::vector<double> kThird = {9999999, -1, 2, 8, 0, 0, -9999999};

class AmplitudeTest : public RunTest {
 protected:
  // The shift moves channel 2 only, so the classes stay the same and files differ just in that
  // column.
  void write(const std::string& name, double shift = 0.0) {
    SignalSpec spec;
    spec.channels = 3;
    spec.samples = kReference.size();
    // Wide enough for the samples of ±9999999 in channel 3.
    spec.range = 1e8;
    writeSignal(dir.path(), name, spec, [shift](std::uint64_t s, int c) {
      // Samples are numbered from 1, the vectors from 0.
      const std::size_t i = static_cast<std::size_t>(s - 1);
      return c == 1 ? kReference[i] : c == 2 ? kSecond[i] + shift : kThird[i];
    });
  }
  CKolvarDoc makeDoc(std::vector<CInputfileinfo> files) {
    CKolvarDoc doc = document(dir.path(), std::move(files), false);
    // Channel numbers start at index 1; the entry at 0 is not counted in m_channelCount.
    doc.m_channels = {0, 1, 2, 3};
    doc.m_channelCount = 3;
    doc.m_classCount = 4;
    doc.m_classInfos.assign(3, CMainClassInfo());
    // Class infos count from 0, so this is channel 1, the default reference.
    doc.m_classInfos[0].Lower = 0.0;
    doc.m_classInfos[0].Upper = 40.0;
    return doc;
  }
  CAmplitudeResult run(const CKolvarDoc& doc, std::int16_t kind, int reference = 1) {
    CAmplitudeSettings settings;
    settings.referenceChannel = reference;
    settings.kind = kind;
    return RunAmplitudeCounting(doc, settings, progress, report);
  }
};

// The reference channel has no column of its own.
const char* const kHead = "Klasse\tUntergrenze\tObergrenze\tCh2\tCh3\t\r\n";

}  // namespace

TEST_F(AmplitudeTest, TablesOfTheThreeKindsToTheCharacter) {
  write("A.RMS");
  const CKolvarDoc doc = makeDoc({record("A.RMS", FT_LURAN)});
  struct Case {
    std::int16_t kind;
    // Class 1 takes samples 0, 2 and 6: channel 2 gives 1, 3 and 7, hence maximum 7, minimum 1 and
    // half range (7 - 1) / 2 = 3.
    std::string rows;
  } cases[] = {
      {CAmplitudeSettings::kMaximum,
       " 1\t     0.000\t    10.000\t     7.000\t9999999.000\t\r\n"
       " 2\t    10.000\t    20.000\t     4.000\t     8.000\t\r\n"
       " 3\t    20.000\t    30.000\t   \t   \t\r\n"
       " 4\t    30.000\t    40.000\t     6.000\t     0.000\t\r\n"},
      {CAmplitudeSettings::kMinimum,
       " 1\t     0.000\t    10.000\t     1.000\t-9999999.000\t\r\n"
       " 2\t    10.000\t    20.000\t     2.000\t    -1.000\t\r\n"
       " 3\t    20.000\t    30.000\t   \t   \t\r\n"
       " 4\t    30.000\t    40.000\t     5.000\t     0.000\t\r\n"},
      {CAmplitudeSettings::kHalfRange,
       " 1\t     0.000\t    10.000\t     3.000\t9999999.000\t\r\n"
       " 2\t    10.000\t    20.000\t     1.000\t     4.500\t\r\n"
       " 3\t    20.000\t    30.000\t   \t   \t\r\n"
       " 4\t    30.000\t    40.000\t     0.500\t     0.000\t\r\n"},
  };
  for (const Case& c : cases) {
    const CAmplitudeResult r = run(doc, c.kind);
    ASSERT_EQ(r.written.size(), 1u);
    // Every kind writes the same A.AMP, so the comparison also shows that a run replaces the
    // earlier table.
    EXPECT_EQ(kvtest::readBytes(dir / "A.AMP"), kHead + c.rows) << "kind " << c.kind;
  }
  EXPECT_TRUE(report.requests().empty());
}

TEST_F(AmplitudeTest, EachFileGetsItsOwnTableAndASkippedFileIsReported) {
  write("A.RMS");
  write("B.RMS", 100.0);
  // The missing file stands in the middle, so B's table proves that the run goes on after it.
  const CKolvarDoc doc = makeDoc(
      {record("A.RMS", FT_LURAN), record("MISSING.RMS", FT_LURAN), record("B.RMS", FT_LURAN)});
  const CAmplitudeResult r = run(doc, CAmplitudeSettings::kMaximum);
  ASSERT_EQ(r.written.size(), 2u);
  ASSERT_EQ(r.skipped.size(), 1u);
  EXPECT_NE(r.skipped[0].find("MISSING.RMS"), std::string::npos);
  EXPECT_FALSE(report.requests().empty());
  const std::string b = kvtest::readBytes(dir / "B.AMP");
  EXPECT_NE(b.find(" 1\t     0.000\t    10.000\t   107.000\t"), std::string::npos) << b;
  // The tab and padding keep this from matching B's 107.000.
  EXPECT_NE(kvtest::readBytes(dir / "A.AMP").find("\t     7.000\t"), std::string::npos);
}

TEST_F(AmplitudeTest, ReferenceOutsideTheChannelListWritesNothing) {
  write("A.RMS");
  CKolvarDoc doc = makeDoc({record("A.RMS", FT_LURAN)});
  // Channel 1 stays in the file but leaves the selection, which is enough to refuse it as
  // reference.
  doc.m_channels = {0, 2, 3};
  const CAmplitudeResult r = run(doc, CAmplitudeSettings::kMaximum, 1);
  EXPECT_TRUE(r.written.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "A.AMP"));
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Ungültige Kanalauswahl !\nGültige Kanäle: 1- 3");
}
