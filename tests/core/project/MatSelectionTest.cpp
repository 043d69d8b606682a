// The matrix-file choice: the add and OK rules and the usable matrix files of a selection.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/dataio/RPCFile.h"
#include "core/project/MatSelection.h"
#include "core/general/DS_Typ.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// An RPC III matrix file of one row and two columns of the given matrix type.
void WriteMatrixFile(const std::filesystem::path& path, int type) {
  CRPCFile matrix(CFilename(path.string()));
  ASSERT_TRUE(matrix.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, false));
  matrix.InitNewFile(0, nullptr, 3, 0, 0, 0, 2);
  DS_Typ none;
  for (int c = 0; c <= 3; ++c) matrix.InitChannel(c, &none);
  matrix.SetSampleRate(512.0, -1);
  matrix.SetMatrixType(type);
  matrix.SetLines(4);
  matrix.SetRows(1);
  matrix.SetColumns(2);
  matrix.WriteMatrixHeader();
  const double re[4] = {1, 2, 3, 4}, im[4] = {0.5, -0.5, 0.25, 0};
  for (int col = 1; col <= 2; ++col) matrix.WriteCountMatrix(1, col, re, im, nullptr);
  matrix.Close();
}

TEST(MatSelection, RefusesShortNamesAndTheSameFileTwice) {
  kv::ScriptedUserReport report;
  CMatSelection s;
  const CFilename folder("/data/spectra/");
  // "RUN1.PSD" and "RUN1.PSD.OLD": one name begins with the other, but they are two files.
  EXPECT_EQ(s.Add(folder, {"RUN1.PSD.OLD", "A.P", "RUN1.PSD"}, report),
            (std::vector<std::string>{"RUN1.PSD.OLD", "RUN1.PSD"}));
  EXPECT_EQ(s.Add(folder, {"run1.psd", "RUN"}, report), std::vector<std::string>{});
  const std::vector<std::string> texts = report.texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "A.P" + kv::LoadString(35432));
  EXPECT_EQ(texts[1], "run1.psd" + kv::LoadString(35414));
  EXPECT_EQ(texts[2], "RUN" + kv::LoadString(35432));
  EXPECT_EQ(s.Folder(), "/data/spectra");
  EXPECT_EQ(s.ProjectName(), "RUN1.PRJ");
  s.Remove({0});
  EXPECT_EQ(s.Selection(), std::vector<std::string>{"RUN1.PSD"});
}

TEST(MatSelection, OkRules) {
  kv::ScriptedUserReport report;
  CMatSelection empty;
  std::string box;
  EXPECT_FALSE(empty.Confirm(box, report));  // nothing chosen: stays open without a message
  EXPECT_TRUE(report.texts().empty());
  box = "C:\\other\\X.PSD";
  EXPECT_FALSE(empty.Confirm(box, report));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], kv::LoadString(35418));

  CMatSelection s;
  s.Add(CFilename("/d"), {"FAHRT_1.TRN"}, report);
  box.clear();
  s.m_appendixText = "Anlage 3";
  ASSERT_TRUE(s.Confirm(box, report));
  EXPECT_EQ(box, "FAHRT_1.TRN");
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Matrix", ""), "*.TRN");
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Appendix", ""), "Anlage 3");
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Path", ""), "/d");
  EXPECT_EQ(s.GetProjectPath(), "/d/FAHR.PRJ");  // an empty name box gives the proposed name
  // The last pattern comes first in the next filter.
  EXPECT_EQ(CMatSelection::Filter().find("TRANSFER MATRIX (*.TRN)|*.TRN|"), 0u);
}

TEST(MatSelection, MatrixFilesAreTheReadableOnesOfMatrixTypesTwoToFourteen) {
  kvtest::TempDir dir;
  WriteMatrixFile(dir / "GOOD.PSD", 3);
  WriteMatrixFile(dir / "EDGE.PSD", 14);
  WriteMatrixFile(dir / "TYPE1.PSD", 1);
  kvtest::writeBytes(dir / "JUNK.PSD", "not a matrix");
  kv::ScriptedUserReport report;
  CMatSelection s;
  s.Add(CFilename(dir.path().string()), {"GOOD.PSD", "JUNK.PSD", "TYPE1.PSD", "MISSING.PSD", "EDGE.PSD"}, report);
  std::string box;
  ASSERT_TRUE(s.Confirm(box, report));
  const std::vector<CFilename> files = s.GetMatrixFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(std::filesystem::path(files[0].ToPath()), dir / "GOOD.PSD");
  EXPECT_EQ(std::filesystem::path(files[1].ToPath()), dir / "EDGE.PSD");
  EXPECT_TRUE(s.Selection().empty());
  EXPECT_TRUE(report.texts().empty());
}

}  // namespace
