// A project or single-file document as the source of the channel-selection dialog.
#include <gtest/gtest.h>

#include "core/project/DataDocChannelSource.h"
#include "core/project/ProjektDoc.h"

namespace {

// The flag given to the source, not the type of the document, decides the class name: the same
// CProjektDoc reports "CSingleDoc" once the flag is false.
TEST(DataDocChannelSource, ProjectGivesItsNameAndTheFirstRecordsChannels) {
  CProjektDoc doc;
  doc.m_folder = CFilename("/messung/");
  CInputfileinfo a, b;
  a.FileName = CFilename("a.rsp");
  b.FileName = CFilename("b.rsp");
  doc.m_files = {a, b};
  CDataDocChannelSource source(doc, true, "/messung/fahrt.prj");
  EXPECT_EQ(source.ClassName(), "CProjektDoc");
  EXPECT_EQ(source.FirstDataFile(), "/messung/a.rsp");

  // One tab with three channels, so the callback below must supply three names.
  std::vector<CChannelSelModel::ChannelCounts> counts{{3}};
  std::vector<CChannelSelModel::SelectionMatrix> matrices{{{0, 1, 0}}};
  std::vector<std::uint32_t> list;
  CChannelSelModel model(&source, matrices, counts, &list, "", nullptr);
  std::string asked;
  // The callback stands in for opening the file. It records the path the model asks for and hands
  // back the channel names that later title the rows.
  ASSERT_TRUE(model.OpenFiles([&](const std::string& path, std::vector<std::string>& names) {
    asked = path;
    names = {"Kraft", "Weg", "Moment"};
    return CChannelSelModel::OpenResult::Opened;
  }));
  EXPECT_EQ(asked, "/messung/a.rsp");
  CChannelGrid grid;
  model.BuildTab(0, grid);
  EXPECT_EQ(grid.ColumnTitles(), (std::vector<std::string>{"fahrt.prj"}));
  EXPECT_EQ(grid.RowTitles()[2], "Moment");

  // A record with its own directory wins over the document's folder, so the path begins with
  // "/anders/" although `m_folder` is still "/messung/".
  CInputfileinfo own;
  own.Directory = CFilename("/anders/");
  own.FileName = CFilename("c.rsp");
  doc.m_files = {own};
  CDataDocChannelSource single(doc, false, "/anders/c.rsp");
  EXPECT_EQ(single.ClassName(), "CSingleDoc");
  EXPECT_EQ(single.FirstDataFile(), "/anders/c.rsp");
}

}  // namespace
