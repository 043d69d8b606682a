#include "gui/pictures/TinterView.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QShowEvent>
#include <QStyle>

#include <cmath>

#include "core/general/PictureGeometry.h"
#include "core/picturefiles/PicturePixels.h"
#include "gui/framework/Application.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/MainWindow.h"
#include "gui/pictures/FilterWorker.h"
#include "gui/pictures/PictureDialogs.h"
#include "gui/pictures/PictureDialogsSmall.h"
#include "gui/pictures/PictureFile.h"
#include "gui/pictures/Scanner.h"
#include "gui/pictures/SliderBar.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;

CConstPixelView ConstView(const QImage& img) {
  return {img.constBits(), img.width(), img.height(), img.bytesPerLine()};
}
CPixelView View(QImage& img) { return {img.bits(), img.width(), img.height(), img.bytesPerLine()}; }

// A picture through a colour matrix into a new picture of the same resolution.
QImage Apply(const CColorMatrix& m, float gamma, const QImage& src, bool words) {
  QImage out(src.size(), words ? QImage::Format_RGB32 : QImage::Format_RGB888);
  if (out.isNull()) return out;
  out.setDotsPerMeterX(src.dotsPerMeterX());
  out.setDotsPerMeterY(src.dotsPerMeterY());
  ApplyColorMatrix(m, gamma, ConstView(src), View(out), words ? PixelOut::Xrgb32 : PixelOut::Rgb24);
  return out;
}

constexpr int kStepCommandFirst = 165;  // 165..177: zoom steps 0..12

}  // namespace

// ---- document --------------------------------------------------------------------------------

CTinterDoc::CTinterDoc() = default;
CTinterDoc::~CTinterDoc() = default;

bool CTinterDoc::onNewDocument() {
  if (!kvgui::Document::onNewDocument()) return false;
  if (m_firstNew) {
    m_firstNew = false;
    return true;
  }
  updateAllViews(nullptr, CTinterView::kHintAcquire);
  return true;
}

bool CTinterDoc::onOpenDocument(const QString& path) {
  const CPictureLoad load = LoadPictureFile(path);
  if (!load.ok()) {
    std::string text = kv::format(kv::LoadString(136).c_str(), load.status, load.systemError);
    if (!load.detail.isEmpty()) text += "\n" + load.detail.toStdString();
    kv::userReport().show(text, kv::LoadString(129), kv::MsgIcon::Error);
    return false;
  }
  SetPicture(load.image, load.items, load.summary);
  setModified(false);
  for (kvgui::View* v : views())
    if (auto* tv = qobject_cast<CTinterView*>(v)) tv->onInitialUpdate();
  return true;
}

bool CTinterDoc::onSaveDocument(const QString& path) {
  for (kvgui::View* v : views())
    if (auto* tv = qobject_cast<CTinterView*>(v)) return tv->SavePicture(path);
  return false;
}

void CTinterDoc::SetPicture(const QImage& rgb, const CPropertyList& items,
                            const CPictureSummary& summary) {
  const QImage source = rgb.format() == QImage::Format_RGB888 ? rgb : rgb.convertToFormat(QImage::Format_RGB888);
  m_reference = Apply(RgbToWorkingMatrix(), 1.0f, source, false);
  m_modified = m_reference.copy();
  m_items.clear();
  QImageProperties(&m_items).CopyFrom(&items, {}, true);
  m_summary = summary;
}

void CTinterDoc::ClearPicture() {
  m_reference = QImage();
  m_modified = QImage();
  m_items.clear();
  m_summary = {};
}

// ---- view ------------------------------------------------------------------------------------

CTinterView::CTinterView(kvgui::Document* doc, QWidget* parent)
    : QZoomView(doc, parent), m_matrix(WorkingToRgbMatrix()), m_worker(new CFilterWorker(this)) {
  m_background = palette().color(QPalette::Base);
  m_frameColor = palette().color(QPalette::Text);
  m_border = std::max(1, style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this));
  connect(m_worker, &CFilterWorker::filterDone, this, &CTinterView::OnFilterDone);
  if (CSliderBar* pane = Pane())
    connect(pane, &CSliderBar::tintChanged, this, [this](int id) {
      if (IsActive()) OnTintChanged(id);
    });
  RegisterCommands();
}

CTinterView::~CTinterView() {
  m_worker->Stop();
  for (int id : {33331, 33332, 33333, 33334})
    if (kvgui::MainWindow* m = Main(); m && IsActive())
      if (QLabel* l = m->statusPane(id)) l->setEnabled(false);
}

CTinterDoc* CTinterView::GetDocument() const { return static_cast<CTinterDoc*>(document()); }

kvgui::MainWindow* CTinterView::Main() const {
  return kvgui::Application::instance() ? kvgui::Application::instance()->mainWindow() : nullptr;
}

bool CTinterView::IsActive() const {
  kvgui::MainWindow* m = Main();
  return !m || m->activeView() == this || m->activeView() == nullptr;
}

QSize CTinterView::sizeHint() const {
  const CTinterDoc* d = GetDocument();
  if (!d || !d->HasPicture()) return {480, 360};
  QSize room(1024, 768);
  if (kvgui::MainWindow* m = Main()) room = m->centralWidget()->size() * 0.85;
  const QSize want = d->m_reference.size() + QSize(2 * m_border + 4, 2 * m_border + 4);
  return want.boundedTo(room).expandedTo(QSize(240, 180));
}

CSliderBar* CTinterView::Pane() const {
  kvgui::MainWindow* m = Main();
  return m ? m->findChild<CSliderBar*>() : nullptr;
}

void CTinterView::Layout() {
  CTinterDoc* d = GetDocument();
  if (!d || !d->HasPicture()) {
    m_pictureRect = QRect();
    SetScrollSizes(QSizeF(100, 100));
    return;
  }
  const int b = m_border, w = d->m_reference.width(), h = d->m_reference.height();
  m_pictureRect = QRect(b, b, w, h);
  SetScrollSizes(QSizeF(w + 2 * b, h + 2 * b));
}

void CTinterView::FitToWindow() {
  const QSizeF total = TotalLogicalSize();
  const QRect client = Viewport()->rect().adjusted(m_border, m_border, -m_border, -m_border);
  if (total.width() <= client.width() && total.height() <= client.height()) {
    SetZoom(1.0f);
    CenterOn({total.width() / 2, total.height() / 2});
  } else {
    ZoomToWindow();
  }
  UpdateStatusPanes();
}

void CTinterView::onInitialUpdate() {
  Layout();
  // The fit needs the window's real size: it waits for the first display.
  m_fitPending = GetDocument() && GetDocument()->HasPicture();
  if (m_fitPending && isVisible()) {
    m_fitPending = false;
    FitToWindow();
  }
  Repaint();
}

void CTinterView::showEvent(QShowEvent* e) {
  QZoomView::showEvent(e);
  if (m_fitPending) {
    m_fitPending = false;
    FitToWindow();
  }
}

void CTinterView::onUpdate(kvgui::View*, int hint) {
  switch (hint) {
    case kHintSave: SavePicture(GetDocument()->pathName()); break;
    case kHintAcquire: {
      QString error;
      if (std::optional<QImage> img = Scanner().Acquire(this, error)) {
        GetDocument()->SetPicture(*img, {}, {});
        PictureChanged();
        GetDocument()->setModified(true);
      } else if (!error.isEmpty()) {
        kv::userReport().show(error.toStdString(), kv::LoadString(129), kv::MsgIcon::Error);
      }
      break;
    }
    default: Repaint();
  }
}

void CTinterView::onActivateView(bool active) {
  if (!active) return;
  if (kvgui::MainWindow* m = Main()) {
    // The toolbar's buttons are the menu's commands: the menu is made first.
    if (document() && document()->docTemplate()) document()->docTemplate()->menus(*m);
    m->showDocumentToolbar(16);
  }
  if (CSliderBar* pane = Pane())
    if (auto* dock = qobject_cast<QDockWidget*>(pane->parentWidget()))
      if (!dock->isVisible()) dock->show();
  UpdateStatusPanes();
}

void CTinterView::Repaint() {
  m_displayDirty = true;
  Viewport()->update();
  UpdateStatusPanes();
}

void CTinterView::PictureChanged() {
  m_worker->Stop();
  Layout();
  ResetAdjustments();
  FitToWindow();
  Viewport()->update();
}

void CTinterView::RestoreModified() {
  CTinterDoc* d = GetDocument();
  m_worker->Stop();
  d->m_modified = d->m_reference.copy();
}

const QImage& CTinterView::DisplayImage() {
  CTinterDoc* d = GetDocument();
  if (!d || !d->HasPicture()) {
    m_display = QImage();
  } else if (m_displayDirty || m_display.isNull()) {
    m_display = m_showModified ? Apply(m_matrix, m_gamma, d->m_modified, true)
                               : Apply(WorkingToRgbMatrix(), 1.0f, d->m_reference, true);
  }
  m_displayDirty = false;
  return m_display;
}

void CTinterView::OnEraseBackground(QPainter& p, const QRect& clip) {
  CTinterDoc* d = GetDocument();
  if (!d || !d->HasPicture()) {
    p.fillRect(clip, m_background);
    return;
  }
  // The picture's own area is never erased: it is drawn over in one go.
  const QRect picture = LogicalToDevice().mapRect(QRectF(m_pictureRect)).toAlignedRect().adjusted(1, 1, -1, -1);
  const QRegion rest = QRegion(clip).subtracted(QRegion(picture));
  for (const QRect& r : rest) p.fillRect(r, m_background);
}

void CTinterView::OnDraw(QPainter& p, const QRectF& logicalClip) {
  CTinterDoc* d = GetDocument();
  if (!d || !d->HasPicture()) {
    p.resetTransform();
    p.setFont(QApplication::font());
    const int index = m_background.red() * 31 + m_background.green() * 61 + m_background.blue() * 8;
    p.setPen(index <= 15300 ? Qt::white : Qt::black);
    const QString text = T(kv::LoadString(130).c_str());
    const QPoint c = Viewport()->rect().center();
    const int width = p.fontMetrics().horizontalAdvance(text);
    p.drawText(c.x() - width / 2, c.y(), text);
    return;
  }
  const QImage& img = DisplayImage();
  const QRectF target = logicalClip.adjusted(-1, -1, 1, 1).intersected(QRectF(m_pictureRect));
  if (!target.isEmpty()) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, GetZoomFactor() <= 1.0f);
    const QRectF source = target.translated(-m_pictureRect.topLeft());
    p.drawImage(target, img, source);
  }
  if (m_frame) {
    p.setPen(QPen(m_frameColor, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(m_pictureRect).adjusted(-0.5, -0.5, 0.5, 0.5));
  }
}

void CTinterView::OnZoomChanged(float, float) { UpdateStatusPanes(); }

void CTinterView::UpdateStatusPanes() {
  kvgui::MainWindow* m = Main();
  if (!m || m->activeView() != this) return;
  CTinterDoc* d = GetDocument();
  const bool picture = d && d->HasPicture();
  if (QLabel* l = m->statusPane(33331)) l->setEnabled(m_worker->IsRunning());
  if (QLabel* l = m->statusPane(33332)) l->setEnabled(picture && m_showModified);
  if (QLabel* l = m->statusPane(33333)) {
    l->setEnabled(picture);
    if (picture) l->setText(QString("%1 × %2").arg(d->m_reference.width()).arg(d->m_reference.height()));
  }
  if (QLabel* l = m->statusPane(33334)) {
    l->setEnabled(picture);
    if (picture) l->setText(QString("%1%").arg(static_cast<int>(GetZoomFactor() * 100)));
  }
}

// ---- tint and filters ------------------------------------------------------------------------

void CTinterView::OnTintChanged(int control) {
  CTinterDoc* d = GetDocument();
  if (!d || !d->HasPicture()) return;
  CSliderBar* pane = Pane();
  const bool filterControl = control == CSliderBar::kFilterMode || control == CSliderBar::kRadius ||
                             control == CSliderBar::kDepth || control == CSliderBar::kLuminanceOnly;
  if (filterControl) {
    if (!pane) return;
    const unsigned mask = pane->IsLuminanceOnly() ? kChannelGreen : kChannelsAll;
    switch (pane->GetFilterMode()) {
      case CSliderBar::kFilterUnsharp:
        m_worker->StartUnsharpMask(d->m_reference, pane->GetValue(CSliderBar::kRadius),
                                   pane->GetValue(CSliderBar::kDepth), nullptr, mask);
        break;
      case CSliderBar::kFilterBlur:
        m_worker->StartBlur(d->m_reference, pane->GetValue(CSliderBar::kRadius), nullptr, mask);
        break;
      default:
        RestoreModified();
        Repaint();
    }
    UpdateStatusPanes();
    return;
  }
  if (control == 0) RestoreModified();
  const CTintSettings s = pane ? pane->Settings() : CTintSettings{};
  m_matrix = BuildTintMatrix(s);
  m_gamma = s.gamma;
  m_showModified = true;
  Repaint();
  d->setModified(true);
}

void CTinterView::OnFilterDone(const QImage& result) {
  CTinterDoc* d = GetDocument();
  if (!d || !d->HasPicture() || result.size() != d->m_reference.size()) return;
  d->m_modified = result;
  m_showModified = true;
  Repaint();
  d->setModified(true);
}

void CTinterView::ResetAdjustments() {
  CSliderBar* pane = Pane();
  const int mode = pane ? pane->GetFilterMode() : CSliderBar::kFilterOff;
  if (pane) pane->Reset();
  m_matrix = WorkingToRgbMatrix();
  m_gamma = 1.0f;
  if (mode != CSliderBar::kFilterOff && GetDocument()->HasPicture()) RestoreModified();
  m_worker->Stop();
  Repaint();
}

void CTinterView::Rotate(int kind) {
  CTinterDoc* d = GetDocument();
  if (!d->HasPicture()) return;
  // A filter run works on the picture as it was: it stops, and starts again on the turned one.
  const bool filtering = m_worker->IsRunning();
  m_worker->Stop();
  auto turn = [kind](const QImage& img) {
    switch (kind) {
      case 1: return img.transformed(QTransform().rotate(90));
      case 3: return img.transformed(QTransform().rotate(-90));
      case 2: return img.mirrored(true, true);
      case 4: return img.mirrored(true, false);
      default: return img.mirrored(false, true);
    }
  };
  d->m_reference = turn(d->m_reference);
  d->m_modified = turn(d->m_modified);
  d->setModified(true);
  if (kind == 1 || kind == 3) {
    Layout();
    FitToWindow();
  }
  Repaint();
  if (filtering) OnTintChanged(CSliderBar::kFilterMode);
}

// ---- saving, loading, scanning ---------------------------------------------------------------

void CTinterView::ShowLoadOrSaveError(int messageId, int status, int systemError, const QString& detail) {
  std::string text = kv::format(kv::LoadString(messageId).c_str(), status, systemError);
  if (!detail.isEmpty()) text += "\n" + detail.toStdString();
  kv::userReport().show(text, kv::LoadString(129), kv::MsgIcon::Error);
}

bool CTinterView::SavePicture(const QString& path) {
  CTinterDoc* d = GetDocument();
  if (!d || !d->HasPicture()) {
    ShowLoadOrSaveError(131, kPictureGenericError, 0, T("Kein Bild geladen"));
    return false;
  }
  CPropertyList items;
  QImageProperties props(&items);
  props.CopyFrom(&d->m_items, {}, true);
  props.SetString(kTagSoftware, kv::LoadString(129));
  QImageEncoder encoder(path);
  encoder.m_quality = m_jpegQuality;
  encoder.m_compression = 2;
  // The adjustments go into a copy: a failed save leaves the pictures and the matrix as they
  // were.
  const QImage baked = Apply(m_matrix, m_gamma, d->m_modified, false);
  const int status = baked.isNull() ? kPictureOutOfMemory : encoder.Save(baked, items, path);
  if (status != kPictureOk) {
    ShowLoadOrSaveError(131, status, encoder.systemError, encoder.detail);
    return false;
  }
  m_worker->Stop();
  d->m_reference = Apply(RgbToWorkingMatrix(), 1.0f, baked, false);
  d->m_modified = d->m_reference.copy();
  d->m_items = items;
  ResetAdjustments();
  d->setModified(false);
  return true;
}

void CTinterView::AcquireNew() {
  QString error;
  std::optional<QImage> img = Scanner().Acquire(this, error);
  if (!img) {
    if (!error.isEmpty()) kv::userReport().show(error.toStdString(), kv::LoadString(129), kv::MsgIcon::Error);
    return;
  }
  kvgui::DocTemplate* t = document()->docTemplate();
  auto* doc = t ? qobject_cast<CTinterDoc*>(t->openDocumentFile({})) : nullptr;
  if (!doc) return;
  doc->SetPicture(*img, {}, {});
  doc->setModified(true);
  for (kvgui::View* v : doc->views())
    if (auto* tv = qobject_cast<CTinterView*>(v)) tv->PictureChanged();
}

void CTinterView::OnSaveAs() {
  CTinterDoc* d = GetDocument();
  QString name = d->pathName().isEmpty() ? d->title() : d->pathName();
  CGdiplusFileSaveAsDialog dlg("*.jpg", name, 0, this);
  if (dlg.DoModal() != QDialog::Accepted) return;
  d->doSave(dlg.GetPathName());
}

// ---- dialogs and printing --------------------------------------------------------------------

void CTinterView::OnJpegOptions() {
  COptionsDlg dlg(this);
  dlg.m_quality = m_jpegQuality;
  if (dlg.doModal() == QDialog::Accepted) m_jpegQuality = dlg.m_quality;
}

void CTinterView::OnZoomLevel() {
  CZoomLevelDlg dlg(this);
  dlg.m_percent = static_cast<int>(GetZoomFactor() * 100);
  if (dlg.doModal() != QDialog::Accepted) return;
  SetZoom(dlg.m_percent / 100.0f);
  CenterOn(QRectF(m_pictureRect).center());
}

void CTinterView::OnProperties() {
  CTinterDoc* d = GetDocument();
  if (!d->HasPicture()) return;
  // An unchanged picture from a file shows the file as stored.
  CPictureLoad fromFile;
  const CPropertyList* source = &d->m_items;
  CPictureSummary summary = d->m_summary;
  if (!d->isModified() && !d->pathName().isEmpty()) {
    fromFile = LoadPictureFile(d->pathName());
    if (fromFile.ok()) {
      source = &fromFile.items;
      summary = fromFile.summary;
    }
  }
  QImagePropertiesDlg dlg(this);
  if (dlg.Run(source, summary, &d->m_items, d->pathName())) d->setModified(true);
}

void CTinterView::PrintPicture(QPainter& p, const QRect& page, int dpiX, int dpiY) {
  CTinterDoc* d = GetDocument();
  if (!d || !d->HasPicture() || dpiX <= 0 || dpiY <= 0) return;
  const QImage& img = DisplayImage();
  const double picX = m_useResolution ? img.dotsPerMeterX() * 0.0254 : logicalDpiX();
  const double picY = m_useResolution ? img.dotsPerMeterY() * 0.0254 : logicalDpiY();
  CSizeI size = PrintSize300(img.width(), img.height(), picX > 0 ? picX : 96, picY > 0 ? picY : 96);
  // The page in 1/300 inch, 10 units in from each side.
  const CSizeI area{page.width() * 300LL / dpiX - 20, page.height() * 300LL / dpiY - 20};
  size = FitInto(size, area);
  const QPointF centre = QRectF(page).center();
  const QSizeF device(size.cx * dpiX / 300.0, size.cy * dpiY / 300.0);
  const QRectF target(centre.x() - device.width() / 2, centre.y() - device.height() / 2, device.width(),
                      device.height());
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(target, img);
  if (m_frame) {
    p.setPen(QPen(m_frameColor, dpiX / 300.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(target);
  }
  p.restore();
}

void CTinterView::OnPrint() {
  if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dlg(m_printer.get(), this);
  if (dlg.exec() != QDialog::Accepted) return;
  QPainter p(m_printer.get());
  PrintPicture(p, m_printer->pageLayout().paintRectPixels(m_printer->resolution()).translated(
                      -m_printer->pageLayout().paintRectPixels(m_printer->resolution()).topLeft()),
               m_printer->resolution(), m_printer->resolution());
}

void CTinterView::OnPrintPreview() {
  if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintPreviewDialog preview(m_printer.get(), this);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
    QPainter p(printer);
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    PrintPicture(p, page.translated(-page.topLeft()), printer->resolution(), printer->resolution());
  });
  preview.exec();
}

// ---- commands --------------------------------------------------------------------------------

void CTinterView::RegisterCommands() {
  auto picture = [this] { return GetDocument() && GetDocument()->HasPicture(); };
  auto needPicture = [picture](kvgui::CommandState& s) { s.enabled = picture(); };
  onCommand(57603, [this] { GetDocument()->doSave(GetDocument()->pathName()); });
  CommandTarget::onUpdate(57603, needPicture);
  onCommand(57604, [this] { OnSaveAs(); });
  CommandTarget::onUpdate(57604, needPicture);
  onCommand(138, [this] { OnJpegOptions(); });
  onCommand(184, [this] { Scanner().SelectSource(this); });
  CommandTarget::onUpdate(184, [](kvgui::CommandState& s) { s.enabled = Scanner().IsAvailable(); });
  onCommand(57600, [this] { AcquireNew(); });
  CommandTarget::onUpdate(57600, [](kvgui::CommandState& s) { s.enabled = Scanner().IsAvailable(); });
  onCommand(57607, [this] { OnPrint(); });
  CommandTarget::onUpdate(57607, needPicture);
  onCommand(57606, [this] {
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPageSetupDialog(m_printer.get(), this).exec();
  });
  onCommand(57609, [this] { OnPrintPreview(); });
  CommandTarget::onUpdate(57609, needPicture);
  onCommand(142, [this] { m_useResolution = !m_useResolution; });
  CommandTarget::onUpdate(142, [this](kvgui::CommandState& s) {
    s.checkable = true;
    s.checked = m_useResolution;
  });
  onCommand(33135, [this] { Rotate(1); });
  onCommand(33136, [this] { Rotate(3); });
  onCommand(146, [this] { Rotate(2); });
  onCommand(150, [this] { Rotate(4); });
  onCommand(151, [this] { Rotate(6); });
  for (int id : {33135, 33136, 146, 150, 151, 57643, 159, 178, 122})
    CommandTarget::onUpdate(id, needPicture);
  onCommand(57643, [this] { ResetAdjustments(); });
  onCommand(134, [this] {
    m_showModified = !m_showModified;
    Repaint();
  });
  CommandTarget::onUpdate(134, [this](kvgui::CommandState& s) {
    s.checkable = true;
    s.checked = m_showModified;
  });
  onCommand(157, [this] { ZoomIn(); });
  CommandTarget::onUpdate(157, [this, picture](kvgui::CommandState& s) { s.enabled = picture() && CanZoomIn(); });
  onCommand(158, [this] { ZoomOut(); });
  CommandTarget::onUpdate(158, [this, picture](kvgui::CommandState& s) { s.enabled = picture() && CanZoomOut(); });
  onCommandRange(kStepCommandFirst, kStepCommandFirst + 12,
                 [this](int id) { SetZoomStep(id - kStepCommandFirst); });
  onUpdateRange(kStepCommandFirst, kStepCommandFirst + 12, [this, picture](int id, kvgui::CommandState& s) {
    s.enabled = picture();
    s.checkable = true;
    s.checked = GetZoomStep() == id - kStepCommandFirst;
  });
  onCommand(178, [this] { OnZoomLevel(); });
  onCommand(159, [this] { ZoomToWindow(); });
  onCommand(141, [this] {
    m_frame = !m_frame;
    Viewport()->update();
  });
  CommandTarget::onUpdate(141, [this](kvgui::CommandState& s) {
    s.checkable = true;
    s.checked = m_frame;
  });
  onCommand(183, [this] {
    const QColor c = QColorDialog::getColor(m_frameColor, this);
    if (!c.isValid()) return;
    m_frameColor = c;
    if (m_frame && GetDocument()->HasPicture()) Viewport()->update();
  });
  onCommand(182, [this] {
    const QColor c = QColorDialog::getColor(m_background, this);
    if (!c.isValid()) return;
    m_background = c;
    Viewport()->update();
  });
  onCommand(122, [this] { OnProperties(); });
  onCommandRange(161, 163, [this](int id) { SetToolMode(id - 160); });
  onUpdateRange(161, 163, [this, picture](int id, kvgui::CommandState& s) {
    s.enabled = picture();
    s.checkable = true;
    s.checked = GetToolMode() == id - 160;
  });
}

namespace {

struct MenuEntry {
  int id;  // 0: separator
  const char* text;
  QKeySequence key;
};

QMenu* BuildPopup(kvgui::MainWindow& main, const char* title, std::initializer_list<MenuEntry> entries) {
  QMenu* menu = main.makePopup(T(title));
  for (const MenuEntry& e : entries) {
    if (e.id == 0) {
      menu->addSeparator();
      continue;
    }
    main.addCommand(menu, e.id, QString(T(e.text)).section('\t', 0, 0), e.key);
  }
  return menu;
}

}  // namespace

QList<QMenu*> CTinterView::BuildMenu(kvgui::MainWindow& main) {
  QMenu* file = BuildPopup(main, "&Datei",
                           {{32767, "&Oeffnen...", QKeySequence::Open},
                            {57603, "&Speichern", QKeySequence::Save},
                            {57604, "Speichern unter...", {}},
                            {138, "JPG Optionen", {}},
                            {0, nullptr, {}},
                            {184, "Auswahl Quelle...", {}},
                            {57600, "Erfasse...", {}},
                            {0, nullptr, {}},
                            {57607, "&Drucken...", QKeySequence::Print},
                            {57606, "Drucker Einstellungen", {}},
                            {57609, "Seitenansicht", {}},
                            {142, "Verwende Bildauflöung", {}}});
  QMenu* edit = main.makePopup(T("&Bearbeiten"));
  // The neutral reset has the number of the frame's undo; an entry of its own keeps both texts.
  auto* neutral = new QAction(T("&Neutral"), edit);
  neutral->setData(57643);
  neutral->setShortcut(QKeySequence::Undo);
  QObject::connect(neutral, &QAction::triggered, &main, [&main] { main.router().execute(57643); });
  edit->addAction(neutral);
  main.addCommand(edit, 134, T("&Geändert"));
  edit->addSeparator();
  main.addCommand(edit, 122, T("&Eigenschaften..."));
  QMenu* image = BuildPopup(main, "&Bild",
                            {{33135, "&90° rechts", {}},
                             {33136, "90° &links", {}},
                             {146, "&180°", {}},
                             {0, nullptr, {}},
                             {150, "&Horizontal", {}},
                             {151, "&Vertikal", {}},
                             {0, nullptr, {}},
                             {141, "&Rahmen", {}},
                             {183, "Rahmen Farbe...", {}},
                             {182, "Hintergrund Farbe", {}}});
  QMenu* zoom = BuildPopup(main, "&Zoom",
                           {{157, "&Einzoomen", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
                            {158, "&Auszoomen", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                            {0, nullptr, {}},
                            {165, "12.5%", {}}, {166, "16.7%", {}}, {167, "25%", {}},
                            {168, "33.3%", {}}, {169, "50%", {}}, {170, "66.7%", {}},
                            {171, "100%", QKeySequence(Qt::CTRL | Qt::Key_0)},
                            {172, "150%", {}}, {173, "200%", {}}, {174, "300%", {}},
                            {175, "400%", {}}, {176, "600%", {}}, {177, "800%", {}},
                            {178, "Andere...", {}},
                            {0, nullptr, {}},
                            {159, "An &Fenster anpassen", QKeySequence(Qt::CTRL | Qt::Key_1)},
                            {0, nullptr, {}},
                            {161, "&Vergrößern", {}},
                            {162, "&Verkleineren", {}},
                            {163, "&Hand\tSpace", {}}});
  // The window's own menus are merged in by the framework.
  return {file, edit, image, zoom};
}
