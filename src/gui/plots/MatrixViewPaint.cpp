// The frequency plot's painting (screen, printer and pictures alike): panels with their y
// scales, x axes with their titles, file labels, curves, info box and legend, and the screen's
// overlays (readout line, zoom and copy frames). Then the picture and Word outputs.
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/dataio/Inputfile.h"
#include "core/general/ColourTable.h"
#include "core/general/NumberText.h"
#include "gui/framework/PlotPainting.h"
#include "gui/plots/MatrixView.h"
#include "gui/reports/WordReport.h"
#include "gui/timeplot/PlotSheet.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/pictures/PictureDialogs.h"
#include "gui/pictures/PictureFile.h"
#include "platform/Format.h"
#include "gui/framework/QtText.h"

namespace kvgui {

namespace {

// Paints the spectrum matrix in sheet units and turns the painted plot into picture files and Word
// reports. OnDraw runs the parts in a fixed order, and bits of the document's state word switch
// labels, panels with axes, and the info box on or off. Each part builds its own painter over the
// plot area and takes sizes from the document's sheet. DrawLegend leaves its frame in
// m_legendRect, from which DrawInfoBox finds its place. The report loops show one element, reload
// the plot and save or print it, steered by the document's m_unattendedOutput, m_wordOutput and
// m_pictureFile.
constexpr std::uint32_t kMatrixBlack = 0x000000, kMatrixWhite = 0xFFFFFF;

using kvgui::text::Q;

// Cuts after the last slash or backslash, so "C:\data\run1.psd" gives "run1.psd". A path without a
// separator comes back whole, and one that ends in a separator gives an empty text.
std::string MatrixFileNamePart(const std::string& path) {
  const auto pos = path.find_last_of("\\/");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

// The painter of the plot area: (0, 0) at its top-left corner, y up.
Painter MatrixAreaPainter(QPainter& q, const CBlattInfo& sheet) {
  // Since y points up from the top-left corner, positions inside the plot area have a negative y,
  // and the bottom edge lies at -PlotHeight().
  return CTPlotView::PanelPainter(q, sheet, SheetPoint{-sheet.Left(), sheet.Top()});
}

void SelectMatrixFont(Painter& p, const LogFontDesc& f) { p.setFont(SheetFace(f.faceName), f.height, f.weight); }

std::string MatrixKindTitle(int kind, int integration) {
  static const char* const kinds[] = {"", "POWERSPECTRUMDENSITY", "POWERSPECTRUM", "AMPLITUDENSPECTRUMDENSITY",
                                      "AMPLITUDENSPECTRUM"};
  // A kind outside 1 to 4 gives an empty title instead of reading past the table, so the axis then
  // shows just its quantity and unit.
  std::string t = kind >= 1 && kind <= 4 ? kinds[kind] : "";
  // The codes are compared as whole values, not tested as bits: 3 matches no case and adds
  // nothing.
  switch (integration) {
    case 1: t += " integrated once"; break;
    case 2: t += " integrated twice"; break;
    case 4: t += " diffentated once"; break;
    case 8: t += " diffentated twice"; break;
    default: break;
  }
  return t;
}

}  // namespace

// The overlays come after the base class has painted, so they lie on top. XOR with white inverts
// the pixels beneath, which keeps the line and frame visible on light and dark colours alike. A
// press without movement draws no frame, and normalized() allows a drag to the left or upwards.
void CMatrixView::paintEvent(QPaintEvent* event) {
  CMyPlotView::paintEvent(event);
  CMatrixPlot& doc = GetDocument();
  QPainter q(this);
  q.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  q.setPen(Qt::white);
  if (m_cursorX) q.drawLine(*m_cursorX, 1, *m_cursorX, height() - 1);
  if (m_bButtonDown && (doc.m_flags & (kZoomMode | kCopyFrame)) && m_anchor != m_current)
    q.drawRect(QRect(m_anchor, m_current).normalized());
}

void CMatrixView::OnDraw(PlotDrawing& d) {
  CMatrixPlot& doc = GetDocument();
  if (doc.GetOpenFileCount() == 0) return;
  // The panel margin follows the axis font, so that the scale labels fit between the panels.
  doc.m_stripOffset = std::abs(doc.m_axisFont.height) + 250;
  // Picks the first open file that is not null, but just when no current file is set; the loop
  // ends as soon as it has one.
  for (int k = 0; k < doc.GetOpenFileCount() && !doc.m_currentFile; ++k) doc.m_currentFile = doc.GetOpenFile(k);
  if (doc.m_flags & kLabels) DrawFileLabels(d);
  if (doc.m_flags & kGrid) {
    DrawPanels(d);
    DrawAxes(d);
  }
  // Curves and legend share one try block, so an exception from a curve also skips the curves
  // after it and the legend.
  try {
    for (int i = 0; i < doc.CurveCount(); ++i) DrawCurve(d, i);
    // The legend first: the info box is placed below its frame.
    DrawLegend(d);
  } catch (const std::exception&) {
    // An element whose file left the list: what was drawn stays, the window goes on.
  }
  if (doc.m_flags & kInfoBox) DrawInfoBox(d);
}

// Writes the names right-aligned above the panels. The loop runs from the last file to the first
// while u adds up the width already used, so the names read in file order from left to right. With
// widths 1000 and 800 and no markers, file 1 starts at W - 800 and file 0 at W - 1800.
void CMatrixView::DrawFileLabels(PlotDrawing& d) {
  CMatrixPlot& doc = GetDocument();
  if (doc.CurveCount() == 0) return;
  Painter p = MatrixAreaPainter(d.qpainter, doc.m_sheet);
  const QFont font = SheetFont(doc.m_axisFont, doc.m_sheet.YScale());
  // Measures with the sheet's scales, so that the widths come out in the same sheet units as the
  // positions they are subtracted from.
  const QtSheetMeasure measure(font, d.qpainter.device(), doc.m_sheet.XScale(), doc.m_sheet.YScale());
  const int W = doc.m_sheet.PlotWidth();
  int u = 0;
  for (int i = doc.GetFileCount() - 1; i >= 0; --i) {
    // A single file is labelled in black. With several, file i takes the document's colour i, or
    // the colour table's entry when the document's list is shorter.
    const std::uint32_t colour =
        doc.GetFileCount() == 1 ? kMatrixBlack : (i < static_cast<int>(doc.m_colours.size()) ? doc.m_colours[i] : GetColourTableEntry(i));
    const std::string text = " " + MatrixFileNamePart(doc.m_fileNames[static_cast<std::size_t>(i)]) + " ";
    if (doc.m_showPoints) {
      // The marker takes a slot 300 units wide to the right of the name and is centred in it,
      // hence the 150.
      p.setPen(GetColourTableEntry(i), 10);
      DrawMarker(p, doc.m_standard, W - u - 150, -350, static_cast<unsigned>(i));
      u += 300;
    }
    const int w = measure.TextWidth(text);
    DrawSheetText(p, Q(text), font, W - (u + w), -100, 0, colour);
    u += w;
  }
}

void CMatrixView::DrawPanels(PlotDrawing& d) {
  CMatrixPlot& doc = GetDocument();
  Painter p = MatrixAreaPainter(d.qpainter, doc.m_sheet);
  SelectMatrixFont(p, doc.m_axisFont);
  const int W = doc.m_sheet.PlotWidth(), H = doc.m_sheet.PlotHeight();
  const std::vector<CMatrixPlot::PanelRect> panels = doc.Panels(W, H);
  for (std::size_t k = 0; k < panels.size(); ++k) {
    const CMatrixPlot::PanelRect& r = panels[k];
    p.setPen(kMatrixBlack, 0);
    p.setBrush(doc.m_background);
    p.rectangle(0, r.top, W, r.bottom);
    p.setNoBrush();
    const bool second = k == 1;
    // The decibel scale function is reached just for the first panel with m_logY set, and not for
    // real and imaginary parts. The second panel has a range of its own, from GetSecondMinY and
    // GetSecondMaxY.
    if (second || doc.displayMode == kMatrixRealImag || !doc.m_logY) {
      const double lo = second ? doc.GetSecondMinY(0) : doc.GetMinY(0);
      const double hi = second ? doc.GetSecondMaxY(0) : doc.GetMaxY(0);
      if (!second && doc.displayMode == kMatrixRealImag && doc.m_logY) {
        // Real and imaginary parts are always linear.
        const int saved = doc.m_logY;
        // DrawAxisScale takes no argument for the axis type, so the document's flag is cleared
        // around the call and put back, which keeps the chosen setting for the other display
        // modes.
        doc.m_logY = 0;
        DrawAxisScale(p, 0, r.bottom, 0, r.top, doc.GetMinY(0), doc.GetMaxY(0), W, 180, QString(), QString());
        doc.m_logY = saved;
      } else {
        DrawAxisScale(p, 0, r.bottom, 0, r.top, lo, hi, W, 180, QString(), QString());
      }
    } else {
      DrawAxisScaleDb(p, 0, r.bottom, 0, r.top, doc.GetMinY(0), doc.GetMaxY(0), W, 180, QString(), doc.decibel,
                      doc.valueType, 0);
    }
  }
}

void CMatrixView::DrawAxes(PlotDrawing& d) {
  CMatrixPlot& doc = GetDocument();
  Painter p = MatrixAreaPainter(d.qpainter, doc.m_sheet);
  SelectMatrixFont(p, doc.m_axisFont);
  p.setPen(kMatrixBlack, 0);
  // g is the margin above and below each panel. OnDraw sets it from the axis font before it calls
  // this method, so a direct call works with the value of the last drawing.
  const int W = doc.m_sheet.PlotWidth(), H = doc.m_sheet.PlotHeight(), g = doc.m_stripOffset;
  const std::string kind = MatrixKindTitle(doc.m_spectrumKind, doc.m_integration);
  const auto axis = [&](int y, int grid, const std::string& title, double factor) {
    if (doc.logFrequency)
      DrawAxisScaleDb(p, 0, y, W, y, doc.m_logLower, doc.m_logUpper, grid, 270, Q(title), 0, 0, 0);
    else
      DrawAxisScale(p, 0, y, W, y, doc.fromFrequency * factor, doc.toFrequency * factor, grid, 270, Q(title), QString());
  };
  // Each axis lies g above the bottom of its panel, and its grid ends g below the panel's top.
  // With H = 9000 and g = 550, the amplitude axis is at -5450 with a grid of 4900, reaching up to
  // -550; the phase axis is at -8450 with a grid of 1900, reaching up to -6550. That leaves 2 * g
  // between the two for the scale and title. These positions must agree with the rectangles from
  // Panels().
  switch (doc.displayMode) {
    case kMatrixAmplitudePhase:
      axis(g - 2 * H / 3, 2 * (H / 3) - 2 * g, kind + " Frequency - [Hz]", 1.0);
      axis(g - H, H / 3 - 2 * g, "PHASE Frequency - [Hz]", 1.0);
      break;
    case kMatrixRealImag:
      axis(g - H / 2, H / 2 - 2 * g, "REAL Frequency - [Hz]", 1.0);
      axis(g - H, H / 2 - 2 * g, "IMAGINARY Frequency - [Hz]", 1.0);
      break;
    // The factor 60 turns revolutions per second into revolutions per minute: 50 Hz is labelled
    // 3000.
    case kMatrixRpm: axis(g - H, H - 2 * g, kind + " Revolution - [Upm]", 60.0); break;
    default: axis(g - H, H - 2 * g, kind + " Frequency - [Hz]", 1.0); break;
  }
}

void CMatrixView::DrawCurve(PlotDrawing& d, int i) {
  CMatrixPlot& doc = GetDocument();
  CMatrixCurveInfo& info = doc.Curve(i);
  if (!info.m_loaded) return;
  const int W = doc.m_sheet.PlotWidth(), H = doc.m_sheet.PlotHeight();
  // The scales depend on the sheet's size, so they are computed on every drawing, before
  // DataToDevice converts the first point.
  doc.ComputeCurveScales(i, W, H);
  MatrixCurveLines c;
  if (!doc.ReadCurveLines(i, info.m_nFirstPoint, info.m_nLastPoint, info.m_nFirstPoint, info.m_nLastPoint + 1, c))
    return;
  QPainter& q = d.qpainter;
  const std::uint32_t colour = i < static_cast<int>(doc.m_colours.size()) ? doc.m_colours[i] : GetColourTableEntry(i);
  const std::vector<CMatrixPlot::PanelRect> panels = doc.Panels(W, H);
  for (std::size_t k = 0; k < panels.size(); ++k) {
    // DataToDevice has no panel argument; the document's m_panel tells it which one is meant, so
    // this must be set before any point of the panel is converted.
    doc.m_panel = static_cast<int>(k);
    Painter p = MatrixAreaPainter(q, doc.m_sheet);
    q.save();
    const QPointF a = p.toDevice(0, panels[k].top), b = p.toDevice(W, panels[k].bottom);
    // Clips the curve at the panel's edges, so that values beyond the scale do not run into the
    // neighbouring panel. Intersecting keeps a clip that is already set, and restore() lifts this
    // one before the next panel.
    q.setClipRect(QRectF(a, b).normalized(), Qt::IntersectClip);
    p.setPen(colour, doc.m_lineWidth);
    const std::vector<double>& v = k == 0 ? c.values1 : c.values2;
    // Keeps both indexes inside the lines that were read. With 100 lines and a range of 120 to
    // 150, both become 99 and one point is left; with no lines, first is 0 and the check below
    // skips the drawing.
    const auto first = std::clamp<std::int64_t>(info.m_nFirstPoint, 0, std::max(0, c.lines - 1));
    const auto last = std::min<std::int64_t>(info.m_nLastPoint, c.lines - 1);
    if (c.lines > 0) {
      double f0 = static_cast<double>(first) * c.df;
      if (doc.logFrequency && f0 < 1e-12) f0 = 1e-12;
      const CMatrixPlot::Point p0 = doc.DataToDevice(f0, v[static_cast<std::size_t>(first)], i, H);
      QPolygonF line;
      line << p.toDevice(p0.x, p0.y);
      doc.m_standard.MarkerX = -1000000;
      for (std::int64_t j = first + 1; j <= last; ++j) {
        const CMatrixPlot::Point pt = doc.DataToDevice(static_cast<double>(j) * c.df, v[static_cast<std::size_t>(j)], i, H);
        line << p.toDevice(pt.x, pt.y);
        if (doc.m_showPoints) DrawMarker(p, doc.m_standard, pt.x, pt.y, static_cast<unsigned>(i));
      }
      QPen pen(Painter::colour(colour));
      // The polyline is already in device coordinates, so the pen width is converted from sheet
      // units too: 30 units at a scale of 15 give 2 pixels. A width of 0 is Qt's cosmetic pen, one
      // pixel wide at any scale.
      pen.setWidthF(doc.m_lineWidth > 0 ? doc.m_lineWidth / doc.m_sheet.XScale() : 0);
      q.setPen(pen);
      q.setBrush(Qt::NoBrush);
      // A polyline of one point draws nothing, so a range of a single line is drawn as a dot.
      if (line.size() == 1) q.drawPoint(line[0]);
      else q.drawPolyline(line);
    }
    q.restore();
  }
}

void CMatrixView::DrawInfoBox(PlotDrawing& d) {
  CMatrixPlot& doc = GetDocument();
  Painter p = MatrixAreaPainter(d.qpainter, doc.m_sheet);
  const QFont font = SheetFont(doc.m_commentFont, doc.m_sheet.YScale());
  const QtSheetMeasure measure(font, d.qpainter.device(), doc.m_sheet.XScale(), doc.m_sheet.YScale());
  const int h = measure.TextHeight(), W = doc.m_sheet.PlotWidth();
  // Both boxes stand at the top right: the info box goes below the legend instead of under it.
  const bool legendAbove = m_legendOffset.isNull() && m_legendRect.left < m_legendRect.right && doc.CurveCount() > 0;
  // The legend's bottom is negative, so the sign change gives the distance from the top: a bottom
  // of -2000 puts the box's upper edge at -2400. Once the legend has been dragged away, the box
  // starts from the panel margin instead. DrawLegend must therefore have run first in the same
  // drawing.
  const int f = legendAbove ? -m_legendRect.bottom : doc.m_stripOffset;
  std::vector<std::string> windows;
  // The window code is a set of bits: both set give two rows, neither gives the row "none". So
  // there is at least one row, and the box height counts dd window rows plus one row per curve.
  if (doc.m_windowCode & 1) windows.push_back("Norm. Hanning ");
  if (doc.m_windowCode & 2) windows.push_back("Hamming");
  if (windows.empty()) windows.push_back("none");
  const int n = doc.CurveCount(), dd = static_cast<int>(windows.size());
  p.setPen(kMatrixBlack, 0);
  p.setBrush(kMatrixWhite);
  p.rectangle(W - 7500, -f - 400, W - 200, -f - (dd + n) * h - 700);
  p.setNoBrush();
  p.fillRect(W - 7450, -f - 450, W - 250, -f - (dd + n) * h - 650, kMatrixWhite);
  // Text rows from the top of the inner frame down, one line height apart.
  const int top = -f - 450;
  DrawSheetText(p, "Windowtype:", font, W - 7200, top, 0, kMatrixBlack);
  for (int t = 0; t < dd; ++t)
    DrawSheetText(p, Q(windows[static_cast<std::size_t>(t)]), font, W - 3000, top - t * h, 0, kMatrixBlack);
  for (int i = 0; i < n; ++i) {
    const std::uint32_t colour = i < static_cast<int>(doc.m_colours.size()) ? doc.m_colours[i] : GetColourTableEntry(i);
    const int y = top - (dd + i) * h;
    std::string label = "RMS:";
    double value = i < static_cast<int>(doc.m_bandRms.size()) ? doc.m_bandRms[i] : 0.0;
    // With a filter set, the rows show the weighted values instead of the RMS. The bits are tested
    // in order, so bit 1 wins over bit 2, and any other filter is labelled z. A missing value is
    // shown as 0.
    if (doc.m_vdiFilter) {
      label = doc.m_vdiFilter & 1 ? "Kg (x):" : doc.m_vdiFilter & 2 ? "Kg (y):" : "Kg (z):";
      value = i < static_cast<int>(doc.m_bandK.size()) ? doc.m_bandK[i] : 0.0;
      // Converts from g to m/s²: 0.1 becomes 0.981. This comes before the decimal places are
      // chosen, so they suit the number shown.
      if (doc.m_unitInG) value *= 9.81;
    }
    // The number of decimals follows the size of the value. It is held at 0 or above, because a
    // negative precision would not make a valid format.
    const std::string text = kv::format(("%." + std::to_string(std::max(0, GetDecimalPlaces(value / 100))) + "f").c_str(), value);
    DrawSheetText(p, Q(label), font, W - 7200, y, 0, colour);
    DrawSheetText(p, Q(text), font, W - 3000, y, 0, colour);
  }
}

// Builds file name, channels and unit from the curve's element. While m_bRelabel is set, every
// curve gets the new name and unit instead. An element without a file gives an empty line, which
// still keeps its row in the legend. As a side effect the element's file becomes the document's
// current file.
std::string CMatrixView::LegendText(int i) {
  CMatrixPlot& doc = GetDocument();
  if (m_bRelabel) return m_newName + " - " + m_newUnit;
  const CPlotM& e = doc.Element(i);
  CInputfile* f = doc.ElementFile(i);
  if (!f) return {};
  doc.m_currentFile = f;
  const int r = e.m_rowChannel, c = e.m_columnChannel;
  std::string text;
  // The file name appears only when there are several to tell apart. The low 16 bits of
  // m_fileNumber count files from 1, so 0x10002 means m_fileNames[1]; they must not be 0 here.
  if (doc.GetFileCount() >= 2)
    text = MatrixFileNamePart(doc.m_fileNames[static_cast<std::size_t>((e.m_fileNumber & 0xFFFF) - 1)]);
  const std::string rowText = f->GetRowDescription(r), columnText = f->GetColumnDescription(c);
  text += kv::format(" CH%02d", r) + "-" + rowText;
  // Equal descriptions are written once, as on the diagonal: " CH03-Seat" instead of the same text
  // for row and column.
  if (columnText != rowText) text += kv::format(" - CH%02d", c) + "-" + columnText;
  const int type = f->GetMatrixType();
  const bool divided = type == 2 || type == 3 || type == 15;
  const std::string ur = f->GetRowUnit(r), uc = f->GetColumnUnit(c);
  std::string unit;
  // For type 8 the spectrum kind decides the unit: kinds 1 and 2 multiply the row and column
  // units, kinds 3 and 4 use the column's alone, and 1 and 3 are per Hz. Two channels in g with
  // kind 1 give " [g*g/Hz]". Types 2, 3 and 15 are ratios of row to column, and other types get no
  // unit.
  if (type == 8 && !doc.decibel) {
    switch (doc.m_spectrumKind) {
      case 1: unit = " [" + ur + "*" + uc + "/Hz]"; break;
      case 2: unit = " [" + ur + "*" + uc + "]"; break;
      case 3: unit = " [" + uc + "/Hz]"; break;
      case 4: unit = " [" + uc + "]"; break;
      default: break;
    }
  } else if (type == 8) {
    unit = "[dB]";
  } else if (divided && doc.decibel) {
    unit = "[" + ur + "]/[" + uc + "] [dB]";
  } else if (divided) {
    unit = " [" + ur + "]/[" + uc + "];";
  }
  return text + " " + unit + " ";
}

void CMatrixView::DrawLegend(PlotDrawing& d) {
  CMatrixPlot& doc = GetDocument();
  const int n = doc.CurveCount();
  if (n == 0) return;
  Painter p = MatrixAreaPainter(d.qpainter, doc.m_sheet);
  const QFont font = SheetFont(doc.m_axisFont, doc.m_sheet.YScale());
  const QtSheetMeasure measure(font, d.qpainter.device(), doc.m_sheet.XScale(), doc.m_sheet.YScale());
  const int h = measure.TextHeight(), W = doc.m_sheet.PlotWidth(), H = doc.m_sheet.PlotHeight();
  int dx = 0, dy = 0;
  if (!d.device.isPrinter) {
    // The drag offset is in screen pixels and is converted with the whole part of the scale: 10
    // pixels at 15.7 give 150 units. Device y points down, so dy is subtracted when drawing.
    dx = static_cast<int>(std::trunc(doc.m_sheet.XScale())) * m_legendOffset.x();
    dy = static_cast<int>(std::trunc(doc.m_sheet.YScale())) * m_legendOffset.y();
    // Remembers the shift as a ratio to the plot size, for printing. With W = 15000 and dx = 1500
    // the ratio is 10, and a printed sheet 27000 wide then shifts the legend by 2700. A ratio of 0
    // means no shift and also avoids a division by zero.
    m_legendScaleX = dx != 0 ? static_cast<float>(W) / dx : 0.0f;
    m_legendScaleY = dy != 0 ? static_cast<float>(H) / dy : 0.0f;
  } else {
    // The printed legend keeps its place relative to the plot.
    dx = m_legendScaleX != 0 ? static_cast<int>(W / m_legendScaleX) : 0;
    dy = m_legendScaleY != 0 ? static_cast<int>(H / m_legendScaleY) : 0;
  }
  std::vector<std::string> lines;
  int w = 0;
  // The texts are collected before anything is drawn, because the frame must fit the longest of
  // them.
  for (int i = 0; i < n; ++i) {
    lines.push_back(LegendText(i));
    w = std::max(w, measure.TextWidth(lines.back()));
  }
  p.setPen(kMatrixBlack, 0);
  p.setBrush(kMatrixWhite);
  p.rectangle(W + dx - w - 400, -dy - 1000, W + dx - 200, -dy - n * h - 1200);
  p.setNoBrush();
  // Stored in sheet units with top above bottom, so bottom is the smaller number. Without curves
  // the method returns earlier and the old rectangle stays, which is why DrawInfoBox also checks
  // the curve count.
  m_legendRect = {W + dx - w - 400, -dy - 1000, W + dx - 200, -dy - n * h - 1200};
  p.fillRect(W + dx - w - 350, -dy - 1050, W + dx - 250, -dy - n * h - 950 - 200, kMatrixWhite);
  for (int i = 0; i < n; ++i) {
    const std::uint32_t colour = i < static_cast<int>(doc.m_colours.size()) ? doc.m_colours[i] : GetColourTableEntry(i);
    DrawSheetText(p, Q(lines[static_cast<std::size_t>(i)]), font, W + dx - w - 350, -dy - i * h - 1050, 0, colour);
  }
}

// ---- pictures and reports ----

bool CMatrixView::SaveMatrixPicture() {
  CMatrixPlot& doc = GetDocument();
  if (doc.m_fileNames.empty()) return false;
  const std::string name = doc.PictureName();
  QString path;
  std::string encoder;
  if (!doc.m_unattendedOutput) {
    CGdiplusFileSaveAsDialog dlg(QStringLiteral("*.gif"), Q(name), 6, this);
    if (dlg.DoModal() != QDialog::Accepted) return false;
    path = dlg.GetPathName();
    encoder = dlg.SelectedEncoder();
    doc.m_pictureFile = CFilename(path.toStdString());
  } else {
    // An empty path stands for the default name, so a loop over elements must clear m_pictureFile
    // before each picture; otherwise the next one would go to the same path.
    if (doc.m_pictureFile.empty()) doc.m_pictureFile = CFilename(CFilename(name).RemoveExtension(false) + ".GIF");
    path = Q(doc.m_pictureFile);
    encoder = QImageEncoder(path).FormatKey();
  }
  // A cancelled dialog or a failed save returns false before the report is touched, so no
  // placeholder is filled for a picture that was not written.
  if (!SavePicture(path, encoder)) return false;
  if (doc.m_wordOutput) {
    std::string rows, columns;
    // Lists the channels of all shown elements in order, each with a leading space: elements (1,1)
    // and (2,3) give rows " 1 2" and columns " 1 3".
    for (int i = 0; i < doc.ElementCount(); ++i) {
      rows += kv::format(" %d", doc.Element(i).m_rowChannel);
      columns += kv::format(" %d", doc.Element(i).m_columnChannel);
    }
    doc.ReplaceHeaderPlaceholders(doc.m_fileNames, rows, columns, doc.m_header3, doc.m_wordKey, doc.m_pictureFile);
  }
  return true;
}

// Serves both the plain export and the Word report; the latter has set m_word and m_wordOutput
// beforehand. Diagonal elements count from 1, and each is loaded before it is printed or saved.
void CMatrixView::ExportDiagonal() {
  CMatrixPlot& doc = GetDocument();
  for (int d = 1; d <= doc.GetDiagonalCount(); ++d) {
    doc.ShowDiagonal(d);
    Reload();
    doc.m_unattendedOutput = 1;
    doc.m_pictureFile.clear();
    if (m_bLoopPrint) RunPrint();
    else SaveMatrixPicture();
  }
  // The flags must be reset after the loop, or the next picture saved by hand would skip its
  // dialog.
  m_bLoopPrint = false;
  doc.m_unattendedOutput = 0;
  doc.m_wordOutput = 0;
  // m_word is null for a plain export. Otherwise the report is finished first and then deleted
  // here; clearing the pointer keeps a later export from using it again.
  if (doc.m_word) {
    FinishPlotReport(*doc.m_word, doc.m_wordTemplate);
    delete doc.m_word;
    doc.m_word = nullptr;
  }
}

void CMatrixView::OnWordDiagonal() {
  CMatrixPlot& doc = GetDocument();
  if (!startWord || doc.GetOpenFileCount() == 0 || !doc.GetOpenFile(0)) return;
  std::string wordTemplate = doc.m_wordTemplate, keyword = doc.m_wordKey;
  int width = 0, height = 0;
  if (!RunWordDialog(wordTemplate, keyword, width, height)) return;
  doc.m_wordTemplate = wordTemplate;
  doc.m_wordKey = keyword;
  doc.m_pictureWidth = width;
  doc.m_pictureHeight = height;
  CInputfile* f = doc.GetOpenFile(0);
  doc.m_currentFile = f;
  // The copies asked for are the larger side of the first file's matrix: 3 rows and 5 columns give
  // 5.
  doc.m_word = startWord(wordTemplate, keyword, std::max(f->GetRows(), f->GetColumns()));
  // Leaves before m_wordOutput is set, so a report that did not start does not affect later
  // pictures.
  if (!doc.m_word) return;
  doc.m_wordOutput = 1;
  ExportDiagonal();
}

// Only the template is filled in beforehand. On cancel the arguments keep their values, and the
// caller changes nothing in the document.
bool CMatrixView::RunWordDialog(std::string& wordTemplate, std::string& keyword, int& widthMm, int& heightMm) {
  CWordAusgabeDia dlg(this);
  dlg.templateEdit()->setText(Q(wordTemplate));
  if (dlg.exec() != QDialog::Accepted) return false;
  wordTemplate = dlg.GetTemplatePath();
  keyword = dlg.GetKey();
  std::tie(widthMm, heightMm) = dlg.GetPictureSize();
  return true;
}

void CMatrixView::OnWordElements() {
  CMatrixPlot& doc = GetDocument();
  doc.m_wordMode = 1;
  doc.m_wordOutput = 1;
  ScanElements();
  // m_wordOutput was set just above and is tested again, so the report goes ahead only if it is
  // still set after the element selection. A template path of five characters or fewer counts as
  // none.
  if (doc.m_wordOutput && doc.m_wordTemplate.size() > 5 && startWord) {
    // A copy, so that the loop does not depend on the document's own list while it shows and
    // reloads elements.
    const std::vector<CChannelSelect> chosen = doc.m_selection;
    // The pictures take the size the key names ("#+Bild\160x90+#", millimetres).
    std::tie(doc.m_pictureWidth, doc.m_pictureHeight) = KeyPictureSizeMm(doc.m_wordKey);
    doc.m_word = startWord(doc.m_wordTemplate, doc.m_wordKey, static_cast<int>(chosen.size()));
    if (doc.m_word) {
      for (const CChannelSelect& e : chosen) {
        doc.ShowElementOfAllFiles(e.m_rowChannel, e.m_columnChannel);
        Reload();
        doc.m_unattendedOutput = 1;
        doc.m_pictureFile.clear();
        if (m_bLoopPrint) RunPrint();
        else SaveMatrixPicture();
      }
      FinishPlotReport(*doc.m_word, doc.m_wordTemplate);
      delete doc.m_word;
      doc.m_word = nullptr;
    }
  }
  // Runs on every path, also when no report was started, so the window returns to normal output
  // and the selection does not carry over to the next command.
  m_bLoopPrint = false;
  doc.m_unattendedOutput = 0;
  doc.m_wordOutput = 0;
  doc.m_selection.clear();
  doc.m_wordMode = 0;
}

}  // namespace kvgui
