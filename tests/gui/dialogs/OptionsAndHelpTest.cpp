// The options sheet filled as a user fills it, and the help viewer on local pages.
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QTextBrowser>

#include <fstream>

#include "DialogTestSupport.h"
#include "gui/framework/CompanyLogo.h"
#include "gui/dialogs/HelpViewer.h"
#include "gui/dialogs/OptionsSheet.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

using kvtest::Q;

std::string Stored(const char* key) { return kv::Profile::user().getString("Setting", key, "<none>"); }

template <class W>
W* Child(QWidget* w, int id) {
  // Controls carry their number as object name. The search has to start from the right page,
  // because 227 is used on both the mail page and the watch page.
  auto* c = w->findChild<W*>(QString::number(id));
  // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_NE(c, nullptr) << id;
  return c;
}

QPushButton* SheetButton(QDialog* d, QDialogButtonBox::StandardButton which) {
  return d->findChild<QDialogButtonBox*>()->button(which);
}

// A click on a check box's or radio button's own mark: a button as wide as its page reacts only
// on its mark and text, not at its middle.
void ClickBox(QAbstractButton* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

class OptionsSheetTest : public ::testing::Test {
 protected:
  // The tests share one user profile, so whatever an earlier test stored is removed before each
  // one.
  void SetUp() override { kv::Profile::user().removeSection("Setting"); }
};

TEST_F(OptionsSheetTest, AnEmptyProfileShowsTheDefaults) {
  CExtPropertySheet sheet(57344, nullptr);
  kvtest::WhenModal<CExtPropertySheet>([](CExtPropertySheet* d) {
    EXPECT_EQ(d->windowTitle(), "KOLVAR-Lab");
    EXPECT_EQ(d->Tabs()->count(), 4);
    EXPECT_EQ(d->Tabs()->tabText(2), "Prüfstandsüberwachung");
    EXPECT_EQ(d->Tabs()->currentIndex(), 0);
    EXPECT_EQ(kvtest::TextOf(d->Tabs()->widget(0), 538), "");
    // A default the page shows without any stored value; the check after Cancel proves that
    // showing it does not write it.
    EXPECT_EQ(kvtest::TextOf(d->Tabs()->widget(0), 227), "23");
    // Opening marks the page modified, so Apply is offered at once.
    EXPECT_TRUE(SheetButton(d, QDialogButtonBox::Apply)->isEnabled());
    d->resize(420, 320);
    kvtest::SaveScreen(d, "options-mail-page");
    d->Tabs()->setCurrentIndex(2);
    QWidget* watch = d->Tabs()->widget(2);
    EXPECT_TRUE(Child<QCheckBox>(watch, 542)->isChecked());
    // With nothing stored the watch is on, but neither way of sending is selected.
    EXPECT_FALSE(Child<QRadioButton>(watch, 543)->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(watch, 544)->isChecked());
    EXPECT_TRUE(Child<QGroupBox>(watch, 546)->isEnabled());
    kvtest::SaveScreen(d, "options-watch-page");
    d->Tabs()->setCurrentIndex(3);
    EXPECT_EQ(kvtest::TextOf(d->Tabs()->widget(3), 556), "");
    kvtest::PressCancel(d);
  });
  sheet.doModal();
  EXPECT_EQ(Stored("SMTP Port"), "<none>");
}

TEST_F(OptionsSheetTest, OkStoresTheShownPagesAndCancelAfterApplyKeepsWhatApplyStored) {
  CExtPropertySheet sheet(57344, nullptr);
  kvtest::WhenModal<CExtPropertySheet>([](CExtPropertySheet* d) {
    QWidget* mail = d->Tabs()->widget(0);
    kvtest::Type(mail, 538, "smtp.example.org");
    kvtest::Type(mail, 227, "x25");  // not a number: 0
    // Goes straight to the watch page. Page 1 is not selected in this opening, which the
    // "Username" check below relies on.
    d->Tabs()->setCurrentIndex(2);
    QWidget* watch = d->Tabs()->widget(2);
    ClickBox(Child<QRadioButton>(watch, 544));
    // Typed before the watch is switched off, because a disabled edit takes no keys.
    kvtest::Type(watch, 227, "+49 170 1234567");
    kvtest::Type(watch, 545, "rig@example.org");
    // Off: the group greys out, the values stay.
    ClickBox(Child<QCheckBox>(watch, 542));
    EXPECT_FALSE(Child<QGroupBox>(watch, 546)->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(watch, 545)->isEnabled());
    kvtest::PressOk(d);
  });
  sheet.doModal();
  EXPECT_EQ(Stored("SMTP Server"), "smtp.example.org");
  EXPECT_EQ(Stored("SMTP Port"), "0");
  EXPECT_EQ(Stored("TestBedWatch"), "0");
  // Button 544 is stored as 2; the second opening selects 543, which is stored as 1. The choice is
  // written even though the watch itself is off.
  EXPECT_EQ(Stored("TestBedSendingOpt"), "2");
  EXPECT_EQ(Stored("TestBedFailTel"), "+49 170 1234567");
  EXPECT_EQ(Stored("TestBedFailMail"), "rig@example.org");
  // Pages never shown in this opening store nothing.
  EXPECT_EQ(Stored("Username"), "<none>");

  // Apply stores every page, the test-rig watch too; Cancel afterwards keeps it.
  kvtest::WhenModal<CExtPropertySheet>([](CExtPropertySheet* d) {
    EXPECT_EQ(kvtest::TextOf(d->Tabs()->widget(0), 538), "smtp.example.org");
    d->Tabs()->setCurrentIndex(1);
    kvtest::Type(d->Tabs()->widget(1), 539, "Erika Muster");
    d->Tabs()->setCurrentIndex(2);
    QWidget* watch = d->Tabs()->widget(2);
    // The first opening stored the watch as off, so this click turns it on and enables the group;
    // only then can the radio button below react.
    ClickBox(Child<QCheckBox>(watch, 542));
    ClickBox(Child<QRadioButton>(watch, 543));
    EXPECT_FALSE(Child<QRadioButton>(watch, 544)->isChecked());
    QTest::mouseClick(SheetButton(d, QDialogButtonBox::Apply), Qt::LeftButton);
    // Typed after Apply, so Cancel has to drop it: the profile and the page's own settings both
    // keep the name that was applied.
    kvtest::Type(d->Tabs()->widget(1), 539, "Not stored");
    kvtest::PressCancel(d);
  });
  sheet.doModal();
  EXPECT_EQ(Stored("Username"), "Erika Muster");
  EXPECT_EQ(Stored("TestBedWatch"), "1");
  EXPECT_EQ(Stored("TestBedSendingOpt"), "1");
  EXPECT_EQ(sheet.UserPage().m_settings.name, "Erika Muster");
}

QString WriteLogo(const std::filesystem::path& file, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  // A new QImage holds undefined pixels until it is filled. The file format follows from the
  // extension of the path.
  img.fill(QColor(200, 30, 30));
  EXPECT_TRUE(img.save(Q(file)));
  return Q(file);
}

TEST_F(OptionsSheetTest, LogoPreviewStaysInThePageUntilApplied) {
  kvtest::TempDir dir;
  const QString small = WriteLogo(dir / "small.png", 40, 20);
  const QString wide = WriteLogo(dir / "wide.png", 2000, 100);
  // Keeps only whether a logo was loaded at the start, as an empty or non-empty text; the check
  // after Cancel compares against it.
  const QString before = kvgui::LoadCompanyLogo({}, true).isNull() ? QString() : QString("x");
  CExtPropertySheet sheet(57344, nullptr);
  kvtest::WhenModal<CExtPropertySheet>([&](CExtPropertySheet* d) {
    d->resize(460, 360);
    d->Tabs()->setCurrentIndex(3);
    CGeneralPropertyPage& page = d->LogoPage();
    // The person picks the picture in the picture open dialog.
    kvtest::WhenModal<QFileDialog>([&](QFileDialog* f) {
      auto* name = f->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setText(small);
      static_cast<QDialog*>(f)->accept();
      // If the name was not taken, accept leaves the dialog open. Rejecting it ends the nested
      // loop, so the test fails instead of hanging.
      if (f->isVisible()) static_cast<QDialog*>(f)->reject();
    });
    // Opens the file dialog in a loop nested in the sheet's own and returns once it has closed, so
    // the inner callback had to be queued beforehand.
    QTest::mouseClick(Child<QPushButton>(&page, 555), Qt::LeftButton);
    EXPECT_EQ(kvtest::TextOf(&page, 556), small);
    ASSERT_FALSE(page.PreviewImage().isNull());
    const QRect inner = page.PreviewFrame()->contentsRect();
    // Smaller than the frame: own size, centred.
    EXPECT_EQ(page.PreviewRect(), (LogoRect{(inner.width() - 40) / 2, (inner.height() - 20) / 2, 40, 20}));
    kvtest::SaveScreen(d, "options-logo-page");
    kvtest::Type(&page, 556, wide);
    const LogoRect r = page.PreviewRect();
    // A picture 2000 wide is shrunk to the frame's width and so starts at 0; its flat shape leaves
    // room above, hence y is greater than 0.
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.width, inner.width());
    EXPECT_GT(r.y, 0);
    kvtest::PressCancel(d);
  });
  sheet.doModal();
  // Cancel: neither the profile nor the program's logo took the previewed picture.
  EXPECT_EQ(Stored("Firm Logo"), "<none>");
  EXPECT_EQ(kvgui::LoadCompanyLogo({}, false).isNull(), before.isEmpty());

  kvtest::WhenModal<CExtPropertySheet>([&](CExtPropertySheet* d) {
    d->Tabs()->setCurrentIndex(3);
    // The sheet object is reused, but the path typed before Cancel must not show up again.
    EXPECT_EQ(kvtest::TextOf(&d->LogoPage(), 556), "");
    kvtest::Type(&d->LogoPage(), 556, small);
    kvtest::PressOk(d);
  });
  sheet.doModal();
  EXPECT_EQ(Stored("Firm Logo"), small.toStdString());
  // The width of the small picture: OK has changed the program's logo as well as the profile.
  EXPECT_EQ(kvgui::LoadCompanyLogo({}, false).width(), 40);
}

TEST(HelpViewer, ShowsLocalPagesNavigatesAndGoesWhenClosed) {
  kvtest::TempDir dir;
  // The temporary stream closes at the end of the statement, so the page is complete on disk
  // before the viewer reads it.
  std::ofstream(dir / "index.htm") << "<html><body><h1>Hilfe</h1><a href=\"two.htm\">Weiter</a></body></html>";
  std::ofstream(dir / "two.htm") << "<html><body><p>Seite zwei</p></body></html>";
  // The viewer deletes itself after closing. QPointer turns null when that happens, which makes
  // the deletion testable without touching a dead object.
  QPointer<CBrowser_ControlDlg> viewer = new CBrowser_ControlDlg;
  bool closed = false;
  QObject::connect(viewer, &CBrowser_ControlDlg::closed, [&] { closed = true; });
  viewer->SetUrl(Q(dir / "index.htm"));
  viewer->Create();
  viewer->show();
  EXPECT_EQ(viewer->windowTitle(), "KOLVAR-Lab Hilfe");
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Hilfe"));
  EXPECT_EQ(kvtest::TextOf(viewer, 1090), Q(dir / "index.htm"));
  kvtest::SaveScreen(viewer, "help-viewer");

  kvtest::Type(viewer, 1090, Q(dir / "two.htm"));
  // Button 1 opens the typed address.
  QTest::mouseClick(Child<QPushButton>(viewer, 1), Qt::LeftButton);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Seite zwei"));
  // Leads from the second page back to the first, and the address edit follows.
  QTest::mouseClick(Child<QPushButton>(viewer, 1004), Qt::LeftButton);
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Hilfe"));
  EXPECT_EQ(kvtest::TextOf(viewer, 1090), Q(dir / "index.htm"));
  QTest::mouseClick(Child<QPushButton>(viewer, 1005), Qt::LeftButton);
  // Only the state after both clicks is checked: the first page is shown.
  QTest::mouseClick(Child<QPushButton>(viewer, 1008), Qt::LeftButton);
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Hilfe"));

  // A missing page leaves the viewer standing.
  kvtest::Type(viewer, 1090, Q(dir / "missing.htm"));
  QTest::mouseClick(Child<QPushButton>(viewer, 1), Qt::LeftButton);
  EXPECT_TRUE(viewer->isVisible());

  viewer->close();
  // Closing merely posts the deletion, and no event loop runs here to carry it out.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(viewer.isNull());
  EXPECT_TRUE(closed);
}

}  // namespace
