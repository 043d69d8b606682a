// Edits of the samples of the shown file, written into the file itself: one moved sample, a
// straight or smoothed line over a stretch, channels shifted to zero at a sample, and ramps
// that bring channels to zero at both ends. Every edit works on the file of curve 0 and leaves
// it open for reading again as that curve's file, so the view only has to reload.
//
// The file is the user's measurement and there is no undo beyond the backup copies: nothing is
// ever written outside samples 1..N, and the rewrite that shifts channels goes to a fresh
// temporary beside the file that takes the file's place only once it is complete.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/general/FileChecks.h"
#include "core/general/ProgressDlg.h"
#include "numeric/CubicSpline.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace {

constexpr unsigned kReadFlags = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kEditFlags = CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

std::filesystem::path AsPath(const std::string& name) { return CFilename(name).ToPath(); }

// A data-file name of a header, relative names taken in the header's folder.
std::string BesideHeader(const std::string& header, const std::string& name) {
  const std::filesystem::path p = AsPath(name);
  if (p.is_absolute()) return p.string();
  return (AsPath(header).parent_path() / p.filename()).string();
}

}  // namespace

std::string CTPlotDoc::BackupName(const std::string& path) {
  const std::filesystem::path p = AsPath(path);
  const std::string ext = p.extension().string();  // with its dot
  std::filesystem::path stem = p;
  stem.replace_extension();
  return stem.string() + "_BCK" + (ext.empty() ? std::string(".") : ext);
}

// ---- reopening ----

int CTPlotDoc::EditFileIndex() { return GetCurveFileNumber(0) - 1; }

std::unique_ptr<CInputfile> CTPlotDoc::ReopenForEditing() {
  const int index = EditFileIndex();
  CInputfile* shown = GetCurveFile(0);
  const std::string path = m_fileNames.at(static_cast<std::size_t>(index));
  const int type = shown->GetFileType();
  ReplaceOpenFile(index, nullptr);  // the document's own handle goes first: the edit is exclusive
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(path), type));
  if (!f || !f->Open(kEditFlags, true) || !f->ReadHeader(0)) {
    ReopenForReading(nullptr, path, type);
    return nullptr;
  }
  f->AllocateBuffers(nullptr, 0, 0);
  m_editType = type;
  m_editPath = path;
  return f;
}

bool CTPlotDoc::ReopenForReading(std::unique_ptr<CInputfile> edit, const std::string& path, int type) {
  if (edit) {
    edit->FreeBuffers();
    edit->Close();
    edit.reset();
  }
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(path), type));
  if (!f || !f->Open(kReadFlags, true) || !f->ReadHeader(1)) return false;
  CInputfile* raw = f.get();
  ReplaceOpenFile(EditFileIndex(), std::move(f));
  m_currentFile = raw;
  return true;
}

// A read or write of the file failed part-way: say so and give the view its file back.
bool CTPlotDoc::EditFailed(std::unique_ptr<CInputfile> edit, const std::exception& e) {
  kv::userReport().show(e.what(), "Fehler! ", kv::MsgIcon::Error);
  ReopenForReading(std::move(edit), m_editPath, m_editType);
  return false;
}

// ---- backups ----

bool CTPlotDoc::PrepareEdit(const std::string& question) {
  const int index = EditFileIndex();
  CInputfile* shown = GetCurveFile(0);
  const std::string path = m_fileNames.at(static_cast<std::size_t>(index));
  const int type = shown->GetFileType();
  ReplaceOpenFile(index, nullptr);
  if (!ReopenForReading(nullptr, path, type)) {
    ReopenForReading(nullptr, path, type);
    return false;
  }
  const kv::MsgAnswer answer =
      kv::userReport().show(question, "WARNING", kv::MsgIcon::Question, kv::MsgButtons::YesNo);
  if (answer != kv::MsgAnswer::Yes) return true;

  std::vector<std::string> data;
  GetCurveFile(0)->GetDataFileNames(data);
  ReplaceOpenFile(index, nullptr);
  // A backup counts only when every file of the measurement was copied: an edit after half a
  // backup could not be undone.
  bool complete = CopyFileChecked(CFilename(path), CFilename(BackupName(path))) != 0;
  for (std::size_t k = 1; complete && k < data.size(); ++k) {
    if (data[k].empty()) continue;
    const std::string name = BesideHeader(path, data[k]);
    if (AsPath(name) == AsPath(path)) continue;
    complete = CopyFileChecked(CFilename(name), CFilename(BackupName(name))) != 0;
  }
  std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(path), type));
  if (f) {
    CInputfile* raw = f.get();
    ReplaceOpenFile(index, std::move(f));
    m_currentFile = raw;
  }
  return complete;
}

// ---- single samples and lines ----

bool CTPlotDoc::WriteMovedPoint(int channel, std::uint64_t index, double value) {
  std::unique_ptr<CInputfile> f = ReopenForEditing();
  if (!f) return false;
  const std::uint64_t n = f->GetSampleCount(-1);
  const bool inside = index >= 1 && index <= n && channel >= 1 && channel <= f->GetChannelCount();
  try {
    if (inside) {
      std::vector<double> step(static_cast<std::size_t>(f->GetChannelCount()) + 1);
      f->ReadStepPhysical(index, step.data());
      step[static_cast<std::size_t>(channel)] = value;
      f->SetReadPosition(index);
      f->WriteStepPhysical(index, step.data());
    }
  } catch (const std::exception& e) {
    return EditFailed(std::move(f), e);
  }
  return ReopenForReading(std::move(f), m_editPath, m_editType) && inside;
}

bool CTPlotDoc::DrawLine(int channel, std::uint64_t i1, double v1, std::uint64_t i2, double v2,
                         std::uint32_t mode) {
  if (i1 == i2) return false;
  std::uint64_t lo = i1, hi = i2;
  double vlo = v1, vhi = v2;
  if (i2 < i1) std::swap(lo, hi), std::swap(vlo, vhi);
  std::unique_ptr<CInputfile> f = ReopenForEditing();
  if (!f) return false;
  const std::uint64_t n = f->GetSampleCount(-1);
  const int channels = f->GetChannelCount();
  hi = std::min(hi, n);
  if (lo == 0) lo = 1;
  if (channel < 1 || channel > channels || lo >= hi) {
    ReopenForReading(std::move(f), m_editPath, m_editType);
    return false;
  }
  try {
    const double slope = (vhi - vlo) / static_cast<double>(hi - lo);
    std::vector<double> step(static_cast<std::size_t>(channels) + 1);
    const auto put = [&](std::uint64_t j, double v) {
      f->ReadStepPhysical(j, step.data());
      step[static_cast<std::size_t>(channel)] = v;
      f->WriteStepPhysical(j, step.data());
    };
    for (std::uint64_t j = lo; j <= hi; ++j) put(j, vlo + static_cast<double>(j - lo) * slope);

    if (mode & 0x40000) {
      // Knots on every second sample of a window from three samples before the line to three or
      // four after it, so that the line and its joins are smoothed together. At either end of
      // the file the window is cut to samples 1..N; a window of fewer than three knots is left
      // as the straight line.
      const std::int64_t m = static_cast<std::int64_t>((hi - lo + 7) / 2);
      const std::int64_t s0 = static_cast<std::int64_t>(lo) - 3;
      const std::uint64_t start = static_cast<std::uint64_t>(std::max<std::int64_t>(1, s0));
      const std::uint64_t end = static_cast<std::uint64_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), s0 + 2 * m));
      std::vector<double> x, y;
      for (std::uint64_t s = start; s <= end; s += 2) {
        x.push_back(static_cast<double>(s - start));
        y.push_back(f->ReadStepPhysical(s, step.data())[channel]);
      }
      if (x.size() >= 3) {
        const kv::CubicSpline spline(x, y, kv::SplineEnd::natural(), kv::SplineEnd::natural());
        const std::uint64_t last = start + static_cast<std::uint64_t>(x.back());
        for (std::uint64_t s = start; s <= last; ++s) put(s, spline(static_cast<double>(s - start)));
      }
    }
  } catch (const std::exception& e) {
    return EditFailed(std::move(f), e);
  }
  return ReopenForReading(std::move(f), m_editPath, m_editType);
}

// ---- channel shifts ----

bool CTPlotDoc::PullToZero(const std::vector<unsigned>& channels, std::uint64_t index, bool all,
                           int) {
  std::unique_ptr<CProgressDlg> progress;
  if (m_progress) {
    progress = std::make_unique<CProgressDlg>(*m_progress, 35577);
    progress->Create();
  }
  const int fileIndex = EditFileIndex();
  const std::string path = m_fileNames.at(static_cast<std::size_t>(fileIndex));
  const int type = GetCurveFile(0)->GetFileType();
  // Only these two formats have a rewrite of their own here; others stay as they are.
  if (type != FT_RPC && type != FT_LURAN) {
    kv::userReport().show("Dieses Dateiformat kann nicht neu geschrieben werden.", "Fehler! ", kv::MsgIcon::Error);
    return false;
  }
  bool adjust = false;
  if (type != FT_RPC)
    adjust = kv::userReport().show(kv::LoadString(4148), kv::LoadString(35659), kv::MsgIcon::Question,
                                   kv::MsgButtons::YesNo) == kv::MsgAnswer::Yes;
  ReplaceOpenFile(fileIndex, nullptr);

  const auto fail = [&](const std::string& why) {
    if (!why.empty()) kv::userReport().show(why, "Fehler! ", kv::MsgIcon::Error);
    ReopenForReading(nullptr, path, type);
    return false;
  };
  // A fresh name in the file's own folder: the rename that puts it in place must not cross
  // file systems, and no other file may be overwritten.
  const std::filesystem::path folder = AsPath(path).parent_path();
  const std::string ext = type == FT_RPC ? ".rsp" : AsPath(path).extension().string();
  std::random_device seed;
  std::filesystem::path temp;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = "~kvedit" + std::to_string(seed() % 1000000000u);
    const std::filesystem::path candidate = folder / (name + ext);
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec) &&
        !std::filesystem::exists(std::filesystem::path(candidate).replace_extension(".DTA"), ec)) {
      temp = candidate;
      break;
    }
  }
  if (temp.empty()) return fail("");
  CFilename outName(temp.filename().string());
  std::unique_ptr<CInputfile> out(CreateOutputFile(CFilename(folder.string() + "/"), outName, type));
  std::unique_ptr<CInputfile> in(CreateInputFile(CFilename(path), type));
  if (!in || !in->Open(kEditFlags, true) || !in->ReadHeader(0)) return fail("");
  const std::filesystem::path outPath = folder / outName.ToPath().filename();
  const std::filesystem::path outData = std::filesystem::path(outPath).replace_extension(".DTA");
  const auto removeTemp = [&] {
    std::error_code ec;
    std::filesystem::remove(outPath, ec);
    if (type != FT_RPC) std::filesystem::remove(outData, ec);
  };
  if (!out || !out->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true)) {
    out.reset();
    in.reset();
    removeTemp();
    return fail("");
  }

  const int n = in->GetChannelCount();
  const std::uint64_t samples = in->GetSampleCount(-1);
  const void* templ = type == FT_LURAN ? in->GetChannelCountPtr(FT_LURAN)
                                       : (type == FT_RPC ? static_cast<const void*>(&in->Header()) : nullptr);
  std::vector<std::string> sourceData;
  in->GetDataFileNames(sourceData);
  std::string dataTarget;
  for (std::size_t k = 1; k < sourceData.size() && dataTarget.empty(); ++k)
    if (!sourceData[k].empty()) dataTarget = BesideHeader(path, sourceData[k]);
  if (dataTarget.empty()) dataTarget = std::filesystem::path(AsPath(path)).replace_extension(".DTA").string();
  out->InitNewFile(0, templ, n, samples, type, type, in->Header().dataType);
  out->CopyChannelsFrom(in.get());
  // After the rename the header must name the data file it will sit beside.
  if (type == FT_LURAN) out->SetDataFileName(AsPath(dataTarget).filename().string());
  for (int c = 1; c <= n; ++c) out->SetSampleCount(c, in->GetSampleCount(c));
  in->AllocateBuffers(nullptr, 0, 0);

  std::vector<double> step(static_cast<std::size_t>(n) + 1, 0.0), offset(step.size(), 0.0);
  if (index >= 1 && index <= samples) {
    in->ReadStepPhysical(index, step.data());
    for (int c = 1; c <= n; ++c) {
      const bool listed = all || std::find(channels.begin(), channels.end(), static_cast<unsigned>(c)) != channels.end();
      if (listed) offset[static_cast<std::size_t>(c)] = -step[static_cast<std::size_t>(c)];
    }
  }
  if (adjust)
    for (int c = 1; c <= n; ++c) {
      const double o = std::fabs(offset[static_cast<std::size_t>(c)]);
      out->SetChannelFullScale(c, in->GetPhysicalMin(c) - o, in->GetPhysicalMax(c) + o);
    }
  // A write that fails (a full disk) throws; the source is untouched until the very end.
  bool written = false;
  std::string cause;
  try {
      out->PrepareLayout();
      written = out->WriteHeader(0, 0) != 0;
      out->AllocateBuffers(nullptr, 0, 0);
      int percent = 0;
      for (std::uint64_t j = 1; written && j <= samples; ++j) {
        in->ReadStepPhysical(j, step.data());
        for (int c = 1; c <= n; ++c) step[static_cast<std::size_t>(c)] += offset[static_cast<std::size_t>(c)];
        written = out->WriteStepPhysical(j, step.data());
        const int now = static_cast<int>(j * 100 / samples);
        if (progress && now > percent) progress->SetPos(percent = now);
      }
      in->FreeBuffers();
      in->Close();
      out->FreeBuffers();
      out->Close();
  } catch (const std::exception& e) {
    written = false;
    cause = e.what();
  }
  in.reset();
  out.reset();
  if (!written) {
    removeTemp();
    return fail(kv::format(kv::LoadString(39858).c_str(), std::string(path).c_str()) +
                (cause.empty() ? std::string() : "\n" + cause));
  }

  // The complete copy takes the place of the source: the data file first (its header still
  // names the source's data file), then the header, each an atomic rename.
  std::error_code ec;
  if (type != FT_RPC && std::filesystem::exists(outData)) kv::renameFile(outData, AsPath(dataTarget), ec);
  if (!ec) kv::renameFile(outPath, AsPath(path), ec);
  if (ec) {
    removeTemp();
    return fail(kv::format(kv::LoadString(39859).c_str(), std::string(path).c_str(), ec.message().c_str()));
  }
  return ReopenForReading(nullptr, path, type);
}

bool CTPlotDoc::PullStartEndToZero(const std::vector<unsigned>& channels, std::uint64_t a,
                                   bool all, int) {
  const std::uint64_t n = GetCurveFile(0)->GetSampleCount(-1);
  // Both ramps must lie inside the file: a transition of the whole file or more is refused.
  if (a < 2 || a >= n) {
    kv::userReport().show(kv::format(kv::LoadString(39860).c_str(), static_cast<unsigned long long>(n)),
                          "Fehler! ", kv::MsgIcon::Error);
    return false;
  }
  std::unique_ptr<CProgressDlg> progress;
  if (m_progress) {
    progress = std::make_unique<CProgressDlg>(*m_progress, 35577);
    progress->Create();
  }
  std::unique_ptr<CInputfile> f = ReopenForEditing();
  if (!f) return false;
  const int count = f->GetChannelCount();
  std::vector<bool> treated(static_cast<std::size_t>(count) + 1, false);
  for (int c = 1; c <= count; ++c)
    treated[static_cast<std::size_t>(c)] =
        all || std::find(channels.begin(), channels.end(), static_cast<unsigned>(c)) != channels.end();
  std::vector<double> step(static_cast<std::size_t>(count) + 1), factor(step.size());
  int percent = 0;
  std::uint64_t done = 0;
  const auto tick = [&] {
    ++done;
    const int now = static_cast<int>(done * 100 / (2 * a));
    if (progress && now > percent) progress->SetPos(percent = now);
  };
  try {
    f->ReadStepPhysical(a, step.data());
    for (int c = 1; c <= count; ++c) factor[static_cast<std::size_t>(c)] = step[static_cast<std::size_t>(c)] / static_cast<double>(a - 1);
    for (std::uint64_t j = 1; j <= a; ++j) {
      f->ReadStepPhysical(j, step.data());
      for (int c = 1; c <= count; ++c)
        if (treated[static_cast<std::size_t>(c)]) step[static_cast<std::size_t>(c)] = static_cast<double>(j - 1) * factor[static_cast<std::size_t>(c)];
      f->WriteStepPhysical(j, step.data());
      tick();
    }
    f->ReadStepPhysical(n - a, step.data());
    for (int c = 1; c <= count; ++c) factor[static_cast<std::size_t>(c)] = step[static_cast<std::size_t>(c)] / static_cast<double>(a);
    for (std::uint64_t k = 0; k <= a; ++k) {
      f->ReadStepPhysical(n - a + k, step.data());
      for (int c = 1; c <= count; ++c)
        if (treated[static_cast<std::size_t>(c)]) step[static_cast<std::size_t>(c)] = static_cast<double>(a - k) * factor[static_cast<std::size_t>(c)];
      f->WriteStepPhysical(n - a + k, step.data());
      tick();
    }
  } catch (const std::exception& e) {
    return EditFailed(std::move(f), e);
  }
  return ReopenForReading(std::move(f), m_editPath, m_editType);
}
