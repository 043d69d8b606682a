/*
 * Draws a plot's sheet through one routine, DrawSheet, for window, picture and printer, and
 * carries out the display commands. The view holds no plot settings itself: a command changes the
 * CMyPlotDoc and then redraws through the document. A drawing keeps a fixed order: BeforeLayout,
 * page layout for the target device, background, header texts, the derived view's OnDraw,
 * annotations. The layout is stored in the document's sheet, so window, picture and printer share
 * it and each drawing lays it out anew before using it.
 */
#include "gui/timeplot/MyPlotView.h"

#include <QColorDialog>
#include <QDockWidget>
#include <QFontDialog>
#include <QPaintEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/timeplot/PlotCommands.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/general/TextScanners.h"
#include "gui/framework/CompanyLogo.h"
#include "gui/timeplot/PlotSheet.h"
#include "gui/timeplot/TPWert.h"
#include "gui/timeplot/TextDialog.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "gui/pictures/PictureDialogs.h"
#include "gui/pictures/PictureFile.h"

namespace kvgui {

// Takes over the plot, which must not be null: plot() and shownFiles() dereference it.
CMyPlotDocument::CMyPlotDocument(std::unique_ptr<CMyPlotDoc> plot) : m_plot(std::move(plot)) {}
CMyPlotDocument::~CMyPlotDocument() = default;

// Files without a name are left out, so positions in this list need not match those in
// m_fileNames.
QStringList CMyPlotDocument::shownFiles() const {
  QStringList files = Document::shownFiles();
  for (const std::string& f : m_plot->m_fileNames)
    if (!f.empty()) files << QString::fromStdString(f);
  return files;
}

CMyPlotView::CMyPlotView(CMyPlotDocument* doc, QWidget* parent, std::string kind)
    : View(doc, parent), m_kind(std::move(kind)) {
  // Qt no longer clears the widget before a paint event; the background fill in DrawSheet has to
  // do it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Move events arrive without a pressed button, too.
  setMouseTracking(true);
  LoadChannelGroups();
  RegisterCommands();
}

// The dock is held by a QPointer, so one destroyed before the view reads as null here.
CMyPlotView::~CMyPlotView() {
  // The value pane shows this plot's cursor; it goes when the plot does.
  if (m_valueDock) m_valueDock->hide();
}

// The cast holds because the constructor accepts no other kind of document.
CMyPlotDoc& CMyPlotView::plotDoc() const {
  return static_cast<CMyPlotDocument*>(document())->plot();
}

void CMyPlotView::LoadChannelGroups() {
  m_groups.clear();
  const CMyPlotDoc& doc = plotDoc();
  // The groups belong to the measured data: "cc.txt" beside the plot's first file, never the
  // process's working folder.
  if (!doc.m_fileNames.empty()) {
    const CFilename first(doc.m_fileNames[0]);
    m_hasGroups = LoadCompoundChannels(m_groups, first.GetDirectory(true));
  } else {
    m_hasGroups = false;
  }
  // Starts at the last group: 2 with three groups, -1 with none.
  m_groupIndex = static_cast<int>(m_groups.size()) - 1;
}

// The leading :: picks the free function; without it the name would find this member, which takes
// only a step.
void CMyPlotView::SelectChannelGroup(int step) { ::SelectChannelGroup(plotDoc(), m_groups, m_groupIndex, step); }

// The handlers run long after construction, so virtual ones such as SaveGraphicAs and
// OnChannelComparison reach the derived view's version. The check marks are read from the
// document's flags at each update and need no copy here.
void CMyPlotView::RegisterCommands() {
  onCommand(kCmdShowHeaders, [this] { OnShowHeaders(); });
  CommandTarget::onUpdate(kCmdShowHeaders, [this](CommandState& s) { s.checkable = true; s.checked = (plotDoc().m_flags & kPlotShowHeaders) != 0; });
  onCommand(kCmdShowSection, [this] { OnShowSection(); });
  CommandTarget::onUpdate(kCmdShowSection, [this](CommandState& s) { s.checkable = true; s.checked = (plotDoc().m_flags & kPlotShowSection) != 0; });
  onCommand(kCmdAxisFont, [this] { OnAxisFont(); });
  onCommand(kCmdLineWidth, [this] { OnLineWidth(); });
  onCommand(kCmdBackgroundColour, [this] { OnBackgroundColour(); });
  onCommand(kCmdMarkColour, [this] { OnMarkColour(); });
  onCommand(kCmdSaveGraphicAs, [this] { SaveGraphicAs(); });
  onCommand(kCmdChannelCompare, [this] { OnChannelComparison(); });
  CommandTarget::onUpdate(kCmdChannelCompare, [this](CommandState& s) { s.enabled = !m_groups.empty(); });
}

void CMyPlotView::LayoutPage(PlotDrawing& d) {
  CMyPlotDoc& doc = plotDoc();
  // Hundredths of a millimetre per device pixel: 400 mm across 1600 pixels give 400 * 100 / 1600 =
  // 25. A device that reports no resolution keeps the scale the sheet already has, which also
  // avoids a division by zero.
  const double sx = d.device.horzRes > 0 ? d.device.horzSizeMm * 100.0 / d.device.horzRes : doc.m_sheet.XScale();
  const double sy = d.device.vertRes > 0 ? d.device.vertSizeMm * 100.0 / d.device.vertRes : doc.m_sheet.YScale();
  const QtSheetMeasure measure(SheetFont(doc.m_axisFont, sy), d.qpainter.device(), sx, sy);
  const CSizeI paper = GetPaperSize(CWebImageDC_new::DefaultPrinterPaper(), doc.m_orientation);
  LayoutPlotPage(d.device, measure, doc.m_sheet, doc.m_flags, doc.m_orientation, doc,
                 doc.m_pictureWidth, doc.m_pictureHeight, paper);
}

void CMyPlotView::DrawSheet(QPainter& p, bool isPrinter, QSize client) {
  BeforeLayout();
  CMyPlotDoc& doc = plotDoc();
  Painter layoutPainter(p);
  // PlotDrawing needs a sheet painter, but the real one depends on the scales that LayoutPage is
  // about to set. The plain painter fills the place for the layout pass; SheetPainter may be
  // called only after it.
  PlotDrawing first{p, layoutPainter, DescribeDevice(*p.device(), isPrinter, client)};
  LayoutPage(first);
  Painter sheet = SheetPainter(p, doc.m_sheet);
  // Sheet y runs upwards from the top edge, so the page lies at negative y and its height is
  // passed negated.
  sheet.fillRect(0, 0, doc.m_sheet.PageWidth(), -doc.m_sheet.PageHeight(), doc.m_background);
  PlotDrawing d{p, sheet, first.device};

  LogFontDesc header;
  // A negative height means character height, as in a Windows LOGFONT; 400 is the normal weight.
  MakeLogFont(&header, "Arial", -450, 0, 400);
  const QtSheetMeasure measure(SheetFont(header, doc.m_sheet.YScale()), p.device(),
                               doc.m_sheet.XScale(), doc.m_sheet.YScale());
  const bool logo = !LoadCompanyLogo(QString(), false).isNull();
  // The header time is that of the drawing, so each repaint brings it up to date.
  LayoutPlotHeaderTexts(measure, doc.m_texts, doc.m_sheet.PageWidth(), doc.m_sheet.PageHeight(),
                        doc.m_sheet.LogoValue(), doc.m_orientation, doc.m_header1, doc.m_header2,
                        doc.m_header3, logo, HeaderTimeText(std::time(nullptr)));
  OnDraw(d);
  // Comes after OnDraw so that the annotations lie on top of the curves.
  DrawPlotTexts(sheet, doc.m_sheet, doc.m_texts, doc.m_flags, doc.m_orientation);
}

void CMyPlotView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawSheet(p, false, size());
}

QImage CMyPlotView::RenderImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  // A new QImage has undefined pixels; what the page does not cover would otherwise show them.
  image.fill(Qt::white);
  if (const QScreen* s = screen()) {
    // Gives the image the screen's resolution, so that a layout in millimetres comes out as in the
    // window: 96 dpi / 0.0254 = 3779.5, rounded to 3780 dots per metre.
    image.setDotsPerMeterX(static_cast<int>(std::lround(s->logicalDotsPerInchX() / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(s->logicalDotsPerInchY() / 0.0254)));
  }
  QPainter p(&image);
  DrawSheet(p, false, size);
  return image;
}

bool CMyPlotView::Print(QPrinter& printer) {
  // DrawSheet calls this again, but the orientation is read before that, and the printer must have
  // it before the painter begins.
  BeforeLayout();
  CMyPlotDoc& doc = plotDoc();
  printer.setPageOrientation(doc.m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPainter p;
  if (!p.begin(&printer)) return false;
  doc.m_sheet.PrintField() = 0;
  DrawSheet(p, true, {});
  return p.end();
}

// The dialog edits copies, so cancelling leaves an existing annotation as it was. The pointer
// returned stays owned by the document's m_texts.
CGraphText3* CMyPlotView::AddTextAnnotation(QPoint at) {
  CMyPlotDoc& doc = plotDoc();
  const int hit = HitTestAnnotation(at.x(), at.y(), doc.m_sheet, doc.m_texts);
  CGraphText3* item = hit >= 0 ? doc.m_texts[hit].get() : nullptr;
  std::string text = item ? item->m_text : std::string();
  int angle = item ? item->m_angle : 0;
  std::uint32_t colour = item ? item->m_colour : 0;
  if (!EditText(text, angle, colour)) return item;
  if (!item) {
    auto fresh = std::make_unique<CGraphText3>();
    PlaceNewAnnotation(at.x(), at.y(), doc.m_sheet, *fresh);
    // Only a new annotation takes the comment font; an edited one keeps its own.
    fresh->m_font = doc.m_commentFont;
    // The raw pointer stays valid: moving the unique_ptr into the vector does not move the object.
    item = fresh.get();
    doc.m_texts.push_back(std::move(fresh));
  }
  item->m_text = text;
  item->m_angle = angle;
  item->m_colour = colour;
  redrawAll();
  return item;
}

bool CMyPlotView::EditText(std::string& text, int& angle, std::uint32_t& colour) {
  CTextDialog dlg(&text, &angle, &colour, nullptr);
  return dlg.doModal() == QDialog::Accepted;
}

bool CMyPlotView::RemoveFile(int index) {
  m_kind = plotDoc().ClassName();
  const bool removed = RemovePlotFile(plotDoc(), index);
  if (removed) redrawAll();
  return removed;
}

bool CMyPlotView::SaveGraphicAs() {
  CMyPlotDoc& doc = plotDoc();
  m_kind = doc.ClassName();
  std::string names, units;
  // Needed even when the picture already has a name, because names and units go into the report
  // below.
  const CFilename proposed = ProposePictureName(doc, &names, &units);
  QString path;
  std::string encoder;
  if (doc.m_unattendedOutput) {
    // A time plot's unattended picture takes the name it proposes.
    if (doc.m_pictureFile.empty())
      doc.m_pictureFile = dynamic_cast<CTPlotDoc*>(&doc)
                              ? proposed
                              : CFilename(std::string(CFilename(doc.m_fileNames[0]).RemoveExtension(false)) + ".GIF");
    path = QString::fromStdString(doc.m_pictureFile);
    // No dialog has chosen a format here, so the encoder is looked up from the path.
    encoder = QImageEncoder(path).FormatKey();
  } else {
    CGdiplusFileSaveAsDialog dlg(QStringLiteral("*.gif"), QString::fromStdString(proposed), 0, this);
    if (dlg.DoModal() != QDialog::Accepted) return false;
    path = dlg.GetPathName();
    encoder = dlg.SelectedEncoder();
    // Stored before saving, because the report call below takes the picture's name from the
    // document.
    doc.m_pictureFile = CFilename(path.toStdString());
  }
  // A failed save ends here, so the report never refers to a picture that was not written.
  if (!SavePicture(path, encoder)) return false;
  // A page whose picture could not go into the report (said) is no page of it.
  if (doc.m_wordOutput &&
      !doc.ReplaceHeaderPlaceholders(doc.m_fileNames, names, units, doc.m_header3, doc.m_wordKey, doc.m_pictureFile))
    return false;
  return true;
}

bool CMyPlotView::SavePicture(const QString& path, const std::string& encoderKey) {
  CMyPlotDoc& doc = plotDoc();
  QSize size = this->size();
  // Both measures must be set; if either is 0 the picture takes the window's size.
  const bool fixed = doc.m_pictureWidth != 0 && doc.m_pictureHeight != 0;
  if (fixed) {
    const QScreen* s = screen();
    const double dx = s ? s->logicalDotsPerInchX() : 96, dy = s ? s->logicalDotsPerInchY() : 96;
    // Millimetres to pixels, cut off: 160 mm at 96 dpi are 160 * 96 / 25.4 = 604.7, so 604.
    size = QSize(static_cast<int>(doc.m_pictureWidth * dx / 25.4), static_cast<int>(doc.m_pictureHeight * dy / 25.4));
  }
  // The flag holds for this one rendering. Left set, it would also reach the layout of the next
  // window paint.
  if (fixed) doc.m_flags |= kPlotFixedPicture;
  const QImage image = RenderImage(size);
  doc.m_flags &= ~kPlotFixedPicture;
  return CWebImageDC_new().SaveImage(image, path, encoderKey);
}

void CMyPlotView::OnShowHeaders() {
  ToggleShowHeaders(plotDoc());
  redrawAll();
}

void CMyPlotView::OnShowSection() {
  ToggleShowSection(plotDoc());
  redrawAll();
}

void CMyPlotView::OnAxisFont() {
  if (ChooseSheetFont(plotDoc().m_axisFont)) redrawAll();
}

// Converts the sheet height to points for the dialog and back again. The font is written only
// after OK.
bool CMyPlotView::ChooseSheetFont(LogFontDesc& font) {
  CMyPlotDoc& doc = plotDoc();
  const double dpi = screen() ? screen()->logicalDotsPerInchY() : 96;
  const double scale = doc.m_sheet.XScale();
  QFont initial(SheetFace(font.faceName));
  // Qt accepts only point sizes above 0, hence the lower bound.
  initial.setPointSize(std::max(1, AxisFontPointSize(font.height, scale, dpi)));
  initial.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
  const std::optional<QFont> chosen = ChooseFont(initial);
  if (!chosen) return false;
  // pointSize() is -1 for a font sized in pixels; 10 points are taken then.
  const int points = chosen->pointSize() > 0 ? chosen->pointSize() : 10;
  MakeLogFont(&font, chosen->family().toStdString(), -AxisFontSheetHeight(points, scale, dpi), 0,
              static_cast<int>(chosen->weight()));
  return true;
}

void CMyPlotView::OnLineWidth() {
  CMyPlotDoc& doc = plotDoc();
  if (const std::optional<int> w = ChooseLineWidth(doc.m_lineWidth)) {
    doc.m_lineWidth = *w;
    redrawAll();
  }
}

void CMyPlotView::OnBackgroundColour() {
  CMyPlotDoc& doc = plotDoc();
  if (const std::optional<std::uint32_t> c = ChooseColour(doc.m_background)) {
    doc.m_background = *c;
    redrawAll();
  }
}

void CMyPlotView::OnMarkColour() {
  CMyPlotDoc& doc = plotDoc();
  if (const std::optional<std::uint32_t> c = ChooseColour(doc.m_markColour)) {
    StoreMarkColour(doc, *c);
    redrawAll();
  }
}

std::optional<QFont> CMyPlotView::ChooseFont(const QFont& initial) {
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, initial, this);
  // On cancel getFont still returns a font, the initial one; only ok tells the difference.
  if (!ok) return std::nullopt;
  return f;
}

std::optional<std::uint32_t> CMyPlotView::ChooseColour(std::uint32_t initial) {
  const QColor c = QColorDialog::getColor(Painter::colour(initial), this);
  if (!c.isValid()) return std::nullopt;
  // Red sits in the lowest byte: red 255, green 128, blue 0 give 255 + 128 * 256 = 33023.
  // Transparency is dropped.
  return static_cast<std::uint32_t>(c.red() | c.green() << 8 | c.blue() << 16);
}

std::optional<int> CMyPlotView::ChooseLineWidth(int initial) {
  CLine_Width dlg(this);
  dlg.m_nWidth = initial;
  if (dlg.doModal() != QDialog::Accepted) return std::nullopt;
  return dlg.m_nWidth;
}

void CMyPlotView::SetValuePane(CTPWert* pane, QDockWidget* dock) {
  // Drops the connection to the previous pane first; otherwise setting the same pane twice would
  // report each closing twice. A null pane merely detaches.
  if (m_valuePane) disconnect(m_valuePane.data(), &CTPWert::closed, this, nullptr);
  m_valuePane = pane;
  m_valueDock = dock;
  if (pane) connect(pane, &CTPWert::closed, this, [this] { OnValueWindowClosed(); });
}

CTPWert* CMyPlotView::ValuePane() const { return m_valuePane; }

void CMyPlotView::redrawAll() {
  // Null excludes no view from the update, so this one is redrawn as well.
  if (Document* d = document())
    d->updateAllViews(nullptr);
  else
    update();
}

}  // namespace kvgui
