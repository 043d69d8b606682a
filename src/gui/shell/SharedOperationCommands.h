#pragma once
// The commands the single-file and project windows share with the counting-result windows
// (CSing_Proj's operations): conversion to Excel, pulling signal ends to zero, channel extract,
// multiaxial counting, and the mean-stress and class-count transformations of counting results.
// Each shows its dialog, runs the core operation under a progress window and opens what the
// run wrote.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CKolvarDoc;
class CProjektDoc;
class CTPlotDoc;
class QWidget;
namespace kvgui {
class CommandTarget;
class CTPlotDocument;
}

// Hooks a test puts in place of the windows that only ask for a value.
struct CSharedOperationHooks {
  std::function<std::string(const std::string& proposal)> chooseOutput;  // the save dialog
  std::function<bool(std::vector<std::uint32_t>& selection)> chooseChannels;  // the channel grid
};
CSharedOperationHooks& SharedOperationHooks();

// The handlers on a data window (`document` is asked when a command runs; `project` tells the
// project window from the single-file one).
void RegisterSharedOperationCommands(kvgui::CommandTarget& view, QWidget* parent,
                                     std::function<CKolvarDoc*()> document, bool project);
// The handlers of the counting-result windows (a counting-result file, or a project of them).
void RegisterCountingTransformCommands(kvgui::CommandTarget& view, QWidget* parent,
                                       std::function<CKolvarDoc*()> document, bool project);

// The commands one by one.
void RunExcelConversionCommand(CKolvarDoc& doc, QWidget* parent);
void RunEndsToZeroCommand(CKolvarDoc& doc, QWidget* parent);
void RunChannelExtractCommand(CKolvarDoc& doc, bool project, QWidget* parent);
void RunMultiaxialRainflowCommand(CKolvarDoc& doc, QWidget* parent);
// mode 0 "Lastspiel Reduktion", 1 "Datenreduktion im Zeitbereich".
void RunLoadCycleReductionCommand(CKolvarDoc& doc, int mode, QWidget* parent);
void RunRepairCommand(CKolvarDoc& doc, QWidget* parent);
// CSing_Proj::ShowTimePlot in a window: `run` gets the maker of an empty, visible time-plot
// window (from the time-plot template) and answers the plot it filled, or null; the window
// shows the loaded plot, or closes again when `run` answered null. A progress window is shown
// while the channels load.
using SharedTimePlotRun = std::function<CTPlotDoc*(const std::function<CTPlotDoc*()>& newPlot)>;
kvgui::CTPlotDocument* OpenSharedTimePlot(const SharedTimePlotRun& run, QWidget* parent);
// "Signal im Zeitbereich": the plot set-up over the document's files; on OK the document keeps
// the texts, the section text of the chosen file and the channels (`plotChannels`, the
// document's time-plot selection), and the chosen file opens as a time plot. A project plots
// the file chosen in the dialog and remembers it; a single file plots its file.
kvgui::CTPlotDocument* RunTimePlotDialogCommand(CKolvarDoc& doc, std::vector<unsigned>& plotChannels, bool project,
                                                QWidget* parent);
// The command line's "time" run of a single file: the channel list and options of `rest`
// (consumed), the document's first file in a new time plot. A refused value opens no plot and
// ends the program with exit status 2.
void RunCommandLineTimePlotCommand(CKolvarDoc& doc, std::string& rest, QWidget* parent);
// The project's "time" run: the channel list of `rest` (consumed), the first file plotted; a
// refused channel as above.
void RunProjectCommandLineTimePlotCommand(CProjektDoc& doc, std::string& rest, QWidget* parent);
// The command line's "filt" run: the last filter/cut pair of `rest` (consumed) through the
// filter dialog; false (after a message) when a filter file does not exist.
bool RunCommandLineFilter(CKolvarDoc& doc, std::string& rest, QWidget* parent);
void RunMeanStressCommand(CKolvarDoc& doc, QWidget* parent);
void RunClassReductionCommand(CKolvarDoc& doc, bool project, QWidget* parent);
