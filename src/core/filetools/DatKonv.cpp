#include "core/filetools/DatKonv.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/dataio/ASCIIFile.h"
#include "core/dataio/Diadago.h"
#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/Luran.h"
#include "core/dataio/RPCFile.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/FileUtilities.h"
#include "core/general/Globals.h"
#include "platform/Format.h"
#include "platform/JobBehind.h"
#include "platform/OutputSet.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kReadShared = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kCreateExclusive =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;
constexpr std::uint64_t kBlock = 32768;

CFilename currentDirectory() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return CFilename(dir);
}

bool isWide(int storage) {
  return storage == DS_STORE_INT32 || storage == DS_STORE_UINT32 || storage == DS_STORE_FLOAT32;
}

// The creation time cannot be set on Linux; the modification and access times are what a
// later listing or copy sees.
void copyFileTimes(const CFilename& from, const CFilename& to) {
  struct stat st {};
  if (::stat(from.c_str(), &st) != 0) return;
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ::utimensat(AT_FDCWD, to.c_str(), times, 0);
}

}  // namespace

CDatKonv::CDatKonv(CKolvarDoc* document, int) : m_document(document) {
  if (!document) return;
  m_inputDirectory = m_outputDirectory = document->m_folder;
  m_files = &document->m_files;
  m_channelMap = &document->m_channels;
  if (!m_files->empty()) {
    const CFilename& first = m_files->front().FileName;
    const std::size_t dot = first.rfind('.');
    const CFilename logPath = m_inputDirectory + (dot == std::string::npos ? std::string(first) : first.substr(0, dot)) + ".LOG";
    m_log.OpenLog(logPath, (document->m_reportFlags & 1) ? 1 : 0);
    m_commonFileType = m_files->front().FormatCode;
    for (const CInputfileinfo& r : *m_files)
      if (r.FormatCode != m_files->front().FormatCode) m_commonFileType = 900;
  }
  m_channelCount = m_channelMap->empty() ? 0 : static_cast<int>(m_channelMap->size()) - 1;
}

CDatKonv::~CDatKonv() = default;

void CDatKonv::SetExtensionsFor(int formatCode) {
  switch (formatCode) {
    case FT_LURAN: m_headerExtension = ".RMS"; m_dataExtension = ".DTA"; break;
    case FT_RPC: m_headerExtension = ".RSP"; m_dataExtension.clear(); break;
    case FT_ASCII: m_headerExtension = ".THE"; m_dataExtension = ".TXT"; break;
    case FT_DIADEM: m_headerExtension = ".DAT"; m_dataExtension = ".R32"; break;
    default: break;
  }
}

void CDatKonv::SetInputOutput(const CFilename& input, const CFilename& output, int formatCode,
                              bool timeColumn) {
  m_inputDirectory = input.GetDirectory(true);
  m_inputName = input.GetFileName();
  m_outputDirectory = output.GetDirectory(true);
  m_outputName = output.GetFileName();
  if (m_inputDirectory.empty()) m_inputDirectory = currentDirectory();
  if (m_outputDirectory.empty()) m_outputDirectory = currentDirectory();
  std::unique_ptr<CInputfile> in(CreateInputFile(m_inputDirectory + m_inputName, 0));
  if (!in) return;
  if (in->Open(kReadShared, true) && in->ReadHeader(0)) {
    CInputfileinfo r;
    r.FileName = m_inputName;
    r.Directory = m_inputDirectory;
    r.FormatCode = static_cast<std::int16_t>(in->GetFileType());
    r.StartSample = 1;
    r.EndSample = in->GetSampleCount(-1);
    r.SampleCount = r.EndSample;
    r.ChannelCount = in->GetChannelCount();
    r.SampleRate = in->GetSampleRate(-1);
    m_files->push_back(r);
    m_channelCount = in->GetChannelCount();
  } else {
    m_channelCount = 0;
  }
  in->Close();
  m_channelMap->assign(static_cast<std::size_t>(std::max(0, m_channelCount)) + 1, 0);
  for (int j = 1; j <= m_channelCount; ++j) (*m_channelMap)[static_cast<std::size_t>(j)] = static_cast<unsigned>(j);
  m_formatCode = static_cast<std::int16_t>(formatCode);
  m_numberFormat = "%f";
  m_separator = "\t";
  m_timeColumn = timeColumn ? 1 : 0;
  m_keepDates = 0;
  SetExtensionsFor(formatCode);
}

int CDatKonv::Convert(const std::vector<unsigned>* channelMask) {
  m_written.clear();
  kv::NullProgressSink none;
  CAbort progress(m_progressSink ? *m_progressSink : none);
  progress.SetStatusText("");
  progress.Restart(35529, 0);
  progress.SetTaskCount(static_cast<int>(m_files->size()));
  std::size_t converted = 0, skipped = 0, shortened = 0;
  bool cancelled = false;
  for (std::size_t i = 0; i < m_files->size(); ++i) {
    switch (ConvertOne(i, channelMask, progress)) {
      case FileResult::Converted: ++converted; break;
      case FileResult::Short: ++converted, ++shortened; break;
      case FileResult::Skipped: ++skipped; break;
      case FileResult::Cancelled: cancelled = true; break;
      case FileResult::OutputFailed: m_outcome = Outcome::Failed; return 0;
    }
  }
  m_log.CloseLog("Data Conversion");
  if (cancelled) m_outcome = Outcome::Cancelled;
  else if (converted == 0) m_outcome = Outcome::Failed;
  else if (skipped > 0 || shortened > 0) m_outcome = Outcome::Partial;
  else m_outcome = Outcome::Done;
  if (m_files->size() == 1 && converted == 1 && m_formatCode != FT_ASCII && OpenConvertedFile &&
      !m_written.empty())
    OpenConvertedFile(m_written.front());
  return m_outcome == Outcome::Done ? 1 : 0;
}

void CDatKonv::tellFramePadding(const CFilename& path, int pointsPerFrame, std::uint64_t samples, double rate) {
  // RPC III holds whole frames: the writer repeats the last value up to the end of the last
  // frame, which lengthens the time base (and changes a damage per hour) by as much.
  const std::uint64_t frame = static_cast<std::uint64_t>(std::max(1, pointsPerFrame));
  const std::uint64_t padded = (samples + frame - 1) / frame * frame;
  if (samples == 0 || padded == samples) return;
  const double r = rate > 0.0 ? rate : 1.0;
  const std::string text =
      kv::format(kv::LoadString(65833).c_str(), path.c_str(), static_cast<int>(frame),
                 static_cast<unsigned long long>(samples), static_cast<unsigned long long>(padded - samples),
                 static_cast<unsigned long long>(padded), static_cast<double>(samples) / r,
                 static_cast<double>(padded) / r, 100.0 * static_cast<double>(padded - samples) / static_cast<double>(samples));
  m_log.WriteText(text + "\n");
  kv::userReport().show(text, kv::LoadString(35529), kv::MsgIcon::Information);
}

CDatKonv::FileResult CDatKonv::ConvertOne(std::size_t i, const std::vector<unsigned>* mask,
                                          CAbort& progress) {
  const CInputfileinfo& record = (*m_files)[i];
  const CFilename inputPath = m_inputDirectory + record.FileName;
  std::unique_ptr<CInputfile> in(CreateInputFile(inputPath, record.FormatCode));
  if (!in || !in->Open(kReadShared, true) || !in->ReadHeader(0)) {
    m_log.WriteOpenError(inputPath, 1);
    if (in) in->Close();
    return FileResult::Skipped;
  }
  m_inputName = record.FileName;
  bool appendExtension = false;
  if (m_outputName.empty() || m_files->size() > 1) {
    m_outputName = m_inputName;
    appendExtension = true;
  }
  m_headerOutputName = MakeOutputFileName(CFilename(m_headerExtension), in->GetFileType(), m_formatCode,
                                          m_outputName, "", appendExtension ? 1 : 0, 1);
  m_dataOutputName = MakeOutputFileName(CFilename(m_dataExtension), in->GetFileType(), 0, m_outputName,
                                        "", appendExtension ? 1 : 0, 1);
  const std::uint64_t first = std::max<std::uint64_t>(1, record.StartSample);
  // A recording whose data ends before its header's count is converted as far as it goes, but
  // never as if it were whole: the person hears how much is missing first.
  const std::uint64_t missing = in->GetMissingSampleCount();
  const std::uint64_t held = in->GetHeldSampleCount();
  const std::uint64_t last = std::min<std::uint64_t>(record.EndSample, held);
  if (missing > 0) {
    kv::userReport().show(kv::format(kv::LoadString(65702).c_str(), inputPath.c_str(),
                                     static_cast<unsigned long long>(missing),
                                     static_cast<unsigned long long>(held + missing),
                                     static_cast<unsigned long long>(held)),
                          kv::LoadString(35401), kv::MsgIcon::Warning);
  }
  const int inChannels = in->GetChannelCount();
  const std::size_t k = static_cast<std::size_t>(inChannels) + 1;

  if (in->GetDataType() == 2 && m_formatCode != FT_ASCII &&
      in->GetPhysicalMax(1, false, true) == in->GetPhysicalMin(1, false, true)) {
    std::vector<double> a(k), b(k), c(k);
    in->AllocateBuffers(nullptr, 0, 0);
    in->CalcStatistics(a.data(), b.data(), c.data(), 0, first, last);
    in->FreeBuffers();
  }

  const CFilename headerPath = m_outputDirectory + m_headerOutputName;
  const CFilename dataPath = m_outputDirectory + m_dataOutputName;
  // No output may replace an input of the run; the run ends before anything is written.
  // The text export writes its values beside its header; the other formats name one file
  // (a LURAN header brings its data file along).
  std::vector<CFilename> targets{headerPath};
  if (m_formatCode == FT_ASCII) targets.push_back(dataPath);
  for (const CInputfileinfo& r : *m_files) {
    const CFilename source = m_inputDirectory + r.FileName;
    for (const CFilename& target : targets)
      if (WouldReplaceInput(target.ToPath(), source.ToPath())) {
        m_log.WriteOpenError(target, 0);
        kv::userReport().show(ReplacesInputText(target, source), kv::LoadString(35401), kv::MsgIcon::Error);
        in->Close();
        return FileResult::OutputFailed;
      }
  }
  // Every file this output writes, its side files included, is put back as it was unless the
  // output is finished (or cut short by a cancel, which it states): a full disk leaves nothing.
  // Declared before the output, so that the output's own files are closed first.
  kv::OutputSet outputs;
  std::unique_ptr<CInputfile> out;
  switch (m_formatCode) {
    case FT_RPC: out = std::make_unique<CRPCFile>(headerPath); break;
    case FT_LURAN: out = std::make_unique<CLuran>(headerPath, FT_LURAN); break;
    case FT_ASCII: out = std::make_unique<CASCIIFile>(headerPath, dataPath); break;
    case FT_DIADEM: out = std::make_unique<CDiadago>(headerPath); break;
    default:
      in->Close();
      return FileResult::OutputFailed;
  }
  {
    CFilename inf = headerPath;
    inf.SetExtension("INF");  // the measurement information BeginFilePair copies beside it
    for (const CFilename& p : {headerPath, dataPath, out->GetMainPath(), out->GetDataPath(), inf})
      if (!p.empty()) outputs.add(p.ToPath());
  }
  progress.BeginFilePair(inputPath, headerPath);
  if (!out->Open(kCreateExclusive, true)) {
    m_log.WriteOpenError(out->GetMainPath(), 0);
    in->Close();
    return FileResult::OutputFailed;
  }
  m_log.WriteLogLine("Convert Data", record.FileName,
                     m_formatCode == FT_RPC ? headerPath : CFilename(dataPath));
  m_log.StartTimer();

  const int n = std::max(0, static_cast<int>(m_channelMap->size()) - 1);
  const std::uint64_t count = last >= first ? last - first + 1 : 0;
  const int inCode = in->GetFileType();
  out->SetFileType(m_formatCode);
  out->SetNumberFormat(m_numberFormat);
  out->SetWriteTimeColumn(m_timeColumn != 0);
  out->SetSeparator(m_separator);
  // A LURAN output takes a LURAN source's own header bytes; every other pairing the model's.
  const void* source = (m_formatCode == FT_LURAN && inCode == FT_LURAN) ? in->GetChannelCountPtr(FT_LURAN)
                                                                          : static_cast<const void*>(&in->Header());
  out->InitNewFile(0, source, n, count, inCode, m_formatCode, 1);
  out->InitChannel(0, in->Channel(1));
  out->AddParentFile(inputPath);
  out->SetOperation(GetProgramTitle() + " Data-Conversion");

  auto sourceOf = [&](int j) {
    const unsigned s = (*m_channelMap)[static_cast<std::size_t>(j)];
    return static_cast<int>(s >= 1 && s <= static_cast<unsigned>(inChannels) ? s : 1);
  };
  // 32-bit channels of LURAN and DIAdem-style files state no usable range of their own.
  bool rangePass = false;
  std::vector<double> passMax(k, 0.0), passMin(k, 0.0);
  if (inCode == FT_LURAN || inCode == FT_DIADEM) {
    for (int j = 1; j <= n && !rangePass; ++j) rangePass = isWide(in->GetChannelStorageType(sourceOf(j)));
    if (rangePass) {
      in->AllocateBuffers(nullptr, 0, 0);
      in->ReadMinMax(first, last, passMax.data(), passMin.data(), &progress);
      in->FreeBuffers();
    }
  }
  for (int j = 1; j <= n; ++j) {
    const int s = sourceOf(j);
    out->InitChannel(j, in->Channel(s));
    out->SetChannelFullScale(j, in->GetPhysicalMin(s, false, true), in->GetPhysicalMax(s, false, true));
    const int storage = in->GetChannelStorageType(s);
    if (inCode == FT_LURAN && rangePass && (storage == DS_STORE_INT16 || isWide(storage))) {
      const double m = std::max(std::fabs(passMax[static_cast<std::size_t>(s)]),
                                std::fabs(passMin[static_cast<std::size_t>(s)]));
      out->SetChannelFullScale(j, -1.1 * m, 1.1 * m);
    }
    out->SetChannelName(j, in->GetChannelName(s));
    out->SetChannelUnit(j, in->GetChannelUnit(s));
  }
  if (m_formatCode == FT_DIADEM) {
    progress.Restart(1620, 0);
    std::vector<double> mx(k, 0.0), mn(k, 0.0);
    in->AllocateBuffers(nullptr, 0, 0);
    in->ReadMinMax(first, last, mx.data(), mn.data(), &progress);
    for (int j = 1; j <= n; ++j) {
      const int s = sourceOf(j);
      out->SetChannelStatistics(j, mn[static_cast<std::size_t>(s)], mx[static_cast<std::size_t>(s)], 0.0);
    }
    in->FreeBuffers();
    progress.Restart(35529, 0);
  }
  out->SetSampleRate(m_keepInputRate == 1 ? in->GetSampleRate(-1) : m_outputRate, -1);
  out->PrepareLayout();
  if (const auto* diadem = dynamic_cast<const CDiadago*>(out.get()))
    for (int j = 1; j <= n; ++j) outputs.add(diadem->DataFilePath(j).ToPath());
  out->WriteHeader(0, 0);
  in->AllocateBuffers(nullptr, 0, 0);
  out->AllocateBuffers(nullptr, 0, 0);

  // A LURAN output gets values moved to their nearest steps: its writer moves them as it
  // encodes them, on the workers, into buffers of its own (one input channel may feed several
  // output channels of different scales).
  auto* luran = dynamic_cast<CLuran*>(out.get());
  if (luran) luran->SetNearestStepMove(true);
  auto isMasked = [&](int j) {
    return mask && static_cast<std::size_t>(j) < mask->size() && (*mask)[static_cast<std::size_t>(j)] == 0;
  };
  std::vector<double> lastStep(static_cast<std::size_t>(n) + 1, 0.0);
  std::uint64_t done = 0;
  bool cancelled = false;

  // An input that reads at any place from any thread feeds a LURAN output straight: every
  // encoding worker reads the steps it encodes, so their values stay in that processor's cache
  // and no single reading thread sets the pace.
  auto copyThroughWorkers = [&] {
    std::vector<char> used(static_cast<std::size_t>(inChannels), 0);
    std::vector<int> from(static_cast<std::size_t>(n) + 1, 0);  // 0: zeros
    for (int j = 1; j <= n; ++j) {
      if (isMasked(j)) continue;
      from[static_cast<std::size_t>(j)] = sourceOf(j);
      used[static_cast<std::size_t>(sourceOf(j)) - 1] = 1;
    }
    const CInputfile& source = *in;
    const CLuran::StepSource fetch = [&](std::uint64_t at, std::size_t len, const double** rows,
                                         CLuran::SourcePiece& piece) -> std::uint64_t {
      // The rows of the channels used, then one row of zeros for masked channels.
      const std::size_t rowCount = static_cast<std::size_t>(inChannels) + 1;
      if (piece.values.size() < rowCount * len) piece.values.resize(rowCount * len);
      double* zeroRow = piece.values.data() + static_cast<std::size_t>(inChannels) * len;
      std::fill(zeroRow, zeroRow + len, 0.0);
      piece.rows.assign(static_cast<std::size_t>(inChannels), nullptr);
      for (int c = 0; c < inChannels; ++c)
        if (used[static_cast<std::size_t>(c)]) piece.rows[static_cast<std::size_t>(c)] = piece.values.data() + static_cast<std::size_t>(c) * len;
      const std::uint64_t got = source.ReadBlockPhysicalAt(first + at - 1, len, piece.rows.data(), piece.scratch);
      for (int j = 1; j <= n; ++j) {
        const int s = from[static_cast<std::size_t>(j)];
        rows[j - 1] = s > 0 ? piece.rows[static_cast<std::size_t>(s) - 1] : zeroRow;
      }
      return got;
    };
    // Progress is shown, and a cancel heard, after every buffer the writer encodes.
    const CLuran::StepProgress encoded = [&](std::uint64_t steps) {
      cancelled = progress.SetProgress(steps, count) || progress.IsCancelled();
      return !cancelled;
    };
    done = count > 0 ? luran->WriteStepsFrom(1, count, fetch, encoded) : 0;
  };

  // Otherwise in blocks: the input's channels into one buffer, the map and the mask applied by
  // pointing each output channel at its source's row (or at zeros). The next block is read on
  // one thread while the block before is written from its rows on another, and the writing job
  // of the block before that may still be running when the read starts: three input buffers go
  // round.
  auto copyInBlocks = [&] {
    struct InputSet {
      std::vector<double> buffer;
      std::vector<double*> rows;
      std::vector<const double*> outRows;
    };
    std::vector<double> zeros(kBlock, 0.0);
    InputSet sets[3];
    for (InputSet& set : sets) {
      set.buffer.resize(static_cast<std::size_t>(inChannels) * kBlock);
      set.rows.resize(static_cast<std::size_t>(inChannels));
      for (int c = 0; c < inChannels; ++c) set.rows[static_cast<std::size_t>(c)] = set.buffer.data() + static_cast<std::size_t>(c) * kBlock;
      set.outRows.resize(static_cast<std::size_t>(n));
      for (int j = 1; j <= n; ++j)
        set.outRows[static_cast<std::size_t>(j) - 1] = isMasked(j) ? zeros.data() : set.rows[static_cast<std::size_t>(sourceOf(j)) - 1];
    }
    kv::JobBehind reader, writer;
    std::uint64_t got = 0;
    auto read = [&](std::uint64_t at, InputSet& set) {
      const std::uint64_t want = std::min(kBlock, count - at);
      reader.Run([&in, &got, &set, at, want, first] { got = in->ReadBlockPhysical(first + at, want, set.rows.data()); });
    };
    if (count > 0) read(0, sets[0]);
    for (std::uint64_t b = 0; done < count; ++b) {
      const std::uint64_t want = std::min(kBlock, count - done);
      reader.Finish();
      const std::uint64_t have = got;
      if (have == 0) break;
      InputSet& set = sets[b % 3];
      if (have == want && done + have < count) read(done + have, sets[(b + 1) % 3]);
      // The block is written behind (the writer encodes it on all workers) while the next one
      // is read.
      writer.Run([&, block = &set, at = done + 1, have] {
        const double* const* rows = block->outRows.data();
        for (int j = 1; j <= n; ++j) lastStep[static_cast<std::size_t>(j)] = rows[j - 1][have - 1];
        out->WriteSteps(at, have, rows, 0);
      });
      done += have;
      if (progress.SetProgress(done, count) || progress.IsCancelled()) {
        cancelled = true;
        break;
      }
      if (have < want) break;
    }
    reader.Finish();
    writer.Finish();
  };

  if (luran && in->ReadsBlocksConcurrently() && kv::workerCount() > 1) copyThroughWorkers();
  else copyInBlocks();
  // An output cut short by a cancel (or by a short input) states what it holds.
  if (done != count) {
    for (int j = 1; j <= n; ++j) out->SetSampleCount(j, done);
    out->Header().sampleCount = done;
    // RPC III writes a partly filled group when its last step is the file's last one.
    if (m_formatCode == FT_RPC && done > 0) out->WriteStepPhysical(done, lastStep.data());
    out->PrepareLayout();
    out->WriteHeader(0, 0);
  }
  in->FreeBuffers();
  out->FreeBuffers();
  in->Close();
  const CFilename mainPath = out->GetMainPath();
  const CFilename secondPath = out->GetDataPath();
  out->Close();
  outputs.keep();
  m_written.push_back(mainPath);
  if (m_formatCode == FT_RPC && !cancelled) tellFramePadding(headerPath, out->Header().pointsPerFrame, done, out->GetSampleRate(-1));
  if (m_keepDates) {
    copyFileTimes(inputPath, mainPath);
    if (!secondPath.empty() && secondPath != mainPath) copyFileTimes(inputPath, secondPath);
  }
  progress.DecrementCounters(4);
  m_log.WriteAnalysisTime(cancelled ? 1 : 0);
  return cancelled ? FileResult::Cancelled : missing > 0 ? FileResult::Short : FileResult::Converted;
}
