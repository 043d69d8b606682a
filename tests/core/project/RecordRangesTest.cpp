// The range every step of a run reads of a recording: settled from the recording as it is, the
// whole of it or the stored range, with a note for each recording whose length moved; inside a
// run of several steps the ranges stay what its start settled.
#include <gtest/gtest.h>

#include "FakeProbe.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/RecordRanges.h"

namespace {

TEST(RecordRanges, ARecordIsSettledToItsRecording) {
  struct Case {
    const char* what;
    bool whole;
    std::uint64_t start, end, length, found;
    std::uint64_t first, last;  // the range read afterwards
    bool noted;
    std::uint64_t stored;       // the length the note says the record held
  };
  const Case cases[] = {
      {"grown, the whole recording", true, 1, 1000, 1000, 3000, 1, 3000, true, 1000},
      {"grown, a stored part", false, 11, 700, 1000, 3000, 11, 700, true, 1000},
      {"shrunk, the whole recording", true, 1, 1000, 1000, 400, 1, 400, true, 1000},
      {"shrunk below the stored part", false, 11, 700, 1000, 400, 11, 400, true, 1000},
      {"unchanged", false, 11, 700, 1000, 1000, 11, 700, false, 1000},
      // A project read again after it had taken the longer length, but not its end.
      {"the whole recording behind its stored end", true, 1, 1000, 3000, 3000, 1, 3000, true, 1000},
      {"no stored end: read to the end", false, 1, 0, 1, 3000, 1, 0, false, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CInputfileinfo r;
    r.FileName = "A.RMS";
    r.StartSample = c.start;
    r.EndSample = c.end;
    r.SampleCount = c.length;
    RangeNote note;
    EXPECT_EQ(SettleRecordRange(r, c.found, c.whole, note), c.noted);
    EXPECT_EQ(r.SampleCount, c.found);
    EXPECT_EQ(r.StartSample, c.first);
    EXPECT_EQ(r.EndSample, c.last);
    if (c.noted) {
      EXPECT_EQ(note.stored, c.stored);
      EXPECT_EQ(note.found, c.found);
      EXPECT_EQ(note.first, c.first);
      EXPECT_EQ(note.last, c.last);
    }
  }
}

// A macro's start settles the recording's 3000 samples; the recording grows to 5000 before its
// counting step, which reads the 3000 all the same. The next run finds the 5000, and the note
// keeps the length the project knew first.
TEST(RecordRanges, StepsOfARunReadWhatItsStartSettled) {
  doctest::FakeProbe files;
  files.add("A.RMS", 100, 2, 3000);
  CKolvarDoc doc;
  doc.m_folder = "/p/";
  doc.m_standardValues = 1;
  CInputfileinfo r;
  r.FileName = "A.RMS";
  r.FormatCode = 100;
  r.StartSample = 1;
  r.EndSample = r.SampleCount = 1000;
  doc.m_files = {r};
  {
    const CRunOverDocument run(&doc, files.probe());
    EXPECT_EQ(doc.m_files[0].EndSample, 3000u);
    files.add("A.RMS", 100, 2, 5000);
    {
      const CRunOverDocument step(&doc, files.probe());
      SettleRunRanges(doc, files.probe());
    }
    SettleRunRanges(doc, files.probe());
    EXPECT_EQ(doc.m_files[0].EndSample, 3000u);
  }
  ASSERT_EQ(doc.m_rangeNotes.size(), 1u);
  EXPECT_EQ(RangeNoteText(doc.m_rangeNotes[0]),
            "A.RMS: die Aufzeichnung hat 3000 Werte, gespeichert waren 1000; gelesen werden 1 bis 3000");
  SettleRunRanges(doc, files.probe());
  EXPECT_EQ(doc.m_files[0].EndSample, 5000u);
  ASSERT_EQ(doc.m_rangeNotes.size(), 1u);
  EXPECT_EQ(RangeNoteText(doc.m_rangeNotes[0]),
            "A.RMS: die Aufzeichnung hat 5000 Werte, gespeichert waren 1000; gelesen werden 1 bis 5000");
  // Back at the length the project knew: nothing to say any more.
  files.add("A.RMS", 100, 2, 1000);
  SettleRunRanges(doc, files.probe());
  EXPECT_TRUE(doc.m_rangeNotes.empty());
}

}  // namespace
