#pragma once
// Dialog 266 "Ändere Kanalreihenfolge (LURAN-Datei)": the window of the channel reorder. Its
// two lists mirror the reorder's lists; every button calls the reorder's rule and shows the
// lists again.
#include "core/filetools/ChangeHeaderOrd.h"
#include "gui/framework/DialogBase.h"

class QListWidget;
class QPushButton;

class CChangeHeaderOrdDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CChangeHeaderOrdDialog(CChangeHeaderOrd& reorder, QWidget* parent = nullptr);
  bool onInitDialog() override;

  QListWidget* RemainingList() const { return m_remaining; }
  QListWidget* NewOrderList() const { return m_newOrder; }
  QPushButton* Button(int id) const;

 protected:
  bool onOK() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showLists();
  static std::vector<int> selectedRows(const QListWidget* list);
  void addSelected();
  void removeSelected();
  void move(int delta);

  CChangeHeaderOrd& m_reorder;
  QListWidget* m_remaining = nullptr;
  QListWidget* m_newOrder = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_remove = nullptr;
  QPushButton* m_up = nullptr;
  QPushButton* m_down = nullptr;
};

// Command 33094 of the project and LURAN views: the dialog over the document and, after OK, the
// rewrite of every header. True when headers were rewritten (the views then show them again).
bool RunChannelReorderCommand(CKolvarDoc& document, QWidget* parent);
