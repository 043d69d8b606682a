// Output names, output objects and the text export.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/dataio/ASCIIFile.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/InputfileDamage.h"
#include "core/dataio/Luran.h"
#include "core/dataio/RPCFile.h"
#include "MemoryFormat.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Each row pins one naming rule. The folder is dropped for both kinds of slash, and the extension
// follows the target code, or the pattern as for 400. In the mode 1 rows the infix appears only
// where source and target are equal: 300 to 300 gives run1_amp.PSD, 300 to 100 gives run1.RMS.
// addExt puts the old extension into the name, as in run1_RMS.DAT. Target 999 takes an X in place
// of the infix, and mode 2 puts a star in place of the name.
TEST(OutputNames, TableOfCases) {
  const struct {
    const char* pattern;
    int source, target;
    const char* path;
    const char* infix;
    int addExt, mode;
    const char* expected;
  } cases[] = {
      {"test.PSD", 300, 100, "C:\\data\\run1.RSP", "_amp", 0, 1, "run1.RMS"},
      {"test.PSD", 300, 300, "C:\\data\\run1.RSP", "_amp", 0, 1, "run1_amp.PSD"},
      {"test.PSD", 100, 300, "C:\\data\\run1.RMS", "_amp", 0, 1, "run1.PSD"},
      {"test.PSD", 100, 600, "C:\\data\\run1.RMS", "", 1, 0, "run1_RMS.DAT"},
      {"test.PSD", 100, 700, "C:\\data\\run1.RMS", "_f", 0, 0, "run1_f.DAC"},
      {"test.PSD", 100, 999, "C:\\data\\run1.RMS", "_amp", 0, 0, "run1X.DUM"},
      {"test.PSD", 100, 999, "C:\\data\\run1.RMS", "_amp", 1, 0, "run1_RMSX.DUM"},
      {"test", 100, 0, "C:\\data\\run1.RMS", "_s", 0, 0, "run1_s.DUM"},
      {"test.PSD", 100, 100, "C:\\data\\run1.RMS", "_amp", 0, 2, "*_amp.PSD"},
      {"test.PSD", 100, 400, "run2", "_t", 0, 0, "run2_t.PSD"},
      {"test.PSD", 500, 100, "/mnt/x/run3.DAT", "_r", 0, 0, "run3_r.RMS"},
  };
  // The message names path, target and mode, since a failure in the loop does not tell which row
  // it came from.
  for (const auto& c : cases)
    EXPECT_EQ(MakeOutputFileName(c.pattern, c.source, c.target, c.path, c.infix, c.addExt, c.mode),
              c.expected)
        << c.path << " " << c.target << " " << c.mode;
}

// CreateOutputFile also changes the name passed in, so each case checks both the object's paths
// and the caller's variable afterwards.
TEST(OutputFiles, FolderNameAndExtension) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  CFilename name("C:\\in\\run.dat");
  std::unique_ptr<CInputfile> f(CreateOutputFile("D:\\out\\", name, 100));
  ASSERT_NE(dynamic_cast<CLuran*>(f.get()), nullptr);
  EXPECT_EQ(f->GetMainPath(), "D:\\out\\run.RMS");
  EXPECT_EQ(f->GetDataPath(), "D:\\out\\run.DTA");
  EXPECT_EQ(name, "run.RMS");

  // With an empty folder the name keeps its own path and just gains the extension. Code 500 yields
  // a file of type 100, hence RMS.
  CFilename bare("C:\\in\\run");
  f.reset(CreateOutputFile("", bare, 500));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetFileType(), 100);
  EXPECT_EQ(f->GetMainPath(), "C:\\in\\run.RMS");
  EXPECT_EQ(bare, "C:\\in\\run.RMS");

  // Folder and name are joined as plain text, so the folder has to bring its own trailing
  // backslash.
  CFilename joined("run.RMS");
  f.reset(CreateOutputFile("D:\\out", joined, 100));
  EXPECT_EQ(f->GetMainPath(), "D:\\outrun.RMS");

  // RPC III targets keep the caller's name, reduced as for every code.
  CFilename rpc("C:\\in\\run.dat");
  f.reset(CreateOutputFile("D:\\out\\", rpc, 300));
  EXPECT_NE(dynamic_cast<CRPCFile*>(f.get()), nullptr);
  EXPECT_EQ(rpc, "run.dat");
  EXPECT_EQ(f->GetMainPath(), "D:\\out\\run.dat");
  // None of the calls above may have asked the user anything.
  EXPECT_TRUE(report.requests().empty());
}

// Writes three steps of n channels, then returns the bytes of the data file and hands those of the
// header file back through header. Creating the files anew lets one folder serve several calls.
std::string exportFiles(const kvtest::TempDir& dir, bool timeColumn, const char* format,
                        int n, std::string* header) {
  CASCIIFile f(CFilename(dir / "out.TXT"));
  EXPECT_EQ(f.GetHeaderPath(), CFilename(dir / "out.THE"));
  EXPECT_TRUE(f.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, false));
  f.InitNewFile(0, nullptr, n, 3, 0, 0, 0);
  for (int k = 1; k <= n; ++k) f.InitChannel(k, nullptr);
  if (n >= 1) {
    f.SetChannelName(1, "Kraft");
    f.SetChannelUnit(1, "kN");
    // The header test sees these as full scale 10.000000, half of 20.0, and pre load 1.500000. The
    // exported rows keep the values as passed.
    f.SetChannelGain(1, 20.0, 1.5);
  }
  f.Header().sampleRate = 100.0;
  f.SetWriteTimeColumn(timeColumn);
  f.SetSeparator(";");
  if (format) f.SetNumberFormat(format);
  EXPECT_EQ(f.WriteHeader(0, 0), 1);
  // Column 0 is a filler because WriteStep counts channels from 1. The infinity in step 2 checks
  // how a value that is not finite is exported.
  const double rows[3][3] = {{0, 1.5, -2}, {0, 2.25, std::numeric_limits<double>::infinity()}, {0, 3, 4}};
  for (int s = 1; s <= 3; ++s) f.WriteStep(static_cast<std::uint64_t>(s), rows[s - 1]);
  // Closed before the files are read back, so that the output is complete.
  f.Close();
  *header = kvtest::readBytes(dir / "out.THE");
  return kvtest::readBytes(dir / "out.TXT");
}

TEST(TextExport, HeaderAndRowsAsText) {
  kvtest::TempDir dir;
  std::string header;
  const std::string rows = exportFiles(dir, true, "%.3f", 2, &header);
  // At 100 Hz step s gets the time (s - 1) / 100, so step 3 shows 0.020000. The number format
  // applies to the channels but not to the time, and the infinity comes out as 0.000.
  EXPECT_EQ(rows,
            "0.000000;1.500;-2.000\r\n"
            "0.010000;2.250;0.000\r\n"
            "0.020000;3.000;4.000\r\n");
  const std::string rule = std::string(42, '-') + "\r\n";
  // The time column counts as channel 1, which makes three channels of two and moves Kraft to
  // number 2. The last channel shows the defaults InitChannel leaves.
  EXPECT_EQ(header,
            "Header for Textfile\r\n"
            "Data File:                 \t" + CFilename(dir / "out.TXT") + "\r\n"
            "Number of channels:        \t3\r\n"
            "Number of measuring points:\t3\r\n"
            "Sampling frequency:         \t100.000000\r\n" + rule +
            "Channel number:     \t1\r\n"
            "Channel description:\t Time \r\n"
            "Engineering units:  \t sec\r\n" + rule +
            "Channel number:     \t2\r\n"
            "Channel description:\tKraft\r\n"
            "Engineering units:  \tkN\r\n"
            "Full Scale (+/-):   \t10.000000\r\n"
            "Pre load:           \t1.500000\r\n" + rule +
            "Channel number:     \t3\r\n"
            "Channel description:\tChannel\r\n"
            "Engineering units:  \tUnit\r\n"
            "Full Scale (+/-):   \t32768.000000\r\n"
            "Pre load:           \t0.000000\r\n" + rule);
}

TEST(TextExport, FormatsWithoutAValueAndNoChannels) {
  kvtest::TempDir dir;
  std::string header;
  // Without a number format the values are empty and just the separator between the two channels
  // remains.
  EXPECT_EQ(exportFiles(dir, false, nullptr, 2, &header), ";\r\n;\r\n;\r\n");
  // A format that asks for anything but one number writes its text, never reads a value that
  // is not there.
  EXPECT_EQ(exportFiles(dir, false, "%s|%d %5.1f %e", 1, &header),
            "%s|%d   1.5 %e\r\n%s|%d   2.2 %e\r\n%s|%d   3.0 %e\r\n");
  exportFiles(dir, false, "%f", 0, &header);
  // Compared from this point on, to show that no channel block follows the first rule.
  EXPECT_EQ(header.substr(header.find("Sampling")),
            "Sampling frequency:         \t100.000000\r\n" + std::string(42, '-') + "\r\n");
}

TEST(DataFileDamage, ClassLimitsFromTheFileRange) {
  CMemoryFormat f(1, {});
  f.SetChannelRange(1, 100, -100, 1.0);
  std::vector<CMainClassInfo> infos(1);
  infos[0].EmptyMarginPercent = 10.0;
  EXPECT_EQ(SetClassLimitsWithMargin(64, &f, infos, nullptr, nullptr, 0.0f), 1);
  // The range of 200 with a margin of 10 percent adds 20 on either side.
  EXPECT_DOUBLE_EQ(infos[0].Upper, 100.0 + 20.0);
  EXPECT_DOUBLE_EQ(infos[0].Lower, -100.0 - 20.0);
  // With no file the channel range plays no part, and the 120.0 set above is replaced.
  SetClassLimitsWithMargin(64, static_cast<const CInputfile*>(nullptr), infos, nullptr, nullptr, 0.0f);
  EXPECT_DOUBLE_EQ(infos[0].Upper, 1200.0);
}

TEST(DataFileDamage, MatrixDamageUsesTheFileClassScheme) {
  CMemoryFormat f(1, {});
  f.Header().fileTypeText = "RAINFLOW VERSION 2.2";
  f.Header().classCount = 4;
  f.Channel(1)->storageCode = DS_STORE_RAINFLOW_CLASS;
  f.Channel(1)->lowerLimit = -200.0;
  f.Channel(1)->upperLimit = 200.0;
  f.Channel(1)->preLoad = 0.0;
  EXPECT_EQ(RainflowLayoutOf(f), 220);
  std::vector<CMainDamageParams> params(2);
  std::vector<std::uint64_t> matrix(4 * 5, 0);
  // Rows are the starting class, four entries each, so this is entry 12.
  matrix[3 * 4 + 0] = 10;  // from class 3 to class 0
  CClassScheme scheme{4, -200.0, 200.0};
  const double expected = CalcMatrixDamage(1, 0x2, matrix, nullptr, params, scheme, 220);
  // Guards the comparison below, which two zero results would also pass.
  EXPECT_GT(expected, 0.0);
  // This overload has to derive the class scheme and the layout 220 from the file itself.
  EXPECT_DOUBLE_EQ(CalcMatrixDamage(1, 0x2, matrix, nullptr, params, f), expected);
}

}  // namespace
