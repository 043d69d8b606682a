#pragma once
// The range of its recording that every step of a run reads.
//
// A record stores a range (first and last sample) and the recording's length as the project
// knew it. The range read is the stored one, or the whole recording when the document says so
// (the standard values, "Standardwerte"). A recording may have grown since (a rig file that is
// still written) or shrunk: a run settles every record once at its start from the recordings as
// they are then, and every step of the run (the batch, each processing command, every step of a
// macro) reads what was settled, so all of them read the same range even while a recording
// grows. Opening a project settles its records the same way. Each recording whose length differs
// from what its record said is noted, with the range used; the document keeps the notes for its
// window and the runs write them into their logs.
#include <cstdint>
#include <string>
#include <vector>

#include "core/documents/KolvarDoc.h"
#include "core/project/ProjectFile.h"

using RangeNote = CRangeNote;

// The length of a recording as its records count it: the most samples of any channel.
std::uint64_t RecordingLength(const ProbedFile& f);

// Settles one time-history record to a recording of `found` samples: its length becomes
// `found`; with `wholeRecording` its range is 1..found, otherwise its stored range within it.
// A record without a last sample (0) is read to the end and stores no range to differ from.
// `note` says what was found and read; true when the recording's length differs from what the
// record said (with the whole recording, also from its stored end).
bool SettleRecordRange(CInputfileinfo& record, std::uint64_t found, bool wholeRecording, RangeNote& note);

// The note as the log and the project window show it.
std::string RangeNoteText(const RangeNote& note);

// Takes the note of one record into the document's notes: a recording noted before keeps the
// length its record said first; one whose length is back to that loses its note.
void KeepRangeNote(CKolvarDoc& doc, const RangeNote& note);

// Settles every time-history record of the document from its recording (one that cannot be read
// stays as it is) and keeps the notes in the document. Inside a run over the document that holds
// several steps (CRunOverDocument) nothing changes: the steps read what its start settled. The
// document's notes, as they are afterwards.
const std::vector<RangeNote>& SettleRunRanges(CKolvarDoc& doc, const FileProbe& probe = DefaultFileProbe());

// A run over a document made of several steps (a macro): its ranges are settled at its start,
// and the settling of each step inside it leaves them as they are.
class CRunOverDocument {
 public:
  explicit CRunOverDocument(CKolvarDoc* doc, const FileProbe& probe = DefaultFileProbe());
  ~CRunOverDocument();
  CRunOverDocument(const CRunOverDocument&) = delete;
  CRunOverDocument& operator=(const CRunOverDocument&) = delete;

 private:
  CKolvarDoc* m_doc;
};
