#pragma once
// The view commands of the filters, the fault repair and the point insertion: each shows its
// dialog over the document, runs the command's record under a progress window and opens the
// results through the host (none: nothing opens).
#include <string>

class CDocumentHost;
class CKolvarDoc;
class QWidget;

namespace kvgui {

// Command 32840 "F&ilter". With a filter file the dialog is preset and closes by itself (the
// macros and automatic callers); the menus pass none. True when the filter ran.
bool RunFilterDialog(CKolvarDoc& doc, CDocumentHost* host, const std::string& filterFile = {},
                     const std::string& rangeFile = {}, bool openResults = true, QWidget* parent = nullptr);
// Command 33122 "FIR Filter".
void RunFirFilterCommand(CKolvarDoc& doc, CDocumentHost* host, QWidget* parent = nullptr);
// Command 33076 "Störungsbehebung"; `project`: the project's dialog.
void RunFaultRepairCommand(CKolvarDoc& doc, bool project, QWidget* parent = nullptr);
// Command 32904 "Datenpunkte einfügen".
void RunPointInsertionCommand(CKolvarDoc& doc, bool project, CDocumentHost* host, QWidget* parent = nullptr);

}  // namespace kvgui
