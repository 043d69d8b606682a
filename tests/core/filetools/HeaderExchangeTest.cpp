// The SIM.ID exchange: the copy's name and place, the SIM.IDs in the copy, the target left as it
// was, and every failure reported with no half result left behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "FiletoolsFixture.h"
#include "core/filetools/HeaderExchange.h"
#include "platform/UserReport.h"

namespace {

// Runs the exchange on small files in temporary folders and judges it by what is on disk
// afterwards. ExchangeCopyPath says where a copy belongs, and the tests look there both for the
// finished copy and for its absence after a failure. This helper opens a file for reading, loads
// its header and returns the SIM.ID of one channel, counted from 1. A file that cannot be opened
// or read gives a marker text, so a comparison fails with a visible value.
std::string simId(const std::filesystem::path& p, int c) {
  CRPCFile f{CFilename(p)};
  if (!f.Open(ftest::kRead, false) || !f.ReadHeader(0)) return "<unreadable>";
  return f.GetChannelSimId(c);
}

TEST(HeaderExchange, CopyNameKeepsTheExtensionAfterMH) {
  const std::pair<const char*, const char*> cases[] = {
      {"/data/run1.tim", "run1_MH.tim"}, {"/data/run.01.rsp", "run.01_MH.rsp"}, {"/data/noext", "noext_MH."},
      {"/da.ta/x", "x_MH."}};
  // Only the last dot of the file part splits the name: run.01.rsp becomes run.01_MH.rsp, and the
  // dot in the folder da.ta does not count. A name without an extension still gets the dot after
  // _MH.
  for (const auto& [in, out] : cases) EXPECT_EQ(std::string(MakeExchangeName(CFilename(in))), out) << in;
  EXPECT_EQ(ExchangeCopyPath(CFilename("/data/run1.tim")), std::filesystem::path("/data/run1_MH.tim"));
}

TEST(HeaderExchange, TheCopyBesideTheTargetTakesTheSimIds) {
  kvtest::TempDir dir;
  std::filesystem::create_directory(dir / "rig");
  ftest::writeRpcWithSimIds(dir / "src.rsp", 3, "WHEEL_");
  ftest::writeRpcWithSimIds(dir / "rig" / "tgt.tim", 2, nullptr);
  const std::string before = kvtest::readBytes(dir / "rig" / "tgt.tim");
  kv::ScriptedUserReport report;
  // The source has three channels and the target two, so only WHEEL_1 and WHEEL_2 have a channel
  // to go to.
  ASSERT_TRUE(ExchangeHeaderInformation(CFilename(dir / "rig" / "tgt.tim"), CFilename(dir / "src.rsp"), &report));
  EXPECT_TRUE(report.requests().empty());
  EXPECT_EQ(simId(dir / "rig" / "tgt_MH.tim", 1), "WHEEL_1");
  EXPECT_EQ(simId(dir / "rig" / "tgt_MH.tim", 2), "WHEEL_2");
  EXPECT_EQ(kvtest::readBytes(dir / "rig" / "tgt.tim"), before);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "tgt_MH.tim"));
}

TEST(HeaderExchange, FailuresAreReportedAndLeaveNoCopy) {
  kvtest::TempDir dir;
  ftest::writeRpcWithSimIds(dir / "src.rsp", 2, "S_");
  ftest::writeRpcWithSimIds(dir / "tgt.rsp", 2, nullptr);
  ftest::writeSeries(dir / "lur.RMS", 100, 2, 64, [](std::uint64_t s, int) { return double(s); });

  // An existing copy is neither overwritten nor changed.
  kvtest::writeBytes(dir / "tgt_MH.rsp", "older work");
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  EXPECT_FALSE(ExchangeHeaderInformation(CFilename(dir / "tgt.rsp"), CFilename(dir / "src.rsp"), &report));
  EXPECT_EQ(kvtest::readBytes(dir / "tgt_MH.rsp"), "older work");
  // The older copy has to go first, or the check below that no copy exists would fail for tgt.rsp.
  std::filesystem::remove(dir / "tgt_MH.rsp");

  // Files of different types, an unreadable source and a missing target.
  const std::pair<const char*, const char*> bad[] = {
      {"tgt.rsp", "lur.RMS"}, {"tgt.rsp", "missing.rsp"}, {"missing.rsp", "src.rsp"}};
  for (const auto& [target, source] : bad) {
    // Emptied for each pair, so that a message from the previous one cannot satisfy the check.
    report.clear();
    EXPECT_FALSE(ExchangeHeaderInformation(CFilename(dir / target), CFilename(dir / source), &report)) << target << source;
    EXPECT_FALSE(report.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(ExchangeCopyPath(CFilename(dir / target)))) << target << source;
  }
}

}  // namespace
