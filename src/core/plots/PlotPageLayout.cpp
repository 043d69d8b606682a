/*
 * Turns a device, a font measure and a plot document into positions on the sheet. LayoutPlotPage
 * comes first: it writes scales, margins, page size and plot area into the CBlattInfo, and the
 * legend texts built from the document decide how far the top margin grows. TextItemDrawPosition,
 * HitTestAnnotation and PlaceNewAnnotation read those values, so they need a sheet that has been
 * laid out. A text carries an absolute place and a fraction of the plot area; a fraction of 0
 * means that the absolute place counts.
 */
#include "core/plots/PlotPageLayout.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/dataio/Inputfile.h"
#include "core/plots/MyPlotDoc.h"
#include "platform/Text.h"

namespace {

std::string NamePart(const std::string& path) {
  const auto pos = path.find_last_of("\\/");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

// Trailing blanks are cut from name and unit, so "Speed  " and "km/h " give "Speed - [km/h] ".
// Without the one-strip bit the text stays empty and adds no width to the legend.
std::string BuildChannelLegend(CMyPlotDoc& doc) {
  std::string text;
  if (!(doc.m_layoutMode & kLayoutOneStrip)) return text;
  for (int i = 0; i < doc.GetCurveCount(); ++i) {
    const int c = doc.SelectCurveChannel(i);
    // The curve's own file names the channel, whichever file was current before.
    const CInputfile* file = doc.GetCurveFile(i);
    text += TrimRight(file->GetChannelName(c)) + " - " + "[" + TrimRight(file->GetChannelUnit(c)) +
            "]" + " ";
  }
  return text;
}

// Walks the curves from last to first and drops a name only when it equals the one just before it:
// curves from files a, a, b give " b  a ", while a, b, a names a twice. A file number outside the
// list counts as a blank name.
std::string BuildFileLegend(CMyPlotDoc& doc) {
  std::string text, last;
  bool first = true;
  for (int i = doc.GetCurveCount() - 1; i >= 0; --i) {
    if (first) doc.m_standard.FirstFile = 1;
    first = false;
    const int n = doc.GetCurveFileNumber(i);
    const std::string name =
        n >= 1 && n <= doc.GetFileCount() ? " " + NamePart(doc.m_fileNames[n - 1]) : std::string(" ");
    if (name != last) {
      text += name + " ";
      last = name;
    }
  }
  return text;
}

bool LayoutPlotPage(const PlotDevice& device, const PlotTextMeasure& font, CBlattInfo& sheet,
                    std::uint32_t flags, int& orientation, CMyPlotDoc& doc, int pictureWidth,
                    int pictureHeight, CSizeI paper) {
  // The cap limits how far a wide font can push the left margin, which is at least 1500 in both
  // orientations.
  const int labelWidth = std::min(font.TextWidth("123.4678"), 5000);
  if (orientation != 1 && orientation != 2) orientation = 2;

  // A device that tells no size keeps the scale of the last layout.
  if (device.horzRes > 0 && device.horzSizeMm > 0)
    sheet.XScale() = static_cast<float>(device.horzSizeMm * 100.0 / device.horzRes);
  if (device.vertRes > 0 && device.vertSizeMm > 0)
    sheet.YScale() = static_cast<float>(device.vertSizeMm * 100.0 / device.vertRes);
  // Logical over physical pixels per inch. With 1920 pixels on 480 mm the scale is 25 units per
  // pixel, hence 4 pixels per mm or 101.6 per inch, and 96 logical pixels give about 0.945. The
  // scales must be set before this.
  const float rx = static_cast<float>(device.logPixelsX / ((100.0f / sheet.XScale()) * 25.4));
  const float ry = static_cast<float>(device.logPixelsY / ((100.0f / sheet.YScale()) * 25.4));

  const std::string channelText = BuildChannelLegend(doc);
  const std::string fileText = BuildFileLegend(doc);

  // In portrait this space becomes the top margin, in landscape the right one, because the header
  // texts stand along the right edge there.
  const int headerTop = (flags & kPlotShowHeaders) ? 3000 : (flags & kPlotShowSection) ? 2000 : 600;
  if (orientation == 1) {
    sheet.Top() = headerTop;
    sheet.Bottom() = 600;
    sheet.Right() = 1200;
    sheet.Left() = std::max(labelWidth, 1500) + (device.isPrinter ? 1000 : 0);
  } else {
    sheet.Top() = (device.isPrinter ? 1600 : 600) + ((doc.m_layoutMode & kLayoutOneStrip) ? 400 : 0);
    sheet.Bottom() = 1200;
    sheet.Left() = std::max(labelWidth, 1500);
    sheet.Right() = headerTop;
  }

  // Legend lines over the width the previous layout left; a sheet too small for any text
  // still gets one line per text instead of a division by zero.
  const double available = std::max(1, sheet.PlotWidth() + 2 * (sheet.Right() - sheet.Left()));
  const int wc = font.TextWidth(channelText);
  const int wf = font.TextWidth(fileText);
  const int wl = font.TextWidth(channelText + fileText);
  int lines = static_cast<int>(std::ceil(wl / available));
  // Texts that together stay below one line count as 0 here, so m_legendLines becomes 1; longer
  // ones get one line more than the quotient. With 20000 available, a width of 15000 gives 1 and
  // 30000 gives 3.
  if (lines <= 1 && wf + wc < available) lines -= 1;
  doc.m_legendLines = lines + 1;
  doc.m_channelLegendLines = std::ceil(wc / available);
  doc.m_fileLegendLines = std::ceil(wf / available);
  // Has to happen before the plot height is computed, which subtracts the top margin. Three legend
  // lines take 1200 units.
  if (doc.m_layoutMode & kLayoutOneStrip) sheet.Top() += static_cast<int>(doc.m_legendLines * 400.0);

  if (device.isPrinter) {
    sheet.PageWidth() = static_cast<int>(device.horzSizeMm * 100.0);
    sheet.PageHeight() = static_cast<int>(device.vertSizeMm * 100.0);
  } else if (!(flags & kPlotFixedPicture)) {
    sheet.PageWidth() = std::abs(static_cast<int>(device.clientWidth * sheet.XScale()));
    sheet.PageHeight() = std::abs(static_cast<int>(device.clientHeight * sheet.YScale()));
  } else {
    // Both sources are brought to 1/10 mm, and the later factor of 10 leads to sheet units: a
    // picture width of 200 gives 2000 here and, with rx = 1, a page width of 20000.
    double w, h;
    if (pictureWidth >= 1 && pictureHeight >= 1) {
      w = pictureWidth * 10.0;
      h = pictureHeight * 10.0;
    } else {
      w = static_cast<double>(paper.cx);
      h = static_cast<double>(paper.cy);
    }
    sheet.PageWidth() = static_cast<int>(w * 10.0 * rx);
    sheet.PageHeight() = static_cast<int>(h * 10.0 * ry);
  }

  sheet.PlotHeight() = sheet.PageHeight() - sheet.Bottom() - sheet.Top();
  // Off the printer the height gives up another 400 units but stops at 10, so a tiny window cannot
  // make it zero or negative.
  if (!device.isPrinter) sheet.PlotHeight() = std::max(sheet.PlotHeight() - 400, 10);
  sheet.PlotWidth() = sheet.PageWidth() - sheet.Right() - sheet.Left();
  if (!device.isPrinter) sheet.PlotWidth() = std::max(sheet.PlotWidth(), 10);
  sheet.PlotWidth() -= 500;
  return true;
}

std::string HeaderTimeText(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%d-%m-%y/%H:%M:%S ", &tm);
  return buffer;
}

void LayoutPlotHeaderTexts(const PlotTextMeasure& font, std::vector<std::unique_ptr<CGraphText3>>& texts,
                           int pageWidth, int pageHeight, int logoValue, int orientation,
                           const std::string& header1, const std::string& header2,
                           const std::string& header3, bool logoAvailable, const std::string& now) {
  (void)logoValue;
  // Only slots 0 to 3 are placed here; entries from index 4 on keep their places, though the font
  // loop at the end covers them too.
  if (texts.size() < 4) texts.resize(4);
  for (int k = 0; k < 4; ++k)
    if (!texts[k]) texts[k] = std::make_unique<CGraphText3>();
  const int t = font.TextHeight();
  const bool portrait = orientation == 1;

  // In landscape the items are turned to read upwards along the right edge. A turned text
  // hangs from its point to the right by its height and runs upwards by its width, so each is
  // placed one text height further left and with its end 500 below the top edge: the 300 from
  // the page edge and the 500 from the top are kept by the text itself, not only by its point.
  const auto upwards = [&](const std::string& text, int wanted) {
    return std::min(wanted, -500 - font.TextWidth(text));
  };
  CGraphText3& date = *texts[0];
  date.m_text = now;
  date.m_y = portrait ? -500 : upwards(now, -500);
  date.m_x = portrait ? 300 : pageWidth - 300 - t;
  date.m_angle = portrait ? 0 : 900;

  CGraphText3& first = *texts[1];
  first.m_text = header1;
  const int w = font.TextWidth(header1);
  if (portrait) {
    first.m_x = logoAvailable ? pageWidth - w - 1200 : pageWidth - w - 900;
    first.m_y = logoAvailable ? -500 - static_cast<int>(3.5 * t) : -500;
    first.m_angle = 0;
  } else {
    first.m_x = pageWidth - 300 - t - (logoAvailable ? static_cast<int>(3.5 * t) : 0);
    // The lower limit wins over the gap at the top. On a page 21000 high, a text 5000 wide starts
    // at -14500; one 20500 wide would need -21000 and is held at -20700, 300 above the lower edge.
    first.m_y = std::max(upwards(header1, w - pageHeight + 1500), 300 - pageHeight);
    first.m_angle = 900;
  }

  const auto placeLower = [&](CGraphText3& item, double factor, const std::string& text) {
    // A text already in the item is kept, so header2 and header3 only fill empty items, whereas
    // the date and header1 are overwritten on each call. The landscape place below is therefore
    // measured on the item's text, not on the argument.
    if (item.m_text.empty()) item.m_text = text;
    if (portrait) {
      item.m_x = 300;
      item.m_y = -500 - static_cast<int>(factor * t);
      item.m_angle = 0;
    } else {
      item.m_x = pageWidth - static_cast<int>(factor * t) - 300 - t;
      item.m_y = upwards(item.m_text, -500);
      item.m_angle = 900;
    }
  };
  placeLower(*texts[2], 2.25, header2);
  placeLower(*texts[3], 3.5, header3);

  // Runs last because each font is built from the angle set above.
  for (auto& item : texts)
    if (item) MakeLogFont(&item->m_font, "Arial", -450, item->m_angle, 400);
}

int FirstDrawnTextItem(std::uint32_t flags) {
  if (flags & kPlotShowHeaders) return 1;
  if (flags & kPlotShowSection) return 3;
  return 4;
}

SheetPoint TextItemDrawPosition(const CBlattInfo& sheet, const CGraphText3& item, int index,
                                std::uint32_t flags, int orientation) {
  SheetPoint p;
  // With a left margin of 1500 and a plot width of 20000, a fraction of 0.25 gives 6500. Vertical
  // fractions are negative below the top margin: -0.5 of a height of 10000 under a margin of 600
  // gives -5600.
  p.x = item.m_relX != 0 ? static_cast<int>(item.m_relX * sheet.PlotWidth()) + sheet.Left() : item.m_x;
  p.y = item.m_relY != 0 ? static_cast<int>(item.m_relY * sheet.PlotHeight()) - sheet.Top() : item.m_y;
  // FirstDrawnTextItem returns 3 only while the header texts are hidden, so with them shown
  // nothing is shifted. The shift goes up in portrait and to the right in landscape.
  if ((flags & kPlotShowSection) && FirstDrawnTextItem(flags) == 3 && index == 3) {
    if (orientation == 1)
      p.y += 1200;
    else
      p.x += 1200;
  }
  return p;
}

// For "Messung am Motor Nord" (21 characters), width 8400 and 5600 available, k is 14; the last
// blank within "Messung am Mot" splits it into "Messung am" and "Motor Nord". The product is
// formed in long long so that it cannot overflow an int.
TextSplit SplitLongHeaderText(const std::string& text, int textWidth, int available) {
  if (textWidth <= available || textWidth <= 0) return {text, {}};
  const std::size_t k = static_cast<std::size_t>(
      std::max<long long>(0, static_cast<long long>(available) * static_cast<long long>(text.size()) / textWidth));
  const std::string head = text.substr(0, k);
  const auto blank = head.rfind(' ');
  // Without a blank the word itself is cut at k. In both cases characters beyond the second part's
  // k are dropped.
  if (blank == std::string::npos) return {head, text.substr(k, k)};
  return {text.substr(0, blank), text.substr(blank + 1, k)};
}

int HitTestAnnotation(int deviceX, int deviceY, const CBlattInfo& sheet,
                      const std::vector<std::unique_ptr<CGraphText3>>& texts) {
  const int px = static_cast<int>(sheet.XScale() * deviceX);
  // Device y grows downwards while sheet y is negative there, hence the sign.
  const int py = -static_cast<int>(sheet.YScale() * deviceY);
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const CGraphText3* item = texts[k].get();
    if (!item) continue;
    const int x = item->m_relX != 0
                      ? static_cast<int>(sheet.PlotWidth() * item->m_relX + sheet.Left())
                      : item->m_x;
    const int y = item->m_relY != 0
                      ? static_cast<int>(item->m_relY * sheet.PlotHeight() - sheet.Top())
                      : item->m_y;
    if (x >= px - 500 && x < px + 500 && y >= py - 500 && y < py + 500) return static_cast<int>(k);
  }
  return -1;
}

void PlaceNewAnnotation(int deviceX, int deviceY, const CBlattInfo& sheet, CGraphText3& item) {
  item.m_x = static_cast<int>(sheet.XScale() * deviceX);
  item.m_y = -static_cast<int>(sheet.YScale() * deviceY);
  // Inverse of TextItemDrawPosition: x = 6500 with a left margin of 1500 and a plot width of 20000
  // stores 0.25, so the text follows the plot area when its size changes. Points in the margins
  // store 0 and stay absolute.
  item.m_relX = sheet.Left() < item.m_x && sheet.PlotWidth() != 0
                    ? static_cast<float>(item.m_x - sheet.Left()) / sheet.PlotWidth()
                    : 0.0f;
  item.m_relY = sheet.Top() < std::abs(item.m_y) && sheet.PlotHeight() != 0
                    ? static_cast<float>(item.m_y + sheet.Top()) / sheet.PlotHeight()
                    : 0.0f;
}
