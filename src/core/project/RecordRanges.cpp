/*
 * Brings the stored sample ranges in line with the recordings as they are now and notes the
 * differences. SettleRunRanges probes the time-history files, SettleRecordRange updates a record
 * and fills a note, and KeepRangeNote merges that into the document's notes. CRunOverDocument
 * settles once and then enters the document in a map of runs guarded by g_runsMutex; while it
 * stands there, SettleRunRanges returns at once, so the steps inside read unchanged ranges.
 */
#include "core/project/RecordRanges.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "core/project/ProjektNeu.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

namespace {

// The documents a run of several steps is going on over, with how deep.
std::mutex g_runsMutex;
std::map<const CKolvarDoc*, int>& Runs() {
  static std::map<const CKolvarDoc*, int> runs;
  return runs;
}

bool InRun(const CKolvarDoc& doc) {
  std::lock_guard<std::mutex> lock(g_runsMutex);
  return Runs().count(&doc) != 0;
}

bool IsTimeHistory(const CInputfileinfo& r) {
  return ProjectKindForFileType(r.FormatCode) == ProjectKind::TimeData;
}

}  // namespace

std::uint64_t RecordingLength(const ProbedFile& f) {
  std::uint64_t most = f.sampleCount;
  for (std::uint64_t n : f.channelSampleCounts) most = std::max(most, n);
  return most;
}

// For a record of 1..1000 that is found with 1500 samples, the range becomes 1..1500 with the
// whole recording and stays 1..1000 without it; both note 1000 as stored and return true. A true
// result means that note.stored differs from note.found.
bool SettleRecordRange(CInputfileinfo& r, std::uint64_t found, bool wholeRecording, RangeNote& note) {
  const std::uint64_t storedLength = r.SampleCount, storedEnd = r.EndSample;
  r.SampleCount = found;
  note.file = r.FileName;
  note.found = note.stored = found;
  note.first = std::max<std::uint64_t>(r.StartSample, 1);
  note.last = found;
  // A last sample of 0 stores no range: the recording is read to its end, whatever its length.
  if (!wholeRecording && r.EndSample == 0) return false;
  if (wholeRecording) {
    r.StartSample = 1;
    r.EndSample = found;
  } else if (r.EndSample > found) {
    r.EndSample = found;
  }
  note.first = std::max<std::uint64_t>(r.StartSample, 1);
  note.last = r.EndSample;
  // With the whole recording chosen, the stored end is the length the project knew.
  const bool endMoved = wholeRecording && storedEnd != found;
  note.stored = endMoved ? storedEnd : storedLength;
  return storedLength != found || endMoved;
}

std::string RangeNoteText(const RangeNote& n) {
  return kv::format(kv::LoadString(65791).c_str(), n.file.c_str(), static_cast<unsigned long long>(n.found),
                    static_cast<unsigned long long>(n.stored), static_cast<unsigned long long>(n.first),
                    static_cast<unsigned long long>(n.last));
}

void KeepRangeNote(CKolvarDoc& doc, const RangeNote& note) {
  auto it = std::find_if(doc.m_rangeNotes.begin(), doc.m_rangeNotes.end(),
                         [&](const RangeNote& n) { return n.file == note.file; });
  if (it == doc.m_rangeNotes.end()) {
    doc.m_rangeNotes.push_back(note);
    return;
  }
  // Saved before the note is overwritten: a recording that grew from 1000 to 1500 and then to 1800
  // still shows 1000 as stored.
  const std::uint64_t stored = it->stored;
  *it = note;
  it->stored = stored;
  if (it->found == it->stored) doc.m_rangeNotes.erase(it);
}

const std::vector<RangeNote>& SettleRunRanges(CKolvarDoc& doc, const FileProbe& probe) {
  if (InRun(doc) || !probe) return doc.m_rangeNotes;
  const bool whole = doc.m_standardValues == 1;
  for (std::size_t i = 0; i < doc.m_files.size(); ++i) {
    CInputfileinfo& r = doc.m_files[i];
    if (!IsTimeHistory(r) || doc.IsFileMissing(i)) continue;
    const std::optional<ProbedFile> f = probe(doc.m_folder + r.FileName, r.FormatCode);
    if (!f) continue;
    RangeNote note;
    const bool differs = SettleRecordRange(r, RecordingLength(*f), whole, note);
    // A recording noted before keeps its note, with the range read now.
    const bool noted = std::any_of(doc.m_rangeNotes.begin(), doc.m_rangeNotes.end(),
                                   [&](const RangeNote& n) { return n.file == note.file; });
    // Settling wrote the new length into the record, so a second run that finds it again sees no
    // difference; the existing note still has to be refreshed.
    if (differs || noted) KeepRangeNote(doc, note);
  }
  return doc.m_rangeNotes;
}

CRunOverDocument::CRunOverDocument(CKolvarDoc* doc, const FileProbe& probe) : m_doc(doc) {
  if (!m_doc) return;
  // Settling has to come before the entry in the map, or SettleRunRanges would see a run and skip
  // it. A nested run finds the entry, settles nothing and just raises the depth.
  SettleRunRanges(*m_doc, probe);
  std::lock_guard<std::mutex> lock(g_runsMutex);
  ++Runs()[m_doc];
}

CRunOverDocument::~CRunOverDocument() {
  if (!m_doc) return;
  std::lock_guard<std::mutex> lock(g_runsMutex);
  auto it = Runs().find(m_doc);
  // The entry goes with the last run; left behind, it would stop later settling for a document at
  // the same address.
  if (it != Runs().end() && --it->second == 0) Runs().erase(it);
}
