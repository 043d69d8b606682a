/*
 * Turns a tab-separated iteration report into the document behind a chart, and builds charts with
 * fixed sample data. ReadIterationReport loads the lines and ParseIterationReport divides every
 * step by the reference row; Take then copies the result into the document through SetChartData,
 * and IterationHistoryChart draws from there, so the document must be filled first. SgaReportPath
 * and SgaText are the two directions of the ".sga" text, reading and writing the report's path.
 * DemonstrationChart and MinMaxChart need no document: they share the small helpers that make a
 * graph, add its series and colour its groups.
 */
#include "core/charts/TestdrawDoc.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

namespace {

// The text up to and including the next TAB removed; without a TAB nothing is.
void DropField(std::string& s) {
  const std::size_t tab = s.find('\t');
  if (tab != std::string::npos) s.erase(0, tab + 1);
}

// The text before the next TAB, removed with it; empty when there is no TAB.
std::string TakeField(std::string& s) {
  const std::size_t tab = s.find('\t');
  // Leaves `s` as it is, so once the TABs have run out every further call gives an empty field
  // too.
  if (tab == std::string::npos) return {};
  std::string field = s.substr(0, tab);
  s.erase(0, tab + 1);
  return field;
}

}  // namespace

IterationReport ParseIterationReport(const std::vector<std::string>& lines) {
  IterationReport out;
  // Lines past the end read as empty, so a short or empty report needs no checks further down.
  auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  std::string ref = line(2);
  DropField(ref);
  DropField(ref);
  // Counts TABs, not fields: "ref\tx\t4\t2\t" leaves "4\t2\t", which is 2 channels, while a last
  // field without a TAB after it is not counted. An empty first value means no channels at all.
  const int channels = !ref.empty() && ref[0] == '\t' ? 0 : static_cast<int>(std::count(ref.begin(), ref.end(), '\t'));
  const std::size_t L = lines.size();
  const int rows = L <= 3 ? 1 : L <= 5 ? 2 : static_cast<int>(L - 3);
  std::string header = line(1);
  DropField(header);
  DropField(header);
  // The reference row decides how many names are taken; where the header has fewer TAB-ended
  // fields, the remaining names are empty.
  for (int k = 0; k < channels; ++k) out.channelNames.push_back(TakeField(header));
  std::vector<std::vector<double>> values(static_cast<std::size_t>(rows), std::vector<double>(static_cast<std::size_t>(channels)));
  std::vector<std::string> names;
  for (int r = 0; r < rows; ++r) {
    std::string s = line(2 + static_cast<std::size_t>(r));
    const std::size_t tab = s.find('\t');
    names.push_back(tab == std::string::npos ? std::string() : s.substr(0, tab));
    DropField(s);
    DropField(s);
    for (int k = 0; k < channels; ++k) values[r][k] = kv::parseDouble(TakeField(s));
  }
  // Starts at 1 so that the reference row stays undivided while the others use it. A reference of
  // 4 and a step value of 3 give 0.75; a reference of 0 gives an infinity or NaN, which stays in
  // the report until the chart is built.
  for (int r = 1; r < rows; ++r) {
    for (int k = 0; k < channels; ++k) values[r][k] /= values[0][k];
    out.values.push_back(values[r]);
    // Each step keeps its own row's name.
    out.rowNames.push_back(names[r]);
  }
  return out;
}

bool ReadIterationReport(const std::filesystem::path& path, IterationReport& report) {
  std::vector<std::string> lines;
  // On failure `report` keeps what it held before.
  if (!kv::readTextLines(path, lines)) return false;
  report = ParseIterationReport(lines);
  return true;
}

std::string ReportOpenError(const std::string& path) { return path + kv::LoadString(35402); }

std::string SgaReportPath(const std::filesystem::path& sga, const std::string& content) {
  std::string first = content.substr(0, content.find('\n'));
  // Content read without newline translation still has the CR of a CR LF line end here.
  if (!first.empty() && first.back() == '\r') first.pop_back();
  first = kv::trim(first);
  if (first.empty()) return {};
  std::filesystem::path p(first);
  // Resolves against the ".sga" file's folder, not the working directory: "a/run.sga" naming
  // "../r/it.txt" gives "r/it.txt" once normalised.
  if (p.is_relative()) p = sga.parent_path() / p;
  return p.lexically_normal().string();
}

std::string SgaText(const std::filesystem::path& sga, const std::string& report) {
  const std::filesystem::path folder = sga.parent_path().lexically_normal();
  const std::filesystem::path r = std::filesystem::path(report).lexically_normal();
  const std::filesystem::path rel = r.lexically_relative(folder);
  // The relative path is empty when none can be formed, for example between different roots, so
  // that is tested before its first part is looked at. A first part of ".." means the report lies
  // outside the folder: for folder "/p/a", "/p/a/r/x.txt" is stored as "r/x.txt", but "/p/b/x.txt"
  // in full.
  const bool inside = !rel.empty() && *rel.begin() != "..";
  return (inside ? rel.string() : r.string()) + "\r\n";
}

bool CTestdrawDoc::SetChartData(const std::vector<std::string>& rowNames, const std::vector<std::string>& channelNames,
                                const std::vector<std::vector<double>>& values, int seriesCount, int channelCount) {
  // The counts are cut to what the vectors hold, since the iterator ranges below rely on it: 5
  // series asked for with 3 value rows and 4 names become 3.
  seriesCount = std::clamp(seriesCount, 0, static_cast<int>(std::min(values.size(), rowNames.size())));
  channelCount = std::clamp(channelCount, 0, static_cast<int>(channelNames.size()));
  // The arguments must not be this document's own vectors, because the old data goes before the
  // new is read.
  m_values.clear();
  for (int r = 0; r < seriesCount; ++r) {
    std::vector<double> row(values[r].begin(), values[r].begin() + std::min<std::size_t>(values[r].size(), channelCount));
    // Short rows are filled with zeros and long ones were cut above, so m_values always ends up as
    // m_seriesCount rows of m_channelCount values.
    row.resize(static_cast<std::size_t>(channelCount), 0.0);
    m_values.push_back(std::move(row));
  }
  m_seriesLabels.assign(rowNames.begin(), rowNames.begin() + seriesCount);
  m_channelNames.assign(channelNames.begin(), channelNames.begin() + channelCount);
  m_seriesCount = seriesCount;
  m_channelCount = channelCount;
  return true;
}

void CTestdrawDoc::Take(const IterationReport& r) {
  SetChartData(r.rowNames, r.channelNames, r.values, static_cast<int>(r.values.size()),
               static_cast<int>(r.channelNames.size()));
}

std::unique_ptr<CGraph> IterationHistoryChart(const CTestdrawDoc& doc, const kv::Profile& profile, int& leftOut) {
  // The command is "Säule" ("Draw a Bar Graph"): a column per iteration and channel.
  auto g = std::make_unique<CGraph>(0);
  g->SetGraphTitle(kv::LoadString(61218));
  // A value without a number (a reference of 0) goes to the chart as one it leaves out.
  std::vector<std::vector<double>> values = doc.m_values;
  // The count and the maximum cover every channel of the document, because the profile comes into
  // play only in BuildSeriesFromChannels. The replacements are made in a copy, so the document
  // keeps its non-finite values.
  leftOut = 0;
  double max = 0.0;
  for (auto& row : values)
    for (double& v : row) {
      if (!std::isfinite(v)) {
        v = -1.0;
        ++leftOut;
      } else {
        // Negative values never raise the maximum, which starts at 0. A largest value of 2 gives
        // an axis of 0 to 2.2 in ten steps of 0.22.
        max = std::max(max, v);
      }
    }
  g->BuildSeriesFromChannels(doc.m_seriesLabels, doc.m_channelNames, values, doc.m_seriesCount, doc.m_channelCount,
                             profile);
  g->SetXTickAngle(0);
  g->SetXAxisLabel("Steps");
  g->SetYAxisLabel("Relative Damage");
  // Without a positive value the step would be 0: the axis shows 0 .. 1 then.
  if (max > 0)
    g->SetTickLimits(0.0, 1.1 * max, 0.11 * max);
  else
    g->SetTickLimits(0.0, 1.0, 0.1);
  return g;
}

namespace {

using kvchart::Rgb;

// Built on the first call and kept for the program's life, so the reference stays valid.
// DemonstrationChart takes the first 3 and the first 10 entries from it, so the list must not get
// shorter than 10.
const std::vector<kvchart::Colour>& Colours12() {
  static const std::vector<kvchart::Colour> c = {
      Rgb(0, 192, 0),     Rgb(142, 255, 255), Rgb(255, 143, 107), Rgb(255, 51, 153),
      Rgb(199, 177, 255), Rgb(0, 0, 192),     Rgb(80, 50, 0),     Rgb(128, 0, 0),
      Rgb(192, 192, 192), Rgb(255, 198, 107), Rgb(255, 255, 0),   Rgb(255, 153, 51)};
  return c;
}

void Series(CGraph& g, const std::string& label, const std::vector<double>& values) {
  auto s = std::make_unique<CGraphSeries>();
  s->SetLabel(label);
  // The position in the list becomes the x value, counted from 0.
  for (std::size_t i = 0; i < values.size(); ++i) s->SetData(static_cast<int>(i), values[i]);
  g.AddSeries(std::move(s));
}

// The colours of the first `n` entries of the list and the legends "game 1" .. "game n".
void Groups(CGraph& g, int n, const std::vector<kvchart::Colour>& colours) {
  for (int i = 0; i < n; ++i) {
    // The index counts the values inside a series, not the series: five series of three values
    // need three groups.
    if (i < static_cast<int>(colours.size())) g.AddDataColor(i, colours[i]);
    g.SetLegend(i, "game " + std::to_string(i + 1));
  }
}

std::unique_ptr<CGraph> Make(int type, const char* title, const char* x, const char* y) {
  auto g = std::make_unique<CGraph>(type);
  g->SetGraphTitle(title);
  // Without an x label, `y` is ignored and the tick angle is left alone; callers that want labels
  // but no angle pass null and set the labels themselves.
  if (x) {
    g->SetXTickAngle(0);
    g->SetXAxisLabel(x);
    g->SetYAxisLabel(y);
  }
  return g;
}

// Shared by the stacked charts and the X-Y line graph, whose axes must fit it: the largest stack
// of one game is 230 + 279 + 208 = 717, below 900, and the largest single value is 279, below 300.
void StackedDays(CGraph& g) {
  Series(g, "day 1", {150, 202, 230});
  Series(g, "day 2", {199, 140, 279});
  Series(g, "day 3", {204, 221, 208});
}

}  // namespace

std::unique_ptr<CGraph> DemonstrationChart(int command) {
  const auto& L = Colours12();
  const std::vector<kvchart::Colour> L3(L.begin(), L.begin() + 3), L10(L.begin(), L.begin() + 10);
  const std::vector<double> pie = {15, 5, 2, 8, 30, 6, 7, 9, 8, 10};
  std::unique_ptr<CGraph> g;
  switch (command) {
    case 33335:
      g = Make(1, "Line Graph", "Games", "Scores");
      Series(*g, "day 1", {64, 72, 70});
      Series(*g, "day 2", {63, 68, 71});
      Series(*g, "day 3", {74, 69, 66});
      // The limits are exactly the smallest and largest score above, so changed data needs changed
      // limits.
      g->SetTickLimits(63, 74, 1);
      Groups(*g, 3, L3);
      break;
    case 35819:
      g = Make(2, "Pie Chart", nullptr, nullptr);
      Series(*g, "day 1", pie);
      Groups(*g, 10, L10);
      break;
    case 35823: {
      g = Make(3, "Scatter Graph", nullptr, nullptr);
      g->SetXAxisLabel("Test 1");
      g->SetYAxisLabel("Test 2");
      const int pts[12][2] = {{67, 98}, {94, 95}, {58, 45}, {27, 35}, {84, 79}, {72, 91},
                              {75, 78}, {91, 88}, {100, 94}, {48, 63}, {63, 92}, {81, 89}};
      // Each point is a series of its own, with the first number as x and the second as y.
      for (const auto& p : pts) {
        auto s = std::make_unique<CGraphSeries>();
        s->SetData(p[0], p[1]);
        g->AddSeries(std::move(s));
      }
      g->SetTickLimits(0, 100, 10);
      break;
    }
    case 35824:
      g = Make(4, "Box and Whisker Graph", nullptr, nullptr);
      g->SetXAxisLabel("Test Scores");
      g->SetYAxisLabel("Test Score");
      // The three series differ in length on purpose of the data, with 12, 7 and 5 values; nothing
      // here needs them equal.
      Series(*g, "Test 1", {14, 13, 3, 7, 9, 12, 17, 4, 9, 10, 18, 16});
      Series(*g, "Test 2", {14, 13, 3, 7, 9, 12, 17});
      Series(*g, "Test 3", {14, 13, 3, 7, 9});
      g->SetTickLimits(0, 20, 1);
      break;
    case 35828:
      g = Make(20, "Stacked Bar Chart", "Games", "Series");
      StackedDays(*g);
      g->SetTickLimits(0, 900, 50);
      Groups(*g, 3, L3);
      break;
    case 35827:
      g = Make(21, "X-Y Line Graph", "Games", "Scores");
      StackedDays(*g);
      g->SetTickLimits(0, 300, 50);
      Groups(*g, 3, L3);
      break;
    case 35825:
      g = Make(30, "3D Bar Chart", "Games", "Scores");
      g->Set3DDepthRatio(0.1);
      Series(*g, "day 1", {150, 200, 250, 185, 198, 234, 170, 190, 188, 209, 158, 97});
      g->SetTickLimits(0, 300, 50);
      Groups(*g, 12, L);
      break;
    case 35829:
      g = Make(31, "3D Line Graph", "Games", "Scores");
      g->Set3DDepthRatio(0.1);
      g->Set3DLineOffset(0, 0);
      Series(*g, "day 1", {240, 50, 60});
      Series(*g, "day 2", {300, 140, 279});
      Series(*g, "day 3", {300, 221, 208});
      Series(*g, "day 4", {150, 250, 135});
      Series(*g, "day 5", {230, 130, 80});
      g->SetTickLimits(0, 300, 50);
      Groups(*g, 3, {Rgb(255, 0, 0), Rgb(0, 192, 0), Rgb(142, 255, 255)});
      break;
    case 35831:
      g = Make(32, "3D Pie Chart", nullptr, nullptr);
      g->Set3DDepthRatio(0.1);
      Series(*g, "day 1", pie);
      Groups(*g, 10, L10);
      break;
    case 35832:
      g = Make(320, "3D Stacked Bar Chart", "Games", "Series");
      g->Set3DDepthRatio(0.1);
      StackedDays(*g);
      g->SetTickLimits(0, 900, 100);
      Groups(*g, 3, L3);
      break;
    // An unknown command leaves `g` null, so the caller must test the result before using it.
    default:
      break;
  }
  return g;
}

std::unique_ptr<CGraph> MinMaxChart() {
  auto g = std::make_unique<CGraph>(0);
  g->SetGraphTitle("Min-Max");
  g->SetXTickAngle(0);
  g->SetXAxisLabel("Kanal");
  g->SetYAxisLabel("Extremwert");
  g->SetTickLimits(-300, 300, 50);
  // Each channel is one series holding its minimum at index 0 and its maximum at index 1; the
  // colours and legends below follow that order.
  Series(*g, "ch1", {-150, 202});
  Series(*g, "ch2", {-19, 230});
  Series(*g, "ch3", {-199, 240});
  Series(*g, "ch4", {-99, 140});
  Series(*g, "ch5", {-199, 140});
  g->AddDataColor(0, Rgb(0, 192, 0));
  g->AddDataColor(1, Rgb(142, 255, 255));
  g->SetLegend(0, "min");
  g->SetLegend(1, "max");
  return g;
}

// With 1440 twips to the inch, 720 is half an inch, 10800 is 7.5 inches and 15120 is 10.5 inches.
void SetChartPrintArea(CGraph& graph) { graph.SetPrintArea(-720, -15120, 720, 10800, -720); }
