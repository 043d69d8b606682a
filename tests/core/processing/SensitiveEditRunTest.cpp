// The sensitive-edit and damage-fit runs over a small RPC III file: the edited "_amp" copy, the
// counting result beside the file and equal to a plain rainflow count of that copy, the marker
// file, the two report styles, and the
// runs that stop (unreadable file, result not creatable) or are cancelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ProcessingFixture.h"
#include "core/counting/RainflowN.h"
#include "core/dataio/RPCFile.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "core/processing/SensitiveEditRun.h"
#include "platform/TextFile.h"

namespace {

using namespace proctest;

constexpr unsigned kSeClasses = 16;

class SensitiveEditRunTest : public RunTest {
 protected:
  // Two channels of decaying oscillations of different periods: many cycles of many sizes.
  CKolvarDoc RpcDocument(bool logging) {
    SignalSpec spec;
    spec.code = FT_RPC;
    spec.channels = 2;
    spec.samples = 400;
    writeSignal(dir.path(), "run7.RSP", spec, [](std::uint64_t s, int c) {
      const double t = static_cast<double>(s);
      return 8.0 * std::exp(-t / 300.0) * std::sin(t / (2.0 + c)) + (c == 2 ? std::sin(t / 17.0) : 0.0);
    });
    CKolvarDoc doc = document(dir.path(), {record("run7.RSP", FT_RPC, 1, 400)}, logging);
    doc.m_channels = {0, 1, 2};
    doc.m_classCount = kSeClasses;
    doc.m_classInfos.assign(2, CMainClassInfo());
    for (CMainClassInfo& ci : doc.m_classInfos) {
      ci.AutoRange = 0;
      ci.Lower = -20.0;
      ci.Upper = 20.0;
      ci.ClassCount = kSeClasses;
      ci.ClassWidth = 40.0 / kSeClasses;
      ci.Hysteresis = 50.0;
    }
    doc.m_damageParams.assign(2, CMainDamageParams());
    return doc;
  }
  CSensitiveEditSettings Settings(CSensitiveEditSettings::Kind kind) {
    CSensitiveEditSettings s;
    s.kind = kind;
    s.multipliers = {{1.0, 1.0}, {1.5, 2.0}};
    return s;
  }
  // The matrices of every channel of a counting result.
  std::vector<std::vector<std::uint64_t>> Matrices(const std::filesystem::path& path) {
    CRPCFile f(CFilename(path.string()));
    std::vector<std::vector<std::uint64_t>> out;
    if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f.ReadHeader(0))
      return out;
    for (int c = 1; c <= 2; ++c) {
      out.emplace_back((kSeClasses + 1) * (kSeClasses + 1), 0);
      f.ReadCountMatrix(c, 0, nullptr, nullptr, out.back().data());
    }
    return out;
  }
  // A file counted by the plain rainflow evaluation, without sensitive edit.
  std::vector<std::vector<std::uint64_t>> PlainCount(CKolvarDoc& doc, const char* name = "run7.RSP") {
    const std::filesystem::path plain = dir.path() / "plain.RAI";
    std::unique_ptr<CInputfile> in(OpenInputFile(CFilename((dir.path() / name).string()), FT_RPC));
    EXPECT_TRUE(in);
    if (!in) return {};
    in->AllocateBuffers(nullptr, 0, 0);
    CRPCFile rai(CFilename(plain.string()));
    EXPECT_TRUE(rai.Open(kCreate | CFile::shareExclusive, false));
    std::filesystem::remove(plain);
    std::vector<std::vector<int>> axes{{0, 1, 2}};
    EXPECT_NE(rai.WriteResultHeader(1, 400, kSeClasses, in.get(), &axes, &doc.m_classInfos, "Rainflow", 400), 0);
    EXPECT_TRUE(rai.ReadHeader(0));
    {
      CRainflowN rf(kSeClasses, &rai, in.get(), &doc.m_channels, &doc.m_classInfos, doc.m_damageParams,
                    &doc.m_files[0], doc.m_appendixText, nullptr, "Rainflow");
      CEvaluationArgs a;
      a.First = 1;
      a.Last = 400;
      a.OutputFlags = RF_OUT_TABLE;
      EXPECT_EQ(rf.ProcessChannel(a), 0);
    }
    in->FreeBuffers();
    rai.FreeBuffers();
    rai.Close();
    return Matrices(plain);
  }
  std::vector<std::string> LogLines(const char* name) {
    std::vector<std::string> lines;
    kv::readTextLines(dir / name, lines);
    return lines;
  }
};

int SeCountLines(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& l : lines) n += l == text ? 1 : 0;
  return n;
}

}  // namespace

// The copy changes exactly the channels whose multipliers are not 1 — channel 2's range by
// Mul.Max 1.5, then its damage (S-N slope 5, elementary Miner) by Mul.Schad 2, so its deviation
// from the middle of its range grows by 1.5 * 2^(1/5) — and the count is that of the copy.
TEST_F(SensitiveEditRunTest, EditsTheCopyAsTheMultipliersSayAndCountsItWithMarkerFileAndLog) {
  CKolvarDoc doc = RpcDocument(true);
  const CSensitiveEditSettings settings = Settings(CSensitiveEditSettings::Kind::SensitiveEdit);
  const CSensitiveEditOutcome out = RunSensitiveEdit(doc, settings, progress, report);
  EXPECT_FALSE(out.stopped);
  EXPECT_FALSE(out.cancelled);
  EXPECT_TRUE(report.texts().empty()) << report.texts().front();
  // The data file's extension is kept in the result's name.
  const std::filesystem::path rai = dir.path() / "run7.RSP.RAI";
  ASSERT_EQ(out.results.size(), 1u);
  EXPECT_EQ(out.results[0].ToPath(), rai);
  ASSERT_EQ(out.edited.size(), 1u);
  EXPECT_EQ(out.edited[0].ToPath(), dir.path() / "run7_amp.RSP");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "run7.RSP.PEAK"));
  EXPECT_EQ(progress.Counter(1), "0");

  {
    std::unique_ptr<CInputfile> in(OpenInputFile(CFilename((dir.path() / "run7.RSP").string()), FT_RPC));
    std::unique_ptr<CInputfile> amp(OpenInputFile(out.edited[0], FT_RPC));
    ASSERT_TRUE(in && amp);
    EXPECT_EQ(amp->GetOperation().rfind(" RSE"), amp->GetOperation().size() - 4) << amp->GetOperation();
    in->AllocateBuffers(nullptr, 0, 0);
    amp->AllocateBuffers(nullptr, 0, 0);
    std::vector<double> a1(400), a2(400), b1(400), b2(400);
    in->ReadChannelPhysical(1, 1, 400, a1.data());
    in->ReadChannelPhysical(2, 1, 400, a2.data());
    amp->ReadChannelPhysical(1, 1, 400, b1.data());
    amp->ReadChannelPhysical(2, 1, 400, b2.data());
    EXPECT_EQ(a1, b1);
    const auto [lo, hi] = std::minmax_element(a2.begin(), a2.end());
    const double middle = 0.5 * (*lo + *hi), factor = 1.5 * std::pow(2.0, 0.2);
    const double step = 2.0 * 1.05 * std::max(std::fabs(middle + (*lo - middle) * factor),
                                              std::fabs(middle + (*hi - middle) * factor)) / 65506.0;
    for (std::size_t k = 0; k < 400; ++k)
      ASSERT_NEAR(b2[k], middle + (a2[k] - middle) * factor, step) << k;
  }

  const auto counted = Matrices(rai);
  const auto plain = PlainCount(doc);
  const auto ofCopy = PlainCount(doc, "run7_amp.RSP");
  ASSERT_EQ(counted.size(), 2u);
  EXPECT_EQ(counted, ofCopy);
  EXPECT_EQ(counted[0], plain[0]);
  EXPECT_NE(counted[1], plain[1]);
  std::uint64_t total = 0;
  for (const auto& m : counted)
    for (std::uint64_t v : m) total += v;
  EXPECT_GT(total, 20u);

  // A second run replaces the result and its marker file and continues the report.
  std::filesystem::remove(dir.path() / "plain.RAI");
  const std::string marker = fileBytes(dir.path() / "run7.RSP.PEAK");
  kvtest::writeBytes(dir.path() / "run7.RSP.PEAK", "earlier markers");
  const CSensitiveEditOutcome again = RunSensitiveEdit(doc, settings, progress, report);
  EXPECT_EQ(again.results.size(), 1u);
  EXPECT_EQ(Matrices(rai), ofCopy);
  EXPECT_EQ(fileBytes(dir.path() / "run7.RSP.PEAK"), marker);
  const std::vector<std::string> lines = LogLines("run7.RSP.LOG");
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], "REPORT - DATENVERARBEITUNG");
  EXPECT_EQ(lines[1], "Bearbeite run7.RSP");
  EXPECT_EQ(lines[2], "LOG: Rainflow ");
  EXPECT_EQ(lines[3], "Input : " + (dir.path() / "run7.RSP").string() + " ");
  EXPECT_EQ(lines[4], "Output: " + rai.string() + " ");
  EXPECT_EQ(lines[5], "LOG: Rainflow Sensitive Edit ");
  EXPECT_EQ(lines[6], "Input : " + (dir.path() / "run7.RSP").string() + " ");
  EXPECT_EQ(lines[7], "Output: " + (dir.path() / "run7_amp.RSP").string() + " ");
  EXPECT_EQ(lines[8].rfind("Start analysis     : ", 0), 0u) << lines[8];
  EXPECT_EQ(SeCountLines(lines, "REPORT - DATENVERARBEITUNG"), 2);
  EXPECT_EQ(SeCountLines(lines, "END Analysis Rainflow "), 2);
}

TEST_F(SensitiveEditRunTest, DamageFitWritesTheDamageCheckFileFirstAndItsOwnReportLines) {
  CKolvarDoc doc = RpcDocument(true);
  const CSensitiveEditOutcome out =
      RunSensitiveEdit(doc, Settings(CSensitiveEditSettings::Kind::DamageFit), progress, report);
  ASSERT_EQ(out.results.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "run7.RSP.RAI"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "run7_schad.RSP"));
  const std::vector<std::string> lines = LogLines("run7.RSP.LOG");
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "REPORT - DATENVERARBEITUNG");
  EXPECT_EQ(lines[1], "Bearbeite run7.RSP");
  EXPECT_EQ(lines[2], "Rainflow:\tvon 16.12.26 - 09:30:00 ");
  EXPECT_EQ(lines[3], "LOG: Rainflow Sensitive Edit ");
  EXPECT_EQ(lines[5], "Output: " + (dir.path() / "run7_amp.RSP").string() + " ");
  EXPECT_EQ(lines[6], "bis 16.12.26 - 09:30:00 ");
  EXPECT_EQ(lines[7], "Ende:\t16.12.26 - 09:30:00 ");
}

TEST_F(SensitiveEditRunTest, WithoutTheReportBitNoLogIsWritten) {
  CKolvarDoc doc = RpcDocument(false);
  EXPECT_EQ(RunSensitiveEdit(doc, Settings(CSensitiveEditSettings::Kind::SensitiveEdit), progress, report)
                .results.size(),
            1u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "run7.RSP.LOG"));
}

TEST_F(SensitiveEditRunTest, StopsAtAFileThatCannotBeReadOrCounted) {
  {
    // The data file is missing: the person is told, nothing is written, the report says so.
    CKolvarDoc doc = document(dir.path(), {record("gone.RSP", FT_RPC, 1, 10)}, true);
    const CSensitiveEditOutcome out =
        RunSensitiveEdit(doc, Settings(CSensitiveEditSettings::Kind::DamageFit), progress, report);
    EXPECT_TRUE(out.stopped);
    EXPECT_TRUE(out.results.empty());
    EXPECT_FALSE(report.texts().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone.RSP.RAI"));
    const std::vector<std::string> lines = LogLines("gone.RSP.LOG");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("** Abbruch ** Ende:\t", 0), 0u) << lines.back();
  }
  {
    // The result cannot be created (a folder stands in its place).
    CKolvarDoc doc = RpcDocument(false);
    std::filesystem::create_directory(dir.path() / "run7.RSP.RAI");
    const std::size_t before = report.texts().size();
    const CSensitiveEditOutcome out =
        RunSensitiveEdit(doc, Settings(CSensitiveEditSettings::Kind::SensitiveEdit), progress, report);
    EXPECT_TRUE(out.stopped);
    EXPECT_TRUE(out.results.empty());
    EXPECT_GT(report.texts().size(), before);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "run7.RSP.RAI"));
  }
}

TEST_F(SensitiveEditRunTest, ACancelledCountKeepsThePreviousResult) {
  CKolvarDoc doc = RpcDocument(true);
  const std::filesystem::path rai = dir.path() / "run7.RSP.RAI";
  {
    std::ofstream old(rai, std::ios::binary);
    old << "earlier result";
  }
  kvtest::writeBytes(dir.path() / "run7.RSP.PEAK", "earlier markers");
  sink.cancelAtEvent(1);
  report.queueAnswer(kv::MsgAnswer::Yes);  // "Abbruch der Verarbeitung ?"
  const CSensitiveEditOutcome out =
      RunSensitiveEdit(doc, Settings(CSensitiveEditSettings::Kind::DamageFit), progress, report);
  EXPECT_TRUE(out.cancelled);
  EXPECT_TRUE(out.results.empty());
  EXPECT_EQ(fileBytes(rai), "earlier result");
  EXPECT_EQ(fileBytes(dir.path() / "run7.RSP.PEAK"), "earlier markers");
  const std::vector<std::string> lines = LogLines("run7.RSP.LOG");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back(), "** Abbruch ** Ende:\t16.12.26 - 09:30:00 ");
}

// A damage that cannot be multiplied (a channel with no cycles, or a multiplier that is no
// positive number) is said once; the copy keeps what can be done.
TEST_F(SensitiveEditRunTest, ADamageTargetThatCannotBeReachedIsSaid) {
  CKolvarDoc doc = RpcDocument(false);
  CSensitiveEditSettings settings = Settings(CSensitiveEditSettings::Kind::SensitiveEdit);
  settings.multipliers = {{1.0, 1.0}, {-1.0, 1.0}};
  const CSensitiveEditOutcome out = RunSensitiveEdit(doc, settings, progress, report);
  EXPECT_EQ(out.results.size(), 1u);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Sorry!\n gewünschte Einstellung können nicht erreicht werden.");
}
