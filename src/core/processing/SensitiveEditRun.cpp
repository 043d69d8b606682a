#include "core/processing/SensitiveEditRun.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/counting/RainflowN.h"
#include "core/counting/RainflowShared.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/batch/BatchAnalysis.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/Damage.h"
#include "core/general/Globals.h"
#include "core/general/ReportFile.h"
#include "core/processing/DamageCheckFile.h"
#include "core/processing/ProcessingCommand.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace {

constexpr unsigned kResultFlags =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;
// The plain rainflow table is the only writer of these runs.
constexpr int kSensitiveEditOutputs = RF_OUT_TABLE;

std::string SensitiveEditNow(const char* pattern) {
  return kv::formatLocalTime(kv::clock().now(), pattern);
}

// The two report styles: the sensitive edit logs like the batch analysis, the damage fit with
// its own "von"/"bis" lines.
class SensitiveEditLog {
 public:
  SensitiveEditLog(const CKolvarDoc& doc, bool damageFit) : m_damageFit(damageFit) {
    if ((doc.m_reportFlags & 1) == 0) return;
    // Earlier reports of the file are kept; a log that does not open is done without.
    if (m_file.OpenAppend(CFilename(doc.m_folder + doc.m_title + ".LOG")))
      m_file.WriteText("REPORT - DATENVERARBEITUNG\n");
  }
  CReportFile* file() { return m_file.IsLogging() ? &m_file : nullptr; }
  void BeginFile(const std::string& name) { m_file.WriteText("Bearbeite " + name + "\n"); }
  void BeginCount(const CFilename& input, const CFilename& output) {
    if (m_damageFit) {
      m_file.WriteText(SensitiveEditNow("Rainflow:\tvon %d.%m.%y - %H:%M:%S \n"));
    } else {
      m_file.WriteLogLine("Rainflow", std::string(input), std::string(output));
      m_file.StartTimer();
    }
  }
  void EndCount(int result) {
    if (!m_damageFit)
      m_file.WriteAnalysisTime(result);
    else
      m_file.WriteText(result == 0 ? SensitiveEditNow("bis %d.%m.%y - %H:%M:%S \n") : "\n");
  }
  // False when the log could not be written whole.
  bool Finish(bool completed) {
    if (!m_damageFit) return m_file.CloseLog("Rainflow");
    m_file.WriteText(SensitiveEditNow(completed ? "Ende:\t%d.%m.%y - %H:%M:%S \n"
                                                : "** Abbruch ** Ende:\t%d.%m.%y - %H:%M:%S \n"));
    return m_file.Close();
  }
  const CFilename& Path() const { return m_file.Path(); }

 private:
  bool m_damageFit;
  CReportFile m_file;
};


// ---- The edit ----------------------------------------------------------------------------------

// Turning points of one channel over first..last (a plateau at its last sample), read in blocks.
std::vector<double> TurningValues(CInputfile& in, int c, std::uint64_t first, std::uint64_t last) {
  std::vector<double> tv;
  std::vector<double> buf(static_cast<std::size_t>(std::min<std::uint64_t>(BlockBuffers::kBlock, last - first + 1)));
  int dir = 0;
  double prev = 0.0;
  bool have = false;
  for (std::uint64_t b = first; b <= last; b += buf.size()) {
    const std::uint64_t cnt = std::min<std::uint64_t>(buf.size(), last - b + 1);
    const std::uint64_t got = in.ReadChannelPhysical(c, b, cnt, buf.data());
    for (std::uint64_t k = 0; k < got; ++k) {
      const double x = buf[k];
      if (!have) {
        tv.push_back(x);
        prev = x;
        have = true;
        continue;
      }
      const int s = x > prev ? 1 : (x < prev ? -1 : 0);
      if (s != 0 && dir != 0 && s != dir) tv.push_back(prev);
      if (s != 0) dir = s;
      prev = x;
    }
    if (got < cnt) break;
  }
  if (have) tv.push_back(prev);
  return tv;
}

// The rainflow damage of the turning points taken as a closed loop from their largest value,
// every value scaled about `middle` by `f`: three-point rule, each closed cycle a full one.
double LoopDamage(const std::vector<double>& tv, double middle, double f, std::uint16_t flags,
                  const CMainDamageParams& dp) {
  if (tv.size() < 2) return 0.0;
  const std::size_t top = static_cast<std::size_t>(std::max_element(tv.begin(), tv.end()) - tv.begin());
  std::vector<double> st;
  st.reserve(64);
  double damage = 0.0;
  for (std::size_t j = 0; j <= tv.size(); ++j) {
    st.push_back(middle + (tv[(top + j) % tv.size()] - middle) * f);
    while (st.size() >= 3) {
      const double a = st[st.size() - 3], b = st[st.size() - 2], c = st.back();
      if (std::fabs(a - b) > std::fabs(b - c)) break;
      damage += CalcCycleDamage(a, b, flags, dp);
      st.erase(st.end() - 3, st.end() - 1);
    }
  }
  return damage;
}

// The edit of one channel: its deviation from the middle of its range scaled by one factor.
struct ChannelEdit {
  double middle = 0.0;
  double factor = 1.0;
  double low = 0.0, high = 0.0;  // the range before the edit
};

// Mul.Max scales the channel's range; Mul.Schad then multiplies the rainflow damage of the
// channel so scaled, through the further factor that gives it (the damage grows with the
// amplitude, so a bisection finds it for any S-N curve). False when that damage cannot be
// reached: a channel with no damage, or a multiplier that is no positive number.
bool FindEdit(CInputfile& in, int c, std::uint64_t first, std::uint64_t last, double mulMax,
              double mulDamage, const CMainDamageParams& dp, ChannelEdit& edit) {
  const std::vector<double> tv = TurningValues(in, c, first, last);
  if (tv.empty()) return true;
  edit.low = *std::min_element(tv.begin(), tv.end());
  edit.high = *std::max_element(tv.begin(), tv.end());
  edit.middle = 0.5 * (edit.low + edit.high);
  if (!(mulMax > 0.0) || !std::isfinite(mulMax) || !(mulDamage > 0.0) || !std::isfinite(mulDamage))
    return false;
  edit.factor = mulMax;
  if (mulDamage == 1.0) return true;
  const std::uint16_t flags = rainflow::kDefaultMethodFlags;
  const double base = LoopDamage(tv, edit.middle, mulMax, flags, dp);
  if (!(base > 0.0) || !std::isfinite(base)) return false;
  const double target = base * mulDamage;
  double lo = 1e-6, hi = 1e6;
  if (LoopDamage(tv, edit.middle, mulMax * hi, flags, dp) < target ||
      LoopDamage(tv, edit.middle, mulMax * lo, flags, dp) > target)
    return false;
  for (int k = 0; k < 200 && hi / lo > 1.0 + 1e-13; ++k) {
    const double g = std::sqrt(lo * hi);
    (LoopDamage(tv, edit.middle, mulMax * g, flags, dp) < target ? lo : hi) = g;
  }
  edit.factor = mulMax * std::sqrt(lo * hi);
  return true;
}

// Writes the edited copy of the input beside it ("_amp" added, the input's format): the counted
// channels changed over first..last as their multipliers say, everything else as it was.
// Returns the copy's path, empty when it could not be written (reported).
CFilename WriteEditedCopy(CInputfile& in, const CKolvarDoc& doc, const CInputfileinfo& r,
                          const CSensitiveEditSettings& settings, CReportFile* log,
                          kv::UserReport& report) {
  const int n = in.GetChannelCount();
  const std::uint64_t total = in.GetSampleCount();
  const std::uint64_t first = std::max<std::uint64_t>(r.StartSample, 1);
  const std::uint64_t last = std::min<std::uint64_t>(r.EndSample ? r.EndSample : total, total);
  std::vector<ChannelEdit> edits(static_cast<std::size_t>(std::max(n, 0)) + 1);
  std::vector<char> edited(edits.size(), 0);
  bool unreachable = false;
  for (unsigned c : doc.m_channels) {
    if (c < 1 || static_cast<int>(c) > n || first > last) continue;
    const std::pair<double, double> m =
        c - 1 < settings.multipliers.size() ? settings.multipliers[c - 1] : std::pair<double, double>(1.0, 1.0);
    if (m.first == 1.0 && m.second == 1.0) continue;
    const CMainDamageParams dp =
        doc.m_damageParams.empty() ? CMainDamageParams() : DamageParamsOf(doc.m_damageParams, static_cast<int>(c));
    ChannelEdit& e = edits[c];
    if (!FindEdit(in, static_cast<int>(c), first, last, m.first, m.second, dp, e)) unreachable = true;
    edited[c] = e.factor != 1.0 ? 1 : 0;
  }
  if (unreachable) report.show(kv::LoadString(39921), kv::LoadString(35401), kv::MsgIcon::Warning);

  CFilename name = MakeOutputFileName(r.FileName, in.GetFileType(), in.GetFileType(), r.FileName, "_amp", 0, 0);
  const CFilename path(doc.m_folder + name);
  if (log) log->WriteLogLine("Rainflow Sensitive Edit", std::string(in.GetMainPath()), std::string(path));
  std::unique_ptr<CInputfile> out(CreateOutputFile(doc.m_folder, name, in.GetFileType()));
  if (!out || !out->Open(0x9012, in.GetFileType() != FT_NCODE)) {
    if (log) log->WriteOpenError(path, 0);
    report.show(kv::format(kv::LoadString(39403).c_str(), std::string(path).c_str()), kv::LoadString(35401),
                kv::MsgIcon::Error);
    return CFilename();
  }
  out->InitNewFile(0, HeaderTemplate(in), n, total, in.GetFileType(), in.GetFileType(), in.Header().dataType);
  CopyChannel(*out, 0, in, 1);
  out->SetSampleRate(in.GetSampleRate(-1), -1);
  out->SetOperation(GetProgramTitle() + " RSE");
  out->AddParentFile(in.GetMainPath());
  CopyChannels(*out, in);
  out->SetSampleRate(in.GetSampleRate(-1), -1);
  // A range that grows past the channel's full scale widens it, as the other edits of samples do.
  for (int c = 1; c <= n; ++c) {
    if (!edited[c]) continue;
    const ChannelEdit& e = edits[c];
    const double lo = e.middle + (e.low - e.middle) * e.factor, hi = e.middle + (e.high - e.middle) * e.factor;
    if (hi <= in.GetPhysicalMax(c) && lo >= in.GetPhysicalMin(c)) continue;
    const double k = std::max(std::fabs(lo), std::fabs(hi));
    if (in.GetFileType() == FT_RPC || in.GetFileType() == FT_RPC_LAYOUT)
      out->SetChannelFullScale(c, -1.05 * k, 1.05 * k);
    else
      out->SetChannelFullScale(c, lo - 0.1 * (hi - lo), hi + 0.1 * (hi - lo));
  }
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  WriteRpcHeaderKeywords(&in, out.get(), nullptr, false);
  out->AllocateBuffers(nullptr, 0, 0);
  BlockBuffers x(n, std::max<std::uint64_t>(1, std::min<std::uint64_t>(total, BlockBuffers::kBlock)));
  OutputPass(
      in, *out, 1, total, x, [&](int c) { return edited[static_cast<std::size_t>(c)] != 0; },
      [&](int c, const double* v, double* o, std::uint64_t len, std::uint64_t done) {
        const ChannelEdit& e = edits[static_cast<std::size_t>(c)];
        for (std::uint64_t k = 0; k < len; ++k) {
          const std::uint64_t s = done + k + 1;
          o[k] = s >= first && s <= last ? e.middle + (v[k] - e.middle) * e.factor : v[k];
        }
      },
      [](std::uint64_t) { return 0; });
  out->FreeBuffers();
  out->Close();
  return path;
}

}  // namespace

CFilename SensitiveEditResultName(const CFilename& dataPath) { return CFilename(dataPath + ".RAI"); }

CSensitiveEditOutcome RunSensitiveEdit(CKolvarDoc& doc, const CSensitiveEditSettings& settings,
                                       CAbort& progress, kv::UserReport& report) {
  CSensitiveEditOutcome outcome;
  const bool damageFit = settings.kind == CSensitiveEditSettings::Kind::DamageFit;
  progress.SetStatusText(kv::LoadString(35399));
  if (!damageFit) progress.SetStatusText(TitleBase(doc.m_title));
  progress.SetPercent(0);
  SensitiveEditLog log(doc, damageFit);
  progress.SetCountingCount(static_cast<int>(doc.m_files.size()));

  std::vector<std::vector<int>> axes(1);
  for (unsigned c : doc.m_channels) axes[0].push_back(static_cast<int>(c));
  int last = 0;
  for (const CInputfileinfo& r : doc.m_files) {
    log.BeginFile(r.FileName);
    const CFilename input = doc.m_folder + r.FileName;
    if (damageFit) WriteDamageCheckFile(input, r.StartSample, r.EndSample);
    // The factory tells the person why a file cannot be read.
    std::unique_ptr<CInputfile> file(OpenInputFile(input, r.FormatCode, report));
    if (!file) {
      outcome.stopped = true;
      break;
    }
    const CFilename output = SensitiveEditResultName(input);
    log.BeginCount(input, output);
    file->AllocateBuffers(nullptr, 0, 0);
    CRPCFile rai(output);
    bool headerOk = rai.Open(kResultFlags, false);
    if (headerOk) {
      rai.AddParentFile(std::string(input));
      headerOk = rai.WriteResultHeader(r.StartSample, r.EndSample, doc.m_classCount, file.get(), &axes,
                                       &doc.m_classInfos, "Rainflow", 400) != 0 &&
                 rai.ReadHeader(0);
    }
    if (!headerOk) {
      rai.Abort();
      file->FreeBuffers();
      report.show(kv::format(kv::LoadString(39403).c_str(), std::string(output).c_str()),
                  kv::LoadString(35401), kv::MsgIcon::Error);
      outcome.stopped = true;
      break;
    }
    // The edit: the copy is written first and is what the count reads.
    const CFilename copyPath = WriteEditedCopy(*file, doc, r, settings, log.file(), report);
    std::unique_ptr<CInputfile> copy;
    if (!copyPath.empty()) {
      copy.reset(OpenInputFile(copyPath, file->GetFileType(), report));
      if (copy) copy->AllocateBuffers(nullptr, 0, 0);
    }
    if (!copy) {
      rai.Abort();
      file->FreeBuffers();
      outcome.stopped = true;
      break;
    }
    outcome.edited.push_back(copyPath);
    // The marker file belongs to the result it is replaced with: the earlier one is put aside
    // (the counter never writes over a marker file) and comes back if this count gives no result.
    const CFilename marker = rainflow::markerPathOf(output);
    const std::filesystem::path earlierMarker = marker.ToPath().string() + ".earlier";
    std::error_code ec;
    std::filesystem::remove(earlierMarker, ec);
    const bool hadMarker = std::filesystem::is_regular_file(marker.ToPath(), ec) &&
                           (kv::renameFile(marker.ToPath(), earlierMarker, ec), !ec);
    {
      CRainflowN rf(static_cast<unsigned>(doc.m_classCount), &rai, copy.get(), &doc.m_channels,
                    &doc.m_classInfos, doc.m_damageParams, &r, doc.m_appendixText, nullptr, "Rainflow");
      rf.EnableSensitiveEdit();
      rf.SetSensitiveEditSettings(&settings.multipliers);
      rf.m_markerFile = 1;
      CEvaluationArgs a;
      a.First = r.StartSample;
      a.Last = r.EndSample;
      a.OutputFlags = kSensitiveEditOutputs;
      a.Progress = &progress;
      a.Log = log.file();
      a.Options = doc.m_reportFlags;
      a.Name1 = doc.m_objectText;
      a.Name2 = r.Description;
      last = rf.ProcessChannel(a) != 0 ? 1 : 0;
    }
    copy->FreeBuffers();
    copy->Close();
    file->FreeBuffers();
    rai.FreeBuffers();
    if (hadMarker) {
      if (last == 0) {
        std::filesystem::remove(earlierMarker, ec);
      } else {
        std::filesystem::remove(marker.ToPath(), ec);
        std::filesystem::rename(earlierMarker, marker.ToPath(), ec);
      }
    }
    if (last == 0) {
      rai.Close();
      outcome.results.push_back(output);
    } else {
      // A part-counted result is no result: the file keeps the one it had.
      rai.Abort();
      if (progress.IsCancelled())
        outcome.cancelled = true;
      else
        report.show(kv::LoadString(1645), kv::LoadString(35401), kv::MsgIcon::Error);
    }
    progress.DecrementCounters(2);
    log.EndCount(last);
    file->Close();
  }
  if (!log.Finish(!outcome.stopped && last == 0))
    report.show(kv::format(kv::LoadString(39919).c_str(), std::string(log.Path()).c_str()), kv::LoadString(35401),
                kv::MsgIcon::Error);
  return outcome;
}
