/*
 * Holds a range, a position and a cancel flag, and sends every change of range or position to the
 * sink as a bar value and a text. OffsetPos and StepIt go through SetPos, which ends in show.
 * Cancelling travels the other way: PumpMessages asks the sink and raises the flag, which the
 * operation then collects with CheckCancel.
 */
#include "core/general/ProgressDlg.h"

#include <algorithm>

#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"

CProgressDlg::CProgressDlg(kv::ProgressSink& sink, int captionId)
    : m_sink(sink), m_captionId(captionId == 0 ? 116 : captionId) {}

bool CProgressDlg::Create() {
  m_sink.setCaption(kv::LoadString(m_captionId));
  m_pos = m_lower;
  show(m_pos);
  return true;
}

std::string CProgressDlg::PercentText(int pos) const {
  if (m_upper == m_lower) return kv::format("%d%c", 0, '%');
  // Widened before subtracting and multiplying, since int would overflow on large ranges.
  long long percent = (static_cast<long long>(pos) - m_lower) * 100 /
                      (static_cast<long long>(m_upper) - m_lower);
  int shown = percent == 100 ? 100 : static_cast<int>(percent % 100);
  return kv::format("%d%c", shown, '%');
}

void CProgressDlg::show(int pos) {
  std::string text = PercentText(pos);
  int bar = 0;
  if (m_upper != m_lower) {
    // std::clamp needs ordered bounds, but the range may run downwards: from 100 to 0, position 25
    // gives -75 * 100 / -100 = 75.
    long long clamped = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    bar = static_cast<int>((clamped - m_lower) * 100 / (static_cast<long long>(m_upper) - m_lower));
  }
  m_sink.setBar(bar, text);
}

void CProgressDlg::SetRange(int lower, int upper) {
  m_lower = lower;
  m_upper = upper;
  show(m_pos);
}

int CProgressDlg::SetPos(int pos) {
  int previous = m_pos;
  m_pos = pos;
  show(pos);
  return previous;
}

void CProgressDlg::SetStep(int step) { m_step = step; }

int CProgressDlg::OffsetPos(int delta) { return SetPos(m_pos + delta); }

int CProgressDlg::StepIt() { return SetPos(m_pos + m_step); }

void CProgressDlg::SetStatus(std::string_view text) { m_sink.setStatusText(text); }

int CProgressDlg::PumpMessages() {
  if (m_sink.processEvents()) OnCancel();
  return 0;
}

int CProgressDlg::CheckCancel() {
  // Reading clears the flag, so one request is reported once.
  int c = m_cancel;
  m_cancel = 0;
  return c;
}
