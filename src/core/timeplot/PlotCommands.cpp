/*
 * Carries out commands on a plot document: changing its curves, visible parts and files, naming
 * its picture and exchanging channel choices. Curves and cells are packed numbers with the channel
 * in the upper 16 bits and the 1-based file number in the lower 16. PrepareChannelChoice builds
 * such cells from a stored list, and AcceptChannelChoice turns chosen cells back into a list and
 * settings.
 */
#include "core/timeplot/PlotCommands.h"

#include "core/timeplot/TPlotDoc.h"
#include "core/timeplot/TPlotOutputs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/dataio/Inputfile.h"
#include "core/plots/MyPlotDoc.h"
#include "core/general/ChannelCombinations.h"
#include "core/services/TimeSignalUtilities.h"
#include "platform/Format.h"
#include "platform/Profile.h"

void SelectChannelGroup(CMyPlotDoc& doc, const std::vector<CCompChan>& groups, int& index, int step) {
  const int n = static_cast<int>(groups.size());
  if (n < 1) return;
  // A step of 0 counts as backwards. With three groups, going on from 2 wraps to 0 and going back
  // from 0 wraps to 2.
  index = step > 0 ? index + 1 : index - 1;
  if (index < 0) index = n - 1;
  index %= n;
  doc.m_curves.clear();
  // Each curve refers to file 1: channel 5 becomes 5 * 65536 + 1 = 327681.
  for (unsigned c : groups[index].channels) doc.m_curves.push_back((c & 0xFFFFu) << 16 | 1u);
}

void ToggleShowHeaders(CMyPlotDoc& doc) { doc.m_flags ^= kPlotShowHeaders; }

void ToggleShowSection(CMyPlotDoc& doc) {
  if (doc.m_flags & kPlotShowSection) {
    doc.m_flags &= ~kPlotShowSection;
  } else {
    doc.m_flags |= kPlotShowSection;
    // Showing the section hides the headers; hiding it again does not bring them back.
    doc.m_flags &= ~kPlotShowHeaders;
  }
}

int AxisFontPointSize(int height, double scale, double dpi) {
  // Expects a negative height, which the minus sign makes positive so that adding 0.5 rounds to
  // nearest: -17 at scale 1 and 96 dpi is 12.75 points and gives 13. Scale and dpi must not be
  // zero.
  return static_cast<int>(-72.0 * height / (scale * dpi) + 0.5);
}

int AxisFontSheetHeight(int pointHeight, double scale, double dpi) {
  // Cuts off instead of rounding: 10 points at 96 dpi and scale 1 are 13.33 and give 13.
  return static_cast<int>(pointHeight * dpi * scale / 72.0);
}

// Besides returning a name, this refills the document's picture channels and titles and moves its
// current file along the curves. Channels 3 and 5 add "_3_5" to the name.
CFilename ProposePictureName(CMyPlotDoc& doc, std::string* nameTitle, std::string* unitTitle) {
  if (doc.m_fileNames.empty()) throw std::invalid_argument("plot without files");
  const CFilename first(doc.m_fileNames[0]);
  const std::string kind = doc.ClassName();
  std::string suffix = "_" + std::string(first.GetExtension(false));
  if (kind == "C1DimPlot") suffix = "_RC";
  if (kind == "C3DimPlot") suffix = "_RAI";
  doc.m_pictureChannels.clear();
  doc.m_pictureTitles.clear();
  std::string names, units, channels;
  for (int i = 0; i < doc.GetCurveCount(); ++i) {
    const int c = doc.SelectCurveChannel(i);
    doc.m_pictureChannels.push_back(static_cast<unsigned>(c));
    channels += kv::format("_%i", c);
    // Set per curve, so that the title comes from the file the curve belongs to.
    doc.m_currentFile = doc.GetCurveFile(i);
    AppendChannelTitle(*doc.m_currentFile, c, names, units, &doc.m_pictureTitles);
  }
  if (nameTitle) *nameTitle = names;
  if (unitTitle) *unitTitle = units;
  // A time plot names its kind and the shown channels of its first file.
  if (auto* timePlot = dynamic_cast<CTPlotDoc*>(&doc))
    return CFilename(TimePlotPictureStem(*timePlot, nameTitle, unitTitle) + ".GIF");
  return CFilename(std::string(first.RemoveExtension(false)) + suffix + channels + ".GIF");
}

bool RemovePlotFile(CMyPlotDoc& doc, int index) {
  // Refuses to remove the file of the only curve, which would leave the plot without one. The
  // index is 0-based and the curve's file number 1-based, hence the + 1.
  if (!doc.IsMatrixPlot() && doc.m_curves.size() == 1 &&
      static_cast<int>(doc.m_curves[0] & 0xFFFFu) == index + 1)
    return false;
  if (index < 0 || index >= doc.GetOpenFileCount()) return false;
  doc.RemoveFileCurves(index + 1);
  doc.RemoveOpenFile(index);
  if (doc.IsMatrixPlot())
    for (auto& curve : doc.m_matrixCurves) {
      const int n = curve->m_fileNumber & 0xFFFF;
      // Files behind the removed one move up by one. Removing index 1, which is file 2, turns file
      // 3 into 2 and leaves file 1 alone.
      if (index < n - 1) curve->m_fileNumber = n - 1;
    }
  return true;
}

void StoreMarkColour(CMyPlotDoc& doc, std::uint32_t colour) {
  doc.m_markColour = colour;
  doc.Profile().writeString("Last_used", "Color_mark", FormatMarkColour(colour));
}

PlotChannelChoice PrepareChannelChoice(CMyPlotDoc& doc) {
  PlotChannelChoice choice;
  int n = 0;
  for (int f = 0; f < doc.GetOpenFileCount(); ++f) {
    const int count = doc.GetOpenFile(f)->GetChannelCount();
    choice.channelCounts.push_back({static_cast<unsigned>(count)});
    // The marks must cover the file with the most channels, so the largest count sets their
    // length.
    n = std::max(n, count);
  }
  std::vector<int> numbers;
  ParseChannelList(doc.Profile().getString("Last_used", "Winword", "1"), numbers, n, true);
  choice.marks.assign(static_cast<std::size_t>(n), 0);
  for (int c : numbers) {
    // The number is used as an index into the marks, so one outside 1..n is skipped.
    if (c < 1 || c > n) continue;
    choice.marks[static_cast<std::size_t>(c - 1)] = 1;
    choice.cells.push_back(static_cast<std::uint32_t>(c) << 16 | 1u);
  }
  return choice;
}

void AcceptChannelChoice(CMyPlotDoc& doc, const PlotChannelChoiceResult& result,
                         std::vector<unsigned>& viewChannels) {
  doc.m_wordOutput = result.wordOutput;
  // Without Word output the document keeps its earlier Word settings.
  if (result.wordOutput) {
    doc.m_wordTemplate = result.wordTemplate;
    doc.m_wordKey = result.keyword;
    doc.m_pictureWidth = result.width;
    doc.m_pictureHeight = result.height;
    doc.m_perPage = result.perPage;
    doc.m_severalWordFiles = result.severalWordFiles;
  }
  doc.m_filesFirst = result.filesFirst;
  std::string text;
  // The list only grows, so entries beyond the new cells keep their former channels and its size
  // is not the number chosen.
  viewChannels.resize(std::max(viewChannels.size(), result.cells.size()));
  for (std::size_t i = 0; i < result.cells.size(); ++i) {
    const unsigned c = result.cells[i] >> 16;
    viewChannels[i] = c;
    text += kv::format("%d ", static_cast<int>(c));
  }
  doc.Profile().writeString("Last_used", "WinWord", text);
}
