/*
 * Copies sample ranges of an open input, block by block, into one new file or one per range. The
 * constructor settles folder, channel map and a proposed name; the caller may then change the
 * public fields before WriteCutFiles does the work. That run refuses reversed ranges, turns marked
 * ranges into the pieces between them if asked, opens all outputs and then copies. Smoothing comes
 * last, on the closed and reopened file. The range list is the caller's own object, so both the
 * complement and the final clearing show there.
 */
#include "core/processing/CutFile.h"

#include <algorithm>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/FileUtilities.h"
#include "core/general/Globals.h"
#include "core/processing/ProcessingCommand.h"
#include "core/services/TimeSignalUtilities.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

bool hasSeparator(const std::string& s) { return s.find_first_of("\\/") != std::string::npos; }

// The output extension of a format: LURAN always ".RMS", others the name's own or a default.
CFilename withFormatExtension(const CFilename& name, int type, const std::string& insert = {}) {
  // The insert goes between stem and extension: "run.rsp" with "02" becomes "run02.rsp".
  const CFilename stem = name.RemoveExtension();
  std::string ext = name.GetExtension(true);
  if (type == FT_LURAN) ext = ".RMS";
  else if (ext.empty()) ext = type == FT_RPC ? ".RSP" : ".DUM";
  return CFilename(stem + insert + ext);
}

}  // namespace

CCutFile::CCutFile(CInputfile& input, CutList& ranges, int fileType,
                   const std::vector<unsigned>* channels, kv::UserReport& report)
    : m_in(input), m_ranges(ranges), m_type(fileType), m_report(report) {
  const std::string path = input.GetMainPath();
  const std::size_t slash = path.find_last_of("\\/");
  // The folder keeps its trailing separator, so OutputPaths can simply put a name behind it; a
  // path without one gives an empty folder.
  m_folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // m_map already holds a placeholder at index 0, so index c is output channel c. A list {0, 3, 1}
  // gives m_map {0, 3, 1}: output 1 comes from input channel 3, output 2 from channel 1.
  if (channels && channels->size() > 1)
    for (std::size_t i = 1; i < channels->size(); ++i) m_map.push_back(static_cast<int>((*channels)[i]));
  else
    for (int c = 1; c <= input.GetChannelCount(); ++c) m_map.push_back(c);
  m_outputName = ProposedName("C");
}

CFilename CCutFile::ProposedName(const char* suffix) const {
  const CFilename path = m_in.GetMainPath();
  return MakeOutputFileName(path, m_type, m_type, path, suffix, 0, 1);
}

// Turns the marks into their gaps: with a total of 100, the ranges 11-20 and 31-40 become 1-10,
// 21-30 and 41-100. Marks that cover the whole file leave an empty list.
void CCutFile::ComplementRanges(std::uint64_t total) {
  // A second call would turn the pieces back into the marked ranges, so the mode doubles as the
  // record that the change was made.
  if (m_cutMode != 0) return;
  m_cutMode = 1;
  CutList pieces;
  std::uint64_t from = 1;
  auto add = [&](std::uint64_t s, std::uint64_t e) {
    if (s > e) return;  // nothing lies between
    CCutInfo p;
    p.start = s, p.end = e;
    pieces.push_back(p);
  };
  // The pieces hold only unmarked samples: each begins after a range and ends before the next.
  for (const CCutInfo& r : m_ranges) {
    // As from is at least 1, a start of 0 fails this test and r.start - 1 cannot wrap around.
    if (r.start > from) add(from, r.start - 1);
    // The maximum keeps from where it is when a range lies inside an earlier, longer one;
    // otherwise samples already marked would come back as a piece.
    from = std::max(from, r.end + 1);
  }
  add(from, total);
  for (CCutInfo& p : pieces) {
    if (p.start == 0) p.start = 1;
    if (p.end == 0) p.end = 2;
    if (p.start > total) p.start = total - 1;
    // A range beginning behind the file's end makes the piece before it too long: with a total of
    // 100 and the range 151-160, the piece 1-150 is cut to 1-100.
    if (p.end > total) p.end = total;
  }
  m_ranges = std::move(pieces);
}

std::vector<CFilename> CCutFile::OutputPaths() const {
  auto place = [&](const CFilename& n) { return hasSeparator(n) ? n : CFilename(m_folder + n); };
  std::vector<CFilename> paths;
  if (!m_singleFiles) {
    paths.push_back(place(withFormatExtension(m_outputName, m_type)));
  } else {
    // The number follows the range index, so path i belongs to m_ranges[i]; WriteCutFiles relies
    // on this pairing.
    for (std::size_t i = 0; i < m_ranges.size(); ++i)
      paths.push_back(place(withFormatExtension(m_outputName, m_type, kv::format("%02i", static_cast<int>(i + 1)))));
  }
  return paths;
}

// The ranges 11-20 and 31-35 give {1, 10, 15, 15}: the last range's end and the total coincide.
// WriteCutFiles filters out both file ends before smoothing.
std::vector<std::uint64_t> CCutFile::BuildJointList(const CutList& ranges) {
  std::vector<std::uint64_t> joints{1};
  std::uint64_t sum = 0;
  for (const CCutInfo& r : ranges) joints.push_back(sum += r.end - r.start + 1);
  joints.push_back(sum);
  return joints;
}

int CCutFile::WriteCutFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  const std::uint64_t total = m_in.GetSampleCount();
  // A reversed range would be silently dropped; the person marked it and should hear of it.
  for (const CCutInfo& r : m_ranges)
    if (r.start > r.end) {
      m_report.show(std::to_string(r.start) + " - " + std::to_string(r.end) + ": " + kv::LoadString(1572),
                    kv::LoadString(35401), kv::MsgIcon::Error);
      return 0;
    }
  // This has to come before OutputPaths, because with one file per range the number of names
  // depends on the final list.
  ComplementRanges(total);

  // Create every output first: a refused name stops the run before anything is copied.
  std::vector<std::unique_ptr<CInputfile>> outs;
  for (const CFilename& path : OutputPaths()) {
    // An existing file of length 0 is replaced without a question; for a longer one, any answer
    // but Yes ends the whole run.
    if (GetFileLength(path) > 0 &&
        m_report.show(path + kv::LoadString(35446), kv::LoadString(35411), kv::MsgIcon::Error,
                      kv::MsgButtons::YesNoCancel) != kv::MsgAnswer::Yes)
      return 0;
    std::unique_ptr<CInputfile> out(CreateInputFile(path, m_type));
    if (!out || !out->Open(0x9112, true)) return 0;
    outs.push_back(std::move(out));
  }
  progress.Restart(35508, 0x00C800);
  if (!m_singleFiles) progress.SetTaskCount(1);

  std::uint64_t all = 0;
  // The total covers all ranges, also with one file per range, and done is not reset between
  // files, so the percentage rises once over the whole run.
  for (const CCutInfo& r : m_ranges) all += r.end - r.start + 1;
  const int m = static_cast<int>(m_map.size()) - 1;
  const int inChannels = m_in.GetChannelCount();
  std::uint64_t done = 0;
  int lastPct = 0, cancelled = 0;
  // The block has room for all input channels because ReadBlock fills them together; row then
  // picks the mapped ones by pointer, without copying samples.
  BlockBuffers x(inChannels);
  std::vector<const double*> row(static_cast<std::size_t>(m));
  for (std::size_t j = 0; j < outs.size(); ++j) {
    CInputfile& out = *outs[j];
    if (m_singleFiles) progress.SetTaskCount(static_cast<int>(outs.size() - j));
    progress.BeginFilePair(m_in.GetMainPath(), out.GetMainPath());
    const std::uint64_t count = m_singleFiles ? m_ranges[j].end - m_ranges[j].start + 1 : all;
    out.InitNewFile(0, HeaderTemplate(m_in), m, count, m_in.GetFileType(), m_type, m_in.Header().dataType);
    out.Header().halfFrames = 0;
    out.SetSampleRate(m_in.GetSampleRate(-1), -1);
    CopyChannel(out, 0, m_in, 1);
    for (int c = 1; c <= m; ++c) {
      CopyChannel(out, c, m_in, m_map[static_cast<std::size_t>(c)]);
      // The count is set after the channel copy, so that the length of the cut stands and not
      // whatever the copy brought along.
      out.SetSampleCount(c, count);
    }
    out.SetOperation(GetProgramTitle() + " Cut");
    out.AddParentFile(m_in.GetMainPath());
    out.PrepareLayout();
    out.WriteHeader(0, 0);
    m_in.FreeBuffers();
    m_in.AllocateBuffers(nullptr, 0, 0);
    out.AllocateBuffers(nullptr, 0, 0);
    StepWriter writer(out);
    // The next output position, counted from 1; position - 1 is therefore the number of samples
    // written so far.
    std::uint64_t position = 1;
    const std::size_t firstRange = m_singleFiles ? j : 0, endRange = m_singleFiles ? j + 1 : m_ranges.size();
    for (std::size_t k = firstRange; k < endRange && !cancelled; ++k) {
      const CCutInfo& r = m_ranges[k];
      // The loop has no step of its own: p moves on by the length of the block just copied, and
      // the last block of a range is shortened to end at r.end.
      for (std::uint64_t p = r.start; p <= r.end && !cancelled;) {
        const std::uint64_t len = std::min<std::uint64_t>(x.length(), r.end - p + 1);
        ReadBlock(m_in, p, len, x);
        for (int c = 1; c <= m; ++c) {
          const int src = m_map[static_cast<std::size_t>(c)];
          row[static_cast<std::size_t>(c - 1)] = x[src >= 1 && src <= inChannels ? src : 1];
        }
        writer.Write(position, len, row.data());
        position += len, p += len, done += len;
        const int pct = all ? static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(all)) : 100;
        // The progress display is called when the whole percent changes, not for each block; a
        // cancel is therefore noticed at the next percent.
        if (pct != lastPct) {
          lastPct = pct;
          cancelled = progress.SetPercent(pct);
        }
      }
    }
    // After a cancel the header still announces the full count; it is corrected to what was really
    // written.
    if (position - 1 < count) RewriteSampleCount(out, position - 1);
    out.FreeBuffers();
    out.Close();
    // The output is closed above because smoothing opens the same path again for reading and
    // writing.
    if (!m_singleFiles && m_transition && m_transitionLength > 0) {
      // Joints whose window does not fit between the file's ends are left alone.
      const std::uint64_t half = static_cast<std::uint64_t>(m_transitionLength / 2);
      const std::uint64_t written = position - 1;
      std::vector<std::uint64_t> joints;
      for (std::uint64_t u : BuildJointList(m_ranges))
        if (half > 0 && u >= half + 1 && u + half + 1 <= written) joints.push_back(u);
      std::unique_ptr<CInputfile> again(CreateInputFile(out.GetMainPath(), m_type));
      // If the file cannot be opened again, it stays as written, with its joints unsmoothed, and
      // the run goes on.
      if (!joints.empty() && again && again->Open(CFile::modeReadWrite | CFile::typeBinary, true) &&
          again->ReadHeader(0)) {
        again->AllocateBuffers(nullptr, 0, 0);
        SmoothJoints(*again, joints, m_transitionLength);
        again->FreeBuffers();
        again->Close();
      }
    }
    if (cancelled) break;
  }
  m_in.FreeBuffers();
  if (cancelled) return 0;
  m_ranges.clear();
  return 1;
}
