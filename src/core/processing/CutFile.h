#pragma once
// CCutFile: writes chosen sample ranges of one open time history to new files of its format,
// either the marked ranges or the pieces between them, into one file (optionally with the
// joints smoothed) or one file per range. The range list belongs to the caller; a finished
// run empties it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/CutFile.h"
#include "core/general/Filename.h"

class CAbort;
class CInputfile;
namespace kv {
class UserReport;
}

class CCutFile {
 public:
  // `channels`: entry 0 carries no channel, 1..m the input channels in output order; null or
  // a list without channels: all channels.
  CCutFile(CInputfile& input, CutList& ranges, int fileType,
           const std::vector<unsigned>* channels, kv::UserReport& report);

  CFilename m_outputName;    // as typed; without a separator it goes into the input's folder
  int m_cutMode = 0;         // 1: the marked ranges, 0: the pieces between them
  int m_singleFiles = 0;     // 1: one output per range
  int m_transition = 0;      // smooth the joints of the one-file output ...
  int m_transitionLength = 0;  // ... over this many points

  // The name proposed for a suffix ("C", or "_TAPERC" once the transition box was clicked).
  CFilename ProposedName(const char* suffix) const;
  const std::string& OutputFolder() const { return m_folder; }

  // Unmarked mode: the list (sorted by start) becomes the pieces between its ranges, and the
  // mode becomes 1, so this happens once.
  void ComplementRanges(std::uint64_t total);
  // Where the outputs go, in range order.
  std::vector<CFilename> OutputPaths() const;
  // The write positions of the last sample of every range in the one-file output, with 1
  // before and the total after.
  static std::vector<std::uint64_t> BuildJointList(const CutList& ranges);

  // 1: the ranges were written and the list is empty. 0: nothing was copied (a reversed
  // range, an output refused or not created) or the run was cancelled; the list then still
  // holds the ranges, so they stay unsaved.
  int WriteCutFiles(CAbort& progress);

 private:
  CInputfile& m_in;
  CutList& m_ranges;
  int m_type;
  std::vector<int> m_map{0};
  kv::UserReport& m_report;
  std::string m_folder;
};
