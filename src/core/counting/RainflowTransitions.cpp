// The counting of transitions between classes and the sensitive-edit evaluation: the two other
// runs of CRainflowN over the same channels.
#include "core/counting/RainflowN.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>

#include "core/counting/ClassRange.h"
#include "core/counting/DamCalc.h"
#include "core/counting/DamageReport.h"
#include "core/counting/RainflowCounter.h"
#include "core/counting/RainflowShared.h"
#include "core/counting/SchadFile.h"
#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/Damage.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/ReportFile.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

using namespace rainflow;

// ---- Transition counting --------------------------------------------------------------------

int CRainflowN::CountTransitions(const CEvaluationArgs& args) {
  // Sample positions count from 1, so First == 0 is refused along with an empty range. The return
  // value 1 stands for refused input, failed outputs, a cancel and an exception alike; 0 is the
  // only success.
  if (!m_input || !m_channels || m_n == 0 || args.First == 0 || args.Last < args.First) return 1;
  m_log = args.Log;
  m_options = args.Options;
  CAbort* progress = args.Progress;
  if (progress) {
    progress->SetStatusText("");
    // Cancelling stays off while the outputs are opened, so a cancel is first honoured in the
    // channel loop.
    progress->EnableCancel(false);
    progress->Restart(35534, 0xFFFF);
    if (m_result) progress->ShowFilePair(m_input->GetMainPath(), m_result->GetMainPath());
  }
  if (!OpenOutputs(args.First, args.Last, args.OutputFlags, args.Name1, args.Name2)) return 1;
  if (progress) {
    progress->EnableCancel(true);
    progress->Restart(35512, 0xFF);
  }
  const std::size_t listLength = m_channels->size();
  const std::uint64_t first = args.First, last = args.Last;
  // The guard on First and Last makes the range at least one sample long, so the buffer is never
  // empty and the block loop below always advances.
  std::vector<double> buf(static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, last - first + 1)));
  try {
    // Entry 0 of the channel list is not a channel to count; i runs from 1, also as the list index
    // handed to the writers.
    for (std::size_t i = 1; i < listLength; ++i) {
      const int c = static_cast<int>((*m_channels)[i]);
      m_matrix.assign(cells(), 0);
      m_cycleTotal = 0;
      // Every sample of the range takes part, the last one included.
      const int status = last > first ? 0 : 1;
      LogTurningPointStatus(status, c);
      if (status == 0 && c >= 1 && c <= m_input->GetChannelCount()) {
        const CMainClassInfo& ci = classInfoOf(c);
        m_classWidth = (ci.Upper - ci.Lower) / m_n;
        m_gate = m_classWidth * ci.Hysteresis / 100.0;
        const std::uint16_t n = static_cast<std::uint16_t>(m_n);
        bool havePrev = false;
        double prev = 0.0;
        std::uint16_t prevClass = 0;
        // Positions 1 to 10000 are read as blocks starting at 1, 4097 and 8193, the last with 1808
        // samples. The previous sample and its class live outside this loop, so a transition
        // across a block border is counted too.
        for (std::uint64_t b = first; b <= last; b += buf.size()) {
          const std::uint64_t cnt = std::min<std::uint64_t>(buf.size(), last - b + 1);
          const std::uint64_t got = m_input->ReadChannelPhysical(c, b, cnt, buf.data());
          for (std::uint64_t k = 0; k < got; ++k) {
            const double cur = buf[k];
            if (!havePrev) {
              prev = cur;
              prevClass = GetClassIndex(m_log, n, ci.Upper, ci.Lower, m_classWidth, prev);
              havePrev = true;
              continue;
            }
            // An equal sample cannot change the class, so the class lookup is skipped for it.
            if (cur != prev) {
              const std::uint16_t t = GetClassIndex(m_log, n, ci.Upper, ci.Lower, m_classWidth, cur);
              if (prevClass != t) {
                ++m_cycleTotal;
                // The class left is the fast index and the class entered selects the row of n + 1
                // cells: with n = 64, going from class 3 to class 5 raises cell 3 + 5 * 65 = 328.
                // A jump over several classes is one transition, not one per class passed.
                ++m_matrix[prevClass + static_cast<std::size_t>(t) * (n + 1u)];
              }
              prevClass = t;
            }
            prev = cur;
          }
          // A short read ends this channel; what was counted up to there is kept and written.
          if (got < cnt) break;
        }
        // The cancel is tested before this channel's results are written, so a cancelled channel
        // leaves none.
        if (progress &&
            progress->SetPercent(static_cast<int>((i + 1) * 100 / listLength))) {
          closeWriters();
          return 1;
        }
      }
      WriteChannelResults(-1, static_cast<int>(i), classInfoOf(c), c, args.OutputFlags);
      // Runs for skipped list entries as well, whose matrix is all zeros, so one matrix is written
      // per list entry.
      if (m_result) m_result->WriteCountMatrix(0, 0, nullptr, nullptr, m_matrix.data());
    }
  } catch (const std::exception& e) {
    if (logOpen(m_log)) m_log->WriteText(kv::format("\n%s\n", e.what()));
    closeWriters();
    return 1;
  }
  m_matrix.clear();
  // Besides closing the files this writes the XML footer, so it has to follow the last channel's
  // results.
  closeWriters();
  if (m_damageFile) m_damageFile->EndFile();
  finishMarkerFile();
  return 0;
}

// ---- Sensitive edit -------------------------------------------------------------------------

int CRainflowN::EvaluateSensitiveEdit(const CEvaluationArgs& args) {
  if (!m_input || !m_channels || m_n == 0 || args.First == 0 || args.Last < args.First) return 1;
  m_log = args.Log;
  m_options = args.Options;
  const std::uint16_t methodFlags =
      m_damageFile ? m_damageFile->GetSettings().Flags : kDefaultMethodFlags;
  const std::uint64_t first = args.First, last = args.Last;
  std::vector<double> buf(static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, last - first + 1)));
  // Values and sample positions of the turning points, kept in parallel: the same index in both
  // means the same point.
  std::vector<double> tv;
  std::vector<std::uint64_t> tp;
  try {
    for (std::size_t i = 1; i < m_channels->size(); ++i) {
      const int c = static_cast<int>((*m_channels)[i]);
      // A skipped channel leaves its entry in args.Damages untouched.
      if (c < 1 || c > m_input->GetChannelCount()) continue;
      const CMainClassInfo& ci = classInfoOf(c);
      // The gate is a percentage of one class width: limits -100 and 100 with 50 classes give a
      // width of 4, and a hysteresis of 50 a gate of 2.
      const double gate = (ci.Upper - ci.Lower) / m_n * ci.Hysteresis / 100.0;
      const CMainDamageParams* dp =
          m_damageParams.empty() ? nullptr : &DamageParamsOf(m_damageParams, c);
      // Turning points from the first to the last position (plateaus at their last sample).
      tv.clear();
      tp.clear();
      int dir = 0;
      double prev = 0.0;
      std::uint64_t prevP = first;
      bool have = false;
      for (std::uint64_t b = first; b <= last; b += buf.size()) {
        const std::uint64_t cnt = std::min<std::uint64_t>(buf.size(), last - b + 1);
        const std::uint64_t got = m_input->ReadChannelPhysical(c, b, cnt, buf.data());
        for (std::uint64_t k = 0; k < got; ++k) {
          const double x = buf[k];
          if (!have) {
            tv.push_back(x);
            tp.push_back(b + k);
            prev = x;
            prevP = b + k;
            have = true;
            continue;
          }
          const int s = x > prev ? 1 : (x < prev ? -1 : 0);
          // A reversal shows only one sample late, so the previous sample is stored. Equal samples
          // keep dir but move prevP on: 0, 3, 3, 1 at positions 1 to 4 give the points 0 at 1, 3
          // at 3 and 1 at 4.
          if (s != 0 && dir != 0 && s != dir) {
            tv.push_back(prev);
            tp.push_back(prevP);
          }
          if (s != 0) dir = s;
          prev = x;
          prevP = b + k;
        }
        if (got < cnt) break;
      }
      // The last sample read has no reversal after it and is added here. A channel with a single
      // sample gets it twice, and two points close no cycle.
      if (have && (tv.size() == 1 || tp.back() != prevP)) {
        tv.push_back(prev);
        tp.push_back(prevP);
      }
      double damage = 0.0;
      std::uint64_t found = 0;
      // Takes indices into tv and tp. The gate decides only whether a cycle is reported, logged
      // and marked; damage is added for every closed cycle.
      auto close = [&](std::size_t x, std::size_t y) {
        if (std::fabs(tv[x] - tv[y]) >= gate) {
          ++found;
          if (logOpen(m_log) && (m_options & RF_OPT_CYCLE_LOG))
            m_log->WriteText(FormatLogField(tv[x], true) + FormatLogField(tv[y], true) + "\n");
          if (m_markerOpen) {
            // Marks are indexed by sample position, so a point shared by several cycles is marked
            // once.
            if (tp[x] < m_markers.size()) m_markers[tp[x]] = 1;
            if (tp[y] < m_markers.size()) m_markers[tp[y]] = 1;
          }
        }
        if (dp) damage += CalcCycleDamage(tv[x], tv[y], methodFlags, *dp);
      };
      // Three-point rule over the points, then over the residue rotated to its extreme.
      auto count = [&](std::vector<std::size_t>& order) {
        std::vector<std::size_t> st;
        for (std::size_t idx : order) {
          st.push_back(idx);
          while (st.size() >= 3) {
            const std::size_t a = st[st.size() - 3], b2 = st[st.size() - 2], c2 = st.back();
            // The older range closes when the newer one is at least as large; its two points go
            // and the newest stays. For 0, 5, 2, 8 the pair 5, 2 closes (3 <= 6) and 0, 8 remains.
            if (std::fabs(tv[a] - tv[b2]) <= std::fabs(tv[b2] - tv[c2])) {
              close(a, b2);
              st.erase(st.end() - 3, st.end() - 1);
            } else {
              break;
            }
          }
        }
        return st;
      };
      std::vector<std::size_t> order(tv.size());
      for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
      std::vector<std::size_t> rest = count(order);
      if (rest.size() > 2) {
        std::size_t ext = 0;
        for (std::size_t j = 1; j < rest.size(); ++j)
          if (std::fabs(tv[rest[j]]) > std::fabs(tv[rest[ext]])) ext = j;
        // Starting at the point of largest magnitude and repeating it at the end turns the residue
        // into a loop. The residue -5, 6, -3, 2 becomes 6, -3, 2, -5, 6 and closes -3, 2 and then
        // 6, -5; the latter needs the test to accept equal ranges.
        std::rotate(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(ext), rest.end());
        rest.push_back(rest.front());
        count(rest);
      }
      // Indexed by place in the channel list, not by channel number; the array needs one element
      // per list entry after entry 0.
      if (args.Damages) args.Damages[i - 1] = damage;
      // found counts only cycles that reach the gate, so the "No cycle found" text can go with a
      // damage above zero.
      if (m_log)
        m_log->WriteText(found ? kv::format("End Channel %d\n\n", c)
                               : kv::format("No cycle found at channel %d: \n", c));
    }
  } catch (const std::exception& e) {
    if (logOpen(m_log)) m_log->WriteText(kv::format("\n%s\n", e.what()));
    // Damages of channels finished before the exception are already stored in args.Damages.
    return 1;
  }
  // Has to follow the last channel, since it counts the marks and then drops them; without an open
  // marker file it does nothing.
  finishMarkerFile();
  return 0;
}
