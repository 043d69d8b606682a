#pragma once
// Dialog 166 "Dateikonvertierungseinstellung": the window of the data conversion. It mirrors
// the record of its controls (CDatKonvControls); the conversion's rules decide what the
// controls show and what OK takes, and the conversion itself runs after the dialog.
#include <QString>

#include <functional>
#include <map>

#include "core/filetools/DatKonv.h"
#include "gui/framework/DialogBase.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace kv {
class UserReport;
}

class CDatKonvDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CDatKonvDialog(CDatKonv& conversion, QWidget* parent = nullptr);

  // The folder picker of button 664: the initial folder in, the chosen one out (empty: none).
  // The program's picker unless a caller (a test) sets another.
  std::function<QString(QWidget* owner, const QString& initial)> chooseFolder;
  // Where OK's questions and refusals go; the process-wide report unless set.
  kv::UserReport* report = nullptr;

  QWidget* Control(int id) const;
  const CDatKonvControls& Controls() const { return m_controls; }
  bool onInitDialog() override;

 protected:
  bool onOK() override;

 private:
  void build();
  void showControls(const CDatKonvControls& c);
  void take();
  void onChooseFolder();

  CDatKonv& m_conv;
  CDatKonvControls m_controls;
  std::map<int, QWidget*> m_widgets;
  bool m_showing = false;
};

// Command 32843 "Daten&konvertierung" of the data views: the dialog over the document's files
// and, after OK, the conversion with the progress window. `open` shows a converted file.
void RunDataConversionCommand(CKolvarDoc& document, QWidget* parent,
                              std::function<void(const CFilename&)> open);
