#include "core/iteration/Responses.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/ConfigXml.h"
#include "core/general/XXMLFile.h"
#include "core/iteration/Mbs.h"
#include "core/iteration/RequestFile.h"
#include "core/iteration/ViPaths.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace kv::vi {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFilenames = "KOLVAR-Lab\\VirtuelleIteration\\Config\\Filenames";
constexpr const char* kGeneral = "KOLVAR-Lab\\VirtuelleIteration\\Config\\General";
constexpr unsigned kReadShared = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

using OutChannel = TimeHistoryChannel;
using OutLayout = TimeHistoryLayout;

std::unique_ptr<CInputfile> openForReading(const CFilename& path, int code, kv::UserReport& report) {
  return std::unique_ptr<CInputfile>(OpenInputFile(path, code, report));
}

// Creates the output with its layout and leaves it open with buffers for WriteSteps.
std::unique_ptr<CInputfile> createOutput(const CFilename& path, int code, const OutLayout& l) {
  std::unique_ptr<CInputfile> f(CreateInputFile(path, code));
  if (!f) return nullptr;
  if (!f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary,
               true))
    return nullptr;
  const int n = static_cast<int>(l.channels.size());
  CInputfile::HEADER frame;
  frame.pointsPerFrame = l.pointsPerFrame;
  frame.pointsPerGroup = 2 * l.pointsPerFrame;
  if (l.pointsPerFrame > 0 && code == FT_RPC)
    f->InitNewFile(0, &frame, n, l.samples, FT_RPC, 0, l.dataType);
  else
    f->InitNewFile(0, nullptr, n, l.samples, 400, 0, l.dataType);
  const DS_Typ templ = *f->Channel(0);
  for (int c = 0; c <= n; ++c) {
    f->InitChannel(c, &templ);
    if (c == 0) continue;
    const OutChannel& o = l.channels[static_cast<std::size_t>(c - 1)];
    f->SetChannelDataType(c, l.dataType);
    f->SetChannelFullScale(c, -o.peak, o.peak);
    f->SetChannelName(c, o.name);
    f->SetChannelUnit(c, o.unit);
    f->SetChannelSimId(c, o.simId);
    f->SetChannelMapNumber(c, o.map);
    f->SetSampleCount(c, l.samples);
  }
  f->Header().sampleCount = l.samples;
  f->Header().repeatCount = l.repeat;
  f->SetSampleRate(l.rate, -1);
  f->SetOperation(l.operation);
  for (const std::string& p : l.parents) f->AddParentFile(p);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

void finishOutput(CInputfile& f, std::uint64_t samples) {
  for (int c = 1; c <= f.GetChannelCount(); ++c) f.SetSampleCount(c, samples);
  f.Header().sampleCount = samples;
  f.PrepareLayout();
  f.WriteHeader(0, 0);
  f.FreeBuffers();
  f.Close();
}

void removeOutput(const CFilename& path, int code) {
  std::error_code ec;
  fs::remove(path.ToPath(), ec);
  if (code == FT_LURAN) fs::remove(path.WithExtension(".DTA").ToPath(), ec);
}

CFilename configFolder(const ViRunState& run) { return FolderOf(run.m_ConfigFile); }

CFilename resolve(const ViRunState& run, const std::string& name) {
  if (name.empty()) return {};
  return ResolveInFolder(configFolder(run), CFilename(name));
}

// A request binding: the request id and component of "<id>/<c>".
struct Binding {
  int id = 0;
  int component = 0;
};
Binding bindingOf(const std::string& idText) {
  Binding b;
  b.id = static_cast<int>(kv::parseInt(idText));
  const auto slash = idText.find('/');
  if (slash != std::string::npos) b.component = static_cast<int>(kv::parseInt(idText.substr(slash + 1)));
  return b;
}

// One response record during a collection.
struct Record {
  ViChannel channel;
  long long number = 0;  // the position of its request in the file
  std::vector<float> samples;
  double lo = 0.0, hi = 0.0;
};

struct Progress {
  CAbort* abort;
  std::uint64_t length;
  void at(std::uint64_t position) const {
    if (abort && length > 0) abort->SetPercent(static_cast<int>(position * 100 / length));
  }
};

bool readFailure(kv::UserReport& report, const std::string& why) {
  report.show(kv::LoadString(39882) + why.substr(0, 255), "Solver-Fehler",
              kv::MsgIcon::Error);
  return false;
}

// The three passes over the request file: names, request positions, samples.
bool readRequests(const CFilename& file, std::vector<Record>& records, std::uint64_t S,
                  kv::UserReport& report, CAbort* abort) {
  ReqLineReader in(file.ToPath());
  if (!in.IsOpen()) return readFailure(report, file + kv::LoadString(39883));
  const Progress progress{abort, in.Length()};
  progress.at(0);
  std::string line, previous, countLine;
  for (int i = 0; i < 3; ++i) {
    if (!in.Next(line)) {
      if (in.Failed()) return readFailure(report, "read error");
      line.clear();
    }
    if (i == 2) countLine = line;
  }
  const int R = ReqCount(countLine);
  const std::uint64_t p0 = in.Position();
  progress.at(p0);

  // Name pass: a record named after a request takes that request's id. The pass ends after the
  // R-th id line, so the last request's name line is not seen.
  for (int k = 0; k < R && in.Next(line);) {
    progress.at(in.Position());
    const std::string trimmed = kv::trim(line);
    if (trimmed.empty()) break;
    const std::string lowerLine = kv::toLower(trimmed);
    for (Record& r : records) {
      const std::string& name = r.channel.name;
      const auto slash = name.rfind('/');
      const std::string part = kv::toLower(kv::trim(slash == std::string::npos ? name : name.substr(0, slash)));
      const std::string component = slash == std::string::npos ? "1" : kv::trim(name.substr(slash + 1));
      // Whole names only: "fz" must not take the request "wheel_fz_left".
      if (part.empty() || part != lowerLine) continue;
      const int id = ReqId(previous);
      if (id >= 1) r.channel.id = kv::format("%d", id) + "/" + component;
    }
    previous = line;
    if (ReqIsBlankLine(line)) ++k;
  }
  if (in.Failed()) return readFailure(report, "read error");

  // Id pass: each record learns the position of its request; the last record of a request
  // takes the request's name.
  if (!in.Seek(p0)) return readFailure(report, "seek error");
  std::uint64_t h = 3;
  long long m = -1;
  bool lastBlank = false;
  for (int k = 0; k <= R;) {
    if (!in.Next(line)) {
      if (in.Failed()) return readFailure(report, "read error");
      lastBlank = false;
      break;
    }
    ++h;
    progress.at(in.Position());
    const bool blank = ReqIsBlankLine(line);
    lastBlank = blank;
    if (blank && k < R) {
      const int id = ReqId(line);
      m = -1;
      for (std::size_t i = 0; i < records.size(); ++i)
        if (bindingOf(records[i].channel.id).id == id) {
          records[i].number = k;
          m = static_cast<long long>(i);
        }
      ++k;
      continue;
    }
    if (!blank && k < R) --k;
    if (m >= 0 && !blank) records[static_cast<std::size_t>(m)].channel.name = kv::trim(line);
    ++k;
  }
  if (lastBlank) --h;  // that line is read again as data

  // Size check before anything is allocated.
  const std::uint64_t count = records.size();
  if (count > 0 && (S + 1) > (std::uint64_t{1} << 31) / 4 / count) {
    report.show(kv::format(kv::LoadString(39884).c_str(),
                           static_cast<int>(count), static_cast<int>(std::min<std::uint64_t>(S, INT32_MAX))),
                "Fehler! ", kv::MsgIcon::Error);
    return false;
  }
  for (Record& r : records) r.samples.assign(static_cast<std::size_t>(S + 2), 0.0f);

  // Data pass.
  if (!in.Seek(0) || !in.Skip(h)) {
    if (in.Failed()) return readFailure(report, "read error");
  }
  std::vector<Binding> bindings;
  for (const Record& r : records) bindings.push_back(bindingOf(r.channel.id));
  std::uint64_t n = 0;
  std::string value;
  for (;;) {
    if (!in.Next(line)) break;
    if (!ReqIsBlankLine(line) && !in.Next(line)) break;
    if (kv::trim(line).empty()) break;
    progress.at(in.Position());
    if (n > S) {
      report.show(kv::LoadString(39885),
                  kv::LoadString(35659), kv::MsgIcon::Information);
      break;
    }
    for (int k = 0; k < R; ++k) {
      if (!in.Next(value)) value.clear();
      for (std::size_t i = 0; i < records.size(); ++i) {
        Record& r = records[i];
        if (r.number != k || bindings[i].id < 1 || bindings[i].component < 1) continue;
        const double v = ReqComponent(value, bindings[i].component);
        r.samples[static_cast<std::size_t>(n + 1)] = static_cast<float>(v);
        if (n == 0) {
          r.lo = r.hi = v;
        } else {
          r.lo = std::min(r.lo, v);
          r.hi = std::max(r.hi, v);
        }
      }
    }
    ++n;
  }
  if (in.Failed()) return readFailure(report, "read error");
  if (n < S && static_cast<double>(n) / static_cast<double>(S) + 0.001 < 1.0)
    report.show(kv::format(kv::LoadString(39886).c_str(),
                           static_cast<unsigned long long>(S), static_cast<unsigned long long>(n)),
                "Solver-Fehler", kv::MsgIcon::Error);
  progress.at(in.Length());
  return true;
}

}  // namespace

bool WriteTimeHistory(const CFilename& path, int code, const TimeHistoryLayout& layout,
                      const double* const* columns) {
  std::unique_ptr<CInputfile> f = createOutput(path, code, layout);
  if (!f) return false;
  if (layout.samples > 0 && !layout.channels.empty()) f->WriteSteps(1, layout.samples, columns, 0);
  finishOutput(*f, layout.samples);
  return true;
}

CFilename RunResponseFile(const std::string& runResult) {
  CFilename f(runResult);
  f.SetExtension("rsp");
  return f;
}

bool CollectResponses(ViRunState& run, kv::UserReport& report, const std::string& programTitle,
                      const CollectRequest& request, CollectOutcome* outcome) {
  const bool conversion = request.outputFile.empty() && request.driveFile.empty();
  std::vector<Record> records;
  OutLayout layout;
  std::uint64_t S = 0, H = 0, P = 1024;
  CFilename output = request.outputFile;
  std::vector<int> maps;

  if (!conversion) {
    CXXMLFile config;
    // Without the configuration the response's layout is unknown (the reader told why).
    if (!LoadConfigXml(&config, run.m_ConfigFile, &report)) return false;
    run.m_WorkDir = configFolder(run);
    const CFilename eName = resolve(run, kv::trim(config.GetValue(kFilenames, "ConfigRSPFile")));
    layout.dataType = static_cast<int>(config.GetDouble(kGeneral, "DataFormat"));
    if (layout.dataType != 2) layout.dataType = 1;
    std::unique_ptr<CInputfile> E;
    if (!eName.empty()) E = openForReading(eName, 0, report);
    if (!E) {
      report.show("kein oder falscher Dateiname bei Konfigurationsdatei angegeben",
                  "Konfigurationsdatei-Fehler", kv::MsgIcon::Error);
      return false;
    }
    std::unique_ptr<CInputfile> D = openForReading(resolve(run, request.driveFile), 0, report);
    if (!D) return false;  // the open has said why; without the drive there is no length
    const int N = E->GetChannelCount();
    P = static_cast<std::uint64_t>(std::max(0, E->Header().pointsPerFrame));
    S = D->GetSampleCount(-1);
    H = static_cast<std::uint64_t>(std::max<int>(0, D->GetHalfFrameCount()));
    if (request.requestFile.empty() || P < 1 || D->Header().frameCount < 1 ||
        D->Header().repeatCount + 1 < 0 || H * P > S) {
      report.show("Falscher Parameter oder Wert außerhalb des benötigten Bereichs",
                  "Konfigurationsdatei-Fehler", kv::MsgIcon::Error);
      return false;
    }
    layout.rate = E->GetSampleRate(-1);
    layout.repeat = E->Header().repeatCount;
    // The response's frames are the layout's blocks, as the FRF estimation reads them.
    layout.pointsPerFrame = static_cast<int>(P);
    if (outcome) {
      outcome->channels = N;
      outcome->frequencyStep = layout.rate / static_cast<double>(P);
    }
    for (int c = 1; c <= N; ++c) {
      Record r;
      r.channel.name = E->GetChannelName(c);
      r.channel.unit = E->GetChannelUnit(c);
      r.channel.id = kv::trim(E->GetChannelSimId(c));
      r.number = c;
      records.push_back(std::move(r));
      maps.push_back(E->GetChannelMapNumber(c));
    }
  } else {
    if (request.channels) {
      for (ViChannel& ch : *request.channels) {
        Record r;
        r.channel = std::move(ch);
        r.number = r.channel.idNumber;
        maps.push_back(bindingOf(r.channel.id).id);
        records.push_back(std::move(r));
      }
      request.channels->clear();
    }
    const double points = request.pointCount;
    S = points > 0 && points < 9.0e18 ? static_cast<std::uint64_t>(points) : 0;
    layout.rate = request.sampleRate;
    layout.dataType = request.dataType == 2 ? 2 : 1;
    if (outcome) {
      outcome->channels = static_cast<int>(records.size());
      outcome->frequencyStep = request.sampleRate * 0.0009765625;
    }
    output = request.requestFile;
    if (request.formatCode == FT_LURAN) output.SetExtension("RMS");
    else output.SetExtension("RSP");
  }

  if (!readRequests(request.requestFile, records, S, report, request.progress)) return false;

  // An iteration drive (the one kind with a half frame) holds its samples in place: the block
  // pass writes each frame half a block early, so the response starts with the drive. Skipping
  // half a frame here, as for a drive delayed by the pass, would put every response of the
  // loop half a block early against its desired file. The length stays one half frame short.
  const std::uint64_t T = S - H * P;
  const std::uint64_t shift = 0;
  layout.samples = T;
  layout.operation = programTitle + " WDR";
  layout.parents = {request.requestFile};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    OutChannel o;
    o.name = r.channel.name;
    o.unit = r.channel.unit;
    o.simId = r.channel.id;
    o.map = maps[i];
    o.peak = std::max(std::fabs(r.lo), std::fabs(r.hi));
    layout.channels.push_back(std::move(o));
  }
  const int code = request.formatCode == FT_LURAN ? FT_LURAN : FT_RPC;
  std::unique_ptr<CInputfile> out = createOutput(output, code, layout);
  if (!out) {
    removeOutput(output, code);
    return false;
  }
  std::vector<const float*> columns;
  for (const Record& r : records) columns.push_back(r.samples.data());
  if (T > 0 && !columns.empty()) out->WriteStepsFloat(1, T, columns.data(), shift);
  finishOutput(*out, T);
  if (outcome) outcome->output = output;
  return true;
}

bool CreateNoiseResponseFile(ViRunState& run, kv::UserReport& report,
                             const std::string& programTitle, CFilename& recorded) {
  CXXMLFile config;
  if (!LoadConfigXml(&config, run.m_ConfigFile, &report)) return false;
  const std::size_t n = run.m_RunResults.size();
  if (n == 0) return false;
  int dataType = static_cast<int>(config.GetDouble(kGeneral, "DataFormat"));
  if (dataType != 2) dataType = 1;

  if (n == 1) {
    const CFilename source = RunResponseFile(run.m_RunResults[0]);
    CFilename target = run.m_ConfigFile;
    if (!target.empty()) target.SetExtension("rsp");
    std::error_code exists;
    // A single run collected straight into the target has nothing left to rename.
    const bool already = !fs::exists(source.ToPath(), exists) && fs::exists(target.ToPath(), exists);
    if (target != source && !already) {
      std::error_code ec;
      kv::renameFile(source.ToPath(), target.ToPath(), ec);
      if (ec) {
        report.show(kv::format(kv::LoadString(39887).c_str(), source.c_str(), target.c_str()),
                    "Datei-Fehler", kv::MsgIcon::Error);
        return false;
      }
    }
    recorded = target;
    return true;
  }

  auto openFailed = [&](const CFilename& f) {
    report.show(kv::LoadString(39888) + f, "Datei-Fehler", kv::MsgIcon::Error);
    return false;
  };
  std::vector<std::unique_ptr<CInputfile>> runs;
  for (const std::string& r : run.m_RunResults) {
    const CFilename f = RunResponseFile(r);
    std::unique_ptr<CInputfile> in(CreateInputFile(f, 0));
    if (!in || !in->Open(kReadShared, true) || !in->ReadHeader(0)) return openFailed(f);
    runs.push_back(std::move(in));
  }
  CInputfile& first = *runs.front();
  const int N = first.GetChannelCount();
  const std::uint64_t S = first.GetSampleCount(-1);
  for (const auto& r : runs)
    if (r->GetChannelCount() != N) return openFailed(CFilename(r->GetMainPath()));

  const CFilename layoutFile = resolve(run, kv::trim(config.GetValue(kFilenames, "ConfigRSPFile")));
  CFilename output = layoutFile.empty() ? CFilename(run.m_ConfigFile) : layoutFile;
  output.SetExtension("rsp");
  // The joined file never replaces the response layout it was configured with.
  if (SamePathIgnoringCase(output, layoutFile, false)) {
    output = layoutFile.RemoveExtension() + "_noise";
    output.SetExtension("rsp");
  }

  OutLayout layout;
  layout.samples = static_cast<std::uint64_t>(n) * S;
  layout.rate = first.GetSampleRate(-1);
  layout.repeat = first.Header().repeatCount;
  layout.pointsPerFrame = first.Header().pointsPerFrame;
  layout.dataType = dataType;
  layout.operation = programTitle + " Noise-RSP";
  for (const auto& r : runs) layout.parents.push_back(r->GetMainPath());
  for (int c = 1; c <= N; ++c) {
    OutChannel o;
    o.name = first.GetChannelName(c);
    o.unit = first.GetChannelUnit(c);
    o.simId = first.GetChannelSimId(c);
    o.map = first.GetChannelMapNumber(c);
    o.peak = 0.0;
    for (const auto& r : runs)
      o.peak = std::max({o.peak, std::fabs(r->GetPhysicalMax(c, true, false)),
                         std::fabs(r->GetPhysicalMin(c, true, false))});
    layout.channels.push_back(std::move(o));
  }
  std::unique_ptr<CInputfile> out = createOutput(output, FT_RPC, layout);
  if (!out) {
    removeOutput(output, FT_RPC);
    report.show(kv::LoadString(39888) + output, "Datei-Fehler", kv::MsgIcon::Error);
    return false;
  }
  std::vector<std::vector<double>> buffers(static_cast<std::size_t>(N),
                                           std::vector<double>(static_cast<std::size_t>(S), 0.0));
  std::vector<double*> rows;
  for (auto& b : buffers) rows.push_back(b.data());
  for (std::size_t v = 0; v < n; ++v) {
    for (auto& b : buffers) std::fill(b.begin(), b.end(), 0.0);
    runs[v]->AllocateBuffers(nullptr, 0, 0);
    if (S > 0) runs[v]->ReadBlockPhysical(1, S, rows.data());
    runs[v]->FreeBuffers();
    runs[v]->Close();
    if (S > 0) out->WriteSteps(v * S + 1, S, rows.data(), 0);
  }
  finishOutput(*out, layout.samples);
  recorded = output;
  return true;
}

bool ConvertRequestFiles(const std::vector<CFilename>& files, int dataType,
                         const ChooseRequestChannels& choose, kv::UserReport& report,
                         const std::string& programTitle, std::vector<CFilename>& converted,
                         CAbort* progress) {
  std::vector<std::vector<ViChannel>> lists(files.size());
  std::vector<ReqTimeBase> bases(files.size());
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!ReadReqFile(files[i], lists[i], bases[i], report, progress)) return false;
  std::vector<int> formats(files.size(), 0);
  int previous = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    int format = previous;
    if (!choose(files[i], lists[i], format)) return false;
    formats[i] = previous = format == FT_LURAN ? FT_LURAN : FT_RPC;
  }
  bool all = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (lists[i].empty()) return false;
    ViRunState carrier;
    CollectRequest request;
    request.requestFile = files[i];
    request.formatCode = formats[i];
    request.dataType = dataType;
    request.channels = &lists[i];
    request.sampleRate = bases[i].sampleRate;
    request.pointCount = bases[i].pointCount;
    request.progress = progress;
    CollectOutcome outcome;
    if (CollectResponses(carrier, report, programTitle, request, &outcome))
      converted.push_back(outcome.output);
    else
      all = false;  // the next file is converted all the same
  }
  return all;
}

}  // namespace kv::vi
