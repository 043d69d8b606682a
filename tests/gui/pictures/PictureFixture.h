#pragma once
// A framework main window with the tint pane and the picture document type, message boxes
// scripted, the beep counted and a scanner of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QMdiArea>
#include <QTest>

#include <cmath>
#include <memory>

#include "core/general/PythonCheck.h"
#include "gui/framework/Application.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/MainWindow.h"
#include "gui/pictures/Scanner.h"
#include "gui/pictures/SliderBar.h"
#include "gui/pictures/TinterView.h"
#include "platform/Format.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

// Test messages show Qt values as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
// The name has the form #rrggbb, so a difference in alpha alone does not show in a message. The
// overload sits in the global namespace, where the Qt type lives, so that GoogleTest finds it.
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }

// Saves a window picture under the build tree's test-screens/.
inline void SaveScreen(QWidget* w, const QString& name) {
  QDir().mkpath(KOLVAR_TEST_SCREENS);
  w->grab().save(QString(KOLVAR_TEST_SCREENS) + "/" + name);
}

class FakeScanner : public CScannerSource {
 public:
  bool IsAvailable() override { return available; }
  bool SelectSource(QWidget*) override { return available; }
  std::optional<QImage> Acquire(QWidget*, QString& error) override {
    // A set picture wins over `failure`, and `available` is not consulted, so a test sets each of
    // them on its own.
    if (!picture.isNull()) return picture;
    error = failure;
    return std::nullopt;
  }
  bool available = false;
  QImage picture;
  QString failure;
};

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::setUserReport(&report);
    auto scanner = std::make_unique<FakeScanner>();
    // The plain pointer is taken before ownership moves away, so that tests can still change the
    // scanner's answers.
    fakeScanner = scanner.get();
    SetScanner(std::move(scanner));
    QZoomView::BeepHook() = [this](unsigned) { ++beeps; };
    main = std::make_unique<kvgui::MainWindow>(&app);
    auto* dock = new QDockWidget(main.get());
    pane = new CSliderBar;
    // The dock takes ownership of the pane and the window owns the dock, so `pane` dangles once
    // the window is destroyed.
    dock->setWidget(pane);
    main->addDockWidget(Qt::LeftDockWidgetArea, dock);
    tmpl = app.addDocTemplate(std::make_unique<kvgui::DocTemplate>(
        16, "\nKOLVAR-Lab \nGraphic Document\nGraphic File (*.JPG;*GIF)\n.JPG;.GIF",
        [] { return new CTinterDoc; }, [](kvgui::Document* d) { return new CTinterView(d); }));
    tmpl->setMenuFactory(&CTinterView::BuildMenu);
    main->resize(1000, 760);
    main->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // Clears the modified flags first, so that closing the windows finds no unsaved changes.
    for (kvgui::Document* d : app.documents()) d->setModified(false);
    main->mdiArea()->closeAllSubWindows();
    // Objects released with deleteLater() go only when this event is delivered; forcing it here
    // destroys them while the window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main.reset();
    SetScanner(nullptr);
    kv::setUserReport(nullptr);
  }

  // Gives null when the file does not open or its first view is of another type, so callers check
  // the result before using it.
  CTinterView* Open(const QString& path) {
    kvgui::Document* d = tmpl->openDocumentFile(path);
    if (!d) return nullptr;
    QCoreApplication::processEvents();
    auto* v = qobject_cast<CTinterView*>(d->views().front());
    if (!v) return nullptr;
    // Maximised, and fitted as at its first display in that size.
    v->frame()->showMaximized();
    QCoreApplication::processEvents();
    v->FitToWindow();
    QCoreApplication::processEvents();
    return v;
  }
  // A picture file written by Qt: white with a red pixel at (10, 5) and a blue one at (0, 0).
  QString MakePicture(const std::string& name, int w, int h, QColor fill = Qt::white) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    // The picture must be at least 11 x 6 pixels, or this mark falls outside it.
    img.setPixelColor(10, 5, QColor(255, 0, 0));
    img.setPixelColor(0, 0, QColor(0, 0, 255));
    const QString path = QString::fromStdString((dir / name).string());
    EXPECT_TRUE(img.save(path));
    return path;
  }

  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kvgui::Application app;
  std::unique_ptr<kvgui::MainWindow> main;
  CSliderBar* pane = nullptr;
  kvgui::DocTemplate* tmpl = nullptr;
  FakeScanner* fakeScanner = nullptr;
  int beeps = 0;
};

// A pixel of what the viewport shows.
inline QColor ShownAt(CTinterView* v, QPointF logical) {
  const QImage shot = v->Viewport()->grab().toImage();
  const QPointF d = v->LogicalToDevice().map(logical);
  // floor picks the device pixel that contains the point, also left of or above the origin: -0.3
  // becomes -1, where a bare cast would give 0.
  const QPoint p(static_cast<int>(std::floor(d.x())), static_cast<int>(std::floor(d.y())));
  return shot.pixelColor(p);
}
