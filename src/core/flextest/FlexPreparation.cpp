#include "core/flextest/FlexPreparation.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <system_error>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/TestInputFormat.h"
#include "core/project/ProjektDoc.h"
#include "core/project/ProjektNeu.h"
#include "core/flextest/FlexFile.h"
#include "core/flextest/FlexMonitor.h"
#include "core/flextest/FlexRules.h"
#include "core/services/MeasurementFiles.h"
#include "platform/AtomicFile.h"
#include "platform/CLocale.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace flex {

namespace {

namespace fs = std::filesystem;

bool isFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string withSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

// The file at `path`, or a file of the same folder whose name differs only in case (the rig's
// and the program's names were made on a file system that ignores case). Empty when none.
std::string findIgnoringCase(const std::string& path) {
  if (isFile(path)) return path;
  const std::size_t sep = path.find_last_of("/\\");
  const std::string folder = sep == std::string::npos ? std::string(".") : path.substr(0, sep + 1);
  const std::string name = kv::toUpper(sep == std::string::npos ? path : path.substr(sep + 1));
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    if (kv::toUpper(n) == name && it->is_regular_file(ec))
      return sep == std::string::npos ? n : path.substr(0, sep + 1) + n;
  }
  return {};
}

std::string projectBase(const CProjektDoc& project) {
  std::string title = kv::trim(project.m_title);
  if (title.empty()) title = project.m_projectPath.ToPath().filename().string();
  const std::size_t dot = title.rfind('.');
  return dot == std::string::npos || dot == 0 ? title : title.substr(0, dot);
}

// Deletes the files in order; the first that cannot be deleted is named and the rest stay.
void deleteListed(const std::vector<std::string>& files, kv::UserReport& report) {
  for (const std::string& f : files) {
    std::error_code ec;
    if (!fs::remove(f, ec) || ec) {
      report.show(kv::LoadString(35644) + " " + f, kv::LoadString(35401), kv::MsgIcon::Error);
      return;
    }
  }
}

}  // namespace

// ---- the procedure file --------------------------------------------------------------------

std::string RigFileName(std::string_view line) {
  // The rig names its files with a Windows path; a name must not leave the chosen folder, so
  // "/" counts as a separator too.
  const std::size_t sep = line.find_last_of("/\\");
  std::string name(sep == std::string::npos ? line : line.substr(sep + 1));
  if (name.empty() || name == "." || name == "..") return {};
  return name;
}

ProcedureFile ParseProcedure(std::string_view text) {
  ProcedureFile p;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(at, (end == std::string_view::npos ? text.size() : end) - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find(".RSP") != std::string_view::npos) {
      // The ".RSP" must be the file's own: "C:\\runs.RSP\\notes" names no rig file.
      const std::string name = RigFileName(line);
      const bool rigFile = name.find(".RSP") != std::string::npos;
      (rigFile ? p.names : p.refused).push_back(rigFile ? name : std::string(line));
    } else if (line.find("Number of Channels") != std::string_view::npos) {
      // The count stands at the end of the line: its last ten bytes with the line end, after
      // their last "r" (of "Number of Channels" when the line is short).
      const std::size_t from = next >= 10 ? next - 10 : 0;
      std::string tail(text.substr(std::max(from, at), next - std::max(from, at)));
      const std::size_t r = tail.rfind('r');
      if (r != std::string::npos) tail = tail.substr(r + 1);
      p.channels = static_cast<int>(std::strtol(tail.c_str(), nullptr, 10));
      p.channelsFound = true;
    }
    at = next;
  }
  return p;
}

std::string BuildFlexProject(const std::string& folder, const std::string& projectName,
                             const std::vector<std::string>& names, int channels, kv::UserReport& report) {
  if (channels <= 0) {
    report.show(kv::LoadString(39850),
                kv::LoadString(35401), kv::MsgIcon::Error);
    return {};
  }
  const std::string dir = withSeparator(folder);
  const std::string projectFile = projectName + ".PRJ";
  CProjektDoc doc;
  doc.OnNewDocument();
  CProjektNeu builder;
  builder.SetProjectName(CFilename(projectFile));
  builder.SetProjectDirectory(CFilename(folder));
  for (const std::string& n : names) {
    const std::string name = RigFileName(n);
    if (name.empty() || name != n) continue;  // only names of this folder
    const std::string path = dir + name;
    bool create = true;
    if (fs::exists(path)) {
      // The rig's file of this name is kept unless the person wants it replaced.
      const kv::MsgAnswer a = report.show(
          kv::format(kv::LoadString(39851).c_str(), path.c_str()),
          kv::LoadString(35641), kv::MsgIcon::Question, kv::MsgButtons::YesNo, kv::MsgAnswer::No);
      create = a == kv::MsgAnswer::Yes;
    }
    if (create) {
      std::unique_ptr<CInputfile> f(CreateMeasurementFile(CFilename(path), channels, 1024, 300, 1));
      if (!f) {
        report.show(kv::format(kv::LoadString(64803).c_str(), std::string(path).c_str()), kv::LoadString(35401), kv::MsgIcon::Error);
        return {};
      }
      f->Close();
    }
    builder.AddFile(CFilename(name));
  }
  builder.m_expectedChannels = channels;
  doc.m_channelCount = channels;
  doc.m_folder = CFilename(dir);
  doc.m_projectPath = CFilename(dir + projectFile);
  doc.m_title = projectFile;
  if (std::optional<std::vector<CInputfileinfo>> records = builder.BuildProjectFromFiles(report))
    doc.TakeFileList(std::move(*records));
  if (!doc.OnSaveDocument(CFilename(dir + projectFile))) {
    report.show(kv::format(kv::LoadString(64804).c_str(), (std::string(dir) + std::string(projectFile)).c_str()), kv::LoadString(35401),
                kv::MsgIcon::Error);
    return {};
  }
  return dir + projectFile;
}

// ---- the settings --------------------------------------------------------------------------

int CountReferences(const std::string& list) {
  if (list.size() < 2) return 0;
  return static_cast<int>(std::count(list.begin() + 1, list.end(), '\n'));
}

std::vector<std::string> ReferenceEntries(const std::string& list) {
  std::vector<std::string> out;
  std::size_t at = 0, lf;
  while ((lf = list.find('\n', at)) != std::string::npos) {
    out.push_back(list.substr(at, lf - at));
    at = lf + 1;
  }
  return out;
}

std::string ReferenceDisplayText(const std::string& list) {
  if (list.empty()) return {};
  if (list.find('\n') == std::string::npos) return list;
  const int n = CountReferences(list);
  if (n == 1) {
    const std::size_t sep = list.find_last_of('\\');
    std::string name = sep == std::string::npos ? list : list.substr(sep + 1);
    // The reference lists hold Windows paths and, made here, paths with "/".
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos && slash < name.find('\n')) name = name.substr(slash + 1);
    const std::size_t lf = name.find('\n');
    return lf == std::string::npos ? std::string() : name.substr(0, lf);
  }
  return "<" + std::to_string(n) + kv::LoadString(35645) + ">";
}

std::string ReplaceReferenceEntry(const std::string& list, std::size_t index, const std::string& path) {
  std::vector<std::string> e = ReferenceEntries(list);
  if (index >= e.size()) return list;
  e[index] = path;
  std::string out;
  for (const std::string& s : e) out += s + "\n";
  return out;
}

double LeadingNumber(const std::string& text) {
  std::string t = text;
  std::replace(t.begin(), t.end(), ',', '.');
  return kv::strtodC(t.c_str(), nullptr);
}

std::string TotalDurationText(double t) {
  const auto D = static_cast<long long>(t / 86400);
  double rest = t - 86400.0 * static_cast<double>(D);
  const auto h = static_cast<long long>(rest / 3600);
  rest -= 3600.0 * static_cast<double>(h);
  const auto m = static_cast<long long>(rest / 60);
  const auto s = static_cast<long long>(rest - 60.0 * static_cast<double>(m));
  const long long w = D / 7, d = D - 7 * w;
  return kv::format("%.3f [h] (%iw %id %ih %im %is)", t / 3600, static_cast<int>(w), static_cast<int>(d),
                    static_cast<int>(h), static_cast<int>(m), static_cast<int>(s));
}

std::string PassDurationText(double sum, int passes) {
  if (passes <= 0) return "–";  // no passes: no duration of one
  return kv::format("%.1f [sec]", sum / passes);
}

double PassDurationFromFiles(std::vector<CInputfileinfo>& records, const std::vector<double>& multipliers,
                             const std::string& currentFolder, kv::UserReport& report) {
  double sum = 0.0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    CInputfileinfo& r = records[i];
    if (r.Note.size() <= 3) {
      if (r.SampleRate > 0) sum += static_cast<double>(r.EndSample - r.StartSample) / r.SampleRate * r.Factor;
      continue;
    }
    std::string list = r.Note;
    while (!list.empty() && list.front() == '\n') list.erase(0, 1);
    const std::vector<std::string> entries = ReferenceEntries(list);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      std::string path = entries[k];
      if (!isFile(path)) {
        const std::size_t sep = path.find_last_of("/\\");
        const std::string candidate = withSeparator(currentFolder) + (sep == std::string::npos ? path : path.substr(sep + 1));
        if (isFile(candidate)) r.Note = ReplaceReferenceEntry(list, k, candidate), list = r.Note;
        path = candidate;
      }
      std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(path), 0, report));
      if (!in) break;
      const double mult = i < multipliers.size() ? multipliers[i] : r.Factor;
      r.Factor = mult;
      sum += mult * in->GetDuration(-1);
      in->Close();
    }
  }
  return sum;
}

bool StoreFlexSettings(std::vector<CInputfileinfo>& working, CProjektDoc& project, CFlexMonitor* monitor,
                       kv::UserReport& report) {
  for (CInputfileinfo& r : working)
    if (r.Note.find('\n') == std::string::npos) r.Note += "\n";
  if (!working.empty()) {
    const int c = CountReferences(working[0].Note);
    for (std::size_t i = 1; i < working.size(); ++i)
      if (CountReferences(working[i].Note) != c) {
        report.show(kv::LoadString(35646), kv::LoadString(35401), kv::MsgIcon::Error);
        return true;
      }
    for (std::size_t i = 0; i < working.size(); ++i) {
      if (i < project.m_files.size()) project.m_files[i] = working[i];
      else project.m_files.push_back(working[i]);
    }
    if (monitor) monitor->SetClosing();
    project.OnSaveDocument(project.m_projectPath);
  }
  return false;
}

// ---- the reference passes ------------------------------------------------------------------

int EarlierTestsLastPass(const std::string& folder, const std::string& base) {
  std::string text;
  const std::string flex = findIgnoringCase(withSeparator(folder) + base + ".FLEX");
  if (flex.empty() || !kv::readWholeFile(flex, text)) return -1;
  FlexSettings s;
  if (ParseFlexText(text, s) != FlexReadResult::Version11) return -1;
  // Copies are made up to the passes the trend file counts for the test, which may be ahead of
  // the pass evaluated last.
  int last = s.lastDamagePass;
  if (!s.trendFile.empty()) {
    std::ifstream in(s.trendFile, std::ios::binary);
    if (in) last = std::max(last, CountTrendPasses(in).passes - s.trendPassesBefore);
  }
  return std::max(last, 0);
}

std::vector<std::string> EarlierOutputs(const std::string& folder, const std::string& base,
                                        const std::vector<CInputfileinfo>& records) {
  std::vector<std::string> out;
  std::set<std::string> listed;
  auto add = [&](const std::string& path) {
    const std::string found = findIgnoringCase(path);
    if (!found.empty() && listed.insert(found).second) out.push_back(found);
  };
  // The status table too: a new test's reference rows must not follow an earlier test's rows.
  // The trends' data files too (".DTA" beside each "_abs.RMS", "_rel.RMS").
  for (const char* ext : {".FLEX", ".FAT", ".STR", ".EFA", "_ABS.RMS", "_ABS.DAT", "_REL.RMS", "_REL.DAT",
                          "_ABS.DTA", "_REL.DTA"})
    add(withSeparator(folder) + base + ext);
  std::set<std::string> refs;
  // The pass files an earlier test left in the folder (thinning keeps the last passes of every
  // file): a new test would take them for its own passes of the same numbers. The reference
  // files themselves are never outputs, whatever their names.
  std::set<std::string> referenceFiles;
  for (const CInputfileinfo& r : records)
    for (const std::string& e : ReferenceEntries(r.Note)) {
      std::error_code ec;
      const fs::path c = fs::weakly_canonical(fs::path(e), ec);
      referenceFiles.insert(ec ? e : c.string());
    }
  // Only what this program wrote for the earlier test: pass files of the passes its FlexTest
  // file and trend file know of, in the folder and in the archive the thinning moved them to.
  // A user's file that merely looks like one (A_2024.RSP of a test that ran 40 passes) stays.
  const int lastPass = EarlierTestsLastPass(folder, base);
  std::vector<std::string> passFiles;
  const std::string dir = withSeparator(folder.empty() ? std::string(".") : folder);
  for (const std::string& sub : {std::string(), std::string("archiv/")}) {
    std::error_code ec;
    for (fs::directory_iterator it(dir + sub, ec), end; lastPass >= 0 && !ec && it != end; it.increment(ec)) {
      std::error_code fe;
      if (!it->is_regular_file(fe)) continue;
      const std::string name = it->path().filename().string();
      bool ofRecord = false;
      for (const CInputfileinfo& r : records) {
        int pass = -1;
        ofRecord = ofRecord || (IsPassFileOf(std::string(r.FileName), name, &pass) && pass >= 0 && pass <= lastPass);
      }
      if (!ofRecord) continue;
      const fs::path c = fs::weakly_canonical(it->path(), fe);
      if (referenceFiles.count(fe ? it->path().string() : c.string())) continue;
      passFiles.push_back(withSeparator(folder) + sub + name);
    }
  }
  std::sort(passFiles.begin(), passFiles.end());
  for (const std::string& f : passFiles)
    if (listed.insert(f).second) out.push_back(f);
  for (const CInputfileinfo& r : records)
    for (const std::string& e : ReferenceEntries(r.Note)) {
      // A reference without an extension has no result base of its own: nothing of it is
      // listed (its name itself is no output).
      if (e.size() <= 3 || !refs.insert(e).second) continue;
      const std::size_t sep = e.find_last_of("/\\");
      const std::size_t dot = e.rfind('.');
      if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) continue;
      const std::string resultBase = e.substr(0, dot) + "_" + e.substr(dot + 1);
      add(resultBase + ".RAI");
      add(resultBase + ".EKO");
    }
  return out;
}

ReferencePassOutcome RunReferencePasses(CProjektDoc& project, const std::vector<CInputfileinfo>& working,
                                        CFlexMonitor& monitor, int passes, double passDuration,
                                        kv::UserReport& report, const ReferencePassRun& run) {
  const std::string folder = withSeparator(std::string(project.m_folder));
  const std::string base = projectBase(project);
  const std::vector<std::string> earlier = EarlierOutputs(folder, base, working);
  if (!earlier.empty()) {
    std::string text = kv::LoadString(35642) + "\n\n";
    for (const std::string& f : earlier) text += f + "\n";
    text += "\n" + kv::LoadString(35643);
    if (report.show(text, kv::LoadString(35641), kv::MsgIcon::Question, kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
      return ReferencePassOutcome::Declined;
  }
  // The earlier outputs are put aside under a name beside them until the passes have ended:
  // a cancel gives them back. The first that cannot be moved is named and the rest stay.
  std::vector<std::pair<std::string, std::string>> aside;
  for (const std::string& f : earlier) {
    const std::string kept = f + ".flexsave";
    std::error_code ec;
    fs::remove(kept, ec);
    kv::renameFile(f, kept, ec);
    if (ec) {
      report.show(kv::LoadString(35644) + " " + f, kv::LoadString(35401), kv::MsgIcon::Error);
      break;
    }
    aside.emplace_back(f, kept);
  }

  const bool logWasOpen = monitor.Log().FileOpen();
  monitor.StartMonitoring(project, true);
  const std::vector<CInputfileinfo> own = project.m_files;
  const int lastDamagePass = monitor.m_LastDamagePass;
  const int n = working.empty() ? 0 : CountReferences(working[0].Note);
  // However the passes end, the monitor holds the project's own files and its FlexTest file
  // names them, so a later monitoring does not watch the reference files.
  // The passes of the new test begin after its reference passes (-1), whatever the monitor
  // held before; without a pass run the monitor keeps what it had.
  bool ran = false;
  auto giveBack = [&] {
    monitor.TakeFileList(own);
    monitor.m_LastDamagePass = ran ? -1 : lastDamagePass;
    // A new test: what its trend file counts already is an earlier test's.
    if (ran) monitor.BeginTestOnTrendFile();
    if (n > 0)
      monitor.writeFlexFile(folder, monitor.TrendFile(), monitor.m_FilterFile, passes, passDuration, 10);
  };
  // A cancel seen once stays seen (a window's request is taken when it is read).
  std::atomic<bool> cancelled{false};
  auto isCancelled = [&] {
    if (!cancelled && run.cancelled && run.cancelled()) cancelled = true;
    return cancelled.load();
  };
  monitor.SetPassCancel(isCancelled);
  bool readError = false;
  auto referencePasses = [&] {
    for (int j = 0; j < n && !isCancelled(); ++j) {
      std::vector<CInputfileinfo> refs = own;
      bool error = false;
      for (std::size_t i = 0; i < refs.size() && i < working.size(); ++i) {
        const std::vector<std::string> entries = ReferenceEntries(working[i].Note);
        if (static_cast<std::size_t>(j) >= entries.size()) continue;
        const std::string& r = entries[static_cast<std::size_t>(j)];
        CTestInputFormat sniff;
        if (!sniff.CheckOpen(CFilename(r))) {
          error = true;
          continue;
        }
        const std::uint16_t code = sniff.TestFormat(true);
        if (code == 0) continue;  // not recognised: the file keeps its record for this pass
        CInputfileinfo& rec = refs[i];
        rec.FileName = CFilename(r);  // an absolute name: the pass reads it where it lies
        rec.FormatCode = static_cast<std::int16_t>(code);
        rec.ResultType = sniff.GetMatrixType();
        rec.StartSample = 1;
        rec.EndSample = sniff.GetSampleCount(-1);
        rec.SampleCount = sniff.GetSampleCount(1);
        rec.ChannelCount = sniff.GetChannelCount();
        rec.ClassCount = sniff.GetClassCount();
        rec.SampleRate = sniff.GetSampleRate(-1);
      }
      if (error) {
        report.show(kv::LoadString(35639), kv::LoadString(35401), kv::MsgIcon::Error);
        readError = true;
        return;
      }
      monitor.TakeFileList(refs);
      monitor.writeFlexFile(folder, std::string(), std::string(), passes, passDuration, 10);
      monitor.m_LastDamagePass = -1;
      const bool filter = monitor.m_bFilterDefined;
      monitor.m_bFilterDefined = false;
      monitor.RunFatiguePassFor(passDuration, false, false, true);
      ran = true;
      monitor.m_bFilterDefined = filter;
    }
  };
  if (run.onWorker) run.onWorker(referencePasses);
  else referencePasses();
  monitor.SetPassCancel({});

  if (isCancelled()) {
    // Everything the passes wrote goes, and the earlier outputs come back.
    for (const std::string& f : EarlierOutputs(folder, base, working)) {
      std::error_code ec;
      fs::remove(f, ec);
    }
    std::error_code ec;
    fs::remove_all(folder + ".flexcommit", ec);
    for (const auto& [f, kept] : aside) fs::rename(kept, f, ec);
    monitor.TakeFileList(own);
    monitor.m_LastDamagePass = lastDamagePass;
    if (!logWasOpen) {
      const fs::path log = monitor.Log().Path();
      monitor.CloseReport();
      fs::remove(log, ec);
    }
    return ReferencePassOutcome::Cancelled;
  }
  std::vector<std::string> kept;
  for (const auto& entry : aside) kept.push_back(entry.second);
  deleteListed(kept, report);
  {
    // The earlier test's archive, emptied of its pass files, goes too: the new test's archive
    // holds only its own passes. Anything else in it keeps it.
    std::error_code ec;
    if (fs::is_directory(folder + "archiv", ec) && fs::is_empty(folder + "archiv", ec)) fs::remove(folder + "archiv", ec);
  }
  if (readError) {
    giveBack();
    return ReferencePassOutcome::ReadError;
  }
  // The trend files the reference passes wrote are no results of the test.
  std::vector<std::string> trends;
  for (const char* ext : {"_ABS.RMS", "_ABS.DAT", "_REL.RMS", "_REL.DAT"}) {
    const std::string f = findIgnoringCase(folder + base + ext);
    if (!f.empty()) trends.push_back(f);
  }
  deleteListed(trends, report);
  giveBack();
  return ReferencePassOutcome::Done;
}

}  // namespace flex
