#pragma once
// Dialog 175 "Header-Erstellung": the window of the header generator. It mirrors the record of
// its controls (CHeaderGenControls); the generator's rules fill and read it.
#include <QString>

#include <functional>
#include <map>

#include "core/filetools/HeaderGen.h"
#include "gui/framework/DialogBase.h"

class QScrollBar;

class CHeaderGenDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CHeaderGenDialog(CHeaderGen& generator, QWidget* parent = nullptr);

  // The save-file dialog of button 361: the chosen path, empty after Cancel. The program's file
  // dialog unless a caller (a test) sets another.
  std::function<QString(QWidget* owner)> chooseFile;

  QWidget* Control(int id) const;
  QScrollBar* ScrollBar() const { return m_scroll; }
  const CHeaderGenControls& Controls() const { return m_controls; }
  bool onInitDialog() override;

 protected:
  bool onOK() override;

 private:
  void build();
  void run(const std::function<void(CHeaderGenControls&)>& rule);
  void showControls();

  CHeaderGen& m_gen;
  CHeaderGenControls m_controls;
  std::map<int, QWidget*> m_widgets;
  QScrollBar* m_scroll = nullptr;
};

// Command 32863 of the single-file view: the generator for the document's folder.
void RunHeaderGeneratorCommand(CKolvarDoc& document, QWidget* parent);
