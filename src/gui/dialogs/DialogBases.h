#pragma once
// Bases of dialogs that other subsystems build on:
//  - CMDIDialog runs modally, or as a window inside the main frame's MDI area beside the
//    document windows; shown that way it owns itself and is deleted when its window closes.
//  - CMultiThreadDialog runs at most one worker thread at a time through ThreadProc; the
//    dialog owns the thread and joins it, so the thread never outlives the dialog's object.
//  - CMsgBox shows a message box that closes itself after a time-out.
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>

#include "gui/framework/DialogBase.h"


class CMDIDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CMDIDialog(int resourceId, QWidget* parent = nullptr);

  // Shows the dialog modeless in the main frame's MDI area (a top-level window when there is
  // no main frame). From now on the dialog deletes itself when its window is closed.
  void CreateAsMDIChild();
  // Modeless: centred in the free part of the MDI area (its viewport) and never larger than
  // it; before the area is shown, in the main frame's client rectangle, never above or left of
  // the area's corner. Modal, or with an alternate owner: centred over that owner. A window that
  // is not centred on creation is still moved inside the free part.
  void CenterWindow(QWidget* alternateOwner = nullptr);

  bool IsModeless() const { return m_bModeless; }
  QMdiSubWindow* SubWindow() const { return m_sub; }

  void accept() override;
  void reject() override;

 protected:
  // Whether the window is centred when it is created modeless (the template's centre style).
  void SetCenterOnCreate(bool centre) { m_bCenter = centre; }

 private:
  void CloseModeless(int result);
  bool m_bModeless = false;
  bool m_bCenter = true;
  QPointer<QMdiSubWindow> m_sub;
};

class CMultiThreadDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CMultiThreadDialog(int resourceId, QWidget* parent = nullptr);
  // Joins a thread that still runs. A subclass whose ThreadProc uses its own members calls
  // WaitForThread in its destructor, before those members go.
  ~CMultiThreadDialog() override;

  // Begins a worker that runs ThreadProc, unless one runs.
  void StartThread();
  bool IsThreadRunning() const { return m_running.load(); }
  // Whether the last start succeeded.
  bool IsStarted() const { return m_bStarted; }
  // The value the last finished ThreadProc returned.
  unsigned ExitCode() const { return m_exitCode.load(); }
  void WaitForThread();

 protected:
  virtual unsigned ThreadProc() { return 0; }

 private:
  std::thread m_thread;
  std::atomic<bool> m_running{false};
  std::atomic<unsigned> m_exitCode{0};
  bool m_bStarted = false;
};

// Message-box type flags as the callers pass them.
inline constexpr unsigned kMbOk = 0x00, kMbOkCancel = 0x01, kMbYesNo = 0x04;
inline constexpr unsigned kMbIconError = 0x10, kMbIconQuestion = 0x20, kMbIconWarning = 0x30,
                          kMbIconInformation = 0x40;

class CMsgBox {
 public:
  explicit CMsgBox(QWidget* parent = nullptr) : m_parent(parent) {}
  // Shows a modal message box; with autoClose it closes itself after `timeoutMs` as if the
  // person had dismissed it. Which button was pressed is not reported.
  void ShowMessageBox(const QString& text, const QString& caption, unsigned timeoutMs,
                      unsigned type, bool autoClose);
  QString Caption() const { return m_caption; }
  // The box while it is shown (tests).
  QMessageBox* Box() const { return m_box; }

 private:
  QWidget* m_parent;
  QString m_caption;
  QPointer<QMessageBox> m_box;
};
