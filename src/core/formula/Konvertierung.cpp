/*
 * Holds the formula compiler's table of channels and formulas and runs it over a list of files.
 * OpenInput fills the table from the first file, ConfirmSettings compiles every formula once as a
 * check and closes that file, and ProcessFiles opens each input itself and writes one output for
 * it. For each file a FormulaPass compiles the formulas, reads blocks into columns and computes
 * the written channels. Ordinary formulas may be computed twice, first for the ranges and then for
 * the values, whereas envelope and pulse formulas go through the file once, sample by sample.
 */
#include "core/formula/Konvertierung.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/RPCFile.h"
#include "core/formula/FlatFormula.h"
#include "core/formula/Formel.h"
#include "core/general/Abort.h"
#include "core/general/Globals.h"
#include "core/general/ReportFile.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

std::string IdentityFormula(int channel) { return kv::format("#%d", channel); }

CKonvertierung::CKonvertierung() = default;
CKonvertierung::~CKonvertierung() = default;

// The table is replaced only after the first file's header was read, so a failure leaves the old
// rows in place, though the earlier input is already closed.
bool CKonvertierung::OpenInput() {
  CloseInput();
  if (Files.empty()) return false;
  const CInputfileinfo& first = Files.front();
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(DataDirectory + first.GetFilename()), first.FormatCode));
  if (!f || !f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f->ReadHeader(0))
    return false;
  m_input = std::move(f);
  InputChannelCount = m_input->GetChannelCount();
  InputFormatCode = m_input->GetFileType();
  // One file of another format is enough to give the whole list the code 900.
  for (const CInputfileinfo& r : Files)
    if (r.FormatCode != first.FormatCode) InputFormatCode = 900;
  Channels.clear();
  Formulas.clear();
  for (int i = 1; i <= InputChannelCount; ++i) {
    CFormulaChannelRow row;
    row.SourceChannel = kv::format("%d", i);
    row.Name = m_input->GetChannelName(i, 0);
    row.Unit = m_input->GetChannelUnit(i, 0);
    row.Scale = m_input->GetChannelScale(i, true);
    row.Offset = m_input->GetChannelOffset(i);
    row.PreLoad = m_input->GetChannelPreLoad(i);
    const double h = m_input->GetHalfRange(i, true, true);
    // A channel without a range gets a full scale of 1, so the row never starts with an empty
    // range.
    row.FullScale = h != 0 ? h : 1.0;
    Channels.push_back(row);
    // Each channel starts as a copy of itself, so a run without edits changes no values.
    Formulas.push_back(IdentityFormula(i));
  }
  return true;
}

void CKonvertierung::CloseInput() {
  if (m_input) m_input->Close();
  m_input.reset();
}

CFilename CKonvertierung::DefaultOutputName() const {
  if (Files.empty()) return CFilename();
  const CFilename name = Files.front().GetFilename();
  // Before an input was opened InputFormatCode is 0, and the first record's own code is used.
  const int code = InputFormatCode != 0 ? InputFormatCode : Files.front().FormatCode;
  return MakeOutputFileName(name, code, code, name, "A", 0, static_cast<int>(Files.size()));
}

// The maxima count from 1 like the channels, and rows without one keep their full scale. The tenth
// on top is headroom: a maximum of 5 gives 5.5.
void CKonvertierung::UseMaxFullScale(const std::vector<double>& maxima) {
  for (int k = 1; k <= InputChannelCount && k <= static_cast<int>(Channels.size()); ++k)
    if (static_cast<std::size_t>(k) < maxima.size())
      Channels[static_cast<std::size_t>(k - 1)].FullScale = 1.1 * maxima[static_cast<std::size_t>(k)];
}

// False leaves the input open, so the table can be corrected and confirmed again. True closes it.
bool CKonvertierung::ConfirmSettings() {
  const int outputs = OutputChannelCount();
  // Inputs in the upper 16 bits, outputs in the lower: 8 inputs and 10 outputs give 0x0008000A.
  // FormulaPass::Build packs them the same way.
  const std::uint32_t limits = (static_cast<std::uint32_t>(InputChannelCount) << 16) |
                               (static_cast<std::uint32_t>(outputs) & 0xFFFFu);
  for (int i = 1; i <= outputs; ++i) {
    // Goes in as the channel number and comes back as 0 when the formula has a fault.
    int status = i;
    CFormel check(m_input.get(), AngleMode, Log, limits, DataDirectory,
                  FormulaUpper(Formulas[static_cast<std::size_t>(i - 1)]), &status, 0);
    if (status == 0) return false;
  }
  if (m_input && !m_input->ReadHeader(0)) return false;
  // An identity whose row was given another scale is computed, so it is written in that range.
  for (int k = 1; k <= InputChannelCount && k <= outputs && m_input; ++k) {
    std::string& text = Formulas[static_cast<std::size_t>(k - 1)];
    const CFormulaChannelRow& row = Channels[static_cast<std::size_t>(k - 1)];
    const int s = std::atoi(row.SourceChannel.c_str());
    if (FormulaUpper(text) != IdentityFormula(k) || s < 1 || s > m_input->GetChannelCount()) continue;
    const double a = std::fabs(row.Scale), b = std::fabs(m_input->GetChannelScale(s, true));
    const double lo = std::min(a, b), hi = std::max(a, b);
    // Scales count as equal while their ratio, cut to thousandths, is 1: 2.0 and 2.001 are equal,
    // 2.0 and 2.01 are not. "#3*1" has the value of "#3" but no longer matches the identity text,
    // so Build compiles it. The case lo == 0 avoids the division.
    if (lo == 0 ? hi != 0 : static_cast<long long>(hi / lo * 1000) != 1000) text += "*1";
  }
  // Comes after the step above, so an identity that was just given "*1" counts as changed. With no
  // changed formula there would be nothing to write.
  if (ChangedOnly == 1) {
    bool any = false;
    for (int i = 1; i <= outputs; ++i)
      if (FormulaUpper(Formulas[static_cast<std::size_t>(i - 1)]) != IdentityFormula(i)) any = true;
    if (!any) return false;
  }
  CloseInput();
  return true;
}

// The new source number lies above both the last row's number and the row count: after 8 rows of
// which the last says 12, it is 13. An empty formula is added with the row to keep both lists in
// step.
void CKonvertierung::OnNewChannel() {
  CFormulaChannelRow row;
  int last = 0;
  if (!Channels.empty()) last = std::atoi(Channels.back().SourceChannel.c_str());
  row.SourceChannel = kv::format("%d", std::max(last, static_cast<int>(Channels.size())) + 1);
  row.FullScale = 10.0;
  Channels.push_back(row);
  Formulas.emplace_back();
}

namespace {

constexpr std::uint64_t kBlock = 16384;
constexpr std::uint64_t kChunk = 2048;

std::string localTime(const char* format) {
  const std::time_t now = static_cast<std::time_t>(kv::clock().now());
  std::tm local{};
  char text[64] = {0};
  // If the time cannot be broken down, the text stays empty.
  if (localtime_r(&now, &local)) std::strftime(text, sizeof text, format, &local);
  return text;
}

// Whether a value written to channel c leaves its raw range: the file layer's own conversion
// says so through its overflow flag. Channels of physical values have no such range.
bool exceedsRange(CInputfile& f, int c, double v) {
  const DS_Typ* d = f.Channel(c);
  if (!d || d->storageCode == DS_STORE_FLOAT32 || d->storageCode == DS_STORE_FLOAT64) return false;
  f.EnableOverflowTracking(true);
  // Called for its overflow flag only; the converted value is not used.
  f.PhysicalToRaw(c, v, false);
  return f.HasOverflow();
}

// One run's formulas over one input file and the blocks of its samples.
class FormulaPass {
 public:
  // Wide enough for inputs and outputs, because both share one numbering: output i is stored in
  // column i and hides the input there. A later formula that reads #3 therefore gets the computed
  // channel 3 if formula 3 was evaluated. The order of calls is Build, Allocate, ResetPass, then
  // Read and Compute for each block.
  FormulaPass(const CKonvertierung& k, int inputs) : m_k(k), m_inputs(inputs) {
    m_outputs = k.OutputChannelCount();
    m_width = std::max(m_inputs, m_outputs);
  }

  // Builds every formula against `file`; false (with the fault text) when one fails.
  bool Build(CInputfile* file, std::string& fault) {
    m_formulas.clear();
    m_formulas.resize(static_cast<std::size_t>(m_outputs) + 1);
    m_written.clear();
    const std::uint32_t limits =
        (static_cast<std::uint32_t>(m_inputs) << 16) | (static_cast<std::uint32_t>(m_outputs) & 0xFFFFu);
    // Sized before the formulas are built, since each gets a pointer into it and is later
    // evaluated without being handed any values. Resizing it afterwards would leave those pointers
    // dangling.
    m_row.assign(static_cast<std::size_t>(m_width) + 1, 0.0);
    for (int i = 1; i <= m_outputs; ++i) {
      const std::string& text = m_k.Formulas[static_cast<std::size_t>(i - 1)];
      const bool identity = FormulaUpper(text) == IdentityFormula(i);
      // With ChangedOnly an identity is left out of the output altogether, so the position in
      // m_written can differ from the channel number.
      if (m_k.ChangedOnly == 1 && identity) continue;
      m_written.push_back(i);
      // Copied, not evaluated: an input channel that stays what it is.
      if (m_k.ChangedOnly == 0 && identity && i <= m_inputs) continue;
      int status = i;
      auto f = std::make_unique<CFormel>(file, m_k.AngleMode, m_k.Log, limits, m_k.DataDirectory,
                                         FormulaUpper(text), &status, 0);
      if (status == 0) {
        fault = f->Error().message;
        return false;
      }
      f->SetValueRow(m_row.data());
      if (f->IsEnvelope || f->IsFdc) m_wholeSignal.push_back(f.get());
      m_formulas[static_cast<std::size_t>(i)] = std::move(f);
    }
    // Blocks go through the flat forms when every evaluated formula has one and no formula
    // reads a computed channel that only a later formula of the same sample fills.
    m_flat = m_wholeSignal.empty();
    for (int i : m_written) {
      const CFormel* f = m_formulas[static_cast<std::size_t>(i)].get();
      if (!f) continue;
      if (!f->Flat()) {
        m_flat = false;
        break;
      }
      // With 4 inputs, formula 5 reading #6 sees the value channel 6 had at the sample before, and
      // formula 5 reading #5 its own previous result. Only the sample-by-sample way keeps that
      // order, whereas flat forms handle many samples of one formula at a time.
      for (int ch : f->Flat()->Channels())
        if (ch >= i && ch > m_inputs) m_flat = false;
    }
    return true;
  }

  int Written() const { return static_cast<int>(m_written.size()); }
  const std::vector<int>& WrittenChannels() const { return m_written; }
  bool WholeSignal() const { return !m_wholeSignal.empty(); }
  std::vector<CFormel*>& WholeSignalFormulas() { return m_wholeSignal; }

  // Start of a pass: running sums restart and computed channels start from 0.
  void ResetPass() {
    for (auto& f : m_formulas)
      if (f) f->Reset();
    std::fill(m_row.begin(), m_row.end(), 0.0);
    for (auto& col : m_columns) std::fill(col.begin(), col.end(), 0.0);
  }

  // Needs Build first, because there is one output buffer per written channel.
  void Allocate() {
    m_columns.assign(static_cast<std::size_t>(m_width) + 1, std::vector<double>(kBlock, 0.0));
    m_out.assign(m_written.size(), std::vector<double>(kBlock, 0.0));
  }

  // Reads samples first..first+n-1 into the input columns; the point numbers into column 0.
  std::uint64_t Read(CInputfile& in, std::uint64_t first, std::uint64_t n) {
    std::vector<double*> cols(static_cast<std::size_t>(in.GetChannelCount()), nullptr);
    for (int c = 1; c <= std::min(in.GetChannelCount(), m_inputs); ++c)
      cols[static_cast<std::size_t>(c - 1)] = m_columns[static_cast<std::size_t>(c)].data();
    const std::uint64_t got = in.ReadBlockPhysical(first, n, cols.data());
    // Point numbers are positions in the input file: a run that starts at sample 100 has 100 in
    // the first place. Envelope breakpoints use the same numbers.
    for (std::uint64_t k = 0; k < got; ++k) m_columns[0][k] = static_cast<double>(first + k);
    return got;
  }

  // Computes the written channels of the samples in the columns.
  void Compute(std::uint64_t n) {
    if (m_flat && computeFlat(n)) return;
    for (std::uint64_t k = 0; k < n; ++k) computeSample(k);
  }

  // One sample through the trees (the whole-signal mode evaluates identities too).
  void computeSample(std::uint64_t k, bool evaluateIdentities = false) {
    m_row[0] = m_columns[0][k];
    // Only the inputs are reloaded. A computed channel above them keeps its value from the
    // previous sample until its formula runs, which is what makes references to earlier results
    // work.
    for (int c = 1; c <= m_inputs; ++c) m_row[static_cast<std::size_t>(c)] = m_columns[static_cast<std::size_t>(c)][k];
    for (std::size_t w = 0; w < m_written.size(); ++w) {
      const int i = m_written[w];
      CFormel* f = m_formulas[static_cast<std::size_t>(i)].get();
      double v;
      if (!f) {
        v = evaluateIdentities && i <= m_inputs ? m_row[static_cast<std::size_t>(i)]
                                                : m_columns[static_cast<std::size_t>(i)][k];
      } else {
        v = static_cast<double>(f->Evaluate(m_k.AngleMode));
        // Put into the row at once, so that the formulas after this one see the new value.
        m_row[static_cast<std::size_t>(i)] = v;
        m_columns[static_cast<std::size_t>(i)][k] = v;
      }
      m_out[w][k] = v;
    }
  }

  const double* Output(std::size_t w) const { return m_out[w].data(); }
  std::vector<const double*> Outputs() const {
    std::vector<const double*> p;
    for (const auto& o : m_out) p.push_back(o.data());
    return p;
  }
  double* Row() { return m_row.data(); }

 private:
  bool computeFlat(std::uint64_t n) {
    // Rounded up: 5000 samples make 3 chunks of 2048, 2048 and 904.
    const std::size_t chunks = static_cast<std::size_t>((n + kChunk - 1) / kChunk);
    if (m_scratch.size() < chunks) m_scratch.resize(chunks);
    // One char per chunk and not vector<bool>, whose packed bits could not be written from several
    // threads at once.
    std::vector<char> failed(chunks, 0);
    // The samples are divided among the threads, not the formulas: inside a chunk the formulas run
    // in channel order, so a later one finds the results of the earlier ones. Each chunk has its
    // own scratch space.
    kv::parallelFor(chunks, [&](std::size_t c) {
      const std::uint64_t from = c * kChunk, count = std::min(kChunk, n - from);
      std::vector<const double*> cols(m_columns.size());
      for (std::size_t ch = 0; ch < m_columns.size(); ++ch) cols[ch] = m_columns[ch].data() + from;
      for (std::size_t w = 0; w < m_written.size(); ++w) {
        const int i = m_written[w];
        const CFormel* f = m_formulas[static_cast<std::size_t>(i)].get();
        double* out = m_out[w].data() + from;
        if (!f) {
          std::copy(cols[static_cast<std::size_t>(i)], cols[static_cast<std::size_t>(i)] + count, out);
          continue;
        }
        // The result goes into the channel's own column, so a formula such as "#1*2" in channel 1
        // reads and writes the same memory.
        double* target = m_columns[static_cast<std::size_t>(i)].data() + from;
        if (f->Flat()->Run(cols.data(), count, target, m_k.AngleMode, m_scratch[c])) failed[c] = 1;
        std::copy(target, target + count, out);
      }
    });
    // A failure is written to the log by the trees, in sample order; the values are the same.
    if (m_k.Log && std::find(failed.begin(), failed.end(), 1) != failed.end()) return false;
    return true;
  }

  const CKonvertierung& m_k;
  int m_inputs, m_outputs, m_width;
  std::vector<std::unique_ptr<CFormel>> m_formulas;
  std::vector<CFormel*> m_wholeSignal;
  // Channel numbers in ascending order. m_out is indexed by the position in this list from 0,
  // m_formulas and m_columns by the channel number itself.
  std::vector<int> m_written;
  std::vector<double> m_row;
  std::vector<std::vector<double>> m_columns, m_out;
  std::vector<std::vector<FlatReal>> m_scratch;
  bool m_flat = false;
};

// Text that does not begin with a positive number gives the row's own number.
int sourceOf(const CFormulaChannelRow& row, int i) {
  const int s = std::atoi(row.SourceChannel.c_str());
  return s > 0 ? s : i;
}

}  // namespace

void CKonvertierung::ProcessFiles(CAbort* progress) {
  m_result = CFormulaRunResult{};
  const int outputs = OutputChannelCount();
  // Every output needs a table row, because rows are looked up by output number further down.
  if (outputs < 1 || static_cast<int>(Channels.size()) < outputs) return;
  if (progress) {
    progress->SetStatusText("");
    progress->Restart(35521, 0);
    progress->SetTaskCount(static_cast<int>(Files.size()));
  }
  // Both outlive the file loop: one Ignore holds for all files that follow, and a stop ends the
  // run after the current file has been closed.
  bool stop = false, ignoreOverflow = false;
  for (const CInputfileinfo& record : Files) {
    if (Log) Log->WriteText("REPORT - Formula Compiler \n");
    const CFilename inPath(DataDirectory + record.GetFilename());
    std::unique_ptr<CInputfile> in(CreateInputFile(inPath, record.FormatCode));
    if (!in || !in->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) ||
        !in->ReadHeader(0)) {
      if (Log) Log->WriteText("Error! Couldn't open inputfile: " + std::string(record.GetFilename()) + "\n\n");
      // A file that cannot be read is skipped, whether it is the first one or a later one.
      ++m_result.FilesSkipped;
      // Every way of skipping a file counts its steps as done, as the end of a processed file
      // does, so the progress stays in step with the list.
      if (progress) progress->DecrementCounters(4);
      continue;
    }
    const int inCode = in->GetFileType();
    const int inputs = in->GetChannelCount();
    // With several files each output is named after its input; only a single file uses the name
    // chosen beforehand.
    if (Files.size() >= 2)
      OutputFileName = MakeOutputFileName(record.GetFilename(), inCode, inCode,
                                          record.GetFilename(), "A", 0, 1);
    FormulaPass pass(*this, inputs);
    std::string fault;
    // Built against each file: a derivative's start and the time step belong to that file.
    if (!pass.Build(in.get(), fault)) {
      if (Log) Log->WriteText("Error! " + fault + "\n\n");
      ++m_result.FilesSkipped;
      in->Close();
      if (progress) progress->DecrementCounters(4);
      continue;
    }
    CFilename outName = OutputFileName;
    // The output may not replace one of the run's inputs: this file is skipped, said and logged.
    const CFilename outPath(DataDirectory + outName);
    // Compared with every input of the run, since a file later in the list would be lost before it
    // was read. It has to happen before CreateOutputFile, because modeCreate empties an existing
    // file.
    const auto replaced = std::find_if(Files.begin(), Files.end(), [&](const CInputfileinfo& r) {
      return WouldReplaceInput(outPath.ToPath(), CFilename(DataDirectory + r.GetFilename()).ToPath());
    });
    if (replaced != Files.end()) {
      const std::string text = ReplacesInputText(outPath, DataDirectory + replaced->GetFilename());
      if (Log) Log->WriteText("Error! " + text + "\n\n");
      kv::userReport().show(text, kv::LoadString(35401), kv::MsgIcon::Error);
      ++m_result.FilesSkipped;
      in->Close();
      if (progress) progress->DecrementCounters(4);
      continue;
    }
    if (progress) progress->BeginFilePair(in->GetMainPath(), CFilename(DataDirectory + outName));
    std::unique_ptr<CInputfile> out(CreateOutputFile(CFilename(DataDirectory), outName, inCode));
    if (!out || !out->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive |
                               CFile::typeBinary,
                           true)) {
      if (Log) Log->WriteText("Error! Couldn't open outputfile: " + std::string(OutputFileName) + "\n\n");
      ++m_result.FilesSkipped;
      in->Close();
      if (progress) progress->DecrementCounters(4);
      continue;
    }
    if (Log)
      Log->WriteText("von " + std::string(record.GetFilename()) + "\t auf " +
                     std::string(OutputFileName) + "\t" + localTime("%d.%m.%y - %H:%M:%S "));

    // A start of 0 means the first sample, and the end is cut to the file: 0 to 1000 in a file of
    // 800 samples gives 1 to 800. A start behind the end gives a total of 0 and an output without
    // samples.
    const std::uint64_t first = std::max<std::uint64_t>(record.StartSample, 1);
    const std::uint64_t last = std::min(record.EndSample, in->GetSampleCount(-1));
    const std::uint64_t total = last >= first ? last - first + 1 : 0;
    const int W = pass.Written();
    const std::vector<int>& written = pass.WrittenChannels();

    // Header from the input and the table's rows.
    out->InitNewFile(0, in->GetChannelCountPtr(inCode), W, total, inCode, inCode, 1);
    out->InitChannel(0, in->GetChannel(1, inCode), inCode, inCode);
    out->SetSampleRate(in->GetSampleRate(-1), -1);
    for (int j = 1; j <= W; ++j) {
      const int i = written[static_cast<std::size_t>(j - 1)];
      const CFormulaChannelRow& row = Channels[static_cast<std::size_t>(i - 1)];
      const int s = sourceOf(row, i);
      const double f = row.FullScale;
      if (s <= inputs) {
        out->InitChannel(j, in->GetChannel(s, inCode), inCode, inCode);
        const double a = in->GetAbsMax(s);
        // The relative difference between the input's largest value and the wanted full scale. For
        // 10 and 10.005 it is 0.0005 and the input's scale and offset are kept; for 10 and 12 it
        // is 0.2 and the channel gets the range -12 to 12. A zero on either side counts as no
        // difference.
        const double lo = std::min(a, f), hi = std::max(a, f);
        const double r = lo == 0 ? 0 : hi / lo - 1;
        const bool identity = FormulaUpper(Formulas[static_cast<std::size_t>(i - 1)]) == IdentityFormula(i);
        if ((identity && RangesDiffer) || (r < 0.001 && i <= inputs))
          out->SetChannelScale(j, in->GetChannelScale(s, true), in->GetChannelOffset(s));
        else
          out->SetChannelFullScale(j, -f, f);
      } else {
        // There is no such source channel, so the first one serves as the pattern and the range
        // comes from the row.
        out->InitChannel(j, in->GetChannel(1, inCode), inCode, inCode);
        out->SetChannelDataType(j, 2048);
        out->SetChannelFullScale(j, -f, f);
      }
      if (j > inputs) {
        out->SetChannelDataType(j, 2048);
        out->SetChannelFullScale(j, -f, f);
      }
      out->SetChannelName(j, row.Name);
      out->SetChannelUnit(j, row.Unit);
    }
    out->SetOperation(GetProgramTitle() + " Formula Compiler");
    out->AddParentFile(std::string(in->GetDataPath()));
    out->AddParentFile(DataDirectory + FormulaFileName);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    WriteRpcHeaderKeywords(in.get(), out.get(), nullptr, true);
    in->AllocateBuffers(nullptr, 0, 0);
    out->EnableOverflowTracking(true);
    out->AllocateBuffers(nullptr, 0, 0);
    pass.Allocate();

    // Counts from 1 whatever the first input sample is, so a part cut from the middle starts at 1
    // in the output.
    std::uint64_t counter = 1;  // next output sample
    // After Retry the question comes again at every later sample until Ignore or Abort.
    bool sticky = false;
    // The channel that overflowed last. A question asked after Retry at a sample without an
    // overflow names this one.
    int overflowChannel = 0;
    // Only channels of raw values have a range to leave; the others are not looked at per value.
    std::vector<int> bounded;
    for (int j = 1; j <= W; ++j) {
      const DS_Typ* d = out->Channel(j);
      if (d && d->storageCode != DS_STORE_FLOAT32 && d->storageCode != DS_STORE_FLOAT64) bounded.push_back(j);
    }
    // Returns the position in the output file of the first channel that overflows at index m of
    // the block, or 0.
    auto overflowAt = [&](const std::vector<const double*>& outs, std::uint64_t m) {
      for (int j : bounded)
        if (exceedsRange(*out, j, outs[static_cast<std::size_t>(j - 1)][m])) return j;
      return 0;
    };
    // Writes samples [from, n) of the block, asking about values outside an integer channel's
    // range (they are clipped by the file layer) after the sample that has them.
    auto writeBlock = [&](std::uint64_t from, std::uint64_t n) {
      const std::vector<const double*> outs = pass.Outputs();
      std::uint64_t k = from;
      // Each turn writes a stretch that ends with the first overflowing sample and then asks. If
      // index 99 of the first block overflows, 100 samples are written and the message names
      // sample 100. After Retry the stretch is a single sample. Abort leaves the sample in
      // question written, and counter - 1 still tells how many the file holds.
      while (k < n && !stop) {
        std::uint64_t upto = n;
        int channel = 0;
        if (!ignoreOverflow && !bounded.empty()) {
          if (sticky) {
            upto = k + 1;
            channel = overflowAt(outs, k);
          } else {
            for (std::uint64_t m = k; m < n; ++m)
              if ((channel = overflowAt(outs, m)) != 0) {
                upto = m + 1;
                break;
              }
          }
        }
        out->WriteSteps(counter, upto - k, outs.data(), k);
        counter += upto - k;
        k = upto;
        if (ignoreOverflow || (!sticky && channel == 0)) continue;
        if (channel != 0) overflowChannel = channel;
        const std::string text = kv::format(kv::LoadString(4196).c_str(), overflowChannel,
                                            static_cast<int>(counter - 1));
        const kv::MsgAnswer a = kv::userReport().show(text, kv::LoadString(35401), kv::MsgIcon::Error,
                                                      kv::MsgButtons::AbortRetryIgnore);
        if (a == kv::MsgAnswer::Ignore) ignoreOverflow = true;
        else if (a == kv::MsgAnswer::Abort) stop = true;
        else sticky = true;
      }
    };

    if (!pass.WholeSignal()) {
      // The largest magnitude of every written channel, and the widening of every written
      // position whose range is too narrow for its values.
      std::vector<double> maxima(static_cast<std::size_t>(W) + 1, 0.0);
      auto track = [&](std::uint64_t got) {
        for (int j = 1; j <= W; ++j) {
          const double* o = pass.Output(static_cast<std::size_t>(j - 1));
          double m = maxima[static_cast<std::size_t>(j)];
          // Comparing with NaN is false, so std::max keeps the old maximum and such values do not
          // affect the range.
          for (std::uint64_t k = 0; k < got; ++k) m = std::max(m, std::fabs(o[k]));
          maxima[static_cast<std::size_t>(j)] = m;
        }
      };
      auto widen = [&] {
        // A range is only ever enlarged: -10 to 10 with a largest magnitude of 12 becomes -12.6 to
        // 12.6. After a cancelled range pass the maxima are incomplete, so the loop is skipped and
        // only the header is written again.
        for (int h = 1; h <= W && !stop; ++h) {
          const double mx = out->GetPhysicalMax(h, true, true);
          const double mn = std::fabs(out->GetPhysicalMin(h, true, true));
          const double c = mn < mx ? mx : mn;
          const double m = maxima[static_cast<std::size_t>(h)];
          if (c < m) out->SetChannelFullScale(h, -1.05 * m, 1.05 * m);
        }
        out->PrepareLayout();
        out->WriteHeader(0, 0);
      };
      // Channels that store the values themselves write the same bytes whatever their range,
      // and no value leaves it: their values are computed once, written as they come and the
      // ranges widened afterwards. A log is written by both passes, so it keeps them.
      bool onePass = !Log && (inCode == FT_LURAN || inCode == FT_RPC);
      for (int j = 1; j <= W && onePass; ++j) {
        const DS_Typ* d = out->Channel(j);
        onePass = d && (d->storageCode == DS_STORE_FLOAT32 || d->storageCode == DS_STORE_FLOAT64);
      }
      if (onePass) {
        // The header as the writing pass finds it, so the values go where they always go.
        out->PrepareLayout();
        out->WriteHeader(0, 0);
        pass.ResetPass();
        for (std::uint64_t s = first; s <= last && total > 0 && !stop;) {
          const std::uint64_t got = pass.Read(*in, s, std::min(kBlock, last - s + 1));
          if (got == 0) break;
          pass.Compute(got);
          track(got);
          // Written in halves with the progress after each: a block now holds the work of both
          // passes, and the bar moves and a cancel is seen as often per amount of work as before.
          const std::uint64_t half = got / 2;
          writeBlock(0, half);
          if (!stop && progress && progress->SetProgress(s + half - first, total)) stop = true;
          if (!stop) writeBlock(half, got);
          s += got;
          if (!stop && progress && progress->SetProgress(s - first, total)) stop = true;
        }
        // The stop is set aside for widen, because here the samples already in the file have to
        // fit its range even after a cancel.
        const bool stopped = stop;
        stop = false;
        widen();
        stop = stopped;
      } else {
        // Range pass.
        if (progress) progress->Restart(35524, 0xFF0000);
        // Nothing but the maxima is kept from this pass: a raw value depends on its channel's
        // scale, so the range must be final before the first sample is written.
        pass.ResetPass();
        for (std::uint64_t s = first; s <= last && total > 0;) {
          const std::uint64_t got = pass.Read(*in, s, std::min(kBlock, last - s + 1));
          if (got == 0) break;
          pass.Compute(got);
          track(got);
          s += got;
          if (progress && progress->SetProgress(s - first, total)) {
            stop = true;
            break;
          }
        }
        widen();
        if (progress) progress->Restart(35521, 0);
        // Writing pass.
        pass.ResetPass();
        for (std::uint64_t s = first; s <= last && total > 0 && !stop;) {
          const std::uint64_t got = pass.Read(*in, s, std::min(kBlock, last - s + 1));
          if (got == 0) break;
          pass.Compute(got);
          writeBlock(0, got);
          s += got;
          if (!stop && progress && progress->SetProgress(s - first, total)) stop = true;
        }
      }
    } else {
      // There is no range pass here: the full scales from the table stand, and writeBlock asks
      // about values outside them.
      std::vector<CFormel*>& e = pass.WholeSignalFormulas();
      const std::size_t n = e.size();
      pass.ResetPass();
      std::uint64_t next = last;
      // Up to next every formula has its first segment ready. It is the smallest of the segment
      // ends and at most last.
      for (CFormel* f : e) next = std::min(next, f->Start(first, in.get(), out.get()));
      std::size_t lastk = 0;
      for (std::uint64_t s = first; s <= last && total > 0 && !stop;) {
        const std::uint64_t got = pass.Read(*in, s, std::min(kBlock, last - s + 1));
        if (got == 0) break;
        for (std::uint64_t k = 0; k < got; ++k) {
          const std::uint64_t pos = s + k;
          // Asks the formulas in turn for breakpoints up to next. One that reaches further raises
          // next and becomes lastk, so the others are asked again with the new position. The loop
          // ends after a full turn in which nobody raised it. With two formulas where 0 and then 1
          // raise it, 0 is asked once more and the loop stops at 1.
          if (pos > next) {
            std::size_t q = lastk;
            do {
              const std::uint64_t r = e[q]->NextExtremum(next);
              if (r > next) {
                next = r;
                lastk = q;
              }
              q = (q + 1) % n;
            } while (q != lastk);
          }
          // One sample at a time and in order, since evaluating an envelope drops the breakpoints
          // it has passed.
          pass.computeSample(k, true);
        }
        writeBlock(0, got);
        s += got;
        if (!stop && progress && progress->SetProgress(s - first, total)) stop = true;
      }
    }

    // A file ended early says how many samples it holds.
    const std::uint64_t writtenCount = counter - 1;
    if (writtenCount != total) {
      for (int c = 1; c <= W; ++c) out->SetSampleCount(c, writtenCount);
      out->Header().sampleCount = writtenCount;
      out->PrepareLayout();
      out->WriteHeader(0, 0);
    }
    out->FreeBuffers();
    // A file that was stopped early is listed too, because it stays on disk with the samples it
    // has.
    m_result.LastOutput = out->GetMainPath();
    m_result.Outputs.push_back(out->GetMainPath());
    out->Close();
    in->FreeBuffers();
    in->Close();
    if (progress) progress->DecrementCounters(4);
    // Leaves only after both files are closed; the end time is not logged for a stopped file.
    if (stop) break;
    if (Log) Log->WriteText(localTime("bis %d.%m.%y - %H:%M:%S\n"));
  }
  if (Log) Log->WriteText("Conversion - END\n\n");
  m_result.Stopped = stop;
}
