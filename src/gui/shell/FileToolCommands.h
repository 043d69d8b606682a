#pragma once
// The file and header tools the data views and the main frame open: data dump, RPC III header
// dump, LURAN editors, SIM.ID exchange, GPS export and result-file deletion.
#include <functional>

class QWidget;
namespace kvgui {
class CommandTarget;
}
class CDataDocument;

// The handlers of the tools on a data view's document (`document` is asked when a command runs).
void RegisterFileToolCommands(kvgui::CommandTarget& view, QWidget* parent,
                              std::function<CDataDocument*()> document, bool project);
// The main frame's tools that need no document.
void RegisterFrameFileToolCommands(kvgui::CommandTarget& frame);
