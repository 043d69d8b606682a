#pragma once
// CProcessingCommand: what every processing command over the files of a document shares.
//
// A command is a settings record plus a run. Its dialog (gui/processing) only fills the record
// and asks the command whether an accepted output name may be used; the run then writes one
// processed copy per input into the document's data folder, the analysis log beside it, and
// opens the results through a CDocumentHost. Everything here runs without a display: messages
// go through the kv::UserReport handed in, progress through CAbort.
//
// The two variants of a command differ only in how the output is named: a single-file
// document uses the name accepted in the dialog (and asks before it overwrites a file), a
// project derives every name from its input with the command's suffix.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/dataio/Inputfile.h"
#include "core/general/FileUtilities.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/ReportFile.h"
#include "platform/JobBehind.h"
#include "platform/LargeMemory.h"
#include "platform/Parallel.h"

class CAbort;
class CDocumentHost;
class CKolvarDoc;
namespace kv {
class UserReport;
}

// One row of a command's channel table (number, name, unit, scale, offset, half range).
struct ProcessingChannel {
  std::string number;
  std::string name;
  std::string unit;
  double scale = 1.0;
  double offset = 0.0;
  double halfRange = 0.0;
};

// The inclusive sample range of a record within a file of `samples` samples: a first sample of
// 0 is read as 1, a last sample of 0 or beyond the file is the file's last sample.
void RecordRange(const CInputfileinfo& record, std::uint64_t samples, std::uint64_t& first,
                 std::uint64_t& last);

// The "Select_..." profile value: the selected channel numbers (flags indexed 1..N) in
// ascending order, each followed by one blank.
std::string SelectionProfileText(const std::vector<std::int16_t>& flags);
// Sets the flags (indexed 1..N, cleared first) from a profile value; numbers outside 1..N are
// ignored, a text of other characters selects channel 1.
void ApplySelectionProfileText(std::string_view text, std::vector<std::int16_t>& flags);

// The header template a format's InitNewFile takes from an input of the same format: the
// LURAN header bytes, the RPC III header record; none for the others.
const void* HeaderTemplate(CInputfile& in);

// Output channel `target` set up as input channel `source`: between files of one format through
// the format's own channel record (so the raw range, signedness and scaling stay the input's),
// otherwise from the common description with the input's scale, offset, name and unit.
void CopyChannel(CInputfile& out, int target, CInputfile& in, int source);
// The same for output channels 1..n from list[1..n] (list[0] unused), or all channels.
void CopyChannels(CInputfile& out, CInputfile& in, const std::vector<int>* list = nullptr);

// After a cancel: the header states the steps really written.
void RewriteSampleCount(CInputfile& out, std::uint64_t written);
// Both files' buffers freed and the files closed.
void CloseFiles(CInputfile& in, CInputfile& out);
// The same for an output cut short by a cancel: it is thrown away, and a file of its name from
// an earlier run stays as it was.
void AbandonOutput(CInputfile& in, CInputfile& out);

// Per channel 1..N of an open input the largest absolute difference of two neighbouring
// samples over the whole file (entry 0 unused).
std::vector<double> LargestSteps(CInputfile& in);

// What a command's analysis log is called: folder + name up to its last "." + ".LOG".
CFilename AnalysisLogPath(const CFilename& folder, const CFilename& firstInput);

class CProcessingCommand {
 public:
  // How the command's first input is treated by the constructor.
  enum class FirstInput { Close, KeepOpen };

  // Opens the first record of the document (its header read) and the analysis log. With
  // KeepOpen the input stays open for the dialog and the log is opened only when it was read.
  CProcessingCommand(CKolvarDoc& doc, std::string suffix, kv::UserReport& report,
                     FirstInput keep = FirstInput::Close);
  virtual ~CProcessingCommand();
  CProcessingCommand(const CProcessingCommand&) = delete;
  CProcessingCommand& operator=(const CProcessingCommand&) = delete;

  // Whether the first input could be opened and read; without it no dialog is shown.
  bool IsReady() const { return m_ready; }
  // Whether outputs follow the single-file rules (a document of one file).
  bool IsSingleFile() const;
  // Where the results open; none: they are written but nothing is opened.
  void SetDocumentHost(CDocumentHost* host) { m_host = host; }

  const CFilename& DataFolder() const { return m_folder; }
  const CFilename& FirstInputName() const { return m_firstName; }
  int FirstFormat() const { return m_firstFormat; }
  int FirstFamily() const { return GetFormatFamily(m_firstFormat); }
  double FirstSampleRate() const { return m_firstRate; }
  // The rate the document's first record states, else the first input's own (the source rate
  // the dialogs show and the slope proposals use).
  double FirstRecordRate() const;
  // The open first input (KeepOpen commands, until CloseFirstInput).
  CInputfile* FirstInputFile() { return m_firstInput.get(); }
  void CloseFirstInput();

  // The output name the dialog proposes for a suffix (the command's when empty).
  CFilename ProposedOutputName(std::string_view suffix = {}) const;
  // The output edit may be changed only for a document of fewer than two files.
  bool OutputNameEditable() const;
  // The single-file OK rule: the name is taken when no non-empty file of that name exists in
  // the data folder, or the person answers Yes to the overwrite question. False: the dialog
  // stays open for another name.
  bool AcceptOutputName(const std::string& name);
  // The same without the question (the project variant, or a record filled without a dialog).
  void SetOutputName(std::string name) { m_outputName = std::move(name); }
  const std::string& OutputName() const { return m_outputName; }

  // The channel table of the first input (1..N) and the selection flags (indexed 1..N).
  std::vector<ProcessingChannel>& Channels() { return m_channels; }
  std::vector<std::int16_t>& Selection() { return m_selected; }
  bool IsSelected(int c) const {
    return c >= 1 && static_cast<std::size_t>(c) < m_selected.size() && m_selected[c] != 0;
  }
  // Profile "Last_used" key of the selection: read into the flags, and written back.
  void LoadSelection(std::string_view key);
  void StoreSelection(std::string_view key) const;

  CReportFile& Log() { return m_log; }

 protected:
  // The output name of a record whose input is of `sourceFormat`: the accepted one for a
  // single file, else derived with the suffix and the target format.
  CFilename OutputNameFor(const CInputfileinfo& record, std::string_view suffix,
                          int sourceFormat, int targetFormat) const;
  // Opens an input record (header read, buffers allocated); null after an open-error line.
  std::unique_ptr<CInputfile> OpenRecord(const CInputfileinfo& record);
  // Creates the output file of an input's format and opens it for writing; null after an
  // open-error line.
  std::unique_ptr<CInputfile> CreateOutput(CFilename& name, int code, unsigned flags = 0x9012);
  // A refused output: it may not replace one of the document's inputs.
  bool IsAnInput(const CFilename& outputPath) const { return !InputReplacedBy(outputPath).empty(); }
  // The document's input that writing `outputPath` would replace (empty: none).
  CFilename InputReplacedBy(const CFilename& outputPath) const;
  // The output header laid out from the input: N channels of `samples` samples, file record
  // from input channel 1, the input's rate, operation text and parent.
  void InitOutputFrom(CInputfile& out, CInputfile& in, int n, std::uint64_t samples,
                      std::string_view operation);
  // The end of one file: a task fewer, the analysis time in the log, both files closed.
  void FinishFile(CAbort& progress, CInputfile& in, CInputfile& out, int cancelled);
  // The log's end text; the log is complete afterwards. False, told, when it could not be
  // written.
  bool EndLog(std::string_view text);
  // Opens the results: the single output as a document, a project's outputs as a project.
  void OpenResults(const CFilename& lastOutput, std::string_view suffix);
  // A document of one file: its input shown as a time plot with `output` in the same strip.
  // False when there is no host, more than one file, or the host shows no time plots.
  bool ShowInputWithResult(const CFilename& output);

  // The usual start of a run's progress window: title string, colour, task label and count.
  void StartProgress(CAbort& progress, int titleId, std::uint32_t colour, bool taskLabel = true);
  // A later pass in the same window: the bar is cleared and takes the pass's colour.
  static void NewBarPass(CAbort& progress, std::uint32_t colour);

  CKolvarDoc& m_doc;
  std::string m_suffix;
  kv::UserReport& m_report;
  CDocumentHost* m_host = nullptr;
  CFilename m_folder;
  CFilename m_firstName;
  int m_firstFormat = 0;
  double m_firstRate = 0.0;
  int m_channelCount = 0;
  bool m_ready = false;
  std::unique_ptr<CInputfile> m_firstInput;
  std::vector<ProcessingChannel> m_channels;  // entry 0 unused
  std::vector<std::int16_t> m_selected;       // entry 0 unused
  std::string m_outputName;
  CReportFile m_log;
};

// Per-channel block buffers of one pass over a file: channel c's samples are data[c - 1].
class BlockBuffers {
 public:
  static constexpr std::uint64_t kBlock = 65536;
  // Zeros, unless `zeroed` is false: then a large set's values are undefined until written
  // (a reader that fills every block before handing it over touches its pages on its own
  // thread, not the caller's).
  BlockBuffers(int channels, std::uint64_t length = kBlock, bool zeroed = true);
  double* const* ptrs() { return m_ptrs.data(); }
  double* operator[](int c) { return m_ptrs[static_cast<std::size_t>(c - 1)]; }
  std::uint64_t length() const { return m_length; }

 private:
  static constexpr std::size_t kLargeBytes = std::size_t{1} << 20;
  std::uint64_t m_length;
  std::vector<double> m_small;
  kv::LargeArray<double> m_large;
  std::vector<double*> m_ptrs;
};

// Reads samples first..first+count-1 of all channels; missing samples at the end of a short
// file repeat the last one delivered (0 when none was).
void ReadBlock(CInputfile& in, std::uint64_t first, std::uint64_t count, BlockBuffers& buffers);

// Reads the consecutive blocks of samples first..first+count-1 ahead on a second thread, into a
// ring of `sets` buffer sets: Next() hands over the next block, read meanwhile, so a pass
// computes one block while the next ones are read. Up to `ahead` blocks after the one handed
// over are read (sets - ahead - 1 more blocks stay as they were handed over: with 3 sets and 1
// ahead, a block written behind can still use its buffers at the next call). A pass whose
// blocks take very different times (a long filter's transforms every few blocks) reads
// several ahead, so that reading goes on while the long blocks are computed. Nothing else may
// read the file while the reader lives.
//
// With `floats` the blocks are read as floats (ReadBlockPhysicalFloat) and handed over by
// NextFloat instead: half the memory to fill, and no widening that the caller narrows again.
// Only for inputs whose floats are their doubles' values exactly (ReadsExactFloats).
class BlockReadAhead {
 public:
  BlockReadAhead(CInputfile& in, std::uint64_t first, std::uint64_t count, std::uint64_t block, int sets = 2,
                 int ahead = 1, bool floats = false);
  ~BlockReadAhead();
  BlockReadAhead(const BlockReadAhead&) = delete;
  BlockReadAhead& operator=(const BlockReadAhead&) = delete;
  // The next block and its length and position (samples done before it); nullptr after the
  // last. A read's error is passed on here.
  BlockBuffers* Next(std::uint64_t& len, std::uint64_t& done);
  // The same for a reader of floats: channel c's values at [c - 1].
  float* const* NextFloat(std::uint64_t& len, std::uint64_t& done);

 private:
  struct FloatSet {
    kv::LargeArray<float> values;
    std::vector<float*> ptrs;
  };
  void loop();
  // The set of the next block, or -1 after the last.
  std::ptrdiff_t take(std::uint64_t& len, std::uint64_t& done);
  CInputfile& m_in;
  std::uint64_t m_first, m_count, m_block, m_blocks;
  std::uint64_t m_ahead;
  std::vector<std::unique_ptr<BlockBuffers>> m_sets;
  std::vector<std::unique_ptr<FloatSet>> m_floatSets;
  std::mutex m_mutex;
  std::condition_variable m_wake, m_ready;
  std::uint64_t m_read = 0;    // blocks read
  std::uint64_t m_handed = 0;  // blocks handed over
  bool m_stop = false;
  std::exception_ptr m_error;
  std::thread m_thread;
};

// Writes blocks of physical values into an output. Integer channels are stored as the nearest
// raw value: the LURAN layer truncates raw values, and a copied sample that comes back from its
// physical value a rounding error below its raw value would otherwise lose one step.
//
// WriteBehind hands a block to a writing thread and returns at once, so that the next block is
// read and computed while this one is converted and written: the blocks reach the file in the
// order given, exactly as Write would write them. Until the next call of Write, WriteBehind or
// Finish the caller leaves the values as they are and does not use the output; Finish waits
// for the block in flight and passes on its error. The destructor waits too (errors dropped:
// it also runs when an exception is on its way).
// Whether every channel of an output stores 32-bit floats in RPC III: its blocks can then be
// handed to StepWriter::WriteBehindFloat as floats converted by the caller, and the writing
// thread only copies them (the same bytes as from doubles).
bool TakesFloatBlocks(const CInputfile& out);

// Whether an input's samples read as floats are exactly its physical values in double rounded
// to float: RPC III channels that all store 32-bit floats (read as they are either way).
bool ReadsExactFloats(const CInputfile& in);

class StepWriter {
 public:
  StepWriter(CInputfile& out, std::uint64_t block = BlockBuffers::kBlock);
  ~StepWriter();
  StepWriter(const StepWriter&) = delete;
  StepWriter& operator=(const StepWriter&) = delete;
  // Steps index..index+len-1 from values[c - 1][0..len-1], channels 1..N of the output.
  void Write(std::uint64_t index, std::uint64_t len, const double* const* values);
  void WriteBehind(std::uint64_t index, std::uint64_t len, const double* const* values);
  // The same from floats (runs that hold their channels as floats): the same bytes as the
  // values converted to double, without a double copy where the output needs none. The steps
  // may come in two pieces (rings of samples): index..index+len-1 from values, then the next
  // len2 steps from values2, written by one job.
  void WriteBehindFloat(std::uint64_t index, std::uint64_t len, const float* const* values,
                        std::uint64_t len2 = 0, const float* const* values2 = nullptr);
  // The same written on the calling thread, once any write in flight is done: for a worker
  // that would otherwise hand the write over and wait while the writer's thread is moved onto
  // the processor it leaves.
  void WriteFloat(std::uint64_t index, std::uint64_t len, const float* const* values,
                  std::uint64_t len2 = 0, const float* const* values2 = nullptr);
  void Finish();

 private:
  void writeFloat(std::uint64_t index, std::uint64_t len, const float* const* values,
                  std::uint64_t len2, const float* const* values2, bool behind);
  void write(std::uint64_t index, std::uint64_t len, const double* const* values);

  CInputfile& m_out;
  std::vector<std::vector<double>> m_scratch;  // per channel, only where values are moved
  std::vector<const double*> m_ptrs;
  std::vector<const double*> m_behind;  // the values of the block in flight
  std::vector<const float*> m_behindFloat, m_behindFloat2;
  std::vector<std::vector<double>> m_wide;  // float blocks as doubles, where values are moved
  kv::JobBehind m_job;
};

// The output pass most commands end with: every block of samples first..first+count-1 is read,
// the channels for which `selected(c)` holds are replaced by kernel(c, in, out, len, done)
// (their input values in, the output values to fill, the block's length and the samples done
// before it), the others are copied, and the result is written from output step 1 on.
// `report(done)` after each block returns the cancel state; the pass stops at a cancel and
// returns it.
//
// The blocks are read one ahead and written behind, so reading, computing and writing overlap.
// With `parallelChannels` the kernel runs for the channels of a block on all workers; it must
// then keep each channel's state apart (the result is the same for any worker count).
template <class Selected, class Kernel, class Report>
int OutputPass(CInputfile& in, CInputfile& out, std::uint64_t first, std::uint64_t count,
               BlockBuffers& x, Selected&& selected, Kernel&& kernel, Report&& report,
               bool parallelChannels = false) {
  const int n = in.GetChannelCount();
  // Three input sets (one read, one computed, one still being written for the channels copied
  // as they are) and two output sets (one computed while the other is written).
  BlockReadAhead reader(in, first, count, x.length(), 3);
  BlockBuffers y(n, x.length()), y2(n, x.length());
  BlockBuffers* ys[2] = {&y, &y2};
  std::vector<const double*> outs(static_cast<std::size_t>(n));
  std::vector<char> replace(static_cast<std::size_t>(n) + 1, 0);
  for (int c = 1; c <= n; ++c) replace[static_cast<std::size_t>(c)] = selected(c) ? 1 : 0;
  StepWriter writer(out, x.length());
  int cancelled = 0;
  std::uint64_t len = 0, done = 0;
  for (std::uint64_t b = 0; !cancelled; ++b) {
    BlockBuffers* xp = reader.Next(len, done);
    if (!xp) break;
    BlockBuffers& xb = *xp;
    BlockBuffers& yb = *ys[b % 2];
    auto one = [&](int c) {
      if (replace[static_cast<std::size_t>(c)]) kernel(c, static_cast<const double*>(xb[c]), yb[c], len, done);
    };
    if (parallelChannels)
      kv::parallelFor(static_cast<std::size_t>(std::max(n, 0)), [&](std::size_t i) { one(static_cast<int>(i) + 1); });
    else
      for (int c = 1; c <= n; ++c) one(c);
    for (int c = 1; c <= n; ++c) outs[static_cast<std::size_t>(c - 1)] = replace[static_cast<std::size_t>(c)] ? yb[c] : xb[c];
    writer.WriteBehind(done + 1, len, outs.data());
    cancelled = report(done + len);
  }
  writer.Finish();
  return cancelled;
}

// The output pass of a kernel that costs little next to the reading: the calling thread reads
// pieces of x's length into x and runs kernel(xs, ys, len, done) on each at once, while the
// samples are still in the processor's cache (xs[c - 1] the piece's input of channel c,
// ys[c - 1] where its output goes, filled for the channels `selected(c)` names; the others are
// copied). Output blocks of `block` samples are written behind, so the writing overlaps the
// next block. Cancel and result as in OutputPass.
template <class Selected, class Kernel, class Report>
int OutputPassInPieces(CInputfile& in, CInputfile& out, std::uint64_t first, std::uint64_t count,
                       std::uint64_t block, BlockBuffers& x, Selected&& selected, Kernel&& kernel,
                       Report&& report) {
  const int n = in.GetChannelCount();
  const std::size_t channels = static_cast<std::size_t>(std::max(n, 0));
  block = std::max<std::uint64_t>(block, 1);
  // One set is filled while the writer still holds the other (doubles, or floats below).
  const std::uint64_t doubles = TakesFloatBlocks(out) ? 1 : block;
  BlockBuffers y(n, doubles), y2(n, doubles);
  BlockBuffers* sets[2] = {&y, &y2};
  std::vector<char> replace(channels + 1, 0);
  for (int c = 1; c <= n; ++c) replace[static_cast<std::size_t>(c)] = selected(c) ? 1 : 0;
  std::vector<const double*> xs(channels), outs(channels);
  std::vector<double*> ys(channels);
  // Float outputs: the piece's outputs go to z and are converted while still in the cache.
  const bool floats = TakesFloatBlocks(out);
  BlockBuffers z(floats ? n : 0, x.length());
  std::vector<float> narrow[2];
  std::vector<const float*> narrowAt[2];
  if (floats)
    for (int k = 0; k < 2; ++k) {
      narrow[k].resize(channels * block);
      for (std::size_t i = 0; i < channels; ++i) narrowAt[k].push_back(narrow[k].data() + i * block);
    }
  StepWriter writer(out, block);
  int cancelled = 0;
  for (std::uint64_t b = 0, done = 0; done < count && !cancelled; ++b) {
    BlockBuffers& yb = *sets[b % 2];
    const std::uint64_t len = std::min(block, count - done);
    for (std::uint64_t at = 0; at < len;) {
      const std::uint64_t k = std::min(x.length(), len - at);
      ReadBlock(in, first + done + at, k, x);
      for (int c = 1; c <= n; ++c) {
        const std::size_t i = static_cast<std::size_t>(c - 1);
        xs[i] = x[c];
        ys[i] = floats ? z[c] : yb[c] + at;
        if (!floats && !replace[static_cast<std::size_t>(c)]) std::copy(x[c], x[c] + k, ys[i]);
      }
      kernel(xs.data(), ys.data(), k, done + at);
      if (floats)
        for (int c = 1; c <= n; ++c) {
          const double* v = replace[static_cast<std::size_t>(c)] ? z[c] : x[c];
          float* f = narrow[b % 2].data() + static_cast<std::size_t>(c - 1) * block + at;
          for (std::uint64_t j = 0; j < k; ++j) f[j] = static_cast<float>(v[j]);
        }
      at += k;
    }
    if (floats) {
      writer.WriteBehindFloat(done + 1, len, narrowAt[b % 2].data());
      done += len;
      cancelled = report(done);
      continue;
    }
    for (int c = 1; c <= n; ++c) outs[static_cast<std::size_t>(c - 1)] = yb[c];
    writer.WriteBehind(done + 1, len, outs.data());
    done += len;
    cancelled = report(done);
  }
  writer.Finish();
  return cancelled;
}
