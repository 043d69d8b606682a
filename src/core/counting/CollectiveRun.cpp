#include "core/counting/CollectiveRun.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>

#include "core/counting/DamageReport.h"
#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/counting/Verweildauer.h"
#include "core/dataio/RPCFile.h"
#include "core/general/Abort.h"
#include "core/general/FileUtilities.h"
#include "core/general/ReportFile.h"
#include "core/services/OfficeConversions.h"
#include "platform/Format.h"
#include "platform/OutputSet.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kReadFlags = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kCreateFlags =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary;
// The collective of one run is held in memory: 32 M cells (256 MB) at most, so that a header
// claiming a huge class count is refused instead of allocated.
constexpr std::uint64_t kMaxCollectiveCells = std::uint64_t{1} << 25;
constexpr std::uint32_t kRed = 0x0000FF;  // 0x00BBGGRR

// What the run needs of a counting-result file's header.
struct RaiLayout {
  int type = 0;
  int channels = 0;
  int classes = 0;
  int axes = 1;
  std::uint64_t cells = 0;  // of one group's matrix
  int groups() const { return axes > 0 ? channels / axes : 0; }
};

void fail(kv::UserReport& report, const std::string& text) {
  report.show(text, kv::LoadString(35401), kv::MsgIcon::Error);
}


std::optional<RaiLayout> layoutOf(CRPCFile& f) {
  RaiLayout l;
  l.type = f.GetMatrixType();
  l.channels = f.GetChannelCount();
  l.classes = f.GetClassCount();
  if (l.type != 400 && (l.type < 501 || l.type > 503)) return std::nullopt;
  if (l.classes < 1 || l.channels < 1) return std::nullopt;
  l.axes = l.type == 400 ? 1 : f.GetMatrixDimension();
  if (l.groups() < 1) return std::nullopt;
  const double cells =
      std::pow(static_cast<double>(l.classes) + 1.0, l.type == 400 ? 2.0 : l.axes) + 0.2;
  if (cells * l.groups() > static_cast<double>(kMaxCollectiveCells)) return std::nullopt;
  l.cells = static_cast<std::uint64_t>(cells);
  return l;
}

bool sameLayout(const RaiLayout& a, const RaiLayout& b) {
  return a.type == b.type && a.channels == b.channels && a.classes == b.classes;
}

std::uint64_t evaluatedLength(const CInputfileinfo& r) {
  return r.EndSample >= r.StartSample ? r.EndSample - r.StartSample + 1 : 0;
}

// trunc(f x L), the product in floating point and truncated toward zero.
std::int64_t scaledLength(double f, std::uint64_t length) {
  const double v = std::trunc(f * static_cast<double>(length));
  if (!(v > 0.0)) return 0;
  if (v >= 9.2e18) return INT64_MAX;
  return static_cast<std::int64_t>(v);
}

void writeLogSection(CReportFile* log) {
  // The computation dialog's log gets one closing section per pass and stays open for the
  // next one.
  if (!log) return;
  log->WriteText("END Analysis Collective analysis \n");
  log->WriteText(std::string(52, '=') + "\n");
}

}  // namespace

std::unique_ptr<CRPCFile> OpenCountingResultFile(const CFilename& path, kv::UserReport& report) {
  auto f = std::make_unique<CRPCFile>(path);
  if (!f->Open(kReadFlags, false)) return nullptr;
  bool ok = false;
  try {
    ok = f->ReadHeader(0);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    f->Abort();
    fail(report, kv::format(kv::LoadString(39401).c_str(), path.c_str()));
    return nullptr;
  }
  return f;
}

std::string WithoutExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

namespace {

std::string ownExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot);
}

}  // namespace

CCollectiveFiles FindCollectiveFiles(const CCollectiveProject& project, std::string extension,
                                     CollectiveKind kind) {
  CCollectiveFiles out;
  if (project.records.empty()) return out;
  const CInputfileinfo& first = project.records.front();
  const std::string firstName = first.FileName.GetFileName();
  if (extension.empty()) {
    const int code = first.FormatCode;
    if (kind == CollectiveKind::Page && (code == 100 || code == 300 || code == 600))
      extension = ".RAI";
    else
      extension = ownExtension(firstName);
  }
  out.extension = extension;
  out.resultName = WithoutExtension(project.title) + "K" + extension;
  for (std::size_t i = 0; i < project.records.size(); ++i) {
    const CInputfileinfo& r = project.records[i];
    // The batch writes a file's counting result beside it under the file's own name.
    const std::string name = WithoutExtension(std::string(r.FileName.GetFileName())) + extension;
    if (GetFileLength(project.folder + name) == 0) {
      out.incomplete = true;
      continue;
    }
    out.raiNames.push_back(name);
    out.records.push_back(static_cast<int>(i));
    if (kind == CollectiveKind::Page) {
      const double t = std::trunc(r.Factor);
      out.factorTexts.push_back(
          kv::format("%i", std::isfinite(t) && std::fabs(t) < 2e9 ? static_cast<int>(t) : 0));
    } else {
      out.factorTexts.push_back("0");
    }
  }
  return out;
}

bool ParseFactorText(std::string_view text, double& value) {
  value = 0.0;
  std::size_t b = 0;
  while (b < text.size() && kv::isSpace(text[b])) ++b;
  std::string_view s = text.substr(b);
  if (s.empty()) return b == text.size();
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s = s.substr(1);
  }
  double v = 0.0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  value = negative ? -v : v;
  return true;
}

CFilename CollectiveLogPath(const CCollectiveProject& project) {
  return CFilename(project.folder + WithoutExtension(project.title) + ".LOG");
}

std::string CollectiveDamageName(const std::string& resultName, CollectiveKind kind) {
  if (kind == CollectiveKind::Computation) return resultName + ".FAT";
  return std::string(CFilename(resultName).RemoveExtension(false)) + ".FAT";
}

void BuildChannelLists(CInputfile& input, std::vector<CMainClassInfo>& classes,
                       std::vector<std::vector<int>>& lists) {
  auto* rpc = dynamic_cast<CRPCFile*>(&input);
  const int type = input.GetMatrixType();
  const int d = type == 400 || !rpc ? 1 : rpc->GetMatrixDimension();
  const int n = input.GetChannelCount();
  const int groups = n / d;
  lists.assign(3, std::vector<int>{0});
  for (int j = 1; j <= d; ++j)
    for (int g = 1; g <= groups; ++g) lists[static_cast<std::size_t>(j - 1)].push_back(j + d * (g - 1));
  const int classCount = input.GetClassCount();
  classes.assign(static_cast<std::size_t>(std::max(0, n)), CMainClassInfo(false));
  for (int i = 1; i <= n; ++i) {
    CMainClassInfo& c = classes[static_cast<std::size_t>(i - 1)];
    c.Upper = input.GetClassUpperLimit(i);
    c.Lower = input.GetClassLowerLimit(i);
    c.ClassCount = classCount;
    c.ClassWidth = classCount > 0 ? (c.Upper - c.Lower) / classCount : 0.0;
    c.ReservedInt = i;
  }
}

CCollectiveOutcome ComputeCollective(CCollectiveProject& project, const CCollectiveFiles& files,
                                     CollectiveKind kind, CAbort* progress, CReportFile* log,
                                     kv::UserReport& report) {
  CCollectiveOutcome out;
  const std::size_t K = files.raiNames.size();
  if (K == 0 || files.factorTexts.size() != K) {
    fail(report, kv::LoadString(35452));
    return out;
  }
  if (progress) {
    progress->SetStatusText("");
    progress->Restart(35520, kRed);
    progress->SetCountingCount(static_cast<int>(project.records.size()) + 1);
  }

  // Every header first: a file that differs from the first would be read with the wrong
  // layout, so nothing is composed until all of them fit.
  RaiLayout layout;
  for (std::size_t p = 0; p < K; ++p) {
    const CFilename path(project.folder + files.raiNames[p]);
    auto f = OpenCountingResultFile(path, report);
    if (!f) return out;
    const std::optional<RaiLayout> l = layoutOf(*f);
    f->Abort();
    if (!l) {
      fail(report, kv::format(kv::LoadString(39401).c_str(), path.c_str()));
      return out;
    }
    if (p == 0) {
      layout = *l;
    } else if (!sameLayout(layout, *l)) {
      fail(report, kv::format(kv::LoadString(39402).c_str(), files.raiNames[p].c_str(),
                              files.raiNames[0].c_str()));
      return out;
    }
  }
  std::vector<double> factors(K, 0.0);
  for (std::size_t p = 0; p < K; ++p)
    if (!ParseFactorText(files.factorTexts[p], factors[p])) {
      fail(report, kv::LoadString(35453));
      return out;
    }

  // The record of each RAI file, paired by name (FindCollectiveFiles) or, without a pairing,
  // by position.
  auto recordOf = [&](std::size_t p) -> CInputfileinfo* {
    std::size_t i = p < files.records.size() ? static_cast<std::size_t>(files.records[p]) : p;
    return i < project.records.size() ? &project.records[i] : nullptr;
  };
  for (std::size_t p = 0; p < K; ++p)
    if (!recordOf(p)) {
      fail(report, kv::LoadString(35452));
      return out;
    }
  if (kind == CollectiveKind::Page)
    for (std::size_t p = 0; p < K; ++p) recordOf(p)->FileKind = 0x2;

  const std::size_t G = static_cast<std::size_t>(layout.groups());
  // Each matrix zeroed on its own rather than copied from a zeroed one: a copy reads as much
  // memory again as it fills.
  std::vector<std::vector<std::uint64_t>> collective(G);
  for (std::vector<std::uint64_t>& c : collective) c.resize(layout.cells);
  std::vector<double> levelA(static_cast<std::size_t>(layout.channels) + 1, 0.0);
  std::vector<double> levelB(levelA.size(), 0.0);
  std::int64_t T = 0;

  // The damage file of rainflow results. Its records are those of the files taking part, in
  // run order, each with the multiplier 1: the matrices it evaluates are already scaled.
  std::vector<CInputfileinfo> damageRecords;
  CDamCalc damageSettings = project.damCalc;
  std::unique_ptr<CSchadFile> damage;
  if (layout.type == 400 && (kind == CollectiveKind::Computation || damageSettings.Flags != 0)) {
    damageSettings.Flags &= static_cast<std::uint16_t>(~DAMCALC_TIME_DATA);
    if (kind == CollectiveKind::Page && damageSettings.Flags == 0) damageSettings.Flags = 0x02;
    for (std::size_t p = 0; p < K; ++p) {
      CInputfileinfo r = *recordOf(p);
      r.FileKind |= 0x2;
      r.Factor = 1.0;
      damageRecords.push_back(std::move(r));
    }
    const CFilename damagePath(project.folder + CollectiveDamageName(files.resultName, kind));
    damage = std::make_unique<CSchadFile>(damagePath, layout.classes, project.damageParams,
                                          damageSettings, damageRecords, project.header1, log);
    // A damage file that cannot be begun (said by OpenForWrite) ends the run before anything
    // is written: the disk that refused it would refuse the result too, and a result without
    // its damage file would pass for the whole run.
    if (!damage->OpenForWrite()) return out;
    out.damagePath = damage->GetPath();
  }

  const int rainflowOutputs = project.switches.size() > 2 ? static_cast<int>(project.switches[2]) : 0;
  const int levelOutputs = project.switches.size() > 3 ? static_cast<int>(project.switches[3]) : 0;
  std::vector<std::uint64_t>* sums = collective.data();
  bool cancelled = false, failed = false;
  const CInputfileinfo* lastRecord = recordOf(0);

  auto reportLine = [&](const CInputfileinfo& r) {
    if (kind == CollectiveKind::Page && log)
      log->WriteText("REPORT - RLD (" + std::string(r.FileName) + ")\n");
  };
  auto endPass = [&]() {
    if (progress) progress->DecrementCounters(2);
    if (kind == CollectiveKind::Page) {
      if (log) log->WriteText("RLD - ENDE\n\n");
    } else {
      writeLogSection(log);
    }
  };

  for (std::size_t p = 0; p < K && !cancelled && !failed; ++p) {
    CInputfileinfo& r = *recordOf(p);
    lastRecord = &r;
    auto input = OpenCountingResultFile(project.folder + files.raiNames[p], report);
    const std::optional<RaiLayout> l = input ? layoutOf(*input) : std::nullopt;
    if (!input || !l || !sameLayout(layout, *l)) {
      if (input && (!l || !sameLayout(layout, *l)))
        fail(report, kv::format(kv::LoadString(39402).c_str(), files.raiNames[p].c_str(),
                                files.raiNames[0].c_str()));
      failed = true;
      break;
    }
    const double f = factors[p];
    if (kind == CollectiveKind::Page) r.Factor = f;
    const std::uint64_t L = evaluatedLength(r);
    const std::int64_t share = scaledLength(f, L);
    T += share;
    std::vector<CMainClassInfo> classes;
    std::vector<std::vector<int>> lists;
    BuildChannelLists(*input, classes, lists);
    if (layout.type == 501) {
      // Weighted with the file's share of T, so that the sums divided by T are means.
      for (int i = 1; i <= layout.channels; ++i)
        if (const CVerweilInfo* v = input->TimeAtLevelInfo(i)) {
          levelA[static_cast<std::size_t>(i)] += static_cast<double>(share) * v->m_first;
          levelB[static_cast<std::size_t>(i)] += static_cast<double>(share) * v->m_second;
        }
    }
    const std::vector<unsigned> channels(lists[0].begin(), lists[0].end());
    int rc = 0;
    try {
      CRainflowN rf(static_cast<unsigned>(layout.classes), input.get(), nullptr, &channels,
                    &classes, project.damageParams, &r, project.header2, damage.get(), "File");
      rc = rf.ComposeCollective(progress, log, project.header1, r.Description, rainflowOutputs,
                                sums, f, static_cast<std::uint64_t>(share));
    } catch (const std::exception& e) {
      fail(report, files.raiNames[p] + ": " + e.what());
      failed = true;
    }
    reportLine(r);
    input->Abort();
    endPass();
    if (rc != 0) cancelled = true;
    if (!failed && !cancelled) ++out.filePasses;
  }

  // The final pass: the result file over the first RAI file as its template. The result and
  // its damage file (with the damage table and its workbook) are the run's together: a run
  // that fails at any of them leaves every one as it was.
  const CFilename resultPath(project.folder + files.resultName);
  kv::OutputSet outputs;
  outputs.add(resultPath.ToPath());
  if (damage) {
    const CFilename table = CFilename(damage->GetPath()).WithExtension("EFA");
    outputs.add(damage->GetPath().ToPath());
    outputs.add(table.ToPath());
    outputs.add(TextWorkbookName(table).ToPath());
  }
  bool written = false;
  if (!cancelled && !failed) {
    auto templ = OpenCountingResultFile(project.folder + files.raiNames[0], report);
    if (!templ) {
      failed = true;
    } else {
      std::vector<CMainClassInfo> classes;
      std::vector<std::vector<int>> lists;
      BuildChannelLists(*templ, classes, lists);
      auto output = std::make_unique<CRPCFile>(resultPath);
      if (!output->Open(kCreateFlags, false)) {
        failed = true;
      } else {
        for (std::size_t p = 0; p < K; ++p)
          output->AddParentFile(files.raiNames[p] + " * " + files.factorTexts[p]);
        std::vector<CVerweilInfo> means(static_cast<std::size_t>(layout.channels) + 1);
        if (layout.type == 501)
          for (int i = 1; i <= layout.channels; ++i) {
            // All factors 0 leave T at 0: the means are then 0, not 0/0.
            const double a = T > 0 ? levelA[static_cast<std::size_t>(i)] / static_cast<double>(T) : 0.0;
            const double b = T > 0 ? levelB[static_cast<std::size_t>(i)] / static_cast<double>(T) : 0.0;
            output->AddTimeAtLevelInfo(i, a, b);
            means[static_cast<std::size_t>(i)].m_first = a;
            means[static_cast<std::size_t>(i)].m_second = b;
          }
        bool headerOk = false;
        try {
          headerOk = output->WriteResultHeader(1, static_cast<std::uint64_t>(T), layout.classes,
                                               templ.get(), &lists, &classes, "File",
                                               layout.type) != 0 &&
                     output->ReadHeader(0);
        } catch (const std::exception&) {
          headerOk = false;
        }
        if (!headerOk) {
          fail(report, kv::format(kv::LoadString(39403).c_str(), resultPath.c_str()));
          failed = true;
        } else {
          if (progress) progress->BeginFilePair(CFilename(" "), CFilename(files.resultName));
          int rc = 0;
          try {
            if (layout.type == 400) {
              const std::vector<unsigned> channels(lists[0].begin(), lists[0].end());
              CRainflowN rf(static_cast<unsigned>(layout.classes), output.get(), templ.get(),
                            &channels, &classes, {}, nullptr, project.header2, nullptr, "File");
              rc = rf.WriteCollectiveFiles(progress, log, project.header1,
                                           lastRecord->Description, rainflowOutputs, sums,
                                           static_cast<std::uint64_t>(T));
              if (rc == 2) {
                // A further output that did not open: no matrix of the collective was stored.
                fail(report, kv::format(kv::LoadString(39403).c_str(), resultPath.c_str()));
                failed = true;
                rc = 0;
              }
            } else {
              CChannelCombinationLists axes;
              for (int k = 0; k < 3; ++k)
                axes.Axis[k].assign(lists[static_cast<std::size_t>(k)].begin(),
                                    lists[static_cast<std::size_t>(k)].end());
              std::vector<const std::uint64_t*> arrays;
              for (const auto& c : collective) arrays.push_back(c.data());
              CVerweildauer vw(static_cast<unsigned>(layout.classes), classes, templ.get(),
                               output.get(), axes, project.header1, lastRecord->Description,
                               project.header2, 1, nullptr);
              rc = vw.WriteFestFile(progress, log, project.header1, lastRecord->Description,
                                    levelOutputs, arrays, static_cast<std::uint64_t>(T),
                                    layout.type == 501 ? &means : nullptr);
              if (rc != 0 && !(progress && progress->IsCancelled())) {
                // A further output that did not open: its matrices were not stored either.
                fail(report, kv::format(kv::LoadString(39403).c_str(), resultPath.c_str()));
                failed = true;
                rc = 0;
              }
            }
          } catch (const std::exception& e) {
            fail(report, files.resultName + ": " + e.what());
            failed = true;
          }
          if (rc != 0) cancelled = true;
          if (!failed && !cancelled) {
            output->Close();
            written = true;
          }
        }
        if (!written) output->Abort();
      }
      templ->Abort();
    }
    reportLine(*lastRecord);
    endPass();
  }

  if (damage) {
    // A cancelled or failed run writes no damage file: one from before stays as it was, and
    // no report of only some of its files takes the place of a whole one.
    if (cancelled || failed) {
      damage->Abandon();
    } else {
      bool tables = true;
      try {
        tables = WriteChannelDamageReport(*damage, &files.factorTexts,
                                          CollectiveDamageName(files.resultName, kind), 1) >= 0;
      } catch (const std::exception& e) {
        fail(report, std::string(damage->GetPath()) + ": " + e.what());
        tables = false;
      }
      // Without its table (said already) the damage file keeps what it held.
      if (!tables) {
        damage->Abandon();
        written = false;
      } else if (!damage->Close()) {
        fail(report, kv::format(kv::LoadString(39403).c_str(), std::string(damage->GetPath()).c_str()));
        written = false;
      }
    }
  }
  if (written) outputs.keep();
  out.totalLength = T;
  if (written) {
    out.status = CCollectiveOutcome::Done;
    out.resultPath = resultPath;
  } else {
    out.status = cancelled ? CCollectiveOutcome::Cancelled : CCollectiveOutcome::Failed;
  }
  return out;
}
