#pragma once
// Dialog 115 "Header editieren": the header editor's window. The controls mirror a
// CHeaderEditControls record, the table is a CGridDlg over placeholder 683; the rules and the
// save are CHeaderEdit's.
#include <map>

#include "core/filetools/HeaderEdit.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class CHeaderEditDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CHeaderEditDialog(CHeaderEdit& editor, QWidget* parent = nullptr);

  QWidget* Control(int id) const;
  kvgui::CGridDlg& Table() { return m_table; }
  bool onInitDialog() override;

 protected:
  bool onOK() override;

 private:
  void run(const std::function<void(CHeaderEditControls&)>& rule);

  CHeaderEdit& m_edit;
  CHeaderEditControls m_controls;
  std::map<int, QWidget*> m_widgets;
  QWidget* m_placeholder = nullptr;
  kvgui::CGridDlg m_table;
};

// Command 32791 of the data views: the editor over the document (`projectMode` for the three
// project views, with the document's ranges-differ flag). True when the dialog was shown.
bool RunHeaderEditCommand(CKolvarDoc& document, bool projectMode, QWidget* parent);
