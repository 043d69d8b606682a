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
class QWidget;
namespace kvgui {
class CommandTarget;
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
// The command line's "time" run: the channel list and options of `rest` (consumed), the
// document's first file in a new time plot.
void RunCommandLineTimePlot(CKolvarDoc& doc, std::string& rest, QWidget* parent);
// The command line's "filt" run: the last filter/cut pair of `rest` (consumed) through the
// filter dialog; false (after a message) when a filter file does not exist.
bool RunCommandLineFilter(CKolvarDoc& doc, std::string& rest, QWidget* parent);
void RunMeanStressCommand(CKolvarDoc& doc, QWidget* parent);
void RunClassReductionCommand(CKolvarDoc& doc, bool project, QWidget* parent);
