/*
 * Finds windows whose damage share is small in all channels and turns them into ranges to leave
 * out. FromFile or the constructor supplies the damages; Evaluate and the two searches set m_marks
 * for a threshold, and the shares and BuildCutList read those marks. A search must therefore come
 * before BuildCutList, which uses whatever the last evaluation left. WriteInfoTable works on marks
 * of its own and leaves the stored ones alone. WriteReducedFile finally saves the ranges and has
 * CCutFile copy what lies between them.
 */
#include "core/processing/DamageReduction.h"

#include <algorithm>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/processing/CutFile.h"
#include "core/processing/ProcessingCommand.h"
#include "platform/Format.h"
#include "platform/TextFile.h"

CWindowDamageReduction::CWindowDamageReduction(std::vector<std::vector<double>> damages,
                                               std::vector<double> totals,
                                               std::uint64_t windowLength)
    : m_damages(std::move(damages)),
      m_totals(std::move(totals)),
      m_length(windowLength),
      m_marks(m_damages.size(), false) {}

CWindowDamageReduction CWindowDamageReduction::FromFile(CInputfile& windowFile,
                                                        const std::vector<double>& totals,
                                                        std::uint64_t windowLength) {
  const int n = windowFile.GetChannelCount();
  const std::uint64_t w = windowFile.GetSampleCount();
  std::vector<std::vector<double>> d(static_cast<std::size_t>(w),
                                     std::vector<double>(static_cast<std::size_t>(std::max(n, 0)), 0.0));
  if (n > 0 && w > 0) {
    BlockBuffers x(n, std::min<std::uint64_t>(w, BlockBuffers::kBlock));
    for (std::uint64_t done = 0; done < w;) {
      const std::uint64_t len = std::min<std::uint64_t>(x.length(), w - done);
      ReadBlock(windowFile, done + 1, len, x);
      for (int c = 1; c <= n; ++c)
        for (std::uint64_t k = 0; k < len; ++k)
          d[static_cast<std::size_t>(done + k)][static_cast<std::size_t>(c - 1)] = x[c][k];
      done += len;
    }
  }
  // Channels for which totals has no entry keep a total of 0 and so have no say in which windows
  // stay.
  std::vector<double> t(static_cast<std::size_t>(std::max(n, 0)), 0.0);
  for (int c = 1; c <= n && static_cast<std::size_t>(c) < totals.size(); ++c)
    t[static_cast<std::size_t>(c - 1)] = totals[static_cast<std::size_t>(c)];
  return CWindowDamageReduction(std::move(d), std::move(t), windowLength);
}

void CWindowDamageReduction::mark(double t, std::vector<bool>& marks) const {
  marks.assign(m_damages.size(), false);
  for (std::size_t i = 0; i < m_damages.size(); ++i) {
    bool keep = false;
    // A channel without damage never keeps a window.
    for (std::size_t j = 0; j < m_totals.size() && !keep; ++j)
      if (m_totals[j] != 0.0 && 100.0 * m_damages[i][j] / m_totals[j] > t) keep = true;
    marks[i] = !keep;
  }
}

double CWindowDamageReduction::deleted(const std::vector<bool>& marks) const {
  if (marks.empty()) return 0.0;
  const auto m = std::count(marks.begin(), marks.end(), true);
  return static_cast<double>(m) / static_cast<double>(marks.size()) * 100.0;
}

// Adds up the shares of the unmarked windows per channel and takes the smallest: channels keeping
// 92 and 85 percent give 85. Channels with a total of 0 are passed over, and if there are no
// others the result is 100.
double CWindowDamageReduction::retained(const std::vector<bool>& marks) const {
  double least = 100.0;
  for (std::size_t j = 0; j < m_totals.size(); ++j) {
    if (m_totals[j] == 0.0) continue;
    double s = 0.0;
    for (std::size_t i = 0; i < m_damages.size(); ++i)
      if (!marks[i]) s += 100.0 * m_damages[i][j] / m_totals[j];
    least = std::min(least, s);
  }
  return least;
}

std::size_t CWindowDamageReduction::CountDeletableWindows(double t) {
  mark(t, m_marks);
  return static_cast<std::size_t>(std::count(m_marks.begin(), m_marks.end(), true));
}

double CWindowDamageReduction::DeletedShare() const { return deleted(m_marks); }
double CWindowDamageReduction::GetRetainedDamage() const { return retained(m_marks); }

// Starts far below the search steps: 200 windows give 0.000005 percent, against a step of 0.01 or
// 0.025. Without windows the divisor is 1.
double CWindowDamageReduction::startThreshold() const {
  return 0.001 / static_cast<double>(std::max<std::size_t>(1, m_damages.size()));
}

CWindowDamageReduction::Step CWindowDamageReduction::Evaluate(double threshold) {
  // The marks must be set first, since both shares below are computed from them.
  CountDeletableWindows(threshold);
  return {threshold, GetRetainedDamage(), RemainingLength(), false};
}

// Raises the threshold until the condition fails, then goes back one step to the last value that
// met it. The result is exact to one step, and the marks belong to the returned threshold.
CWindowDamageReduction::Step CWindowDamageReduction::search(double step, bool forDamage,
                                                            double target) {
  double t = startThreshold();
  Step s = Evaluate(t);
  // For a length, 100 - remaining is the share left out, which may not exceed 100 - target.
  auto going = [&] { return forDamage ? s.retained > target : 100.0 - s.remaining <= 100.0 - target; };
  bool impossible = false;
  while (going()) {
    t += step;
    s = Evaluate(t);
    // Ends the search when the condition cannot fail, for instance a length search without
    // windows, where nothing is ever left out.
    if (t > 100.0) {
      impossible = true;
      break;
    }
  }
  // If the start value already fails, t is still smaller than one step and there is nothing to go
  // back to; the start value is then returned.
  if (t > step) s = Evaluate(t - step);
  s.impossible = impossible;
  return s;
}

CWindowDamageReduction::Step CWindowDamageReduction::SearchForDamage(double targetDamage) {
  return search(2.0 / static_cast<double>(std::max<std::size_t>(1, m_damages.size())), true,
                targetDamage);
}

CWindowDamageReduction::Step CWindowDamageReduction::SearchForLength(double targetLength) {
  return search(5.0 / static_cast<double>(std::max<std::size_t>(1, m_damages.size())), false,
                targetLength);
}

bool CWindowDamageReduction::WriteInfoTable(const CFilename& path, Step& last) const {
  kv::TextFileWriter out;
  if (!out.open(path.ToPath(), kv::TextFileWriter::Mode::Replace)) return false;
  out.write("Threshold\tFile length\tMin. damage\n");
  const double step = 5.0 / static_cast<double>(std::max<std::size_t>(1, m_damages.size()));
  double t = startThreshold();
  std::vector<bool> marks;
  // Evaluated before the loop to decide whether it runs at all. If 99 percent would go at the
  // start value, the table has its heading alone and last holds this step.
  mark(t, marks);
  double d = deleted(marks);
  last = {t, retained(marks), 100.0 - d, false};
  while (d < 99.0) {
    mark(t, marks);
    d = deleted(marks);
    last = {t, retained(marks), 100.0 - d, false};
    // Written before both end tests, so the step that reaches 99 percent, or passes the threshold
    // 100, still gets its line.
    out.write(kv::format("%f\t%f\t%f\n", t, 100.0 - d, last.retained));
    if (t > 100.0) {
      last.impossible = true;
      break;
    }
    t += step;
  }
  return out.close();
}

CutList CWindowDamageReduction::BuildCutList(std::uint64_t g) const {
  CutList list;
  const std::uint64_t L = m_length;
  for (std::size_t k = 0; k < m_marks.size(); ++k) {
    if (!m_marks[k]) continue;
    const std::uint64_t i = k + 1;
    // True when the window before was marked too, so the run grows instead of keeping a transition
    // inside it. With L = 1000 and g = 50, window 3 gives 2051-2950; 2950 + 50 is 3000, so window
    // 4 extends it to 2051-3950.
    if (!list.empty() && list.back().end + g == (i - 1) * L) {
      list.back().end = i * L - g;
    } else {
      CCutInfo r;
      r.start = (i - 1) * L + g + 1;
      // A transition longer than half a window leaves no range: kept as reversed, dropped below.
      r.end = i * L >= g ? i * L - g : 0;
      list.push_back(r);
    }
  }
  std::erase_if(list, [g](const CCutInfo& r) {
    // The reversed case is tested first because the unsigned difference would wrap around. With g
    // = 50, a difference of 100 is dropped and 101 stays.
    return r.end < r.start || (g > 0 && r.end - r.start <= 2 * g);
  });
  return list;
}

CFilename ReductionResultName(const CFilename& source, int formatCode) {
  const std::string base = source.RemoveExtension(false);
  if (formatCode == 100) return CFilename(base + "_RF.RMS");
  return CFilename(base + "_RF" + std::string(source.GetExtension(true)));
}

CFilename ReductionInfoName(const CFilename& source) {
  return CFilename(std::string(source.RemoveExtension(false)) + ".INFO");
}

CFilename ReductionCutFileName(const CFilename& result) {
  return CFilename(std::string(result.RemoveExtension(false)) + ".DEL");
}

int WriteReducedFile(const CFilename& source, const CutList& ranges, const CFilename& result,
                     std::uint64_t transition, CAbort& progress, kv::UserReport& report) {
  // A copy, because CCutFile changes its list to the complement and empties it at the end, while
  // the caller's ranges are to stay.
  CutList cuts = ranges;
  if (!UpdateCutFile(std::string(result), cuts, false)) return 0;
  std::unique_ptr<CInputfile> in(OpenInputFile(source, 0, report));
  if (!in) return 0;
  in->AllocateBuffers(nullptr, 0, 0);
  CCutFile writer(*in, cuts, in->GetFileType(), nullptr, report);
  writer.m_outputName = result;
  // Mode 0 writes the pieces between the ranges, which is what leaves the ranges out.
  writer.m_cutMode = 0;
  writer.m_singleFiles = 0;
  writer.m_transition = transition > 0 ? 1 : 0;
  // The limit is applied before the conversion, so a huge transition cannot overflow the int.
  writer.m_transitionLength = static_cast<int>(std::min<std::uint64_t>(transition, 1u << 30));
  const int rc = writer.WriteCutFiles(progress);
  in->FreeBuffers();
  in->Close();
  return rc;
}
