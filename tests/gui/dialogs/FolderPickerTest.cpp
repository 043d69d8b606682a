// The folder picker run as a user runs it, and the colour edit's background.
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include "DialogTestSupport.h"
#include "gui/dialogs/ColourEdit.h"
#include "gui/dialogs/FolderPicker.h"
#include "support/TempDir.h"

namespace {

using kvtest::Q;

// A picker that records what the browser told it and tries to change itself while shown.
class RecordingPicker : public CSBDestination {
 public:
  RecordingPicker() : CSBDestination(nullptr, kIdsTargetFolder) {}
  std::vector<QString> changes;
  bool inited = false;

 protected:
  void OnInit() override {
    inited = true;
    // This call and the next are made while the browser is open and must have no effect: the test
    // still finds flags 0x35 and the old title afterwards.
    SetFlags(0x01);
    SetTitle(QString("changed"));
    CSBDestination::OnInit();
  }
  void OnSelChanged(const QString& path) override {
    changes.push_back(path);
    // Passed on, so that recording does not replace the base class's handling.
    CSBDestination::OnSelChanged(path);
  }
};

QString StatusOf(QFileDialog* d) {
  auto* label = d->findChild<QLabel*>("statusText");
  // The placeholder keeps a missing label apart from one with an empty text.
  return label ? label->text() : "<no status>";
}

TEST(FolderPicker, OpensAtTheInitialFolderAndReturnsTheChosenOne) {
  kvtest::TempDir dir;
  // Both folders have to exist before the run: one is where the browser opens, the other is what
  // the user picks.
  std::filesystem::create_directories(dir / "Data" / "Sub");
  RecordingPicker picker;
  picker.SetFlags(0x35);
  picker.SetInitialSelection(Q(dir / "Data"));
  EXPECT_EQ(picker.Title(), "Zielverzeichnis:");
  // Queued first because SelectFolder blocks. The callback runs inside that call, so its
  // references to the locals stay valid.
  kvtest::WhenModal<QFileDialog>([&](QFileDialog* d) {
    EXPECT_TRUE(picker.inited);
    // Flags and title stay while the browser is shown.
    EXPECT_EQ(picker.Flags(), 0x35u);
    EXPECT_EQ(d->windowTitle(), "Zielverzeichnis:");
    EXPECT_EQ(QDir(d->directory()).absolutePath(), Q(dir / "Data"));
    EXPECT_EQ(StatusOf(d), Q(dir / "Data"));
    d->resize(640, 420);
    kvtest::SaveScreen(d, "folder-picker");
    // The user names Sub: the status line follows.
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    // A bare name is resolved against the folder shown, so "Sub" gives Data/Sub in the status
    // line.
    QTest::keyClicks(name, "Sub");
    EXPECT_EQ(StatusOf(d), Q(dir / "Data" / "Sub"));
    // QFileDialog keeps accept protected, while QDialog has it public. The call is virtual, so the
    // file dialog's own version still runs.
    static_cast<QDialog*>(d)->accept();
  });
  ASSERT_TRUE(picker.SelectFolder());
  EXPECT_EQ(picker.GetSelectedFolder(), Q(dir / "Data" / "Sub"));
  EXPECT_FALSE(picker.changes.empty());
  EXPECT_EQ(picker.Title(), "Zielverzeichnis:");
  // The pointer to the browser is valid only while it is shown.
  EXPECT_EQ(picker.Browser(), nullptr);
  // Outside the browser the flags and the title change again.
  picker.SetFlags(0x25);
  EXPECT_EQ(picker.Flags(), 0x25u);
}

TEST(FolderPicker, CancelChoosesNothing) {
  kvtest::TempDir dir;
  CSBDestination picker(nullptr, kIdsTargetFolder);
  picker.SetInitialSelection(Q(dir.path()));
  kvtest::WhenModal<QFileDialog>([](QFileDialog* d) { static_cast<QDialog*>(d)->reject(); });
  EXPECT_FALSE(picker.SelectFolder());
  // The initial folder must not come back as if it had been chosen.
  EXPECT_EQ(picker.GetSelectedFolder(), "");
}

TEST(FolderPicker, TitlesFromTheStringTable) {
  // Number 0 yields no text, so the title is empty, and SetTitle reports a number without text by
  // returning false.
  CSBDestination missing(nullptr, 0);
  EXPECT_EQ(missing.Title(), "");
  EXPECT_FALSE(missing.SetTitle(1));  // no such text
  EXPECT_TRUE(missing.SetTitle(kIdsTargetFolder));
  EXPECT_EQ(missing.Title(), "Zielverzeichnis:");
}

TEST(ColourEdit, PaintsItsBackgroundOnlyOnceAColourIsSet) {
  QWidget parent;
  // The parent owns both edits and deletes them with itself.
  auto* plain = new CColourEdit(&parent);
  auto* coloured = new CColourEdit(&parent);
  plain->setGeometry(0, 0, 120, 24);
  coloured->setGeometry(0, 30, 120, 24);
  coloured->setText("42");
  parent.resize(130, 60);
  EXPECT_FALSE(plain->HasBrush());
  coloured->SetBkColor(QColor(0, 200, 0));
  EXPECT_TRUE(coloured->HasBrush());
  // Taken before the first painting and compared after it, to show that drawing the background
  // leaves the text colour alone.
  const QColor textColour = coloured->palette().color(QPalette::Text);
  parent.show();
  kvtest::SaveScreen(&parent, "colour-edit");
  const QImage a = plain->grab().toImage();
  const QImage b = coloured->grab().toImage();
  // Eight pixels in from the right edge at mid-height, clear of the frame and of the short text on
  // the left: for a 120 by 24 picture that is 112, 12.
  EXPECT_EQ(b.pixelColor(b.width() - 8, b.height() / 2), QColor(0, 200, 0));
  EXPECT_EQ(a.pixelColor(a.width() - 8, a.height() / 2), plain->palette().color(QPalette::Base));
  EXPECT_EQ(coloured->palette().color(QPalette::Text), textColour);
}

}  // namespace
