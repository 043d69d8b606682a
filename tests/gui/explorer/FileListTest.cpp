// The file list of a new project, filled as a person fills it.
#include <filesystem>
#include <fstream>

#include "../dialogs/DialogTestSupport.h"
#include "gui/explorer/FileList.h"
#include "support/TempDir.h"

using kvtest::PressOk;
using kvtest::WhenModal;

namespace {

// Fills rows of the modal file list, closes it with OK and checks which paths it hands on. The
// callback given to WhenModal has to be set up before doModal, which returns only once the dialog
// is closed.
TEST(FileList, HandsOnTheExistingRowsInOrderWithPatternsExpanded) {
  kvtest::TempDir dir;
  for (const char* n : {"x1.RMS", "x2.RMS"}) std::ofstream(dir / n) << "x";
  const std::string d = dir.path().string();
  CFileList dlg;
  WhenModal<CFileList>([&](CFileList* l) {
    EXPECT_EQ(l->windowTitle(), "Dateiliste");
    // Row 0 holds the headings, which leaves rows 1 to 99 for files.
    EXPECT_EQ(l->Table().GetRowCount(), 100);
    EXPECT_EQ(l->Table().GetItemText(0, 0), "Nr.");
    EXPECT_EQ(l->Table().GetItemText(0, 1), "Datei                : ");
    EXPECT_EQ(l->Table().GetItemText(99, 0), "99");
    l->Table().SetItemText(1, 1, d + "/nothing.RMS");
    l->Table().SetItemText(3, 1, d + "/x2.RMS");
    l->Table().SetItemText(7, 1, d + "/x*.RMS");
    l->resize(680, 460);
    kvtest::SaveScreen(l, "file-list");
    PressOk(l);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  // Row 1 names a missing file and is dropped, row 3 gives x2, and the pattern in row 7 gives x1
  // and x2. A file named twice stays twice.
  EXPECT_EQ(dlg.GetSelectedFiles(),
            (std::vector<std::string>{d + "/x2.RMS", d + "/x1.RMS", d + "/x2.RMS"}));
  // An empty table closes with OK and nothing.
  CFileList empty;
  WhenModal<CFileList>([](CFileList* l) { PressOk(l); });
  ASSERT_EQ(empty.doModal(), QDialog::Accepted);
  EXPECT_TRUE(empty.GetSelectedFiles().empty());
}

}  // namespace
