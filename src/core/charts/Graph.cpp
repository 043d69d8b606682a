/*
 * Keeps the data of the business chart, fills it from a stored channel selection and supplies the
 * number helpers for ticks, value lengths, box statistics and shades. BuildSeriesFromChannels
 * checks its input, then passes each row through SetData, SetLegend, AddDataColor and AddSeries,
 * so a group number doubles as a position in the colour list. The series belong to m_graphSeries,
 * while m_seriesArray merely points into it; whoever destroys a series must drop its pointer
 * first. Setters derive cached values such as m_numTicks and m_seriesSize at the moment of the
 * call.
 */
#include "core/charts/Graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/general/ChannelCombinations.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

using kvchart::Colour;
using kvchart::Rgb;

const Colour CGraph::m_defaultColors[24] = {
    Rgb(255, 0, 0),     Rgb(0, 255, 0),     Rgb(0, 0, 255),     Rgb(255, 255, 0),
    Rgb(255, 153, 51),  Rgb(255, 51, 153),  Rgb(153, 0, 204),   Rgb(0, 255, 255),
    Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(199, 177, 255), Rgb(255, 226, 177),
    Rgb(142, 255, 255), Rgb(0, 192, 0),     Rgb(80, 50, 0),     Rgb(0, 192, 192),
    Rgb(0, 0, 192),     Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(255, 198, 107),
    Rgb(0, 0, 128),     Rgb(128, 0, 0),     Rgb(255, 143, 107), Rgb(225, 225, 225)};

// ---- records ----

void CGraphSeries::SetData(int group, double value) {
  auto set = std::make_unique<CGraphDataSet>();
  set->m_group = group;
  set->m_value = value;
  m_dataSets.push_back(std::move(set));
}

// A missing group and a stored 0.0 look the same to the caller.
double CGraphSeries::GetData(int group) const {
  for (const auto& s : m_dataSets)
    if (s->m_group == group) return s->m_value;
  return 0.0;
}

std::string CGraphLegendSet::GetLegendText() {
  // Appending 23 blanks first guarantees that substr has enough to cut: "abc" ends up with 20
  // blanks behind it.
  m_legendText = (m_legendText + std::string(23, ' ')).substr(0, 23);
  return m_legendText;
}

void CGraphLegend::SetLegendText(int group, const std::string& text) {
  auto entry = std::make_unique<CGraphLegendSet>();
  entry->SetLegendText(group, text);
  m_legendEntries.push_back(std::move(entry));
  // Measures the text as passed in, before GetLegendText pads or cuts the stored copy.
  m_maxTextLength = std::max(m_maxTextLength, static_cast<int>(text.size()));
}

std::string CGraphLegend::GetLegendText(int position) {
  if (position < 0 || position >= GetCount()) return {};
  return m_legendEntries[position]->GetLegendText();
}

void CGraphLegend::RemoveLegend(int position) {
  if (position >= 0 && position < GetCount()) m_legendEntries.erase(m_legendEntries.begin() + position);
}

// ---- the chart ----

CGraph::CGraph(int type) : m_graphType(type), m_quadSetManually(type != 0) {}

void CGraph::SetXAxisLabel(const std::string& t) {
  m_xAxisLabel = t;
  m_xAxisLabelLength = static_cast<int>(t.size());
}

// The tick count is derived here from all three values, so writing m_minTick, m_maxTick or
// m_tickSpace directly leaves m_numTicks as it was.
void CGraph::SetTickLimits(double minTick, double maxTick, double step) {
  m_minTick = minTick;
  m_maxTick = maxTick;
  m_tickSpace = step;
  m_numTicks = kvchart::TickCount(minTick, maxTick, step);
}

// Has an effect for chart type 0 only. A value outside 1 to 4 selects quadrant 1 without setting
// m_quadSetManually; a mark set earlier stays.
void CGraph::SetGraphQuadType(int quad) {
  if (m_graphType != 0) return;
  if (quad >= 1 && quad <= 4) {
    m_graphQuadType = quad;
    m_quadSetManually = true;
  } else {
    m_graphQuadType = 1;
  }
}

void CGraph::SetGraphAlignment(int alignment) {
  // Type 31 is held at alignment 1, judged by the type at the time of this call.
  m_graphAlignment = m_graphType == 31 ? 1 : alignment;
}

void CGraph::SetPrintArea(int /*pageTop*/, int pageBottom, int left, int right, int top) {
  m_printLeft = left;
  m_printRight = right;
  m_printTop = top;
  // With y up, the larger value is the higher edge: top -1000 and page bottom -15000 give -6760,
  // while page bottom -5000 gives -5000.
  m_printBottom = std::max(top - 5760, pageBottom);
}

void CGraph::AddSeries(std::unique_ptr<CGraphSeries> series) {
  // Must come before the move, which empties the pointer. Data sets added to the series later do
  // not raise m_seriesSize.
  m_seriesSize = std::max(m_seriesSize, series->GetDataCount());
  m_graphSeries.push_back(std::move(series));
}

void CGraph::AddDataColor(int group, Colour color) {
  m_dataColors.push_back(std::make_unique<CGraphDataColor>(group, color));
}

Colour CGraph::GetDataColor(int position) const { return GroupColour(position); }

Colour CGraph::GroupColour(int g) const {
  if (g < 0 || g >= static_cast<int>(m_dataColors.size())) return 0;
  return m_dataColors[g]->m_color;
}

void CGraph::SetLegend(int group, const std::string& text) {
  if (m_graphType == 3) return;
  m_graphLegend.SetLegendText(group, text);
  m_graphHasLegend = true;
  m_legendMaxText = std::max(m_legendMaxText, static_cast<int>(text.size()));
}

void CGraph::RemoveSeries(const std::string& label) {
  auto it = std::find_if(m_graphSeries.begin(), m_graphSeries.end(),
                         [&](const auto& s) { return s->m_seriesLabel == label; });
  if (it == m_graphSeries.end()) return;
  // The non-owning pointer goes first, because the erase below destroys the series it points to.
  std::erase(m_seriesArray, it->get());
  m_graphSeries.erase(it);
}

void CGraph::RemoveColor(int position) {
  if (position >= 0 && position < static_cast<int>(m_dataColors.size()))
    m_dataColors.erase(m_dataColors.begin() + position);
}

void CGraph::RemoveLegend(int position) { m_graphLegend.RemoveLegend(position); }

void CGraph::RemoveAllData() {
  m_seriesArray.clear();
  RemoveAllSeries();
  m_graphLegend.RemoveAll();
  RemoveAllColors();
}

bool CGraph::BuildSeriesFromChannels(const std::vector<std::string>& seriesLabels,
                                     const std::vector<std::string>& channelNames,
                                     const std::vector<std::vector<double>>& values,
                                     int seriesCount, int maxChannels,
                                     const kv::Profile& profile) {
  const std::string selection = profile.getString("Last_used", "Graph_plot", "1");
  std::vector<int> channels(static_cast<std::size_t>(std::max(maxChannels, 1)), 0);
  const int n = ParseChannelList(selection, channels, maxChannels, true);
  // Cuts the buffer to the channels actually parsed; a negative result becomes an empty selection
  // instead of a huge unsigned size.
  channels.resize(static_cast<std::size_t>(std::max(n, 0)));
  seriesCount = std::max(seriesCount, 0);

  // Everything is checked before the first series is stored: a chart is filled completely or
  // not at all.
  for (int c : channels) {
    if (c > static_cast<int>(channelNames.size())) {
      kv::userReport().show(kv::format(kv::LoadString(39861).c_str(), c),
                            "Fehler", kv::MsgIcon::Error);
      return false;
    }
  }
  // Has to precede the next loop, which indexes values[i] up to seriesCount.
  if (static_cast<int>(values.size()) < seriesCount ||
      static_cast<int>(seriesLabels.size()) < seriesCount) {
    kv::userReport().show("Zu wenige Werte oder Bezeichnungen für das Diagramm.", "Fehler",
                          kv::MsgIcon::Error);
    return false;
  }
  for (int i = 0; i < seriesCount; ++i)
    for (int c : channels)
      if (c > static_cast<int>(values[i].size())) {
        kv::userReport().show(kv::format(kv::LoadString(39862).c_str(), c, i + 1), "Fehler",
                              kv::MsgIcon::Error);
        return false;
      }

  // Only the pointer list starts afresh; series already in the chart stay, and the new ones are
  // appended behind them.
  m_seriesArray.clear();
  for (int i = 0; i < seriesCount; ++i) {
    auto series = std::make_unique<CGraphSeries>();
    for (int j = 0; j < static_cast<int>(channels.size()); ++j) {
      const int c = channels[j];
      // Channels count from 1, groups from 0: with channels 2 and 5 selected, group 0 takes
      // values[i][1] and group 1 takes values[i][4].
      series->SetData(j, values[i][c - 1]);
      SetLegend(j, channelNames[c - 1]);
      // The palette repeats after 24 groups.
      AddDataColor(j, m_defaultColors[j % 24]);
    }
    series->SetLabel(seriesLabels[i]);
    // The pointer stays valid after the move, since only ownership of the heap object passes to
    // m_graphSeries.
    m_seriesArray.push_back(series.get());
    AddSeries(std::move(series));
  }
  return true;
}

// ---- shared numbers ----

namespace kvchart {

int Trunc(double v) {
  // NaN fails both limit comparisons and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  constexpr double kLimit = 1.0e8;  // far outside any page, well inside int arithmetic
  if (v > kLimit) return static_cast<int>(kLimit);
  if (v < -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(v);
}

int TickCount(double minTick, double maxTick, double step) {
  const double range = maxTick - minTick;
  // A step that is not positive gives no ticks; an absurd count is held to what a page shows.
  if (!(step > 0) || !std::isfinite(range)) return 0;
  const int n = std::min(Trunc(range / step), 100000);
  // A started last step counts as a tick: 0 to 100 by 30 gives 3, and 100 > 90 makes it 4; by 25
  // it stays 4.
  return range > step * n ? n + 1 : n;
}

std::string ValueLabel(double v) { return kv::format("%2g", v); }

int ValueLength(double v, double from, double s, bool minimumRule) {
  int h = Trunc((v - from) * s);
  // Applies only when truncation leaves less than 1: with from 0 and s 40, v 0.01 gives 0 and
  // becomes 40, while v 0.5 keeps its 20.
  if (minimumRule && v - from > 0 && h < 1) h = Trunc(s);
  return h;
}

BoxStatistics ComputeBoxStatistics(std::vector<double> values) {
  // Each value is put before the first sorted value that is not smaller.
  std::vector<double> m;
  m.reserve(values.size());
  for (double v : values) {
    auto at = std::find_if(m.begin(), m.end(), [v](double x) { return x >= v; });
    m.insert(at, v);
  }
  BoxStatistics st;
  // An empty sample yields all zeros.
  if (m.empty()) return st;
  auto median = [&](std::size_t first, std::size_t count) {
    if (count == 0) return m[first];
    if (count % 2 == 1) return m[first + count / 2];
    const double a = m[first + count / 2 - 1], b = m[first + count / 2];
    return a + (b - a) * 0.5;
  };
  const std::size_t c = m.size();
  st.minimum = m.front();
  st.maximum = m.back();
  st.median = median(0, c);
  // Halving rounds down, which leaves out the middle of an odd sample: for 1 to 5, q1 is the
  // median of 1 and 2, 1.5, and q3 that of 4 and 5, 4.5.
  st.q1 = median(0, c / 2);
  st.q3 = median(c - c / 2, c / 2);
  return st;
}

Colour Shade(Colour c, int delta) {
  // Works on int so that a sum beyond a component's range is clamped, not wrapped: 250 + 20 gives
  // 255, 10 - 20 gives 0.
  auto f = [delta](int v) { return std::clamp(v + delta, 0, 255); };
  return Rgb(f(RedOf(c)), f(GreenOf(c)), f(BlueOf(c)));
}

}  // namespace kvchart
