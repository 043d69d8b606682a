/*
 * Supplies what processing runs over a document's files have in common. The CProcessingCommand
 * constructor reads the first input's channel data, settles the ranges and opens the log; its
 * other methods then carry each file from opening through header set-up to closing, and refuse an
 * output path that would replace an input. Samples travel in blocks: they are read directly or by
 * a thread that reads ahead and hands the blocks over in order, and StepWriter writes them at once
 * or behind the caller. Channels and samples are numbered from 1, and vectors indexed by channel
 * number leave entry 0 unused.
 */
#include "core/processing/ProcessingCommand.h"

#include <algorithm>
#include <cmath>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RawBlock.h"
#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProcessingResults.h"
#include "core/project/RecordRanges.h"
#include "core/general/Abort.h"
#include "core/general/ChannelCombinations.h"
#include "core/general/FileUtilities.h"
#include "core/general/Globals.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/RunLeftovers.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

void RecordRange(const CInputfileinfo& record, std::uint64_t samples, std::uint64_t& first,
                 std::uint64_t& last) {
  first = record.StartSample == 0 ? 1 : record.StartSample;
  last = record.EndSample;
  if (last == 0 || last > samples) last = samples;
}

// Writes the numbers of the flagged channels, each followed by a blank: flags 0, 1, 0, 1 give "1 3
// ". ApplySelectionProfileText reads this form back.
std::string SelectionProfileText(const std::vector<std::int16_t>& flags) {
  std::string text;
  for (std::size_t c = 1; c < flags.size(); ++c)
    if (flags[c]) text += std::to_string(c) + " ";
  return text;
}

// The caller sizes flags beforehand, as its length sets the highest channel accepted. Earlier
// flags are cleared first, and numbers beyond the range are dropped, so a selection stored for a
// file with more channels still applies in part.
void ApplySelectionProfileText(std::string_view text, std::vector<std::int16_t>& flags) {
  std::fill(flags.begin(), flags.end(), std::int16_t{0});
  const int n = flags.empty() ? 0 : static_cast<int>(flags.size()) - 1;
  std::vector<int> numbers;
  ParseChannelList(text, numbers, n, true);
  for (int c : numbers)
    if (c >= 1 && c <= n) flags[static_cast<std::size_t>(c)] = 1;
}

// Only the part after the last dot is replaced: "a.b.rsp" gives "a.b.LOG". A name without a dot
// gets the ending appended.
CFilename AnalysisLogPath(const CFilename& folder, const CFilename& firstInput) {
  const std::size_t dot = firstInput.rfind('.');
  const std::string stem = dot == std::string::npos ? std::string(firstInput)
                                                    : firstInput.substr(0, dot);
  return CFilename(folder + stem + ".LOG");
}

// m_ready becomes true only when the first input could be opened; until then the channel tables
// stay empty and no output name is proposed. The ranges are settled before the log is opened,
// because the range notes are written as its first lines.
CProcessingCommand::CProcessingCommand(CKolvarDoc& doc, std::string suffix,
                                       kv::UserReport& report, FirstInput keep)
    : m_doc(doc), m_suffix(std::move(suffix)), m_report(report), m_folder(doc.m_folder) {
  if (m_doc.m_files.empty()) {
    // Nothing to process: said once here instead of reading a record that is not there.
    m_report.show("Das Dokument enthält keine Dateien.", kv::LoadString(35401), kv::MsgIcon::Error);
  } else {
    const CInputfileinfo& r = m_doc.m_files.front();
    m_firstName = r.FileName;
    std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(m_folder + r.FileName), r.FormatCode,
                                                 m_report));
    if (in) {
      m_firstFormat = in->GetFileType();
      m_firstRate = in->GetSampleRate(-1);
      m_channelCount = in->GetChannelCount();
      // One entry more than there are channels, so that the channel number is the index: four
      // channels give entries 0 to 4.
      m_channels.assign(static_cast<std::size_t>(m_channelCount) + 1, ProcessingChannel());
      for (int c = 1; c <= m_channelCount; ++c) {
        ProcessingChannel& ch = m_channels[static_cast<std::size_t>(c)];
        ch.number = std::to_string(c);
        ch.name = in->GetChannelName(c);
        ch.unit = in->GetChannelUnit(c);
        ch.scale = in->GetChannelScale(c);
        ch.offset = in->GetChannelOffset(c);
        ch.halfRange = in->GetHalfRange(c);
      }
      m_selected.assign(m_channels.size(), 0);
      m_ready = true;
      // With FirstInput::Close the reader is destroyed at the end of this block; otherwise the
      // command owns it until CloseFirstInput.
      if (keep == FirstInput::KeepOpen) m_firstInput = std::move(in);
    }
  }
  // What a run in this folder that was killed left behind goes before this one writes, and the
  // person is told of it.
  if (m_ready && !m_folder.empty()) kv::clearCutShortRun(m_folder.ToPath(), m_report);
  // Every file is read over the range settled now (or by the macro this command is a step of).
  if (m_ready) SettleRunRanges(m_doc);
  // With FirstInput::Close the log is opened even if the first input could not be read; with
  // KeepOpen only a command that is ready gets one.
  if (keep == FirstInput::Close || m_ready) {
    m_log.OpenLog(AnalysisLogPath(m_folder, m_firstName), m_doc.m_reportFlags & 1);
    for (const CRangeNote& note : m_doc.m_rangeNotes) m_log.WriteLogLine(RangeNoteText(note), "", "");
  }
  // A proposal the project variant keeps: it is the name a one-file project writes.
  if (m_ready) m_outputName = ProposedOutputName();
}

CProcessingCommand::~CProcessingCommand() = default;

// A positive rate in the document's record wins over the one read from the file; zero or a
// negative value counts as not stated.
double CProcessingCommand::FirstRecordRate() const {
  const double stated = m_doc.m_files.empty() ? 0.0 : m_doc.m_files.front().SampleRate;
  return stated > 0 ? stated : m_firstRate;
}

bool CProcessingCommand::IsSingleFile() const { return m_doc.m_files.size() == 1; }

// May be called repeatedly: once the input is released, further calls do nothing.
void CProcessingCommand::CloseFirstInput() {
  if (m_firstInput) {
    m_firstInput->FreeBuffers();
    m_firstInput->Close();
    m_firstInput.reset();
  }
}

// An empty suffix stands for the command's own, m_suffix. The name is always derived from the
// first file.
CFilename CProcessingCommand::ProposedOutputName(std::string_view suffix) const {
  const std::string s = suffix.empty() ? m_suffix : std::string(suffix);
  return MakeOutputFileName(m_firstName, m_firstFormat, FirstFamily(), m_firstName, s, 0, 0);
}

bool CProcessingCommand::OutputNameEditable() const { return m_doc.m_files.size() < 2; }

// Asks only when the length is not 0, so an existing empty file is taken over without a question.
// No and Cancel both return false and leave m_outputName as it was.
bool CProcessingCommand::AcceptOutputName(const std::string& name) {
  const CFilename path(m_folder + name);
  if (GetFileLength(path) != 0) {
    const kv::MsgAnswer a =
        m_report.show(path + kv::LoadString(35412), kv::LoadString(35411), kv::MsgIcon::Question,
                      kv::MsgButtons::YesNoCancel);
    if (a != kv::MsgAnswer::Yes) return false;
  }
  m_outputName = name;
  return true;
}

// The fallback text "1" selects channel 1 when nothing is stored under the key. m_selected needs
// its size from the constructor; while it is empty, no channel can be flagged.
void CProcessingCommand::LoadSelection(std::string_view key) {
  ApplySelectionProfileText(kv::Profile::user().getString("Last_used", key, "1"), m_selected);
}

void CProcessingCommand::StoreSelection(std::string_view key) const {
  kv::Profile::user().writeString("Last_used", key, SelectionProfileText(m_selected));
}

// A one-file document uses the accepted name and ignores the other arguments. With more files each
// name comes from its own record, and an empty suffix is passed on as it is, unlike in
// ProposedOutputName.
CFilename CProcessingCommand::OutputNameFor(const CInputfileinfo& record,
                                            std::string_view suffix, int sourceFormat,
                                            int targetFormat) const {
  if (IsSingleFile()) return CFilename(m_outputName);
  return MakeOutputFileName(record.FileName, sourceFormat, targetFormat, record.FileName,
                            std::string(suffix), 0, 0);
}

// The caller owns the reader, which comes with its buffers allocated. On null the failure is
// already in the log, so the caller need not record it again.
std::unique_ptr<CInputfile> CProcessingCommand::OpenRecord(const CInputfileinfo& record) {
  const CFilename path(m_folder + record.FileName);
  std::unique_ptr<CInputfile> in(OpenInputFile(path, record.FormatCode, m_report));
  if (!in) {
    m_log.WriteOpenError(path, 1);
    return nullptr;
  }
  in->AllocateBuffers(nullptr, 0, 0);
  return in;
}

// Compares with all files of the document, not just the current one, since a later file of the run
// may still have to be read. An empty result means that no input is hit.
CFilename CProcessingCommand::InputReplacedBy(const CFilename& outputPath) const {
  for (const CInputfileinfo& r : m_doc.m_files) {
    const CFilename input(m_folder + r.FileName);
    if (WouldReplaceInput(outputPath.ToPath(), input.ToPath())) return input;
  }
  return CFilename();
}

std::unique_ptr<CInputfile> CProcessingCommand::CreateOutput(CFilename& name, int code,
                                                             unsigned flags) {
  const CFilename requested(m_folder + name);
  // Writing over an input would destroy the samples the run is reading.
  if (const CFilename input = InputReplacedBy(requested); !input.empty()) {
    m_log.WriteOpenError(requested, 0);
    m_report.show(ReplacesInputText(requested, input), kv::LoadString(35401), kv::MsgIcon::Error);
    return nullptr;
  }
  kv::ThreadUserReport scope(m_report);
  std::unique_ptr<CInputfile> out(CreateOutputFile(m_folder, name, code));
  if (!out || !out->Open(flags, code != FT_NCODE)) {
    m_log.WriteOpenError(requested, 0);
    return nullptr;
  }
  return out;
}

// For the RPC types the pointer leads into the input's own header, so the input has to outlive its
// use. Other types than those listed have no template and yield null.
const void* HeaderTemplate(CInputfile& in) {
  switch (in.GetFileType()) {
    case FT_LURAN: return in.GetChannelCountPtr(FT_LURAN);
    case FT_RPC:
    case FT_RPC_LAYOUT: return &in.Header();
    default: return nullptr;
  }
}

// Between two LURAN files the whole channel record is taken over. Otherwise, or if that record is
// missing, the channel is set up from the common description, and scale, name, unit and the rest
// are set afterwards. A source channel without a description leaves the target untouched.
void CopyChannel(CInputfile& out, int target, CInputfile& in, int source) {
  if (in.GetFileType() == FT_LURAN && out.GetFileType() == FT_LURAN) {
    if (void* record = in.GetChannel(source, FT_LURAN)) {
      out.InitChannel(target, record, FT_LURAN, FT_LURAN);
      return;
    }
  }
  const DS_Typ* d = in.Channel(source);
  if (!d) return;
  kv::dataio::InitChannelFromRecord(out, target, *d);
  out.SetChannelScale(target, in.GetChannelScale(source, true), in.GetChannelOffset(source));
  out.SetChannelName(target, in.GetChannelName(source));
  out.SetChannelUnit(target, in.GetChannelUnit(source));
  out.SetChannelSimId(target, in.GetChannelSimId(source));
  out.SetChannelMapNumber(target, in.GetChannelMapNumber(source));
}

// A list starts at entry 1: the entries 0, 3, 1 make input channel 3 the first output channel and
// channel 1 the second. Without a list all channels are copied in their order.
void CopyChannels(CInputfile& out, CInputfile& in, const std::vector<int>* list) {
  const int n = list ? static_cast<int>(list->size()) - 1 : in.GetChannelCount();
  for (int j = 1; j <= n; ++j) CopyChannel(out, j, in, list ? (*list)[static_cast<std::size_t>(j)] : j);
}

// Sets up the file as a whole and channel 0 only. Channels 1..n, the layout and the header are
// left to the caller, who has to deal with them before writing samples.
void CProcessingCommand::InitOutputFrom(CInputfile& out, CInputfile& in, int n,
                                        std::uint64_t samples, std::string_view operation) {
  // The input's storage: the channel records copied from it describe that storage.
  out.InitNewFile(0, HeaderTemplate(in), n, samples, in.GetFileType(), in.GetFileType(),
                  in.Header().dataType);
  CopyChannel(out, 0, in, 1);
  out.SetSampleRate(in.GetSampleRate(-1), -1);
  out.SetOperation(GetProgramTitle() + std::string(operation));
  out.AddParentFile(in.GetMainPath());
}

// Returns for each channel the largest absolute difference between neighbouring samples: 2, 5, 1
// has the steps 3 and 4 and gives 4. An empty file gives zeros.
std::vector<double> LargestSteps(CInputfile& in) {
  const int n = in.GetChannelCount();
  const std::uint64_t total = in.GetSampleCount();
  BlockBuffers x(n, std::max<std::uint64_t>(1, std::min<std::uint64_t>(total, BlockBuffers::kBlock)));
  std::vector<double> prev(static_cast<std::size_t>(std::max(n, 0)) + 1, 0.0), largest(prev.size(), 0.0);
  for (std::uint64_t done = 0; done < total;) {
    const std::uint64_t len = std::min<std::uint64_t>(x.length(), total - done);
    ReadBlock(in, done + 1, len, x);
    for (int c = 1; c <= n; ++c) {
      // The last value of the previous block is carried over, so the step across a block border
      // counts too. The very first sample is compared with itself and adds 0.
      double p = done ? prev[c] : x[c][0], l = largest[c];
      for (std::uint64_t k = 0; k < len; ++k) {
        l = std::max(l, std::fabs(x[c][k] - p));
        p = x[c][k];
      }
      prev[c] = p, largest[c] = l;
    }
    done += len;
  }
  return largest;
}

// For a run that wrote another number of samples than the header was set up with. The counts have
// to be set first, since the layout and then the header are made from them.
void RewriteSampleCount(CInputfile& out, std::uint64_t written) {
  for (int c = 1; c <= out.GetChannelCount(); ++c) out.SetSampleCount(c, written);
  out.SetSampleCount(-1, written);
  out.PrepareLayout();
  out.WriteHeader(0, 0);
}

void CloseFiles(CInputfile& in, CInputfile& out) {
  out.FreeBuffers();
  out.Close();
  in.FreeBuffers();
  in.Close();
}

void AbandonOutput(CInputfile& in, CInputfile& out) {
  out.FreeBuffers();
  out.Abort();
  in.FreeBuffers();
  in.Close();
}

// Any nonzero value of cancelled abandons the output. The time is logged in both cases, and
// afterwards neither file may be used without being opened again.
void CProcessingCommand::FinishFile(CAbort& progress, CInputfile& in, CInputfile& out,
                                    int cancelled) {
  progress.DecrementCounters(4);
  m_log.WriteAnalysisTime(cancelled);
  if (cancelled)
    AbandonOutput(in, out);
  else
    CloseFiles(in, out);
}

void CProcessingCommand::EndLog(std::string_view text) {
  m_log.CloseLog(text);
  m_log.Close();
}

void CProcessingCommand::OpenResults(const CFilename& lastOutput, std::string_view suffix) {
  if (!m_host) return;
  OpenProcessingResults(*m_host, &m_doc, std::string(suffix), m_doc.m_files, "file", lastOutput,
                        "", 0, "", 1, m_report, DefaultFileProbe());
}

// The plot pairs one input with one output, so a document of several files gives false, as do a
// missing host and an empty output name.
bool CProcessingCommand::ShowInputWithResult(const CFilename& output) {
  if (!m_host || m_doc.m_files.size() != 1 || output.empty()) return false;
  return m_host->OpenTimePlotWithResult(m_folder + m_doc.m_files.front().FileName, output, m_doc.m_files);
}

void CProcessingCommand::StartProgress(CAbort& progress, int titleId, std::uint32_t colour,
                                       bool taskLabel) {
  progress.SetStatusText("");
  progress.Restart(titleId, colour);
  if (taskLabel) progress.SetTaskLabelId(titleId);
  progress.SetTaskCount(static_cast<int>(m_doc.m_files.size()));
}

// Fills the bar completely in white to cover the previous pass, then starts again from 0 in the
// new colour.
void CProcessingCommand::NewBarPass(CAbort& progress, std::uint32_t colour) {
  progress.RestartText(" ", 0xFFFFFF);
  progress.SetPercent(100);
  progress.SetPercent(0);
  progress.RestartText(" ", colour);
}

// Channels lie one after another in a single region: three channels of length 100 start at offsets
// 0, 100 and 200. The pointers go into that region, so it must not be reallocated later.
BlockBuffers::BlockBuffers(int channels, std::uint64_t length, bool zeroed) : m_length(length) {
  const std::size_t n = static_cast<std::size_t>(std::max(channels, 0)), len = static_cast<std::size_t>(length);
  // The blocks of a run over many channels (megabytes) in one region of the memory kept for
  // long runs, smaller ones on the heap; zeros unless the caller fills them itself.
  double* p = nullptr;
  if (n * len * sizeof(double) >= kLargeBytes) {
    m_large.allocate(n * len);
    p = m_large.data();
    if (zeroed) std::fill(p, p + n * len, 0.0);
  } else {
    // assign sets zeros in any case; zeroed makes a difference only for the large region.
    m_small.assign(n * len, 0.0);
    p = m_small.data();
  }
  for (std::size_t c = 0; c < n; ++c) m_ptrs.push_back(p + c * len);
}

// Fills up what the file could not deliver: with count 8 and 5 samples read, places 5 to 7 repeat
// place 4. If nothing was read the block becomes 0. Each channel's buffer has to hold count
// values.
void ReadBlock(CInputfile& in, std::uint64_t first, std::uint64_t count, BlockBuffers& buffers) {
  const std::uint64_t got = in.ReadBlockPhysical(first, count, buffers.ptrs());
  const int n = in.GetChannelCount();
  for (int c = 1; c <= n; ++c) {
    double* d = buffers[c];
    const double fill = got > 0 ? d[got - 1] : 0.0;
    std::fill(d + got, d + count, fill);
  }
}

BlockReadAhead::BlockReadAhead(CInputfile& in, std::uint64_t first, std::uint64_t count, std::uint64_t block,
                               int sets, int ahead, bool floats)
    : m_in(in), m_first(first), m_count(count), m_block(std::max<std::uint64_t>(block, 1)) {
  // Rounded up, so a shorter last block counts: 100000 samples in blocks of 65536 make 2 blocks.
  m_blocks = (m_count + m_block - 1) / m_block;
  const int n = std::max(sets, 2);
  // At least one set stays with the caller. The last n - ahead blocks handed over keep their
  // contents until the next call: with 3 sets, ahead = 1 keeps two blocks and ahead = 2 keeps one.
  m_ahead = static_cast<std::uint64_t>(std::clamp(ahead, 1, n - 1));
  // Every block is read into its set before it is handed over.
  const std::size_t channels = static_cast<std::size_t>(std::max(in.GetChannelCount(), 0));
  for (int k = 0; k < n; ++k) {
    if (!floats) {
      m_sets.push_back(std::make_unique<BlockBuffers>(in.GetChannelCount(), m_block, false));
      continue;
    }
    auto set = std::make_unique<FloatSet>();
    set->values.allocate(std::max<std::size_t>(1, channels * static_cast<std::size_t>(m_block)));
    for (std::size_t c = 0; c < channels; ++c) set->ptrs.push_back(set->values.data() + c * static_cast<std::size_t>(m_block));
    m_floatSets.push_back(std::move(set));
  }
  // Started last, because loop() uses the sets and limits prepared above. With no blocks there is
  // no thread, and the first call already reports the end.
  if (m_blocks > 0) m_thread = std::thread([this] { loop(); });
}

// m_stop is set under the mutex so that the waiting thread cannot miss it. A read in progress is
// finished first, so the input has to outlive this object.
BlockReadAhead::~BlockReadAhead() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  if (m_thread.joinable()) m_thread.join();
}

void BlockReadAhead::loop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    // Block r goes into the set of block r - sets, which is free once the caller has been
    // handed block r - ahead (the caller keeps the sets of the blocks handed since).
    m_wake.wait(lock, [this] { return m_stop || (m_read < m_blocks && m_read < m_handed + m_ahead); });
    if (m_stop) return;
    const std::uint64_t r = m_read;
    // The file is read without the lock, so the caller can take finished blocks meanwhile. r stays
    // valid because only this thread changes m_read.
    lock.unlock();
    std::exception_ptr error;
    try {
      const std::uint64_t at = r * m_block, len = std::min(m_block, m_count - at);
      if (m_floatSets.empty()) {
        ReadBlock(m_in, m_first + at, len, *m_sets[static_cast<std::size_t>(r % m_sets.size())]);
      } else {
        // As ReadBlock: missing samples at the end repeat the last one delivered.
        FloatSet& set = *m_floatSets[static_cast<std::size_t>(r % m_floatSets.size())];
        const std::uint64_t got = m_in.ReadBlockPhysicalFloat(m_first + at, len, set.ptrs.data());
        for (float* d : set.ptrs) std::fill(d + got, d + len, got > 0 ? d[got - 1] : 0.0f);
      }
    } catch (...) {
      // An exception leaving the thread would end the program; it is kept here and thrown again in
      // take(), on the caller's thread.
      error = std::current_exception();
    }
    lock.lock();
    if (error) {
      m_error = error;
      m_read = m_blocks;  // nothing more is read
    } else {
      ++m_read;
    }
    m_ready.notify_one();
  }
}

// Waits for the next block and returns the number of its set, or -1 when all have been handed
// over. done is the number of samples before the block: with 100000 samples in blocks of 65536,
// the second call gives done 65536 and len 34464. After a read error every further call throws,
// even if blocks read earlier are still waiting.
std::ptrdiff_t BlockReadAhead::take(std::uint64_t& len, std::uint64_t& done) {
  std::unique_lock lock(m_mutex);
  if (m_handed >= m_blocks) return -1;
  m_ready.wait(lock, [this] { return m_read > m_handed || m_error; });
  if (m_error) std::rethrow_exception(m_error);
  const std::size_t sets = m_floatSets.empty() ? m_sets.size() : m_floatSets.size();
  const auto set = static_cast<std::ptrdiff_t>(m_handed % sets);
  done = m_handed * m_block;
  len = std::min(m_block, m_count - done);
  ++m_handed;
  lock.unlock();
  // Handing over a block may have freed an older set, so the reader checks its condition again.
  m_wake.notify_one();
  return set;
}

// Only for an object built without floats; with floats m_sets is empty and NextFloat has to be
// used. The buffers remain property of this object.
BlockBuffers* BlockReadAhead::Next(std::uint64_t& len, std::uint64_t& done) {
  const std::ptrdiff_t set = take(len, done);
  return set < 0 ? nullptr : m_sets[static_cast<std::size_t>(set)].get();
}

float* const* BlockReadAhead::NextFloat(std::uint64_t& len, std::uint64_t& done) {
  const std::ptrdiff_t set = take(len, done);
  return set < 0 ? nullptr : m_floatSets[static_cast<std::size_t>(set)]->ptrs.data();
}

bool ReadsExactFloats(const CInputfile& in) { return TakesFloatBlocks(in); }

// True only for an RPC file whose channels are all stored as 32-bit floats, so that float blocks
// carry its values without rounding. One channel of another storage is enough for false.
bool TakesFloatBlocks(const CInputfile& out) {
  if (out.GetFileType() != FT_RPC) return false;
  for (int c = 1; c <= out.GetChannelCount(); ++c) {
    const DS_Typ* d = out.Channel(c);
    if (!d || d->storageCode != DS_STORE_FLOAT32) return false;
  }
  return true;
}

// The pointer table gets its size here, so the output's channels have to be set up before the
// writer is built.
StepWriter::StepWriter(CInputfile& out, std::uint64_t)
    : m_out(out), m_ptrs(static_cast<std::size_t>(std::max(out.GetChannelCount(), 0))) {}

StepWriter::~StepWriter() = default;

// Each write begins with this, because a job still running uses the same pointer tables and
// scratch buffers.
void StepWriter::Finish() { m_job.Finish(); }

void StepWriter::Write(std::uint64_t index, std::uint64_t len, const double* const* values) {
  Finish();
  write(index, len, values);
}

// Copies the pointers, not the samples: the caller has to leave the values unchanged until the
// next write or Finish().
void StepWriter::WriteBehind(std::uint64_t index, std::uint64_t len, const double* const* values) {
  Finish();
  m_behind.assign(values, values + m_ptrs.size());
  m_job.Run([this, index, len] { write(index, len, m_behind.data()); });
}

void StepWriter::WriteBehindFloat(std::uint64_t index, std::uint64_t len, const float* const* values,
                                  std::uint64_t len2, const float* const* values2) {
  writeFloat(index, len, values, len2, values2, true);
}

void StepWriter::WriteFloat(std::uint64_t index, std::uint64_t len, const float* const* values,
                            std::uint64_t len2, const float* const* values2) {
  writeFloat(index, len, values, len2, values2, false);
}

// Writes two pieces that follow each other in the file: with index 1, len 100 and len2 20 the
// second piece starts at 101. Null values2 means there is only one piece.
void StepWriter::writeFloat(std::uint64_t index, std::uint64_t len, const float* const* values,
                            std::uint64_t len2, const float* const* values2, bool behind) {
  Finish();
  if (!values2) len2 = 0;
  const int n = m_out.GetChannelCount();
  bool moved = false;
  if (m_out.GetFileType() == FT_LURAN)
    for (int c = 1; c <= n && !moved; ++c) {
      const DS_Typ* d = m_out.Channel(c);
      // One scaled integer channel is enough to send the whole block through the double path.
      moved = d && DS_IsScaledInteger(d->storageCode) && d->scale != 0.0;
    }
  // RPC III and LURAN write floats through their block writers; LURAN integer channels are
  // moved to their nearest step in double, as write() does, and other formats take doubles.
  const bool floats = m_out.GetFileType() == FT_RPC || (m_out.GetFileType() == FT_LURAN && !moved);
  if (!floats) {
    const std::uint64_t total = len + len2;
    m_wide.resize(static_cast<std::size_t>(n));
    m_behind.resize(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
      std::vector<double>& w = m_wide[static_cast<std::size_t>(c)];
      // The buffers only grow, so later blocks reuse them. The pointer is taken after the resize,
      // which may move the data.
      if (w.size() < total) w.resize(static_cast<std::size_t>(total));
      std::copy(values[c], values[c] + len, w.begin());
      if (len2) std::copy(values2[c], values2[c] + len2, w.begin() + static_cast<std::ptrdiff_t>(len));
      m_behind[static_cast<std::size_t>(c)] = w.data();
    }
    if (behind)
      m_job.Run([this, index, total] { write(index, total, m_behind.data()); });
    else
      write(index, total, m_behind.data());
    return;
  }
  if (!behind) {
    m_out.WriteStepsFloat(index, len, values, 0);
    if (len2) m_out.WriteStepsFloat(index + len, len2, values2, 0);
    return;
  }
  // As in WriteBehind, only the pointers are copied; both pieces have to stay unchanged until the
  // job is finished.
  m_behindFloat.assign(values, values + n);
  if (len2) m_behindFloat2.assign(values2, values2 + n);
  m_job.Run([this, index, len, len2] {
    m_out.WriteStepsFloat(index, len, m_behindFloat.data(), 0);
    if (len2) m_out.WriteStepsFloat(index + len, len2, m_behindFloat2.data(), 0);
  });
}

// Runs on the caller's thread or in the job, but not in both at once, as the public methods call
// Finish() first. Channels needing no adjustment are passed on by pointer, without a copy.
void StepWriter::write(std::uint64_t index, std::uint64_t len, const double* const* values) {
  const int n = m_out.GetChannelCount();
  // Only LURAN truncates; RPC III rounds to the nearest step itself, and a value moved half a
  // step on would land on the next step there.
  const bool truncates = m_out.GetFileType() == FT_LURAN;
  for (int c = 1; c <= n; ++c) {
    const double* v = values[c - 1];
    const DS_Typ* d = m_out.Channel(c);
    if (!truncates || !d || !DS_IsScaledInteger(d->storageCode) || d->scale == 0.0) {
      m_ptrs[static_cast<std::size_t>(c - 1)] = v;
      continue;
    }
    // Half a raw step away from zero past the nearest raw value, so truncation lands on it.
    if (m_scratch.size() < static_cast<std::size_t>(n)) m_scratch.resize(static_cast<std::size_t>(n));
    std::vector<double>& scratch = m_scratch[static_cast<std::size_t>(c - 1)];
    if (scratch.size() < len) scratch.resize(static_cast<std::size_t>(len));
    double* o = scratch.data();
    const double scale = d->scale, offset = d->offset;
    for (std::uint64_t k = 0; k < len; ++k) {
      // With scale 0.5 and offset 0, 1.4 is 2.8 steps, rounded to 3. Stored as 3.5 steps, or 1.75,
      // it truncates to 3; without the half step, a value slightly below 3 steps would end at 2.
      // For -1.4 the half step goes the other way, to -3.5.
      const double r = std::nearbyint((v[k] - offset) / scale);
      o[k] = (r + std::copysign(0.5, r)) * scale + offset;
    }
    m_ptrs[static_cast<std::size_t>(c - 1)] = o;
  }
  m_out.WriteSteps(index, len, m_ptrs.data(), 0);
}
