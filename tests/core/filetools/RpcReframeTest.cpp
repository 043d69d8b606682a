// Re-framing RPC III time histories. The inputs are written by Python's struct module (an
// independent writer of the layout) and the outputs decoded here from their bytes, so a header
// byte out of place, a sample moved to the wrong group or lost padding shows without the
// program's own reader. A write that fails halfway must leave the old file as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "FiletoolsFixture.h"
#include "HeaderFixture.h"
#include "core/filetools/RpcReframe.h"
#include "office/PythonReader.h"
#include "support/TempDir.h"

namespace {

// path channels ppf ppg frames half_frames h|f
constexpr const char* kWriteRpc = R"(
import struct, sys
path = sys.argv[1]
n, ppf, ppg, frames, half = map(int, sys.argv[2:7])
dt = sys.argv[7]
recs = [("FORMAT", "BINARY_IEEE_LITTLE_END"), ("NUM_HEADER_BLOCKS", ""), ("NUM_PARAMS", ""),
        ("FILE_TYPE", "TIME_HISTORY"), ("DATA_TYPE", "SHORT_INTEGER" if dt == "h" else "FLOATING_POINT"),
        ("TIME_TYPE", "RESPONSE"), ("DELTA_T", "1.953125E-03"), ("CHANNELS", str(n)),
        ("PTS_PER_FRAME", str(ppf)), ("PTS_PER_GROUP", str(ppg)), ("FRAMES", str(frames)),
        ("HALF_FRAMES", str(half)), ("REPEATS", "1"), ("CUSTOM_NOTE", "bleibt")]
for c in range(1, n + 1):
    recs += [("DESC.CHAN_%d" % c, "K%d" % c), ("UNITS.CHAN_%d" % c, "kN"),
             ("SCALE.CHAN_%d" % c, "0.001"), ("MAP.CHAN_%d" % c, str(c))]
blocks = (len(recs) * 128 + 511) // 512
recs[1] = ("NUM_HEADER_BLOCKS", str(blocks))
recs[2] = ("NUM_PARAMS", str(len(recs)))
head = b"".join(k.encode().ljust(32, b"\0") + v.encode().ljust(96, b"\0") for k, v in recs)
samples = ppf * (frames + half)
groups = (samples + ppg - 1) // ppg
def value(s, c):
    return (s * 7 + c * 13) % 2001 - 1000 if dt == "h" else s * 0.25 - c
with open(path, "wb") as f:
    f.write(head.ljust(blocks * 512, b"\0"))
    for g in range(groups):
        for c in range(n):
            vals = [value(g * ppg + j, c) if g * ppg + j < samples else 0 for j in range(ppg)]
            f.write(struct.pack("<%d%s" % (ppg, dt), *vals))
)";

// The value Python wrote for sample s (from 0) of channel c (from 0).
double pyValue(bool isFloat, std::uint64_t s, int c) {
  return isFloat ? static_cast<double>(s) * 0.25 - c : static_cast<double>((s * 7 + c * 13) % 2001) - 1000.0;
}

struct Layout {
  int channels, ppf, ppg, frames, half;
  bool isFloat;
};

bool writePython(const std::filesystem::path& p, const Layout& l) {
  return kvtest::runPython(kWriteRpc, {p.string(), std::to_string(l.channels), std::to_string(l.ppf),
                                       std::to_string(l.ppg), std::to_string(l.frames), std::to_string(l.half),
                                       l.isFloat ? "f" : "h"})
      .has_value();
}

// Sample s of channel c, read from the bytes by the layout the header states.
double decodedValue(const std::string& bytes, const std::map<std::string, std::string>& k, std::uint64_t s, int c) {
  const std::uint64_t head = std::stoull(k.at("NUM_HEADER_BLOCKS")) * 512;
  const std::uint64_t n = std::stoull(k.at("CHANNELS")), ppg = std::stoull(k.at("PTS_PER_GROUP"));
  const bool isFloat = k.at("DATA_TYPE") == "FLOATING_POINT";
  const std::uint64_t vs = isFloat ? 4 : 2;
  const std::uint64_t at = head + (s / ppg) * ppg * n * vs + (static_cast<std::uint64_t>(c) * ppg + s % ppg) * vs;
  if (at + vs > bytes.size()) return -99999.0;
  if (isFloat) {
    float f;
    std::memcpy(&f, bytes.data() + at, 4);
    return f;
  }
  std::int16_t v;
  std::memcpy(&v, bytes.data() + at, 2);
  return v;
}

std::size_t fileCount(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

TEST(RpcReframe, SamplesMoveToTheNewGroupsAndOnlyTheFramingRecordsChange) {
  if (!kvtest::havePython("struct")) GTEST_SKIP() << "no python3";
  struct Case {
    Layout from;
    CRpcFraming to;
  };
  const Case cases[] = {
      {{3, 512, 1024, 5, 0, false}, {1024, 2048}},   // frames grow: the last one is completed
      {{2, 1024, 2048, 3, 1, false}, {512, 512}},    // half frames: FRAMES counts whole ones
      {{3, 2048, 2048, 2, 0, true}, {4096, 4096}},   // float, one group in all
      {{1, 512, 4096, 9, 0, true}, {512, 1024}},     // only the group changes
      {{2, 4096, 4096, 1, 0, false}, {512, 2048}},   // smaller groups than before
  };
  for (const Case& t : cases) {
    const Layout& l = t.from;
    SCOPED_TRACE(testing::Message() << l.ppf << "/" << l.ppg << " -> " << t.to.pointsPerFrame << "/" << t.to.pointsPerGroup);
    kvtest::TempDir dir;
    const auto path = dir / "A.RSP";
    ASSERT_TRUE(writePython(path, l));
    const std::string before = kvtest::readBytes(path);
    std::string why;
    ASSERT_EQ(ReframeRpcFile(path, t.to, why), ReframeResult::Reframed) << why;
    EXPECT_EQ(fileCount(dir.path()), 1u);  // no temporary left beside it

    const std::string after = kvtest::readBytes(path);
    const auto k = htest::rpcKeys(after);
    const std::uint64_t samples = static_cast<std::uint64_t>(l.ppf) * (l.frames + l.half);
    const std::uint64_t ppf = static_cast<std::uint64_t>(t.to.pointsPerFrame), ppg = static_cast<std::uint64_t>(t.to.pointsPerGroup);
    const std::uint64_t framed = (samples + ppf - 1) / ppf * ppf;
    const std::uint64_t groups = (samples + ppg - 1) / ppg;
    const std::size_t head = std::stoul(k.at("NUM_HEADER_BLOCKS")) * 512;
    EXPECT_EQ(after.size(), head + groups * ppg * static_cast<std::uint64_t>(l.channels) * (l.isFloat ? 4 : 2));

    // Record by record: the key bytes stay, and so does every value but the framing's.
    ASSERT_EQ(head, std::stoul(htest::rpcKeys(before).at("NUM_HEADER_BLOCKS")) * 512);
    const std::map<std::string, std::string> changed = {
        {"PTS_PER_FRAME", std::to_string(ppf)}, {"PTS_PER_GROUP", std::to_string(ppg)},
        {"FRAMES", std::to_string(framed / ppf - static_cast<std::uint64_t>(l.half))}};
    for (std::size_t at = 0; at < head; at += 128) {
      const std::string key = htest::unpad(before.substr(at, 32));
      EXPECT_EQ(after.substr(at, 32), before.substr(at, 32)) << at;
      auto it = changed.find(key);
      if (it == changed.end()) EXPECT_EQ(after.substr(at + 32, 96), before.substr(at + 32, 96)) << key;
      else EXPECT_EQ(after.substr(at + 32, 96), std::string(it->second).append(96 - it->second.size(), '\0')) << key;
    }

    // Every old sample in its new place; the last frame completed with the last value, then
    // zeros to the end of the group.
    int wrong = 0;
    for (int c = 0; c < l.channels; ++c)
      for (std::uint64_t s = 0; s < groups * ppg; ++s) {
        const double want = s < samples ? pyValue(l.isFloat, s, c) : s < framed ? pyValue(l.isFloat, samples - 1, c) : 0.0;
        if (decodedValue(after, k, s, c) != want && ++wrong < 5)
          ADD_FAILURE() << "channel " << c << " sample " << s << ": " << decodedValue(after, k, s, c) << " != " << want;
      }
    EXPECT_EQ(wrong, 0);

    // The program's reader agrees.
    const auto read = ftest::readSeries(path);
    ASSERT_EQ(read.channels, l.channels);
    EXPECT_EQ(read.values[0].size(), framed);
    EXPECT_EQ(read.halfFrames, l.half);
  }
}

TEST(RpcReframe, OtherFilesAndInvalidFramingsWriteNothing) {
  if (!kvtest::havePython("struct")) GTEST_SKIP() << "no python3";
  kvtest::TempDir dir;
  ASSERT_TRUE(writePython(dir / "A.RSP", {2, 1024, 2048, 2, 0, false}));
  ftest::writeSeries(dir / "L.RMS", 100, 2, 500, [](std::uint64_t s, int) { return double(s % 9); });
  const std::string rpc = kvtest::readBytes(dir / "A.RSP"), luran = kvtest::readBytes(dir / "L.RMS");
  std::string why;
  EXPECT_EQ(ReframeRpcFile(dir / "A.RSP", {1024, 2048}, why), ReframeResult::Unchanged);  // its own framing
  EXPECT_EQ(ReframeRpcFile(dir / "L.RMS", {512, 512}, why), ReframeResult::Failed);       // no RPC III header
  for (CRpcFraming bad : {CRpcFraming{1024, 512}, CRpcFraming{0, 512}, CRpcFraming{512, 1025}}) {
    EXPECT_EQ(ReframeRpcFile(dir / "A.RSP", bad, why), ReframeResult::Failed);
    EXPECT_FALSE(why.empty());
  }
  EXPECT_EQ(ReframeRpcFile(dir / "missing.RSP", {512, 512}, why), ReframeResult::Failed);
  EXPECT_EQ(kvtest::readBytes(dir / "A.RSP"), rpc);
  EXPECT_EQ(kvtest::readBytes(dir / "L.RMS"), luran);
  EXPECT_EQ(fileCount(dir.path()), 3u);
}

TEST(RpcReframe, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
  if (!kvtest::havePython("struct")) GTEST_SKIP() << "no python3";
  kvtest::TempDir dir;
  const auto path = dir / "A.RSP";
  ASSERT_TRUE(writePython(path, {4, 1024, 2048, 40, 0, false}));
  const std::string before = kvtest::readBytes(path);

  // The disk "fills up" when the new file is half written.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit half = old;
  half.rlim_cur = before.size() / 2;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &half), 0);
  std::string why;
  const ReframeResult result = ReframeRpcFile(path, {512, 4096}, why);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(result, ReframeResult::Failed);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(kvtest::readBytes(path), before);
  EXPECT_EQ(fileCount(dir.path()), 1u);

  // Write protection is honoured although the folder would allow the replacement.
  if (::geteuid() == 0) return;
  ::chmod(path.c_str(), 0444);
  EXPECT_EQ(ReframeRpcFile(path, {512, 4096}, why), ReframeResult::Failed);
  EXPECT_EQ(kvtest::readBytes(path), before);
}

TEST(RpcReframe, ALinkKeepsPointingAtTheReframedFileAndItsModeStays) {
  if (!kvtest::havePython("struct")) GTEST_SKIP() << "no python3";
  kvtest::TempDir dir;
  ASSERT_TRUE(writePython(dir / "A.RSP", {2, 1024, 2048, 2, 0, false}));
  ::chmod((dir / "A.RSP").c_str(), 0640);
  std::filesystem::create_symlink("A.RSP", dir / "B.RSP");
  std::string why;
  ASSERT_EQ(ReframeRpcFile(dir / "B.RSP", {512, 512}, why), ReframeResult::Reframed) << why;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "B.RSP"));
  EXPECT_EQ(htest::rpcKeys(kvtest::readBytes(dir / "A.RSP")).at("PTS_PER_GROUP"), "512");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "A.RSP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
