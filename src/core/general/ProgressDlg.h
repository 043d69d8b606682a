#pragma once
// CProgressDlg: the progress-bar window of long file operations: a bar over a range, a
// percentage text and a status line. While it is up its owner takes no input (the window that
// shows it sees to that); Cancel only sets a flag that the operation polls with CheckCancel.
#include <string>
#include <string_view>

namespace kv {
class ProgressSink;
}

class CProgressDlg {
 public:
  // Caption string id; 0 means string 116 "Progress".
  explicit CProgressDlg(kv::ProgressSink& sink, int captionId = 0);
  virtual ~CProgressDlg() = default;

  bool Create();  // shows the window: caption, range, position at the lower bound
  void SetRange(int lower, int upper);
  int SetPos(int pos);  // returns the previous position
  void SetStep(int step);
  int OffsetPos(int delta);
  int StepIt();
  void SetStatus(std::string_view text);
  int PumpMessages();  // lets the person act; returns 0
  int CheckCancel();   // the cancel flag, cleared by the reading
  void OnCancel() { m_cancel = 1; }

  int Pos() const { return m_pos; }
  // The percentage text of a position; a range with equal bounds shows "0%".
  std::string PercentText(int pos) const;

 private:
  void show(int pos);

  kv::ProgressSink& m_sink;
  int m_captionId;
  int m_lower = 0, m_upper = 100, m_step = 1;
  int m_pos = 0;
  int m_cancel = 0;
};
