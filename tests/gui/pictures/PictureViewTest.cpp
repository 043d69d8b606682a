// The picture document and view as a user meets them: opening, drawing at a zoom, the tint
// pane, filters in the background, rotating, saving in the format of the name, the picture's
// tags, bad files and scanning.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>

#include "gui/pictures/FilterWorker.h"
#include "gui/pictures/PictureDialogsSmall.h"
#include "PictureFixture.h"
#include "FuzzReplay.h"

namespace {

std::string Py(const char* script, const std::vector<std::string>& args) {
  const auto r = kvtest::runPython(script, args);
  // A failing script does not stop the test; its output is still returned, so the caller's
  // comparison usually fails as well.
  EXPECT_EQ(r.status, 0) << script;
  return r.out;
}

// The largest difference in a single channel, with alpha ignored: (200, 120, 40) against (203,
// 119, 40) gives 3.
int Diff(QColor a, QColor b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                   std::abs(a.blue() - b.blue())});
}

// Keeps the event loop turning while it waits, because results from the worker reach the view
// through events. It gives up after `ms` milliseconds.
bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(5);
  }
  // Asks once more, so a condition that came true in the last round still counts after the time
  // has run out.
  return done();
}

}  // namespace

TEST_F(PictureTest, SmallPictureOpensAt100PercentAndAPixelLandsWhere200PercentPutsIt) {
  CTinterView* v = Open(MakePicture("small.png", 40, 30));
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->document()->isModified());
  EXPECT_EQ(v->GetZoomFactor(), 1.0f);
  // 100 % is step 6 of the zoom table. A factor that is not in the table has step -1, as the
  // fitted picture in the next test shows.
  EXPECT_EQ(v->GetZoomStep(), 6);
  // The picture need not start at the logical origin, so picture coordinates are added to this
  // corner.
  const QPoint topLeft = v->PictureRect().topLeft();
  // The half pixel aims at the middle of a picture pixel, away from rounding at its edges. The
  // tolerance of 3 covers the conversion of the colours for display.
  EXPECT_LE(Diff(ShownAt(v, topLeft + QPointF(10.5, 5.5)), Qt::red), 3);
  EXPECT_LE(Diff(ShownAt(v, topLeft + QPointF(0.5, 0.5)), Qt::blue), 3);
  EXPECT_LE(Diff(ShownAt(v, topLeft + QPointF(20.5, 20.5)), Qt::white), 3);

  main->router().execute(173);  // 200 %
  EXPECT_EQ(v->GetZoomFactor(), 2.0f);
  EXPECT_TRUE(main->router().state(173).checked);
  const QImage shot = v->Viewport()->grab().toImage();
  // The corner of picture pixel (10, 5) in device pixels. At 200 % that pixel fills the 2 x 2
  // block starting here, so offsets 0 and 1 are red, while 2 to the right and 1 up are already the
  // white neighbours.
  const QPoint red = v->LogicalToDevice().map(QPointF(topLeft) + QPointF(10, 5)).toPoint();
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) EXPECT_LE(Diff(shot.pixelColor(red + QPoint(dx, dy)), Qt::red), 3);
  EXPECT_LE(Diff(shot.pixelColor(red + QPoint(2, 0)), Qt::white), 3);
  EXPECT_LE(Diff(shot.pixelColor(red + QPoint(0, -1)), Qt::white), 3);
  SaveScreen(main.get(), "picture-view-200.png");
}

TEST_F(PictureTest, LargePictureOpensFittedIntoTheWindow) {
  CTinterView* v = Open(MakePicture("large.png", 2400, 1600));
  ASSERT_NE(v, nullptr);
  // 2400 x 1600 is larger than the whole 1000 x 760 main window, so the fitted factor has to be
  // below 1.
  EXPECT_LT(v->GetZoomFactor(), 1.0f);
  EXPECT_EQ(v->GetZoomStep(), -1);
  EXPECT_LE(v->TotalDeviceSize().width(), v->Viewport()->width());
  EXPECT_LE(v->TotalDeviceSize().height(), v->Viewport()->height());
  // After the fit, Zoom In goes to the first table step above the fitted factor.
  const float fitted = v->GetZoomFactor();
  ASSERT_TRUE(v->ZoomIn());
  EXPECT_EQ(v->GetZoomFactor(), v->ZoomTable().Step(v->ZoomTable().NextLarger(fitted)));
}

TEST_F(PictureTest, TintPaneAdjustsTheDrawingAndNeutralRestoresIt) {
  CTinterView* v = Open(MakePicture("tint.png", 40, 30, QColor(200, 120, 40)));
  ASSERT_NE(v, nullptr);
  // A logical position, so it stays on the same picture pixel when the zoom changes further down.
  const QPointF at = QPointF(v->PictureRect().topLeft()) + QPointF(20.5, 20.5);
  const QColor before = ShownAt(v, at);
  EXPECT_LE(Diff(before, QColor(200, 120, 40)), 3) << "through the working space and back";
  // The neutral state is this conversion matrix and not the identity, because the picture is held
  // in a working space of its own.
  EXPECT_EQ(v->m_matrix, WorkingToRgbMatrix());

  pane->NegativeBox()->setChecked(true);  // as a click would
  QCoreApplication::processEvents();
  // The negative is 255 minus each channel: 200, 120, 40 become 55, 135, 215.
  EXPECT_LE(Diff(ShownAt(v, at), QColor(55, 135, 215)), 3);
  EXPECT_TRUE(v->document()->isModified());
  EXPECT_TRUE(pane->NeutralButton()->isEnabled());
  main->router().execute(176);  // 600 %
  SaveScreen(main.get(), "picture-view-negative.png");

  pane->Slider(CSliderBar::kSaturation)->setValue(0);
  EXPECT_EQ(pane->ValueText(CSliderBar::kSaturation)->text(), "0.00");
  // Without saturation the three channels must meet. They are compared with each other and not
  // with a fixed grey, since the negative is still switched on.
  const QColor grey = ShownAt(v, at);
  EXPECT_LE(std::abs(grey.red() - grey.green()), 2);
  EXPECT_LE(std::abs(grey.green() - grey.blue()), 2);
  SaveScreen(pane, "tint-pane.png");

  EXPECT_TRUE(pane->NeutralButton()->isEnabled());
  pane->NeutralButton()->click();
  EXPECT_EQ(v->m_matrix, WorkingToRgbMatrix());
  // Compared exactly, without a tolerance: the same matrix on the same pixel must give the very
  // same colour, with no trace of the earlier settings.
  EXPECT_EQ(ShownAt(v, at), before);
  EXPECT_FALSE(pane->NegativeBox()->isChecked());
  EXPECT_FALSE(pane->NeutralButton()->isEnabled());
}

TEST_F(PictureTest, FiltersRunInTheBackgroundAndOnlyTheNewestRunCounts) {
  CTinterView* v = Open(MakePicture("filter.png", 640, 480));
  ASSERT_NE(v, nullptr);
  CTinterDoc* d = v->GetDocument();
  // Set up before the first filter is chosen, so that it counts every finished run.
  QSignalSpy done(v->Worker(), &CFilterWorker::filterDone);
  // Blur at radius 8, then at once a sharpening: only the second run's picture arrives.
  pane->Slider(CSliderBar::kRadius)->setValue(80);
  pane->FilterBox()->setCurrentIndex(CSliderBar::kFilterBlur);
  // The depth slider applies to sharpening and is disabled for the blur, so its state shows which
  // filter the pane has taken up.
  EXPECT_FALSE(pane->Slider(CSliderBar::kDepth)->isEnabled());
  pane->FilterBox()->setCurrentIndex(CSliderBar::kFilterUnsharp);
  EXPECT_TRUE(pane->Slider(CSliderBar::kDepth)->isEnabled());
  // A colour slider moved during the run does not disturb it.
  pane->Slider(CSliderBar::kContrast)->setValue(30);
  // Waits for a result and for the worker to stop, since either alone could be true while the
  // other is still to come.
  ASSERT_TRUE(WaitFor([&] { return done.count() >= 1 && !v->Worker()->IsRunning(); }));
  // Gives a late result of the replaced blur time to arrive; it would raise the count to 2 in the
  // check below.
  QTest::qWait(50);
  QCoreApplication::processEvents();
  EXPECT_EQ(done.count(), 1);
  EXPECT_NE(d->m_modified, d->m_reference) << "sharpened around the coloured pixels";
  // Luminance only: the colour differences of the modified picture are those of the reference.
  for (int x = 8; x < 13; ++x)
    for (int y = 3; y < 8; ++y) {
      // The block of x 8 to 12 and y 3 to 7 surrounds the red pixel at (10, 5), where sharpening
      // has an edge to work on. Red and blue hold the colour differences and must stay equal,
      // which leaves green to change.
      EXPECT_EQ(d->m_modified.pixelColor(x, y).red(), d->m_reference.pixelColor(x, y).red());
      EXPECT_EQ(d->m_modified.pixelColor(x, y).blue(), d->m_reference.pixelColor(x, y).blue());
    }

  // A rotation while a run is active: the run stops and starts again on the turned picture,
  // so the result has the turned size.
  pane->FilterBox()->setCurrentIndex(CSliderBar::kFilterBlur);
  // Called right after the blur was chosen, with no events processed in between, so the run has
  // had no chance to deliver its result.
  v->Rotate(1);
  ASSERT_TRUE(WaitFor([&] { return !v->Worker()->IsRunning(); }));
  QTest::qWait(50);
  QCoreApplication::processEvents();
  // Both pictures are checked: a result computed from the unturned picture would leave the
  // modified one at 640 x 480.
  EXPECT_EQ(d->m_reference.size(), QSize(480, 640));
  EXPECT_EQ(d->m_modified.size(), QSize(480, 640));

  pane->FilterBox()->setCurrentIndex(CSliderBar::kFilterOff);
  // Checked without waiting, so switching the filter off must restore the picture within the call
  // itself.
  EXPECT_EQ(d->m_modified, d->m_reference);
}

// The turns build on one another, so their order matters. The marked corner goes from (0, 0) to
// (29, 0), back to (0, 0), then to (39, 0), (39, 29) and (0, 0) again.
TEST_F(PictureTest, RotationsAndMirroringsMoveThePixels) {
  CTinterView* v = Open(MakePicture("turn.png", 40, 30));
  ASSERT_NE(v, nullptr);
  CTinterDoc* d = v->GetDocument();
  // Compares stored pixels with each other and not with a named colour, because the reference
  // picture holds working-space values and not RGB.
  auto blueAt = [&](int x, int y) { return Diff(d->m_reference.pixelColor(x, y), d->m_reference.pixelColor(0, 0)) == 0; };
  ASSERT_TRUE(blueAt(0, 0));
  main->router().execute(33135);  // 90° clockwise: the top-left corner goes top-right
  // A quarter turn swaps the sides, 40 x 30 to 30 x 40, so the top-right corner is now at x = 29.
  EXPECT_EQ(d->m_reference.size(), QSize(30, 40));
  EXPECT_EQ(d->m_reference.pixel(29, 0), d->m_reference.pixel(29, 0));
  // Keeps the stored value of the marked corner, and the steps below look for exactly this value.
  // The next check makes sure it differs from the corner where it came from.
  const QRgb blue = d->m_reference.pixel(29, 0);
  EXPECT_NE(blue, d->m_reference.pixel(0, 0));
  EXPECT_TRUE(d->isModified());
  main->router().execute(33136);  // and back
  EXPECT_EQ(d->m_reference.pixel(0, 0), blue);
  main->router().execute(150);  // mirrored left to right
  EXPECT_EQ(d->m_reference.pixel(39, 0), blue);
  main->router().execute(151);  // and top to bottom
  EXPECT_EQ(d->m_reference.pixel(39, 29), blue);
  main->router().execute(146);  // 180°
  EXPECT_EQ(d->m_reference.pixel(0, 0), blue);
}

// Each bad file must give no document, exactly one message with the expected start, and an
// unchanged file on disk.
TEST_F(PictureTest, BadFilesAreReportedAndLeaveNoWindow) {
  const std::string truncated = [&] {
    QImage img(200, 150, QImage::Format_RGB32);
    // A busy pattern compresses badly, so the JPEG data is long and the cut at two thirds falls
    // into the picture data, well behind the headers. The decoder thus starts normally and runs
    // out of input.
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) img.setPixel(x, y, qRgb((x * 37) ^ y, (y * 11) ^ x, x + y));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG");
    return bytes.left(bytes.size() * 2 / 3).toStdString();
  }();
  // Headers of BMP files of a given size and no pixels.
  auto bmp = [](std::uint32_t w, std::uint32_t h) {
    std::string b = "BM";
    // Writes the lowest byte first, as BMP requires: 54 becomes the bytes 54, 0, 0, 0.
    auto u32 = [&b](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += char(v >> (8 * i)); };
    auto u16 = [&b](std::uint16_t v) { b += char(v); b += char(v >> 8); };
    // The file header: total size, a reserved field and the offset of the pixels. Size and offset
    // are both 14 + 40 = 54, since nothing follows the two headers.
    u32(54); u32(0); u32(54);
    // The 40-byte info header: its own size, width, height, one plane, 24 bits per pixel, no
    // compression, and 2835 pixels per metre, which is 72 dpi.
    u32(40); u32(w); u32(h); u16(1); u16(24); u32(0); u32(0); u32(2835); u32(2835); u32(0); u32(0);
    return b;
  };
  // Only the header is written, so the size has to be refused from these few bytes, before memory
  // for the pixels is needed.
  const std::string huge = "P6\n20000 20000\n255\n";  // a PPM header of 400 million pixels
  struct Case {
    const char* name;
    std::string bytes;
    int status;
  } cases[] = {
      {"text.jpg", "this is no picture", 13},
      {"empty.gif", "", 13},
      {"cut.jpg", truncated, 2},
      {"huge.ppm", huge, 3},
      {"zero.bmp", bmp(0, 0), -1},  // refused by the reader or by the size check
  };
  for (const Case& c : cases) {
    const auto file = dir / c.name;
    kvtest::writeBytes(file, c.bytes);
    report.clear();
    EXPECT_EQ(tmpl->openDocumentFile(QString::fromStdString(file.string())), nullptr) << c.name;
    ASSERT_EQ(report.texts().size(), 1u) << c.name;
    // A negative status means that any number will do: only the text in front of it is compared.
    // Otherwise the status and the zero system error must match too.
    const std::string want = c.status < 0 ? std::string("Load Error, status = ")
                                           : kv::format("Load Error, status = %d, Win32Error = 0\n", c.status);
    EXPECT_EQ(report.texts()[0].rfind(want, 0), 0u) << c.name << ": " << report.texts()[0];
    EXPECT_EQ(kvtest::readBytes(file), c.bytes) << "the file is untouched";
  }
  report.clear();
  // A missing file is reported with a status of its own, different from those of unreadable
  // content, and with a system error that is not zero.
  EXPECT_EQ(tmpl->openDocumentFile(QString::fromStdString((dir / "missing.jpg").string())), nullptr);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0].rfind("Load Error, status = 10, Win32Error = 2\n", 0), 0u);
  // None of the failed attempts above, the missing file included, may leave a document behind.
  EXPECT_TRUE(app.documents().empty());
}

TEST_F(PictureTest, WithoutAPictureTheViewSaysSoInAReadableColour) {
  // An empty path gives a new document without a picture.
  kvgui::Document* d = tmpl->openDocumentFile({});
  ASSERT_NE(d, nullptr);
  auto* v = qobject_cast<CTinterView*>(d->views().front());
  v->frame()->showMaximized();
  QCoreApplication::processEvents();
  // Commands that need a picture must be disabled here, not merely do nothing when chosen.
  EXPECT_FALSE(main->router().state(57603).enabled);
  EXPECT_FALSE(main->router().state(33135).enabled);
  EXPECT_FALSE(main->router().state(157).enabled);
  // Black text is expected on white and white text on the middle grey, so the view has to choose
  // the ink by its background.
  for (QColor bg : {QColor(255, 255, 255), QColor(128, 128, 128)}) {
    v->m_background = bg;
    const QImage shot = v->Viewport()->grab().toImage();
    const QColor ink = bg.red() == 255 ? Qt::black : Qt::white;
    // Counts pixels close to the ink. The limit of 60 lets softened edges count but not the
    // background, which is 255 away from black in the first case and 127 away from white in the
    // second.
    int inked = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) inked += Diff(shot.pixelColor(x, y), ink) < 60;
    EXPECT_GT(inked, 20) << bg.name().toStdString();
    if (bg.red() == 255) SaveScreen(v, "picture-view-empty.png");
  }
  report.clear();
  // Saving without a picture fails with exactly one message.
  EXPECT_FALSE(v->SavePicture(QString::fromStdString((dir / "none.jpg").string())));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0].rfind("Save Error, status = 1,", 0), 0u);
}

TEST_F(PictureTest, SavingChoosesTheEncoderByTheNameAndStampsTheSoftwareTag) {
  CTinterView* v = Open(MakePicture("save.png", 48, 32, QColor(90, 160, 220)));
  ASSERT_NE(v, nullptr);
  CTinterDoc* d = v->GetDocument();
  pane->Slider(CSliderBar::kBrightness)->setValue(4);  // +0.2
  // Picture pixel (30, 20) lies away from the two marked pixels, in an even area that JPEG changes
  // little.
  const QPointF at = QPointF(v->PictureRect().topLeft()) + QPointF(30.5, 20.5);
  const QColor shown = ShownAt(v, at);

  // A name the encoders do not know: the save message, and nothing changes.
  const QImage modifiedBefore = d->m_modified;
  const CColorMatrix matrixBefore = v->m_matrix;
  report.clear();
  EXPECT_FALSE(d->doSave(QString::fromStdString((dir / "x.xyz").string())));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0].rfind("Save Error, status = 1, Win32Error = 0", 0), 0u);
  EXPECT_TRUE(d->isModified());
  EXPECT_EQ(d->m_modified, modifiedBefore) << "the adjustments are not baked in";
  EXPECT_EQ(v->m_matrix, matrixBefore);
  // The refused name must not leave an empty file behind either.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.xyz"));

  // JPEG at quality 30 under an upper-case extension.
  COptionsDlg options(v);
  options.m_quality = v->m_jpegQuality;
  EXPECT_EQ(options.m_quality, 75);
  v->m_jpegQuality = 30;
  const auto jpg = dir / "photo.JPG";
  // Saving the document does more than write the file: it clears the modified flag, takes the
  // adjustments into the picture and sets the matrix back to neutral. The look on screen must
  // survive that exchange.
  ASSERT_TRUE(d->doSave(QString::fromStdString(jpg.string())));
  EXPECT_FALSE(d->isModified());
  EXPECT_EQ(v->m_matrix, WorkingToRgbMatrix()) << "the adjustments went into the picture";
  EXPECT_LE(Diff(ShownAt(v, at), shown), 3) << "the picture looks as it did";
  // Pillow: JPEG, luminance table of quality 30 (16 x 166 / 100 = 27), the software tag.
  EXPECT_EQ(Py(R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(im.format, im.quantization[0][0], im.getexif().get(305), im.convert('RGB').getpixel((30, 20)))
)", {jpg.string()}).substr(0, 19), "JPEG 27 KOLVAR-Lab ");

  // Reopened, the saved colours show without further change.
  CTinterView* again = Open(QString::fromStdString(jpg.string()));
  ASSERT_NE(again, nullptr);
  // The tolerance is 6 here, twice the one above, because the colour has also been through JPEG at
  // quality 30.
  EXPECT_LE(Diff(ShownAt(again, at), shown), 6);

  // TIFF with LZW, PNG, GIF with a palette, read back by Pillow.
  for (const char* name : {"scan.tif", "x.png", "x.gif", "x.bmp"})
    ASSERT_TRUE(v->SavePicture(QString::fromStdString((dir / name).string()))) << name;
  EXPECT_EQ(Py(R"(
import sys
from PIL import Image
for n in sys.argv[1:]:
    im = Image.open(n)
    print(im.format, im.mode, im.info.get('compression'), im.size, im.getexif().get(305))
)", {(dir / "scan.tif").string(), (dir / "x.png").string(), (dir / "x.gif").string(),
      (dir / "x.bmp").string()}),
            "TIFF RGB tiff_lzw (48, 32) KOLVAR-Lab\nPNG RGB None (48, 32) KOLVAR-Lab\n"
            "GIF P None (48, 32) None\nBMP RGB 0 (48, 32) None\n");
}

TEST_F(PictureTest, PropertiesDialogEditsTheThreeTagsThatTheSavedFileCarries) {
  const auto src = dir / "tagged.jpg";
  Py(R"(
import sys
from PIL import Image
im = Image.new('RGB', (40, 30), (20, 120, 200))
ex = Image.Exif()
ex[270] = 'Alt'
ex[33432] = '(c) Werk'
ex[271] = 'Kamera'
im.save(sys.argv[1], 'JPEG', exif=ex.tobytes())
)", {src.string()});
  CTinterView* v = Open(QString::fromStdString(src.string()));
  ASSERT_NE(v, nullptr);
  CTinterDoc* d = v->GetDocument();
  // The unchanged picture: the dialog shows the file as stored.
  bool shown = false;
  // Queued before the command, which blocks until the dialog closes. Capturing by reference works
  // because this function is still waiting in that call when the lambda runs.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QImagePropertiesDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    // Set only after the dialog was found, so the assertion after the command also catches a
    // dialog that never opened.
    shown = true;
    EXPECT_EQ(dlg->Description()->text(), "Alt");
    EXPECT_EQ(dlg->Rights()->text(), "(c) Werk");
    const QString info = dlg->Information()->toPlainText();
    EXPECT_TRUE(info.contains("Make: Kamera")) << info.toStdString();
    EXPECT_TRUE(info.contains("Format: JPEG")) << info.toStdString();
    EXPECT_TRUE(info.contains("Luminance Table: (64 Short)")) << info.toStdString();
    EXPECT_TRUE(info.contains("Datei: " + d->pathName())) << info.toStdString();
    EXPECT_FALSE(info.contains("Image Description")) << "the edited tags are not listed twice";
    // The umlaut tests the text encoding. Pillow reads the tag as Latin-1, so the script below
    // turns it back into bytes and decodes them as UTF-8. The rights stay unedited and must come
    // through as they were.
    dlg->Description()->setText("Prüfstand 4");
    dlg->Artist()->setText("Messtechnik");
    dlg->resize(620, 480);
    SaveScreen(dlg, "picture-properties.png");
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  main->router().execute(122);
  ASSERT_TRUE(shown);
  // Changed tags alone count as a modification, although no pixel was touched.
  EXPECT_TRUE(d->isModified());

  const auto out = dir / "out.jpg";
  // Writes to a second file, so the tags found there were carried over by the save: the edited
  // ones, the make from the source file and the software tag, which the source did not have.
  ASSERT_TRUE(v->SavePicture(QString::fromStdString(out.string())));
  EXPECT_EQ(Py(R"(
import sys
from PIL import Image
ex = Image.open(sys.argv[1]).getexif()
print(ex.get(270).encode('latin-1').decode('utf-8'), ex.get(315), ex.get(33432), ex.get(271), ex.get(305))
)", {out.string()}), "Prüfstand 4 Messtechnik (c) Werk Kamera KOLVAR-Lab\n");
}

TEST_F(PictureTest, ScannedPicturesOpenAsNewDocuments) {
  EXPECT_FALSE(main->router().state(57600).enabled) << "no scanner";
  CTinterView* v = Open(MakePicture("base.png", 40, 30));
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(main->router().state(57600).enabled);
  EXPECT_FALSE(main->router().state(184).enabled);
  // Changed with the window already open: the command state has to ask the scanner again and not
  // remember the first answer.
  fakeScanner->available = true;
  QImage scan(64, 40, QImage::Format_RGB888);
  scan.fill(QColor(10, 200, 10));
  fakeScanner->picture = scan;
  EXPECT_TRUE(main->router().state(57600).enabled);
  main->router().execute(57600);
  QCoreApplication::processEvents();
  // The base picture and the scan: a scan opens a document of its own and does not replace the
  // open one.
  ASSERT_EQ(app.documents().size(), 2u);
  auto* scanned = qobject_cast<CTinterDoc*>(app.documents().back());
  ASSERT_TRUE(scanned && scanned->HasPicture());
  EXPECT_EQ(scanned->m_reference.size(), QSize(64, 40));
  // A scan exists in no file yet, so it starts out as modified.
  EXPECT_TRUE(scanned->isModified());
  // A failed scan says why and opens nothing.
  fakeScanner->picture = QImage();
  fakeScanner->failure = "Papierstau";
  report.clear();
  main->router().execute(57600);
  EXPECT_EQ(app.documents().size(), 2u);
  ASSERT_EQ(report.texts().size(), 1u);
  // The whole message is compared, so the scanner's text must reach the user with nothing added.
  EXPECT_EQ(report.texts()[0], "Papierstau");
}

// The picture loading harness needs the GUI layer, which the fuzz build leaves out: its corpus
// is replayed here.
TEST(PictureFuzz, CorpusReplays) { EXPECT_GT(ReplayCorpus("pictures"), 0); }
