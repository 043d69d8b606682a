/*
 * Writes chosen channels of several time histories side by side into one file, or chosen channels
 * of one file into a new file. The constructors open the inputs up front, and a failed one keeps a
 * null slot so that file numbers still index the list. Run picks merge or extract; each public
 * method calls its lower-case worker and then closes the run log, whatever the worker returned.
 * Both workers set up channels, rate and parents first, then call PrepareLayout, WriteHeader and
 * AllocateBuffers, and only then send samples block by block through a StepWriter. The free
 * functions remember the selection in the user profile and look over picked paths.
 */
#include "core/processing/Merge.h"

#include <algorithm>
#include <cmath>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/ChannelCombinations.h"
#include "core/general/FileChecks.h"
#include "core/general/FileUtilities.h"
#include "core/general/Globals.h"
#include "core/processing/ProcessingCommand.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

std::vector<MergeEntry> LoadMergeSelection(int files, int largestChannel) {
  std::vector<MergeEntry> selection;
  for (int n = 1; n <= files; ++n) {
    std::vector<int> channels;
    ParseChannelList(kv::Profile::user().getString("Last_used", "Time Merge_" + std::to_string(n), "1"),
                     channels, largestChannel, true);
    // The result is ordered by file, then by the order of the parsed list. Numbers outside
    // 1..largestChannel are dropped, so a remembered channel 7 vanishes when the largest is 4.
    for (int c : channels)
      if (c >= 1 && c <= largestChannel) selection.push_back({n, c});
  }
  return selection;
}

void StoreMergeSelection(int files, const std::vector<MergeEntry>& selection) {
  // Each file number gets its key written, even with no channel chosen, so an older choice cannot
  // survive. The entries (1,2), (1,5), (2,1) become "2 5 " for file 1 and "1 " for file 2. Entries
  // with a file number above the count are not stored.
  for (int n = 1; n <= files; ++n) {
    std::string text;
    for (const MergeEntry& e : selection)
      if (e.file == n) text += std::to_string(e.channel) + " ";
    kv::Profile::user().writeString("Last_used", "Time Merge_" + std::to_string(n), text);
  }
}

std::vector<std::string> CollectTimeFiles(const std::vector<std::string>& picked) {
  std::vector<std::string> out;
  for (const std::string& p : picked) {
    std::string t = kv::trim(p);
    if (!t.empty()) out.push_back(t);
  }
  return out;
}

bool WarnOnDifferentRates(const std::vector<std::string>& paths, kv::UserReport& report) {
  double previous = 0.0;
  bool first = true;
  for (const std::string& p : paths) {
    std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(p), 0, report));
    if (!f) continue;
    const double rate = f->GetSampleRate(-1);
    f->Close();
    // The comparison is exact. Checking only the previous readable file is enough, since the loop
    // ends at the first difference and the earlier rates were therefore equal. With 200, an
    // unreadable file and 500, the 500 is compared with the 200.
    if (!first && rate != previous) {
      report.show(kv::LoadString(35736), kv::LoadString(35735), kv::MsgIcon::Warning);
      return true;
    }
    previous = rate;
    first = false;
  }
  return false;
}

namespace {

std::unique_ptr<CInputfile> OpenWhole(const CFilename& path, int code, kv::UserReport& report) {
  // An empty file is treated like an unreadable one and ends up as a null slot.
  if (GetFileLength(path) == 0) return nullptr;
  std::unique_ptr<CInputfile> f(OpenInputFile(path, code, report));
  if (f) f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

}  // namespace

CMerge::CMerge(CKolvarDoc& doc, std::vector<MergeEntry> selection, kv::UserReport& report)
    : m_doc(&doc), m_selection(std::move(selection)), m_report(report) {
  kv::ThreadUserReport scope(report);
  // When the folder fails the check, the object stays not ready with no inputs, no proposal and no
  // opened log; a run on it then returns false because it finds no open file.
  if (!CheckDirectoryWritable(nullptr, doc.m_folder)) return;
  m_ready = true;
  const CFilename title(doc.m_title);
  if (!doc.m_files.empty()) {
    const CInputfileinfo& f = doc.m_files.front();
    // The two formats tested below get "_ME.RMS" as the proposed ending; the others keep the
    // extension of the first file.
    const int code = f.FormatCode;
    m_proposal = CFilename(doc.m_folder + title.RemoveExtension() +
                           (code == FT_LURAN || code == FT_RAW_RECORDING ? std::string("_ME.RMS")
                                                                         : "_ME" + f.FileName.GetExtension(true)));
  }
  for (const CInputfileinfo& r : doc.m_files) {
    m_paths.push_back(doc.m_folder + r.FileName);
    // The slot is added even when opening failed. RangeOf uses the same index for the inputs and
    // the document's records, so skipping one would pair later files with the wrong range.
    m_inputs.push_back(OpenWhole(CFilename(m_paths.back()), r.FormatCode, report));
  }
  m_log.OpenLog(CFilename(doc.m_folder + title.RemoveExtension() + ".LOG"), doc.m_reportFlags & 1);
}

CMerge::CMerge(const std::vector<std::string>& paths, std::vector<MergeEntry> selection,
               kv::UserReport& report)
    : m_paths(paths), m_selection(std::move(selection)), m_report(report) {
  kv::ThreadUserReport scope(report);
  // Picked files need no project folder, so there is no directory check here and no log is opened.
  m_ready = true;
  if (!paths.empty()) {
    const CFilename first(paths.front());
    m_proposal = CFilename(first.RemoveExtension() + "_ME" + first.GetExtension(true));
  }
  for (const std::string& p : paths) m_inputs.push_back(OpenWhole(CFilename(p), 0, report));
}

CMerge::~CMerge() {
  for (auto& f : m_inputs)
    if (f) {
      f->FreeBuffers();
      f->Close();
    }
}

int CMerge::OpenedFiles() const {
  return static_cast<int>(std::count_if(m_inputs.begin(), m_inputs.end(), [](const auto& f) { return f != nullptr; }));
}

void CMerge::RangeOf(std::size_t f, std::uint64_t& first, std::uint64_t& length) const {
  // The slot must hold an open file; callers pass only indexes they have already checked.
  const CInputfile& in = *m_inputs[f];
  if (m_doc && f < m_doc->m_files.size()) {
    std::uint64_t a = 0, b = 0;
    RecordRange(m_doc->m_files[f], in.GetSampleCount(), a, b);
    first = a;
    // Both ends of the record's range belong to it, so 101 to 300 gives 200 samples. An end before
    // the start gives length 0 instead of wrapping around in the unsigned subtraction.
    length = b >= a ? b - a + 1 : 0;
  } else {
    first = 1;
    length = in.GetSampleCount();
  }
}

bool CMerge::Run(int several, const CFilename& output, CAbort& progress) {
  // With exactly one file open, a requested merge becomes an extract. With none open it goes to
  // the merge, which reports each entry as left out and returns false.
  return several == 1 && OpenedFiles() != 1 ? MergeChannels(output, progress)
                                            : ExtractChannels(output, progress);
}

std::unique_ptr<CInputfile> CMerge::CreateOutput(const CFilename& output, int code) {
  // The check comes before the output is created, and it covers the paths of inputs that could not
  // be opened too.
  for (const std::string& p : m_paths)
    if (WouldReplaceInput(output.ToPath(), CFilename(p).ToPath())) {
      // The output may not replace one of the files it reads.
      m_report.show(ReplacesInputText(output, p), kv::LoadString(35401), kv::MsgIcon::Error);
      return nullptr;
    }
  CFilename name(output);
  std::unique_ptr<CInputfile> out(CreateOutputFile(CFilename(), name, code));
  if (!out || !out->Open(0x9012, code != FT_NCODE)) {
    m_report.show(output + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return nullptr;
  }
  return out;
}

bool CMerge::MergeChannels(const CFilename& output, CAbort& progress) {
  const bool written = mergeChannels(output, progress);
  CloseRunLog(m_log, m_report);
  return written;
}

bool CMerge::ExtractChannels(const CFilename& output, CAbort& progress) {
  const bool written = extractChannels(output, progress);
  CloseRunLog(m_log, m_report);
  return written;
}

bool CMerge::mergeChannels(const CFilename& output, CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  if (output.empty()) return false;
  // Entries whose file is missing or unreadable are left out, once said.
  std::vector<MergeEntry> entries;
  for (const MergeEntry& e : m_selection) {
    // The test for at least 1 must come first, because a 0 or negative number would turn into a
    // huge index in the unsigned cast.
    const bool open = e.file >= 1 && static_cast<std::size_t>(e.file) <= m_inputs.size() && m_inputs[static_cast<std::size_t>(e.file - 1)];
    if (open) {
      entries.push_back(e);
    } else {
      // A file number outside the list has no path, so the message shows the number itself.
      const std::string which = e.file >= 1 && static_cast<std::size_t>(e.file) <= m_paths.size() ? m_paths[static_cast<std::size_t>(e.file - 1)] : std::to_string(e.file);
      m_report.show(kv::format(kv::LoadString(39811).c_str(), which.c_str(), static_cast<int>(e.channel)),
                    "Warnung", kv::MsgIcon::Warning);
    }
  }
  if (entries.empty()) return false;
  // This is never null after the loop, because at least one entry refers to an open input. It need
  // not be a file that was chosen: it is the first open one in the list, and it supplies the file
  // type, header template, data type and sample rate of the output.
  CInputfile* firstOpen = nullptr;
  for (auto& f : m_inputs)
    if (f) {
      firstOpen = f.get();
      break;
    }
  // The longest chosen range sets the output length. Ranges of 1000 and 600 samples give 1000,
  // with the second channel padded by 400.
  std::uint64_t length = 0;
  for (const MergeEntry& e : entries) {
    std::uint64_t a = 0, n = 0;
    RangeOf(static_cast<std::size_t>(e.file - 1), a, n);
    length = std::max(length, n);
  }
  progress.SetStatusText("");
  progress.Restart(35532, 0x8000);
  progress.SetTaskCount(1);
  std::unique_ptr<CInputfile> out = CreateOutput(output, firstOpen->GetFileType());
  if (!out) return false;
  const int m = static_cast<int>(entries.size());
  out->InitNewFile(0, HeaderTemplate(*firstOpen), m, length, firstOpen->GetFileType(), firstOpen->GetFileType(),
                   firstOpen->Header().dataType);
  CopyChannel(*out, 0, *firstOpen, 1);
  for (int i = 1; i <= m; ++i) {
    const MergeEntry& e = entries[static_cast<std::size_t>(i - 1)];
    CInputfile& f = *m_inputs[static_cast<std::size_t>(e.file - 1)];
    CopyChannel(*out, i, f, e.channel);
    // The map number goes along with the channel, so the output keeps the source's numbering
    // although its own channels run from 1 to m.
    out->SetChannelMapNumber(i, f.GetChannelMapNumber(e.channel));
    out->AddParentFile(f.GetMainPath());
  }
  out->SetSampleRate(firstOpen->GetSampleRate(-1), -1);
  out->SetOperation(GetProgramTitle() + " Extract/Merge");
  // The time flags of the last chosen file fit only an output of its length; the frame counts
  // and the time type are the output's own.
  CInputfile& g = *m_inputs[static_cast<std::size_t>(entries.back().file - 1)];
  std::uint64_t ga = 0, gn = 0;
  RangeOf(static_cast<std::size_t>(entries.back().file - 1), ga, gn);
  if (auto* rpc = dynamic_cast<CRPCFile*>(out.get()))
    if (g.GetFileType() == FT_RPC && gn == length) rpc->CopyTimeFlagList(g.GetTimeFlags());
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  out->AllocateBuffers(nullptr, 0, 0);
  progress.BeginFilePair(g.GetMainPath(), output);

  constexpr std::uint64_t kBlock = 65536;
  // Raising the length to at least 1 keeps the buffers from having size 0 when all ranges are
  // empty; the loop below then does not run at all. A length of 100000 is written as blocks of
  // 65536 and 34464.
  BlockBuffers y(m, std::min<std::uint64_t>(std::max<std::uint64_t>(length, 1), kBlock));
  StepWriter writer(*out, y.length());
  // Starting at 0 means that a channel whose range is empty is written as zeros. The values
  // outlive the block loop, because a file may end several blocks before the output does.
  std::vector<double> last(static_cast<std::size_t>(m) + 1, 0.0);
  int cancelled = 0;
  std::uint64_t done = 0;
  while (done < length && !cancelled) {
    const std::uint64_t len = std::min<std::uint64_t>(y.length(), length - done);
    for (int i = 1; i <= m; ++i) {
      const MergeEntry& e = entries[static_cast<std::size_t>(i - 1)];
      std::uint64_t a = 0, n = 0;
      RangeOf(static_cast<std::size_t>(e.file - 1), a, n);
      // With a range of 70000 samples and an output of 100000, the second block starts at done =
      // 65536 and has len = 34464, of which avail = 4464 can be read. The last value read is kept
      // and fills the other 30000. Once done reaches n nothing is read and the whole block is
      // padding. A read that returns fewer samples than asked is filled up in the same way.
      const std::uint64_t avail = done < n ? std::min(len, n - done) : 0;
      const std::uint64_t got = avail ? m_inputs[static_cast<std::size_t>(e.file - 1)]->ReadChannelPhysical(e.channel, a + done, avail, y[i]) : 0;
      if (got) last[static_cast<std::size_t>(i)] = y[i][got - 1];
      std::fill(y[i] + got, y[i] + len, last[static_cast<std::size_t>(i)]);
    }
    writer.Write(done + 1, len, y.ptrs());
    done += len;
    cancelled = progress.SetPercent(static_cast<int>(done * 100 / length));
  }
  out->FreeBuffers();
  out->Close();
  if (m_host) m_host->OpenDocumentFile(output);
  return true;
}

bool CMerge::extractChannels(const CFilename& output, CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  if (output.empty()) return false;
  // An extract reads a single file, the first one that is open.
  std::size_t f = 0;
  while (f < m_inputs.size() && !m_inputs[f]) ++f;
  if (f == m_inputs.size()) return false;
  CInputfile& in = *m_inputs[f];
  // The leading 0 is a placeholder that makes list[i] the source channel of output channel i. A
  // list of size 1 therefore means that no usable channel was chosen.
  std::vector<int> list{0};
  for (const MergeEntry& e : m_selection)
    if (e.channel >= 1 && e.channel <= in.GetChannelCount()) list.push_back(e.channel);
  if (list.size() == 1) return false;
  progress.SetStatusText("");
  progress.Restart(35531, 0x8000);
  progress.SetTaskCount(1);
  std::unique_ptr<CInputfile> out = CreateOutput(output, in.GetFileType());
  if (!out) return false;
  std::uint64_t a = 0, n = 0;
  RangeOf(f, a, n);
  const int m = static_cast<int>(list.size()) - 1;
  out->InitNewFile(0, HeaderTemplate(in), m, n, in.GetFileType(), in.GetFileType(), in.Header().dataType);
  CopyChannel(*out, 0, in, 1);
  CopyChannels(*out, in, &list);
  out->SetSampleRate(in.GetSampleRate(-1), -1);
  out->SetOperation(GetProgramTitle() + " Extract");
  out->AddParentFile(in.GetMainPath());
  // The time flags describe the whole input, so they are copied only when the extract covers all
  // of its samples.
  if (auto* rpc = dynamic_cast<CRPCFile*>(out.get()))
    if (in.GetFileType() == FT_RPC && n == in.GetSampleCount()) rpc->CopyTimeFlagList(in.GetTimeFlags());
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  out->AllocateBuffers(nullptr, 0, 0);
  progress.BeginFilePair(output, in.GetMainPath());
  // The buffer has room for all input channels, not just the chosen ones, because ReadBlock is
  // given the whole buffer and the choice is made afterwards.
  BlockBuffers x(in.GetChannelCount(), std::min<std::uint64_t>(std::max<std::uint64_t>(n, 1), BlockBuffers::kBlock));
  StepWriter writer(*out, x.length());
  std::vector<const double*> outs(static_cast<std::size_t>(m));
  int cancelled = 0;
  for (std::uint64_t done = 0; done < n && !cancelled;) {
    const std::uint64_t len = std::min<std::uint64_t>(x.length(), n - done);
    ReadBlock(in, a + done, len, x);
    // No samples are copied: outs only points at the chosen columns of x. With the list {0, 3, 1},
    // outs[0] is x[3] and outs[1] is x[1], so the order of the selection becomes the channel order
    // of the output, and a channel chosen twice is written twice.
    for (int i = 1; i <= m; ++i) outs[static_cast<std::size_t>(i - 1)] = x[list[static_cast<std::size_t>(i)]];
    writer.Write(done + 1, len, outs.data());
    done += len;
    // The division is reached only with n above 0, since the loop is not entered otherwise.
    cancelled = progress.SetPercent(static_cast<int>(done * 100 / n));
  }
  out->FreeBuffers();
  out->Close();
  // The file opened afterwards is the one written, whatever name was chosen for it.
  if (m_host) m_host->OpenDocumentFile(output);
  return true;
}
