#pragma once
// CMerge: channels chosen from several time histories written side by side into one file (a
// merge), or channels chosen from one file written into a file of their own (an extract). A
// chosen channel is a (file number from 1, channel number) pair; a file shorter than the output
// repeats its last value to the end.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/Inputfile.h"
#include "core/general/Filename.h"
#include "core/general/ReportFile.h"

class CAbort;
class CDocumentHost;
class CKolvarDoc;
namespace kv {
class UserReport;
}

struct MergeEntry {
  int file = 0;     // 1-based position in the file list
  int channel = 0;  // channel number in that file
  // The packed form of the channel lists: file in the low 16 bits, channel in the high ones.
  std::uint32_t Packed() const { return static_cast<std::uint32_t>(file & 0xFFFF) | (static_cast<std::uint32_t>(channel) << 16); }
  static MergeEntry Unpack(std::uint32_t v) { return {static_cast<int>(v & 0xFFFF), static_cast<int>(v >> 16)}; }
};

// The remembered choice of file n: "Last_used"/"Time Merge_<n>" (default "1"), channels
// 1..largest; every file of any count keeps its own key.
std::vector<MergeEntry> LoadMergeSelection(int files, int largestChannel);
void StoreMergeSelection(int files, const std::vector<MergeEntry>& selection);
// Picked paths as the open-file dialog gives them: trimmed, empty ones dropped.
std::vector<std::string> CollectTimeFiles(const std::vector<std::string>& picked);
// Warns once ("Achtung! Verschiedene Frequenzen in den Dateien vorhanden.") when a file's rate
// differs from the one before it; files that cannot be read are left out.
bool WarnOnDifferentRates(const std::vector<std::string>& paths, kv::UserReport& report);

class CMerge {
 public:
  // Over a project's files (their records' ranges are used).
  CMerge(CKolvarDoc& doc, std::vector<MergeEntry> selection, kv::UserReport& report);
  // Over picked files (whole files).
  CMerge(const std::vector<std::string>& paths, std::vector<MergeEntry> selection, kv::UserReport& report);
  ~CMerge();

  bool IsReady() const { return m_ready; }
  void SetDocumentHost(CDocumentHost* host) { m_host = host; }
  // The name the save dialog proposes.
  const CFilename& OutputProposal() const { return m_proposal; }
  // The number of files that could be opened.
  int OpenedFiles() const;

  // Several = 1 and more than one file open: a merge, otherwise an extract of the first file.
  // `output` is the path confirmed in the save dialog; an empty one writes nothing. False
  // when nothing was written. Each run ends by putting the project's log in place (a failure
  // is told).
  bool Run(int several, const CFilename& output, CAbort& progress);
  bool MergeChannels(const CFilename& output, CAbort& progress);
  bool ExtractChannels(const CFilename& output, CAbort& progress);

 private:
  // Range of file f (0-based): first sample and length.
  void RangeOf(std::size_t f, std::uint64_t& first, std::uint64_t& length) const;
  std::unique_ptr<CInputfile> CreateOutput(const CFilename& output, int code);
  bool mergeChannels(const CFilename& output, CAbort& progress);
  bool extractChannels(const CFilename& output, CAbort& progress);

  CKolvarDoc* m_doc = nullptr;
  std::vector<std::string> m_paths;
  std::vector<std::unique_ptr<CInputfile>> m_inputs;  // a null slot: missing or unreadable
  std::vector<MergeEntry> m_selection;
  kv::UserReport& m_report;
  CDocumentHost* m_host = nullptr;
  CFilename m_proposal;
  CReportFile m_log;
  bool m_ready = false;
};
