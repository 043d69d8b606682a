/*
 * Presets the channel-selection dialog from the plot, runs it and passes the answers to
 * AcceptChannelChoice. The dialog works on local copies, and only an accepted choice reaches the
 * document and `viewChannels`.
 */
#include "gui/timeplot/PlotChannelChoice.h"

#include <QDialog>

#include <tuple>

#include "core/plots/MyPlotDoc.h"
#include "core/plots/PlotChannelSource.h"
#include "core/timeplot/PlotCommands.h"
#include "gui/reports/ChannelSelGrid.h"

namespace kvgui {

bool ChooseChannels(CMyPlotDoc& doc, std::vector<unsigned>& viewChannels, QWidget* parent) {
  PlotChannelChoice choice = PrepareChannelChoice(doc);
  if (choice.marks.empty()) return false;
  // One column of the largest file's channels: the numbers chosen apply to every file.
  std::vector<CChannelSelModel::SelectionMatrix> matrices{{{choice.marks.begin(), choice.marks.end()}}};
  const std::vector<CChannelSelModel::ChannelCounts> counts{{static_cast<unsigned>(choice.marks.size())}};
  // The dialog gets a pointer to this copy, which has to outlive it; the choice is read back from
  // here after OK.
  std::vector<std::uint32_t> cells = choice.cells;

  CPlotChannelSource source(doc);
  CChannelSelGrid dlg(&source, matrices, counts, &cells, 0, "", nullptr, parent);
  dlg.SetFileNames(doc.m_fileNames);
  dlg.m_bWordOptions = 1;
  // Up to five files have staircase titles, six or more vertical ones.
  dlg.Grid().TitleLayoutKind = doc.GetFileCount() >= 6 ? CChannelGrid::kVertical : CChannelGrid::kStaircase;
  dlg.Grid().FixedTitles = true;
  if (dlg.DoModal() != QDialog::Accepted) return false;

  // Collected in full before AcceptChannelChoice, so the document is handed one complete set of
  // answers.
  PlotChannelChoiceResult result;
  result.wordOutput = dlg.GetWordOutput() ? 1 : 0;
  result.wordTemplate = dlg.GetWordTemplate();
  result.keyword = dlg.GetKeyword();
  std::tie(result.width, result.height) = dlg.GetLayoutSize();
  result.severalWordFiles = dlg.m_bSeveralWordFiles;
  result.filesFirst = dlg.m_bAllChannelsPerFile;
  result.cells = cells;
  AcceptChannelChoice(doc, result, viewChannels);
  return true;
}

}  // namespace kvgui
