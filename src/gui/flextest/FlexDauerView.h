#pragma once
// CFlexDauerView: the endurance monitor as the "Flextest" tab of the tabbed document. It has
// a monitor of its own (the same window and work as the main frame's CFlexDauer) but no
// project until one is handed to it: until then it only says that no monitoring is active,
// and nothing reads a project.
#include <QWidget>

class CKolvarDoc;
class QLabel;
class QStackedLayout;

namespace kvgui {

class CFlexDauer;

class CFlexDauerView : public QWidget {
  Q_OBJECT
 public:
  explicit CFlexDauerView(QWidget* parent = nullptr);
  ~CFlexDauerView() override;

  // Starts monitoring the project (without the reference check); the view becomes active.
  int SetProject(const CKolvarDoc& project);
  bool IsActive() const { return m_monitor != nullptr; }
  CFlexDauer* Monitor() const { return m_monitor; }

 private:
  QStackedLayout* m_stack;
  QLabel* m_inactive;
  CFlexDauer* m_monitor = nullptr;
};

}  // namespace kvgui
