#pragma once
// What the processing dialogs share: the document title and output name rows, and the channel
// table with its selection column, which shows and reads back a command's channel records.
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <memory>
#include <string>

#include "core/general/Abort.h"
#include "gui/framework/ProgressWindows.h"

#include "core/processing/ProcessingCommand.h"
#include "gui/grid/GridDlg.h"
#include "gui/framework/QtText.h"

namespace kvgui {

using kvgui::text::Q;
using kvgui::text::S;

// "Dateiname:" with the title (141) and the output edit (161) with its caption.
void AddTitleAndOutput(QWidget* owner, QFormLayout* form, const QString& title, QLabel*& titleLabel,
                       QLineEdit*& output, const QString& outputCaption = "Ausgabedatei:");

// The channel table: number, name, unit, range and the selection check box, over the
// command's channel records (1..N). `editNames`: name and unit may be changed; the range is
// always shown only ("float" for floating-point channels).
void FillChannelTable(CGridDlg& table, CProcessingCommand& cmd, bool editNames);
// Takes the table back into the records (names, units and ranges when the names could be
// edited) and the selection flags.
void ReadChannelTable(CGridDlg& table, CProcessingCommand& cmd, bool editNames);

// A placeholder for an embedded table of the given minimum size.
QWidget* MakeTablePlaceholder(QWidget* owner, int width, int height);

// Runs `run(CAbort&)` with its progress going to `sink`, or, without one, to a progress window
// shown for the run.
template <class Run>
auto RunWithProgress(kv::ProgressSink* sink, QWidget* parent, Run&& run) {
  std::unique_ptr<AbortWindow> window;
  if (!sink) {
    window = std::make_unique<AbortWindow>(parent);
    window->show();
    sink = window.get();
  }
  CAbort progress(*sink);
  return run(progress);
}

}  // namespace kvgui
