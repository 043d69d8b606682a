/*
 * Checks the copying of header information between RPC III files: the target takes over the
 * source's channel SimIds but keeps its own channels, names and samples. The tests write small
 * files, open target and source for reading and writing, run the copy and close both before
 * reading the target again. The call also exists in a form that takes two paths, and in both the
 * target comes first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LuranFixture.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "platform/UserReport.h"
#include "core/services/HeaderInformation.h"
#include "support/TempDir.h"

namespace {

using namespace svctest;

// The channels must be described before the header is written, and the header before the steps.
// Without a prefix no SimIds are set, which gives a target that lacks them.
void writeRpc(const std::filesystem::path& p, int n, const char* simPrefix) {
  CRPCFile f(CFilename(p.string()));
  ASSERT_TRUE(f.Open(kCreate, false));
  f.InitNewFile(0, nullptr, n, 64, 0, 0, 1);
  DS_Typ templ;
  for (int c = 1; c <= n; ++c) {
    f.InitChannel(c, &templ, 0, 0);
    f.SetChannelName(c, "Kanal" + std::to_string(c));
    if (simPrefix) f.SetChannelSimId(c, simPrefix + std::to_string(c));
  }
  f.SetSampleRate(500.0);
  ASSERT_EQ(f.WriteHeader(nullptr, nullptr), 1);
  f.AllocateBuffers(nullptr, 0, 0);
  // Channels count from 1, so the step has one more element and index 0 is not used.
  std::vector<double> step(static_cast<std::size_t>(n) + 1, 0.0);
  for (std::uint64_t s = 1; s <= 64; ++s) {
    for (int c = 1; c <= n; ++c) step[c] = double(s * c);
    f.WriteStep(s, step.data());
  }
  f.FreeBuffers();
  f.Close();
}

// Gives null if either the opening or the header fails, so a caller needs just one check.
std::unique_ptr<CRPCFile> openRpc(const std::filesystem::path& p, unsigned flags) {
  auto f = std::make_unique<CRPCFile>(CFilename(p.string()));
  if (!f->Open(flags, false) || !f->ReadHeader(0)) return nullptr;
  return f;
}

std::unique_ptr<CRPCFile> readRpc(const std::filesystem::path& p) { return openRpc(p, kRead); }

TEST(CopyHeaderInformation, TakesTheSourcesSimIdsIntoTheTarget) {
  kvtest::TempDir dir;
  // A source with one channel more must not add a third to the target; an equal count is the plain
  // case.
  for (const int sourceChannels : {3, 2}) {
  SCOPED_TRACE(testing::Message() << sourceChannels << " source channels");
  writeRpc(dir / "src.rsp", sourceChannels, "WHEEL_");
  writeRpc(dir / "tgt.rsp", 2, nullptr);
  {
    auto target = openRpc(dir / "tgt.rsp", kReadWrite);
    auto source = openRpc(dir / "src.rsp", kReadWrite);
    ASSERT_TRUE(target && source);
    EXPECT_EQ(CopyHeaderInformation(*target, *source), 1);
    target->Close();
    source->Close();
  }
  auto t = readRpc(dir / "tgt.rsp");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetChannelSimId(1), "WHEEL_1");
  EXPECT_EQ(t->GetChannelSimId(2), "WHEEL_2");
  EXPECT_EQ(t->GetChannelCount(), 2);
  EXPECT_EQ(t->GetChannelName(2), "Kanal2");
  t->AllocateBuffers(nullptr, 0, 0);
  // Step 64 of channel 2 was written as 64 * 2 = 128. If a larger header had overrun or shifted
  // the samples, another value would stand here.
  EXPECT_EQ(t->ReadStep(64)[2], 128.0);  // the samples are where they were
  }
}

TEST(CopyHeaderInformation, LeavesTargetsAloneThatNeedNothingOrDiffer) {
  kvtest::TempDir dir;
  writeRpc(dir / "src.rsp", 2, nullptr);
  writeRpc(dir / "big.rsp", 2, "S_");
  const std::string before = kvtest::readBytes(dir / "big.rsp");
  {
    // The target already has as many header records as the source.
    auto target = openRpc(dir / "big.rsp", kReadWrite);
    auto source = openRpc(dir / "src.rsp", kReadWrite);
    ASSERT_TRUE(target && source);
    // The result is 1 although nothing is copied: having nothing to do counts as success. Only the
    // byte comparison below shows that the file was not touched.
    EXPECT_EQ(CopyHeaderInformation(*target, *source), 1);
    target->Close();
    source->Close();
  }
  EXPECT_EQ(kvtest::readBytes(dir / "big.rsp"), before);

  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  writeLuran(dir / "l.RMS", 2, 4, [](std::uint64_t, int) { return 0.0; });
  {
    auto luran = openLuran(dir / "l.RMS", kReadWrite);
    auto rpc = openRpc(dir / "big.rsp", kReadWrite);
    ASSERT_TRUE(luran && rpc);
    // Two formats that do not match give 0, unlike the case with nothing to do.
    EXPECT_EQ(CopyHeaderInformation(*luran, *rpc), 0);
  }
  EXPECT_EQ(CopyHeaderInformation((dir / "missing.rsp").string(), (dir / "big.rsp").string()), 0);
  if (!NewFormatObject(FT_RPC, (dir / "big.rsp").string()))
    GTEST_SKIP() << "the input-file factory of this build makes no RPC III objects";
  EXPECT_EQ(CopyHeaderInformation((dir / "big.rsp").string(), (dir / "src.rsp").string()), 1);
  EXPECT_EQ(kvtest::readBytes(dir / "big.rsp"), before);
  EXPECT_EQ(CopyHeaderInformation((dir / "l.RMS").string(), (dir / "big.rsp").string()), 0);
}

}  // namespace
