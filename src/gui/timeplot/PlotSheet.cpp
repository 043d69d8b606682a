/*
 * Converts between device pixels and sheet units of 1/100 mm and paints a plot's header texts and
 * logo through that conversion. SheetPainter and DrawPlotTexts both take their scale from the same
 * sheet object, which holds units per pixel, so measured widths and painted positions agree. For
 * each text, DrawPlotTexts builds a font with SheetFont, measures it with QtSheetMeasure in sheet
 * units, and then picks a drawing path by comparing that width with the page.
 */
#include "gui/timeplot/PlotSheet.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

#include "core/plots/MyPlotDoc.h"
#include "gui/framework/CompanyLogo.h"

namespace kvgui {

PlotDevice DescribeDevice(const QPaintDevice& device, bool isPrinter, QSize client) {
  PlotDevice d;
  d.isPrinter = isPrinter;
  d.horzRes = device.width();
  d.vertRes = device.height();
  // These reported sizes remain only where the pixel count or the logical resolution is not
  // positive; otherwise the lines below replace them.
  d.horzSizeMm = device.widthMM();
  d.vertSizeMm = device.heightMM();
  // The sheet follows the device's logical resolution, so that it measures the same whether a
  // platform states its physical size or not.
  if (d.horzRes > 0 && device.logicalDpiX() > 0) d.horzSizeMm = d.horzRes * 25.4 / device.logicalDpiX();
  // Pixels divided by dots per inch give inches, and 25.4 turns them into millimetres: 960 pixels
  // at 96 dpi give 254 mm.
  if (d.vertRes > 0 && device.logicalDpiY() > 0) d.vertSizeMm = d.vertRes * 25.4 / device.logicalDpiY();
  d.logPixelsX = device.logicalDpiX();
  d.logPixelsY = device.logicalDpiY();
  d.clientWidth = client.width();
  d.clientHeight = client.height();
  return d;
}

QString SheetFace(const std::string& face) {
  const QString f = QString::fromStdString(face);
  if (f.compare("Times New Roman", Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Serif");
  if (f.compare("Arial", Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
  if (f.compare("Courier New", Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Mono");
  return f;
}

QFont SheetFont(const LogFontDesc& font, double unitsPerPixelY) {
  QFont f(SheetFace(font.faceName));
  const double pixels = std::abs(font.height) / (unitsPerPixelY > 0 ? unitsPerPixelY : 1.0);
  if (font.height < 0) {
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  } else {
    // A cell height includes the leading above the characters.
    QFont probe = f;
    // The probe finds how much of the line height the character size takes up. If a 100 pixel font
    // is 115 pixels high, a cell of 15.1 pixels becomes 15.1 * 100 / 115, rounded to 13.
    probe.setPixelSize(100);
    const QFontMetricsF fm(probe);
    const double ratio = fm.height() > 0 ? 100.0 / fm.height() : 1.0;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * ratio))));
  }
  // A weight of 0 means unspecified and becomes 400, the normal weight; the clamp keeps others
  // within 1 to 1000.
  f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight > 0 ? font.weight : 400, 1, 1000)));
  f.setItalic(font.italic != 0);
  f.setUnderline(font.underline != 0);
  f.setStrikeOut(font.strikeOut != 0);
  return f;
}

// Keeps the device pointer without owning it, so the device must outlive this object.
QtSheetMeasure::QtSheetMeasure(const QFont& font, const QPaintDevice* device, double sx, double sy)
    : m_font(font), m_device(device), m_sx(sx), m_sy(sy) {}

int QtSheetMeasure::TextWidth(const std::string& text) const {
  const QFontMetricsF fm(m_font, const_cast<QPaintDevice*>(m_device));
  return static_cast<int>(std::lround(fm.horizontalAdvance(QString::fromStdString(text)) * m_sx));
}

int QtSheetMeasure::TextHeight() const {
  const QFontMetricsF fm(m_font, const_cast<QPaintDevice*>(m_device));
  return static_cast<int>(std::lround(fm.height() * m_sy));
}

Painter SheetPainter(QPainter& p, const CBlattInfo& sheet) {
  // An inch is 2540 sheet units, so dividing by units per pixel gives pixels per inch: 26.46 gives
  // about 96.
  return Painter(p, 2540.0 / sheet.XScale(), 2540.0 / sheet.YScale(), QPointF(0, 0));
}

void DrawSheetText(Painter& p, const QString& text, const QFont& font, int x, int y, int angle,
                   std::uint32_t colour) {
  QPainter& q = p.qpainter();
  q.save();
  q.setPen(Painter::colour(colour));
  q.setFont(font);
  // Moving the origin to the text's corner before rotating makes the text turn about that corner.
  // QPainter turns clockwise for positive angles, so the sign is flipped: 900 tenths become -90
  // degrees and the text reads upwards.
  q.translate(p.toDevice(x, y));
  q.rotate(-angle / 10.0);
  const QFontMetricsF fm(font, q.device());
  // drawText places the baseline, so the ascent moves the text down until its top edge meets the
  // corner.
  q.drawText(QPointF(0, fm.ascent()), text);
  q.restore();
}

void DrawPlotTexts(Painter& p, const CBlattInfo& sheet,
                   const std::vector<std::unique_ptr<CGraphText3>>& texts, std::uint32_t flags,
                   int orientation) {
  const double sy = sheet.YScale() > 0 ? sheet.YScale() : 1.0;
  const double sx = sheet.XScale() > 0 ? sheet.XScale() : 1.0;
  // The index k also selects the item's position and the long-text handling below, so null or
  // empty entries are skipped but must keep their place in the vector.
  for (std::size_t k = static_cast<std::size_t>(FirstDrawnTextItem(flags)); k < texts.size(); ++k) {
    const CGraphText3* item = texts[k].get();
    if (!item || item->m_text.empty()) continue;
    const QFont font = SheetFont(item->m_font, sy);
    const SheetPoint at = TextItemDrawPosition(sheet, *item, static_cast<int>(k), flags, orientation);
    const QString text = QString::fromStdString(item->m_text);
    const QtSheetMeasure measure(font, p.qpainter().device(), sx, sy);
    const int width = measure.TextWidth(item->m_text);
    // Item 3 must leave 4800 units (48 mm) free. On a page 29700 wide, it is wrapped once it
    // exceeds 24900.
    if (k == 3 && orientation == 1 && width > sheet.PageWidth() - 4800) {
      // Wrapped into the width left beside the logo, at most two lines.
      QPainter& q = p.qpainter();
      q.save();
      q.setPen(Painter::colour(item->m_colour));
      q.setFont(font);
      const QPointF topLeft = p.toDevice(at.x, at.y);
      const QRectF box(topLeft, QSizeF(p.toDeviceX(sheet.PageWidth() - 4800), p.toDeviceY(2 * measure.TextHeight())));
      q.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
      q.restore();
    } else if (k == 3 && orientation != 1 && width > sheet.PageHeight() - 4800) {
      // Here the text runs along the page height, so that is the limit, and the second line is
      // shifted by one text height in x rather than in y.
      const TextSplit parts = SplitLongHeaderText(item->m_text, width, sheet.PageHeight() - 4800);
      DrawSheetText(p, QString::fromStdString(parts.first), font, at.x, at.y, item->m_angle, item->m_colour);
      DrawSheetText(p, QString::fromStdString(parts.second), font, at.x + measure.TextHeight(), at.y,
                    item->m_angle, item->m_colour);
    } else {
      DrawSheetText(p, text, font, at.x, at.y, item->m_angle, item->m_colour);
    }
  }
  if (flags & kPlotShowHeaders) {
    // For the other orientations the position is counted from the bottom edge: with a page height
    // of 29700 and a logo value of 0, y is -28400, which is 13 mm above the bottom.
    const int y = orientation == 1 ? -300 : sheet.LogoValue() - sheet.PageHeight() + 1300;
    DrawCompanyLogo(p, sheet.PageWidth() - 300, y, orientation == 1);
  }
}

}  // namespace kvgui
