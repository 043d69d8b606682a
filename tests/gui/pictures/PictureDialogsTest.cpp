// The picture file dialogs, the picture writer of the plots, the small dialogs of the picture
// view and printing, filled as a user would.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include "gui/pictures/PictureDialogs.h"
#include "gui/pictures/PictureDialogsSmall.h"
#include "PictureFixture.h"

namespace {

// Runs `fill` on the modal dialog that the command opens.
template <class Dialog>
void OnModal(std::function<void(Dialog*)> fill) {
  // The zero timer only queues the work, so this returns at once and must be called before the
  // command. The command then blocks in the dialog's own event loop, which fires the timer. `fill`
  // is captured by value because this call has long returned by then.
  QTimer::singleShot(0, [fill] {
    auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    // A fatal assertion here leaves only the lambda; the test itself runs on with the failure
    // recorded.
    ASSERT_NE(dlg, nullptr);
    fill(dlg);
  });
}

// The key must match exactly, and -1 stands for a codec that is not listed.
int IndexOf(const std::vector<CImageCodecInfo>& codecs, const std::string& key) {
  for (std::size_t i = 0; i < codecs.size(); ++i)
    if (codecs[i].key == key) return static_cast<int>(i);
  return -1;
}

}  // namespace

// One dialog goes through the whole sequence, so each step starts from the filter and name the
// last one left. The default name ends in upper-case GIF, while the encoder key is lower-case.
TEST_F(PictureTest, SaveDialogListsTheDefaultFormatFirstAndFollowsTheTypedName) {
  CGdiplusFileSaveAsDialog dlg("*.gif", QString::fromStdString((dir / "plot.GIF").string()), 0, main.get());
  ASSERT_GE(dlg.Codecs().size(), 5u);
  EXPECT_EQ(dlg.Codecs()[0].key, "gif");
  EXPECT_EQ(dlg.SelectedEncoder(), "gif");
  // `rfind(text, 0)` can match only at position 0, so a result of 0 means "starts with".
  EXPECT_EQ(dlg.FilterText().rfind("GIF files(*.gif)|*.gif|", 0), 0u);
  // open() shows the dialog without blocking, which lets the test go on typing into it and check
  // later whether it is still visible.
  dlg.open();
  QCoreApplication::processEvents();
  dlg.resize(760, 460);
  SaveScreen(&dlg, "picture-save-dialog.png");
  auto* name = dlg.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);

  // The PNG entry and a name without extension: a PNG.
  dlg.SelectFilterIndex(IndexOf(dlg.Codecs(), "png"));
  name->setText("plot");
  // The name has no extension, so the selected filter decides the encoder and its extension is
  // added to the path.
  ASSERT_TRUE(dlg.OnFileNameOK());
  EXPECT_EQ(dlg.SelectedEncoder(), "png");
  EXPECT_TRUE(dlg.GetPathName().endsWith("plot.png")) << dlg.GetPathName().toStdString();
  // "plot.jpg" while GIF is selected: the JPEG encoder.
  dlg.SelectFilterIndex(0);
  name->setText("plot.jpg");
  // Here the typed extension wins over the selected filter, the reverse of the case above.
  ASSERT_TRUE(dlg.OnFileNameOK());
  EXPECT_EQ(dlg.SelectedEncoder(), "jpeg");
  // An extension no encoder knows keeps the dialog open.
  name->setText("plot.xyz");
  dlg.accept();
  EXPECT_TRUE(dlg.isVisible());
  name->setText("plot.tif");
  // A known extension lets the same accept() through that was refused for "plot.xyz", and the
  // encoder follows the name again.
  dlg.accept();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.SelectedEncoder(), "tiff");

  // The writer of the plots: the chosen encoder, and a failed write is reported.
  QImage plot(120, 80, QImage::Format_RGB32);
  plot.fill(Qt::white);
  CWebImageDC_new writer;
  const QString file = QString::fromStdString((dir / "plot.tif").string());
  ASSERT_TRUE(writer.SaveImage(plot, file, dlg.SelectedEncoder()));
  // A little-endian TIFF file starts with the byte-order mark "II", so the file really is a TIFF
  // and not just named like one.
  EXPECT_EQ(kvtest::readBytes(dir / "plot.tif").substr(0, 2), "II");
  report.clear();
  // A plain file stands where the next path needs a directory, so the write fails whatever rights
  // the test runs with.
  kvtest::writeBytes(dir / "afile", "x");
  EXPECT_FALSE(writer.SaveImage(plot, QString::fromStdString((dir / "afile" / "plot.gif").string()), "gif"));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0].rfind("Save Error, status = 7, Win32Error = 20", 0), 0u) << report.texts()[0];
}

TEST_F(PictureTest, OpenDialogListsEveryReadableFormat) {
  CGdiplusFileOpenDialog dlg("*.jpg", {}, 0, main.get());
  // The dialog is shown and dismissed once before it runs modally, so DoModal() also has to work
  // on a dialog that was used before.
  dlg.open();
  dlg.reject();
  // Queued before DoModal(), which blocks until something closes the dialog.
  QTimer::singleShot(0, [&dlg] { dlg.reject(); });
  EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
  EXPECT_EQ(dlg.FilterText().rfind("All GDI+ Supported Files|*.bmp;*.dib;*.rle;*.jpg;", 0), 0u)
      << dlg.FilterText();
  EXPECT_GE(IndexOf(dlg.Codecs(), "tiff"), 0) << "TIFF through the image-format plugins";
  EXPECT_TRUE(dlg.nameFilters().front().contains("*.JPG"));
}

TEST_F(PictureTest, ImageSizeWithoutPrinterIsA4PortraitAtTheScreenResolution) {
  // The sizes below hold only without a default printer, so a machine that has one skips the test
  // instead of failing it.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer is set up";
  QImage screen(10, 10, QImage::Format_RGB32);
  screen.setDotsPerMeterX(3780);  // 96 dpi
  screen.setDotsPerMeterY(3780);
  // A4 is 210 x 297 mm: 210 / 25.4 x 96 = 793.7 and 297 / 25.4 x 96 = 1122.5, rounded to 794 and
  // 1123. The second argument 1 gives portrait, 2 the same page on its side.
  EXPECT_EQ(CWebImageDC_new::GetImageSize(&screen, 1), QSize(794, 1123));
  EXPECT_EQ(CWebImageDC_new::GetImageSize(&screen, 2), QSize(1123, 794));
}

TEST_F(PictureTest, JpegOptionsAndZoomLevelDialogs) {
  CTinterView* v = Open(MakePicture("dlg.png", 200, 150));
  ASSERT_NE(v, nullptr);
  OnModal<COptionsDlg>([](COptionsDlg* dlg) {
    EXPECT_EQ(dlg->QualitySlider()->value(), 75);
    dlg->QualitySlider()->setValue(30);
    EXPECT_EQ(dlg->QualityText()->text(), "30");
    SaveScreen(dlg, "jpeg-options.png");
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  // Returns only once the OK click in the prepared step has closed the dialog, so the new quality
  // can be read straight after.
  main->router().execute(138);
  EXPECT_EQ(v->m_jpegQuality, 30);

  OnModal<CZoomLevelDlg>([](CZoomLevelDlg* dlg) {
    EXPECT_EQ(dlg->PercentBox()->value(), 100);
    EXPECT_EQ(dlg->PercentBox()->minimum(), 3);
    EXPECT_EQ(dlg->PercentBox()->maximum(), 2000);
    dlg->PercentBox()->setValue(250);
    SaveScreen(dlg, "zoom-level.png");
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  main->router().execute(178);
  // 250 / 100 is 2.5, which a float holds exactly, so no tolerance is needed.
  EXPECT_EQ(v->GetZoomFactor(), 2.5f);
  // Zooming by the dialog must leave the picture centred: the middle of the viewport maps back to
  // the middle of the picture, within one logical unit.
  const QPointF middle = v->DeviceToLogical(v->Viewport()->rect().center());
  EXPECT_NEAR(middle.x(), QRectF(v->PictureRect()).center().x(), 1.0);
  EXPECT_NEAR(middle.y(), QRectF(v->PictureRect()).center().y(), 1.0);
}

TEST_F(PictureTest, PrintSizeFollowsTheScreenOrThePicturesResolution) {
  QImage red(300, 200, QImage::Format_RGB32);
  red.fill(Qt::red);
  red.setDotsPerMeterX(11811);  // 300 dpi
  red.setDotsPerMeterY(11811);
  const QString path = QString::fromStdString((dir / "print.png").string());
  ASSERT_TRUE(red.save(path));
  CTinterView* v = Open(path);
  ASSERT_NE(v, nullptr);
  auto printed = [&](bool useResolution) {
    // The setting stays on the view after the call. The last run leaves it false, so the command
    // at the end has to switch it on.
    v->m_useResolution = useResolution;
    QImage page(2550, 3300, QImage::Format_RGB32);  // letter at 300 dpi
    page.fill(Qt::white);
    QPainter p(&page);
    v->PrintPicture(p, page.rect(), 300, 300);
    p.end();
    QRect ink;
    // Collects the bounding box of the print. White paper has green 255 and the red picture green
    // 0, so 128 separates them, and the empty rectangle grows with each inked pixel.
    for (int y = 0; y < page.height(); y += 1)
      for (int x = 0; x < page.width(); x += 1)
        if (page.pixelColor(x, y).green() < 128) ink |= QRect(x, y, 1, 1);
    return ink;
  };
  // At its own 300 dpi the picture prints at its size, centred.
  const QRect own = printed(true);
  EXPECT_NEAR(own.width(), 300, 1);
  EXPECT_NEAR(own.height(), 200, 1);
  // The page centre is 2550 / 2 = 1275 across and 3300 / 2 = 1650 down.
  EXPECT_NEAR(own.center().x(), 1275, 2);
  EXPECT_NEAR(own.center().y(), 1650, 2);
  // At the screen's 96 dpi: 300 x 300 / 96 = 937 units across.
  const QRect screen = printed(false);
  EXPECT_NEAR(screen.width(), 937, 2);
  // 200 x 300 / 96 = 625, so both directions scale alike.
  EXPECT_NEAR(screen.height(), 625, 2);
  main->router().execute(142);
  EXPECT_TRUE(v->m_useResolution);
  EXPECT_TRUE(main->router().state(142).checked);
}

TEST(SaneScanner, TheTestBackendDeliversAPicture) {
  kvtest::TempDir conf;
  kvtest::writeBytes(conf / "dll.conf", "test\n");
  // The test backend's picture: its default 80 x 100 mm at 25 dpi.
  kvtest::writeBytes(conf / "test.conf", "resolution 25\n");
  ::setenv("SANE_CONFIG_DIR", conf.path().c_str(), 1);
  {
    // The scanner lives in a block of its own, so it is set up after the configuration variable is
    // set and gone before the variable is removed.
    CSaneScanner scanner;
    const QStringList devices = scanner.Devices();
    ASSERT_FALSE(devices.isEmpty());
    EXPECT_TRUE(devices.front().startsWith("test:"));
    EXPECT_TRUE(scanner.IsAvailable());
    QString error;
    const std::optional<QImage> img = scanner.Acquire(nullptr, error);
    ASSERT_TRUE(img.has_value()) << error.toStdString();
    // 80 mm at 25 dpi would be about 79 pixels; the loose bound only asks for a real picture, not
    // an exact size.
    EXPECT_GT(img->width(), 10);
    EXPECT_GT(img->height(), 10);
  }
  ::unsetenv("SANE_CONFIG_DIR");
}
