// Project files: every stored version read from bytes laid out here by hand, the written form
// compared with a hand-laid file, and the checks that keep damaged files from being misread.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <map>

#include "ProjectBytes.h"
#include "core/dataio/diadem/DiademBytes.h"
#include "support/TempDir.h"
#include "core/project/ProjectFile.h"
#include "core/project/RecordRanges.h"
#include "core/project/ProjektDoc.h"
#include "core/project/ProjectSummary.h"
#include "platform/UserReport.h"

namespace {

using projecttest::Bytes;
using projecttest::DamageSettings;

// A probe that answers from a table of known files.
struct FakeFiles {
  // Keyed by the bare file name without a folder, so two files of the same name in different
  // folders would share one entry.
  std::map<std::string, ProbedFile> files;
  // The returned probe captures this object by pointer: the table must outlive every document
  // holding the probe, and entries added after the call are still found. The format code passed in
  // is ignored.
  FileProbe probe() {
    return [this](const CFilename& path, int) -> std::optional<ProbedFile> {
      auto it = files.find(path.GetFileName());
      // An empty answer is how a probe says that the file could not be read; the project reader
      // then marks the record as missing instead of failing.
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
  void add(const std::string& name, int channels, std::uint64_t samples, double fullScale = 10.0,
           int storage = 1) {
    ProbedFile p;
    p.channelCount = channels;
    p.sampleCount = samples;
    // One slot more than there are channels, because channel numbers start at 1 and index these
    // arrays directly; slot 0 belongs to no channel.
    const std::size_t n = static_cast<std::size_t>(channels) + 1;
    p.channelSampleCounts.assign(n, samples);
    p.channelRates.assign(n, 100.0);
    p.channelNames.assign(n, "K");
    p.fullScale.assign(n, fullScale);
    p.storageType.assign(n, storage);
    // The physical limits lie symmetrically around zero, so a full scale of 10 spans 20. Tests
    // that derive a class width from the probed file rely on that span.
    p.physMax.assign(n, fullScale);
    p.physMin.assign(n, -fullScale);
    p.formatCode = 100;
    p.sampleRate = 100.0;
    // Adding a name again replaces its entry, so a test can change a file between two reads.
    files[name] = p;
  }
};

// A current-layout (0xA6) project of one channel and the given file records' names.
std::string CurrentProject(const std::vector<std::string>& names, int channels = 1,
                           double del = 200000.0, unsigned lastWord = 5, unsigned version = 0xA6) {
  // The order of the calls below is the file layout itself. Tests that damage single bytes count
  // offsets from here, so a field added or widened near the start moves the bytes they hit.
  Bytes b;
  b.u8(version).str("Objekt").str("Anhang").i32(channels).i32(channels);
  // The channel numbers are stored without the leading 0 that the document keeps in front of them:
  // one channel is written as 1 and read as {0, 1}.
  for (int c = 1; c <= channels; ++c) b.u16(static_cast<unsigned>(c));
  // The first word is the number of switches, 4, and the four values follow. The document holds
  // them from index 1 on, behind a 0.
  b.u16(4).u16(7).u16(273).u16(1).u16(0);
  b.u16(1).u16(static_cast<unsigned>(names.size())).u16(32);
  // All class records come before the first damage record, so the two kinds need separate loops
  // over the channels.
  for (int c = 0; c < channels; ++c) {
    // width 2, hysteresis 0 (becomes 100), stored count 999 (recomputed), limits 10 / -10
    b.f64(2.0).f64(0.0).i32(999).f64(10.0).f64(-10.0).f64(0.0).u32(0).i32(c + 1).i32(c + 1)
        .zeros(24);
  }
  for (int c = 0; c < channels; ++c)
    b.f64(0.1).f64(0.2).f64(2e6).f64(250.0).f64(12.0).f64(4.0).u16(0).f64(del).u16(1).u16(2)
        .i32(c).f64(7.0);
  // Start 1, end 500 and count 500 describe a full recording of 500 values. A probed file with
  // another sample count makes the reader adjust the record.
  for (const std::string& n : names)
    b.str(n).str("Abschnitt").u16(100).i32(0).i32(3).u64(1).u64(500).u64(500).i32(channels)
        .f64(100.0).u16(0).f64(1.5).f64(2.5).f64(3.5).str("rem");
  // The first value list is a count of 2 followed by the values 1 and 2. A list with the count 0
  // is read as {0}, the leading entry alone.
  b.u16(2).u16(1).u16(2).u16(0).u16(0);
  // The last word passed on here is what the reader returns as m_damCalc.Digits.
  DamageSettings(b, lastWord);
  b.str(kProjectTrailer);
  return b.s;
}

// Document, report and file table live for one test. Several reads within a test go into the same
// document, and the report keeps collecting until it is cleared.
struct ReadFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  FakeFiles files;
  CProjektDoc doc;
  // The folder has to be set before the read, since record names are relative to it. The project's
  // own name is passed without a folder, which is why messages begin with the bare "P.PRJ".
  bool read(const std::string& bytes, ProjectKind kind = ProjectKind::TimeData) {
    doc.m_folder = CFilename(dir.path().string() + "/");
    return ReadProjectBytes(doc, bytes, CFilename("P.PRJ"), kind, files.probe(), report);
  }
};

}  // namespace

TEST_F(ReadFixture, CurrentLayoutReadsEveryField) {
  // 400 samples against the 500 stored in the record: the reader has to shorten the range to what
  // the file still holds.
  files.add("A.RMS", 1, 400);
  ASSERT_TRUE(read(CurrentProject({"A.RMS"})));
  EXPECT_EQ(doc.m_objectText, "Objekt");
  EXPECT_EQ(doc.m_appendixText, "Anhang");
  EXPECT_EQ(doc.m_channelCount, 1);
  EXPECT_EQ(doc.m_channels, (std::vector<unsigned>{0, 1}));
  EXPECT_EQ(doc.m_switches, (std::vector<unsigned>{0, 7, 273, 1, 0}));
  EXPECT_EQ(doc.m_standardValues, 1);
  EXPECT_EQ(doc.m_classCount, 32);
  ASSERT_EQ(doc.m_classInfos.size(), 1u);
  EXPECT_EQ(doc.m_classInfos[0].ClassCount, 10);  // (10 - -10) / 2 + 0.9
  EXPECT_EQ(doc.m_classInfos[0].Hysteresis, 100.0);
  EXPECT_EQ(doc.m_classInfos[0].AutoRange, 1);
  ASSERT_EQ(doc.m_damageParams.size(), 1u);
  const CMainDamageParams& d = doc.m_damageParams[0];
  EXPECT_EQ(d.TanaTen, 0.1);
  EXPECT_EQ(d.TanaComp, 0.2);
  EXPECT_EQ(d.LC, 2e6);
  EXPECT_EQ(d.ELim, 250.0);
  EXPECT_EQ(d.ELimProc, 12.0);
  EXPECT_EQ(d.k, 4.0);
  EXPECT_EQ(d.MeanStress, 1);
  EXPECT_EQ(d.Haigh, 2);
  EXPECT_EQ(d.ks, 7.0);
  ASSERT_EQ(doc.m_files.size(), 1u);
  const CInputfileinfo& f = doc.m_files[0];
  EXPECT_EQ(f.FileName, "A.RMS");
  EXPECT_EQ(f.Description, "Abschnitt");
  EXPECT_EQ(f.FileKind, 3);
  // The file has shrunk to 400 samples: the whole recording (the standard values) is what is
  // read of it now, and the project says so.
  EXPECT_EQ(f.EndSample, 400u);
  EXPECT_EQ(f.SampleCount, 400u);
  ASSERT_EQ(doc.m_rangeNotes.size(), 1u);
  EXPECT_EQ(RangeNoteText(doc.m_rangeNotes[0]),
            "A.RMS: die Aufzeichnung hat 400 Werte, gespeichert waren 500; gelesen werden 1 bis 400");
  EXPECT_EQ(f.Factor, 1.5);
  EXPECT_EQ(f.Distance, 2.5);
  EXPECT_EQ(f.Number, 3.5);
  EXPECT_EQ(f.Note, "rem");
  EXPECT_EQ(doc.m_valueLists[0], (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(doc.m_valueLists[1], (std::vector<unsigned>{0}));
  EXPECT_EQ(doc.m_damCalc.Flags, 162);
  EXPECT_EQ(doc.m_damCalc.Digits, 5);
  // A shortened recording is kept as a range note in the document and raises no message.
  EXPECT_TRUE(report.texts().empty());
}

// Both ranges are tested at their edges. DEL must lie strictly between 1 and 1e7, so 1.0 and 1e7
// fall back while 1.5 and 9999999 are kept. Digits may be 1 to 8, so 0 and 9 become 4. A value out
// of range does not make the read fail.
TEST_F(ReadFixture, DelCycleNumberAndDigitsOutsideTheirRangesKeepDefaults) {
  files.add("A.RMS", 1, 500);
  const CMainDamageParams defaults;
  struct Case { double del; unsigned digits; double wantDel; int wantDigits; };
  for (const Case c : {Case{1.0, 0, defaults.DEL, 4}, Case{1e7, 9, defaults.DEL, 4},
                       Case{1.5, 8, 1.5, 8}, Case{9999999.0, 1, 9999999.0, 1}}) {
    ASSERT_TRUE(read(CurrentProject({"A.RMS"}, 1, c.del, c.digits)));
    EXPECT_EQ(doc.m_damageParams[0].DEL, c.wantDel) << c.del;
    EXPECT_EQ(doc.m_damCalc.Digits, c.wantDigits) << c.digits;
  }
}

TEST_F(ReadFixture, OlderVersionsReadTheirNarrowerRecords) {
  files.add("A.RMS", 1, 5000);
  ASSERT_TRUE(read(projecttest::ProjectA3()));
  EXPECT_EQ(doc.m_classInfos[0].ClassWidth, 0.25);  // the single-precision value, widened
  EXPECT_EQ(doc.m_classInfos[0].Upper, 8.0);
  EXPECT_EQ(doc.m_classInfos[0].Lower, -8.0);
  EXPECT_EQ(doc.m_classInfos[0].ClassCount, 64);    // 16 / 0.25 + 0.9
  EXPECT_EQ(doc.m_classInfos[0].Hysteresis, 100.0);
  EXPECT_EQ(doc.m_damageParams[0].DEL, 5e5);
  EXPECT_EQ(doc.m_damageParams[0].ks, 4.0);          // taken from k
  EXPECT_EQ(doc.m_damageParams[0].ModK, 1);
  const CInputfileinfo& f = doc.m_files.at(0);
  EXPECT_EQ(f.StartSample, 10u);
  // The stored end of 4000 lies inside the 5000 samples of the file, so the chosen range stays as
  // it is and the sample count alone follows the file.
  EXPECT_EQ(f.EndSample, 4000u);
  EXPECT_EQ(f.SampleCount, 5000u);  // raised to the file's count
  EXPECT_EQ(f.ResultType, 0);       // 600 is outside 0..503
  EXPECT_EQ(f.ClassCount, 64);      // 300 is outside 0..256
  EXPECT_EQ(f.Factor, 2.0);
  EXPECT_EQ(f.Distance, 1.0);
  EXPECT_EQ(f.Note, "R");
}

TEST_F(ReadFixture, VersionA5TakesKsFromKAndA1HasNoMultiplier) {
  files.add("A.RMS", 1, 500);
  // Apart from the version byte these are the bytes of the current layout, and they still hold 7.0
  // in the place of ks. The version alone makes the reader take ks from k, which is 4.0.
  std::string a5 = CurrentProject({"A.RMS"}, 1, 200000.0, 5, 0xA5);
  ASSERT_TRUE(read(a5));
  EXPECT_EQ(doc.m_damageParams[0].ks, 4.0);
  EXPECT_EQ(doc.m_damageParams[0].MeanStress, 1);

  ASSERT_TRUE(read(projecttest::ProjectA1()));
  // With no multiplier in the file the factor has to become the neutral 1.0. The same document
  // held 1.5 from the read before, so a value left over would show.
  EXPECT_EQ(doc.m_files.at(0).Factor, 1.0);
  EXPECT_EQ(doc.m_classInfos.at(0).ClassCount, 8);
}

TEST_F(ReadFixture, OldestLayoutWithDamageRecords) {
  files.add("A.RMS", 2, 300);
  ASSERT_TRUE(read(projecttest::ProjectOldest(0x9F)));
  EXPECT_EQ(doc.m_switches[1], 5u);
  ASSERT_EQ(doc.m_classInfos.size(), 2u);
  EXPECT_EQ(doc.m_classInfos[0].ClassCount, 16);
  EXPECT_EQ(doc.m_classInfos[1].ClassCount, 10);
  EXPECT_EQ(doc.m_damageParams[1].TanaComp, 0.3);
  EXPECT_EQ(doc.m_damageParams[1].ELimProc, 10.0);
  const CInputfileinfo& f = doc.m_files.at(0);
  // The file holds 300 samples, and the end of the range is brought down to that.
  EXPECT_EQ(f.EndSample, 300u);
  EXPECT_EQ(f.SampleCount, 300u);  // the oldest reader lowers the count as well
  EXPECT_EQ(f.FileKind, 3);
  EXPECT_EQ(f.SampleRate, 20.0);
  EXPECT_EQ(doc.m_valueLists[0], (std::vector<unsigned>{0, 2}));
  EXPECT_EQ(doc.m_damCalc.Digits, 7);
}

// Whatever the damage, the reader returns false and gives one and the same message. The cases are
// an unknown version byte, no bytes at all, a time-data project opened as counting results, a file
// cut in half, and two counts that cannot be right.
TEST_F(ReadFixture, RefusedAndDamagedFilesFailWithTheProjectMessage) {
  files.add("A.RMS", 1, 500);
  const std::string good = CurrentProject({"A.RMS"});
  struct Case { std::string bytes; ProjectKind kind; };
  std::string hugeCount = good;
  // Offset 15: one version byte, then two strings of six characters with a length byte each.
  // Together with the next byte the count becomes 0x7FFF, that is 32767 instead of 1.
  hugeCount[1 + 7 + 7] = '\xFF';  // Nc's low byte: far more class records than the file holds
  hugeCount[1 + 7 + 7 + 1] = '\x7F';
  std::string tooManySwitches = good;
  // Offset 25: past the 15 bytes above come two four-byte counts and one two-byte channel number.
  // The byte hit is the low one of the switch count, which goes from 4 to 9.
  tooManySwitches[1 + 7 + 7 + 8 + 2] = 9;
  for (const Case& c : {Case{"\x42rest", ProjectKind::TimeData}, Case{"", ProjectKind::TimeData},
                        Case{good, ProjectKind::CountingResults},
                        Case{good.substr(0, good.size() / 2), ProjectKind::TimeData},
                        Case{hugeCount, ProjectKind::TimeData},
                        Case{tooManySwitches, ProjectKind::TimeData}}) {
    // The report collects across cases; without clearing it the check for exactly one message
    // would fail from the second case on.
    report.clear();
    EXPECT_FALSE(read(c.bytes, c.kind));
    ASSERT_EQ(report.texts().size(), 1u);
    EXPECT_EQ(report.texts()[0], "P.PRJ: \n Dies ist kein Projektfile !!");
    EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
  }
}

TEST_F(ReadFixture, MissingDataFilesStayInTheProjectAndAreNamed) {
  files.add("A.RMS", 1, 500);
  // The missing file comes first on purpose of the check: the reader must go on to A.RMS behind
  // it, and the record keeps its place so that indices into the file list stay valid.
  ASSERT_TRUE(read(CurrentProject({"GONE.RMS", "A.RMS"})));
  ASSERT_EQ(doc.m_files.size(), 2u);
  EXPECT_TRUE(doc.IsFileMissing(0));
  EXPECT_FALSE(doc.IsFileMissing(1));
  EXPECT_EQ(doc.m_files[0].EndSample, 500u);  // untouched: nothing was read from it
  ASSERT_EQ(report.texts().size(), 1u);
  // The line break belongs to the searched text: the missing name starts a line of its own in the
  // message.
  EXPECT_NE(report.texts()[0].find("\nGONE.RMS"), std::string::npos);
  EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Warning);
}

TEST_F(ReadFixture, ChannelCountOfADataFileMustMatchItsRecord) {
  // The file has three channels, its record says one. Unlike a missing file, which leaves the
  // project usable with a warning, this contradiction refuses the whole project.
  files.add("A.RMS", 3, 500);
  EXPECT_FALSE(read(CurrentProject({"A.RMS"})));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0],
            "Kanalanzahl Projekt und Datei sind unterschiedlich\n Projekt kann nicht geladen werden!");
}

TEST_F(ReadFixture, FullScaleMismatchNeedsMoreThanOneHundredthPercent) {
  // The larger full scale is kept only where the difference counts as a mismatch.
  struct Case { double second; int storage; int mismatch; double kept; };
  // One hundredth percent of 10 is 0.001: a difference of 0.0005 passes, 0.002 counts. With
  // storage type 2 or 128 the same 0.002 is not counted. In the last case the second scale is the
  // smaller one, so there is a mismatch but 10.0 stays.
  for (const Case c : {Case{10.0005, 1, 0, 10.0}, Case{10.002, 1, 1, 10.002},
                       Case{10.002, 2, 0, 10.0}, Case{10.002, 128, 0, 10.0},
                       Case{9.998, 1, 1, 10.0}}) {
    files.files.clear();
    files.add("A.RMS", 1, 500, 10.0);
    files.add("B.RMS", 1, 500, c.second, c.storage);
    ASSERT_TRUE(read(CurrentProject({"A.RMS", "B.RMS"})));
    // The document is reused, and a case expecting 0 follows one that gave 1, so each read has to
    // set the flag anew.
    EXPECT_EQ(doc.m_fullScaleMismatch, c.mismatch) << c.second << " " << c.storage;
    EXPECT_EQ(doc.m_fullScale.at(1), c.kept);
  }
}

// The document is filled with the values that CurrentProject lays out by hand, and the two byte
// strings must be equal. A change to the written layout therefore has to be made in that helper
// too, and the reading tests then check it as well.
TEST(ProjectWrite, WrittenBytesFollowTheCurrentLayout) {
  CKolvarDoc doc;
  doc.m_objectText = "Objekt";
  doc.m_appendixText = "Anhang";
  doc.m_channelCount = 1;
  doc.m_channels = {0, 1};
  doc.m_switches = {0, 7, 273, 1, 0};
  doc.m_standardValues = 1;
  doc.m_classCount = 32;
  CMainClassInfo c;
  c.ClassWidth = 2.0;
  // The hysteresis of 0 and the class count of 999 must come out unchanged. Replacing them by 100
  // and a computed count is the work of the reader, not of the writer.
  c.Hysteresis = 0.0;
  c.ClassCount = 999;
  c.Upper = 10.0;
  c.Lower = -10.0;
  doc.m_classInfos = {c};
  CMainDamageParams d;
  d.TanaTen = 0.1; d.TanaComp = 0.2; d.LC = 2e6; d.ELim = 250.0; d.ELimProc = 12.0; d.k = 4.0;
  d.ModK = 0; d.DEL = 200000.0; d.MeanStress = 1; d.Haigh = 2; d.ks = 7.0;
  doc.m_damageParams = {d};
  CInputfileinfo f;
  f.FileName = "A.RMS"; f.Description = "Abschnitt"; f.FormatCode = 100; f.FileKind = 3;
  f.StartSample = 1; f.EndSample = 500; f.SampleCount = 500; f.ChannelCount = 1;
  f.SampleRate = 100.0; f.ClassCount = 0; f.Factor = 1.5; f.Distance = 2.5; f.Number = 3.5;
  f.Note = "rem";
  doc.m_files = {f};
  // The leading 0 is not written; the file gets the count 2 and then 1 and 2.
  doc.m_valueLists[0] = {0, 1, 2};
  doc.m_damCalc.Flags = 162;
  doc.m_damCalc.Digits = 5;
  const std::string want = CurrentProject({"A.RMS"});
  EXPECT_EQ(WriteProjectBytes(doc, PROJECT_VERSION_PRJ), want);
  // The trailer is stored like the other strings, with its length in front: 62 is 0x3E, and that
  // byte stands 63 bytes before the end of the file.
  ASSERT_EQ(std::strlen(kProjectTrailer), 62u);
  EXPECT_EQ(want.substr(want.size() - 63, 1), "\x3E");

  // A results file differs from a project file in its version byte alone; everything behind it is
  // identical.
  const std::string prc = WriteProjectBytes(doc, PROJECT_VERSION_RESULTS);
  EXPECT_EQ(static_cast<unsigned char>(prc[0]), 0xC1);
  EXPECT_EQ(prc.substr(1), want.substr(1));

  doc.m_classInfos.clear();  // fewer records than channels: refused, not read past the array
  EXPECT_ANY_THROW(WriteProjectBytes(doc, PROJECT_VERSION_PRJ));
}

TEST(ProjectWrite, ListingFileNamesEveryRecord) {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  doc.m_objectText = "Achse";
  CInputfileinfo a;
  // 1000 samples at 200 Hz are listed as 5.00 sec; the second record, with 1 sample at 3 Hz, as
  // 0.33 sec.
  a.FileName = "KURZ.RMS"; a.Description = "S1"; a.EndSample = 1000; a.SampleRate = 200.0;
  CInputfileinfo b = a;
  // Longer than the name column: the name must appear uncut, while the short one is padded with
  // blanks.
  b.FileName = std::string(40, 'N');
  b.EndSample = 1;
  b.SampleRate = 3.0;
  doc.m_files = {a, b};
  const CFilename prj(dir.path().string() + "/X.PRJ");
  ASSERT_TRUE(WriteListingFile(doc, prj));
  // The listing lies beside the project under the same name, with the extension replaced by txp.
  const std::string text = kvtest::readBytes(dir.path() / "X.txp");
  // The expected text is given in single-byte characters, 0xC4 and 0xDF for the two German
  // letters, with CR LF at the line ends. Saving it as UTF-8 would break the comparison.
  const std::string want =
      "ACHTUNG!!!! Dieser File dient als Information \r\n"
      "             \xC4nderungen haben KEINEN Einflu\xDF auf die Daten-Verarbeitung!!\r\n"
      "Me\xDF" "objekt:     \tAchse\r\n"
      "KURZ.RMS                      \tS1\t5.00 sec\t200.0 Hz\r\n" +
      std::string(40, 'N') + "\tS1\t0.33 sec\t3.0 Hz\r\n";
  EXPECT_EQ(text, want);
}

TEST(ProjectDocument, EmptyProjectIsWrittenAndOpensAgain) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  CProjektDoc doc;
  doc.OnNewDocument();
  const CFilename path(dir.path().string() + "/LEER.PRJ");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  CProjektDoc again;
  EXPECT_TRUE(again.OnOpenDocument(path, report));
  EXPECT_TRUE(again.m_files.empty());
  // 273 is what OnNewDocument put into the saved document, so the switches made the way through
  // the file.
  EXPECT_EQ(again.m_switches[2], 273u);
  EXPECT_TRUE(report.texts().empty());
}

TEST(ProjectDocument, NewProjectDefaultsAndCopies) {
  CProjektDoc doc;
  doc.OnNewDocument();
  EXPECT_EQ(doc.m_switches[1], 7u);
  EXPECT_EQ(doc.m_switches[2], 273u);
  EXPECT_EQ(doc.m_damCalc.Flags, 162);
  EXPECT_EQ(doc.m_classCount, 64);
  EXPECT_EQ(doc.m_standardValues, 1);
  EXPECT_EQ(doc.m_objectText, "");
  EXPECT_EQ(doc.m_appendixText, "                   Beilagen Text             ");

  CKolvarDoc base;
  // A plain CKolvarDoc starts with other calculation flags than a new project: 130 here, 162 after
  // OnNewDocument.
  EXPECT_EQ(base.m_damCalc.Flags, 130);
  EXPECT_EQ(base.m_damCalc.Text, "not used");
  EXPECT_EQ(base.m_damCalc.Digits, 4);

  // These values differ from the defaults on purpose of the comparison below: 17 against 64, 1
  // against 0 and {0, 3} against {0}. That tells a member that is copied from one that starts
  // afresh.
  doc.m_classCount = 17;
  doc.m_reportFlags = 1;
  doc.m_valueLists[0] = {0, 3};
  doc.m_channels = {0, 2};
  doc.m_files.resize(2);
  // The copy constructor takes over files, channels and switches, but gives class count, report
  // flags and value lists their defaults. Code that needs those in the copy has to set them
  // itself.
  CKolvarDoc copy(doc);
  EXPECT_EQ(copy.m_files.size(), 2u);
  EXPECT_EQ(copy.m_channels, doc.m_channels);
  EXPECT_EQ(copy.m_switches, doc.m_switches);
  EXPECT_EQ(copy.m_classCount, 64);
  EXPECT_EQ(copy.m_reportFlags, 0);
  EXPECT_EQ(copy.m_valueLists[0], std::vector<unsigned>{0});
  copy.m_files[0].FileName = "changed";
  EXPECT_EQ(doc.m_files[0].FileName, "");  // the copy is its own
}

TEST(ProjectDocument, SuffixGoesBeforeTheLastDot) {
  CKolvarDoc doc;
  for (const char* n : {"A.RMS", "A.B.RMS", "A", ".RMS"}) {
    CInputfileinfo f;
    f.FileName = n;
    doc.m_files.push_back(f);
  }
  doc.AddSuffixToFileNames("_X");
  EXPECT_EQ(doc.m_files[0].FileName, "A_X.RMS");
  EXPECT_EQ(doc.m_files[1].FileName, "A.B_X.RMS");
  EXPECT_EQ(doc.m_files[2].FileName, "A_X");
  // A dot in first place does not count as the start of an extension, so the suffix goes to the
  // end, as for a name without a dot.
  EXPECT_EQ(doc.m_files[3].FileName, ".RMS_X");
}

TEST(ProjectDocument, ChangingTheFileListRebuildsTheChannelRecords) {
  FakeFiles files;
  files.add("A.RMS", 3, 100);
  files.add("B.RMS", 2, 100);
  CProjektDoc doc;
  doc.SetFileProbe(files.probe());
  CInputfileinfo a;
  a.FileName = "A.RMS";
  a.ChannelCount = 3;
  ASSERT_TRUE(doc.TakeFileList({a}));
  EXPECT_EQ(doc.m_classInfos.size(), 3u);
  EXPECT_EQ(doc.m_damageParams.size(), 3u);
  EXPECT_EQ(doc.m_classInfos[0].Upper, 10.0);
  // The limits come from the probed file, 10 and -10; the span of 20 divided into 64 classes gives
  // a width of 0.3125.
  EXPECT_EQ(doc.m_classInfos[0].ClassWidth, 20.0 / 64);
  CInputfileinfo b;
  b.FileName = "B.RMS";
  b.ChannelCount = 2;
  // {0} is the empty channel list, so the second file list is taken with no channel chosen.
  doc.m_channels = {0};
  ASSERT_TRUE(doc.TakeFileList({b}));
  EXPECT_EQ(doc.m_channelCount, 2);
  // Going from three channels to two must leave two records: the old ones are replaced, not kept
  // or added to.
  EXPECT_EQ(doc.m_classInfos.size(), 2u);
  EXPECT_EQ(doc.m_damageParams.size(), 2u);
  // An empty file list is refused here, although a project without files can be saved and opened.
  EXPECT_FALSE(doc.TakeFileList({}));
}

TEST(ProjectDocument, UnreadableFirstFileStillGivesOneClassRecordPerChannel) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  FakeFiles files;  // knows no file: the first file cannot be read
  CProjektDoc doc;
  doc.OnNewDocument();
  doc.SetFileProbe(files.probe());
  doc.m_folder = CFilename(dir.path().string() + "/");
  CInputfileinfo a;
  a.FileName = "GONE.RMS";
  a.ChannelCount = 3;
  a.FormatCode = 100;
  a.FileKind = 1;
  ASSERT_TRUE(doc.TakeFileList({a}));
  // Nothing can be probed, so the channel count comes from the record itself.
  EXPECT_EQ(doc.m_channelCount, 3);
  ASSERT_EQ(doc.m_classInfos.size(), 3u);
  EXPECT_EQ(doc.m_damageParams.size(), 3u);
  const CMainClassInfo defaults;
  for (const CMainClassInfo& c : doc.m_classInfos) {
    EXPECT_EQ(c.Upper, defaults.Upper);
    EXPECT_EQ(c.Lower, defaults.Lower);
    EXPECT_EQ(c.ClassCount, 64);
    // The default limits span 200, and 64 classes over that give a width of 3.125.
    EXPECT_EQ(c.ClassWidth, 200.0 / 64);
  }
  // The project is written and reads back with its three channels.
  const CFilename path(dir.path().string() + "/GONE.PRJ");
  // Writing throws when there are fewer class records than channels, so a save that goes through
  // also shows that the two agree.
  ASSERT_NO_THROW(ASSERT_TRUE(doc.OnSaveDocument(path)));
  CProjektDoc again;
  // Opening already looks up the data files, so the probe has to be set before it.
  again.SetFileProbe(files.probe());
  again.OnOpenDocument(path, report);
  EXPECT_EQ(again.m_files.size(), 1u);
  EXPECT_EQ(again.m_classInfos.size(), 3u);
}

TEST(ProjectSummary, ColumnsFollowTheLastFileName) {
  CKolvarDoc doc;
  doc.m_folder = "/p/";
  doc.m_title = "X.PRJ";
  doc.m_channels = {0, 1, 2};
  CInputfileinfo a;
  a.FileName = std::string(50, 'A');
  a.StartSample = 1;
  // More than 32 bits can hold (4294967295 at most), so a narrowed sample number would show in the
  // printed line.
  a.EndSample = 5000000000ull;
  a.SampleCount = 5000000000ull;
  CInputfileinfo b;
  b.FileName = std::string(39, 'B');  // 40 with its blank: 10 more than the minimum of 30
  b.StartSample = 7;
  b.EndSample = 70;
  b.SampleCount = 700;
  doc.m_files = {a, b};
  const std::vector<std::string> lines = ProjectSummaryLines(doc);
  // Eight heading lines, then one line for each file.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Datei                : /p/X.PRJ");
  // The number printed is that of the entries in m_channels behind the leading 0; m_channelCount
  // is not set in this test.
  EXPECT_EQ(lines[2], "Anzahl der Kanaele   : 2");
  EXPECT_EQ(lines[3], "Standardwerte        : Nein");
  EXPECT_EQ(lines[4], "Reportdatei          : Nein");
  EXPECT_EQ(lines[5], "Anzahl Eingabefiles  : 2");
  EXPECT_EQ(lines[7], "Dateiname " + std::string(10, ' ') +
                          "                              Startpkt       Endpkt       MaxEndpkt");
  // The longer first name only makes its own line longer; large numbers print in full.
  EXPECT_EQ(lines[8], std::string(50, 'A') + std::string(5, ' ') + "1" + std::string(5, ' ') +
                          "5000000000" + std::string(6, ' ') + "5000000000  ");
  // The end value takes 15 columns in both lines, 13 blanks with 70 and 5 with the ten-digit
  // number; the last value takes 16 in the same way.
  EXPECT_EQ(lines[9], std::string(39, 'B') + " " + std::string(15, ' ') + "7" +
                          std::string(13, ' ') + "70" + std::string(13, ' ') + "700  ");
}

// The probe through the input-file factory reads a record's file as the project reader does: a
// file that cannot be opened is reported once, by the data-file layer, to the report the project
// is read with (before the project's own list of missing files); a DIAdem-style file hands over
// its description.
TEST(DefaultFileProbe, OneReportPerMissingFileAndTheDescription) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport processWide, callers;
  // While this scope lives, a message sent to the process-wide report lands in processWide. That
  // it stays empty shows that the data-file layer used the report handed to the reader.
  kv::ScopedUserReport scope(processWide);
  CProjektDoc doc;
  doc.m_folder = CFilename(dir.path().string() + "/");
  ReadProjectBytes(doc, CurrentProject({"GONE.RMS"}), CFilename("P.PRJ"), ProjectKind::TimeData,
                   DefaultFileProbe(), callers);
  const std::vector<std::string> texts = callers.texts();
  ASSERT_EQ(texts.size(), 2u);
  // rfind with position 0 tests the beginning of the text: folder, name and message are fixed,
  // what follows them is not.
  EXPECT_EQ(texts[0].rfind(doc.m_folder + "GONE.RMS: konnte Datei nicht öffnen !!", 0), 0u) << texts[0];
  EXPECT_NE(texts[1].find("nicht gefunden"), std::string::npos) << texts[1];
  EXPECT_NE(texts[1].find("GONE.RMS"), std::string::npos) << texts[1];
  EXPECT_TRUE(processWide.requests().empty());

  using namespace diademtest;
  ExplicitChannel ch;
  ch.count = 1;
  kvtest::writeBytes(dir / "M.DAT", globalHeader("106,Memo\n102,\"Messung 1\"\n") + explicitChannel(ch));
  // Two zero bytes are the one 16-bit value that the channel's count of 1 asks for.
  kvtest::writeBytes(dir / "DATA.I16", std::string(2, '\0'));
  const std::optional<ProbedFile> f = DefaultFileProbe()(CFilename(dir / "M.DAT"), 600);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->formatCode, 600);
  // The quotes around the text in the header are not part of the description.
  EXPECT_EQ(f->description, "Messung 1");
}
