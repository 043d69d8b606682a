// nCode DAC files: a measurement of three DAC files in a folder that is not the current one,
// files that are no channels, sample access and block reads, and new files read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../OpenModes.h"
#include "DiademBytes.h"
#include "core/dataio/NCode.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace diademtest;

namespace {

using dataiotest::kRead;
using dataiotest::kCreate;

// A DAC file byte by byte: the header fields the format defines, then the float samples.
std::string dacFile(float rate, const std::vector<float>& samples, const std::string& unit,
                    std::int16_t marker = 1, float maximum = 0, float minimum = 0) {
  // The header starts as 512 zero bytes, so a field that is not put below reads as zero and the
  // samples begin at byte 512.
  std::string h(512, '\0');
  auto put = [&h](std::size_t offset, const void* p, std::size_t n) { std::memcpy(h.data() + offset, p, n); };
  put(4, &rate, 4);
  put(32, &maximum, 4);
  put(36, &minimum, 4);
  const std::int32_t count = static_cast<std::int32_t>(samples.size());
  put(124, &count, 4);
  put(128, &marker, 2);
  // No terminator is written for the unit. The zero bytes of the header end it, so a long text
  // tests where the reader cuts.
  put(138, unit.data(), unit.size());
  for (float v : samples) append<float>(h, v);
  return h;
}

// Runs a test body in another current folder, so that a reader that looks there finds nothing.
class OtherCurrentFolder {
 public:
  // The old folder is stored in the initializer list, before the body switches to m_dir, which is
  // already built because it is declared first.
  OtherCurrentFolder() : m_old(std::filesystem::current_path()) { std::filesystem::current_path(m_dir.path()); }
  // The old folder is restored before the members are destroyed, so the temporary folder is no
  // longer the current one when m_dir goes.
  ~OtherCurrentFolder() { std::filesystem::current_path(m_old); }

 private:
  kvtest::TempDir m_dir;
  std::filesystem::path m_old;
};

// ok is true only when both opening and reading the header succeeded. file is set in either case,
// so a test must check ok before it uses the channels.
struct NCodeOpened {
  std::unique_ptr<CNCode> file;
  bool ok = false;
};

NCodeOpened openDac(const std::filesystem::path& path) {
  NCodeOpened o;
  o.file = std::make_unique<CNCode>(CFilename(path));
  // ReadHeader runs only if Open succeeded, and the buffers are allocated only after a header that
  // was read.
  o.ok = o.file->Open(kRead, true) && o.file->ReadHeader(0);
  if (o.ok) o.file->AllocateBuffers(nullptr, 0, 0);
  return o;
}

}  // namespace

// Naming one file opens its whole folder. Of six files written here three become channels, and
// b_force is channel 2 although it is both the named file and the first one written.
TEST(NCodeRead, TheDacFilesOfTheNamedFilesFolderAreTheChannels) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "b_force.DAC", dacFile(100.0f, {1.0f, 2.0f, 3.0f, 4.0f}, "kN", 1, 4.0f, 1.0f));
  // The lower-case extension must be found like the upper-case one.
  kvtest::writeBytes(dir / "A_ACC.dac", dacFile(200.0f, {-1.5f, 2.5f}, "m/s^2"));
  kvtest::writeBytes(dir / "c_long.DAC", dacFile(50.0f, {9.0f, 8.0f, 7.0f, 6.0f, 5.0f}, "unit of 15 chrs"));
  kvtest::writeBytes(dir / "zero.DAC", dacFile(10.0f, {1.0f}, "x", 0));  // no channel: marker 0
  kvtest::writeBytes(dir / "short.DAC", std::string(100, '\1'));        // shorter than a header
  // The content is a valid DAC file, so only the extension keeps it from being a channel.
  kvtest::writeBytes(dir / "other.txt", dacFile(10.0f, {1.0f}, "x"));
  OtherCurrentFolder elsewhere;
  testing::internal::CaptureStderr();
  NCodeOpened o = openDac(dir / "b_force.DAC");
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(o.ok);
  CNCode& f = *o.file;
  ASSERT_EQ(f.GetChannelCount(), 3);
  EXPECT_EQ(f.GetChannelName(1), "A_ACC");
  EXPECT_EQ(f.GetChannelName(2), "b_force");
  EXPECT_EQ(f.GetChannelName(3), "c_long");
  EXPECT_EQ(f.GetChannelUnit(2), "kN");
  EXPECT_EQ(f.GetChannelUnit(3), "unit of 15 c");  // 12 characters and the terminating zero
  EXPECT_EQ(f.GetSampleCount(1), 2u);
  // Channel -1 asks for the longest channel: the largest of 2, 4 and 5.
  EXPECT_EQ(f.GetSampleCount(-1), 5u);
  EXPECT_DOUBLE_EQ(f.GetSampleRate(1), 200.0);
  EXPECT_DOUBLE_EQ(f.Header().sampleRate, 50.0);  // the last file's rate
  EXPECT_DOUBLE_EQ(f.Channel(2)->statMax, 4.0);
  EXPECT_EQ(f.GetFileType(), FT_NCODE);
  EXPECT_EQ(log, "");  // the short file is passed over quietly

  // The vectors start at -1, so the zeros expected after the end of the shorter channels must have
  // been written by the read.
  std::vector<double> a(5, -1), b(5, -1), c(5, -1);
  double* outs[3] = {a.data(), b.data(), c.data()};
  // Ten samples are asked for, but the count returned ends at the longest channel.
  EXPECT_EQ(f.ReadBlockPhysical(1, 10, outs), 5u);
  EXPECT_EQ(a, (std::vector<double>{-1.5, 2.5, 0, 0, 0}));
  EXPECT_EQ(b, (std::vector<double>{1, 2, 3, 4, 0}));
  EXPECT_EQ(c, (std::vector<double>{9, 8, 7, 6, 5}));
  // Sample 0 reads sample 1; past the longest channel the last sample of the longest.
  EXPECT_DOUBLE_EQ(f.ReadValue(0, 3), 9.0);
  EXPECT_DOUBLE_EQ(f.ReadValue(99, 3), 5.0);
  // Sample 99 is past the 2 samples of channel 1, which gives 0 and not that channel's last value.
  EXPECT_DOUBLE_EQ(f.ReadValue(99, 1), 0.0);
  // The step is indexed by channel number from 1, so [2] is the second sample of b_force.
  EXPECT_DOUBLE_EQ(f.ReadStepPhysical(2)[2], 2.0);
  f.Close();
}

TEST(NCodeRead, AFolderWithoutChannelsFails) {
  kvtest::TempDir dir;
  // Marker 0 disqualifies the only file, so the folder has no channel, the open fails and the user
  // is told once.
  kvtest::writeBytes(dir / "only.DAC", dacFile(10.0f, {1.0f}, "x", 0));
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  NCodeOpened o = openDac(dir / "only.DAC");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(report.texts().size(), 1u);
}

TEST(NCodeRead, LongChannelsAreReadInBlocks) {
  kvtest::TempDir dir;
  std::vector<float> v(200000);
  // Multiples of 0.5 up to about 99000 are exact in a float, so the reads can be compared without
  // a tolerance.
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k) * 0.5f - 1000.0f;
  kvtest::writeBytes(dir / "L.DAC", dacFile(1000.0f, v, "V"));
  NCodeOpened o = openDac(dir / "L.DAC");
  ASSERT_TRUE(o.ok);
  std::vector<double> got(200000);
  EXPECT_EQ(o.file->ReadChannelPhysical(1, 1, 200000, got.data()), 200000u);
  for (std::size_t k : {0u, 131071u, 131072u, 199999u}) EXPECT_DOUBLE_EQ(got[k], v[k]);
  // Sample numbers count from 1, so sample 131073 is v[131072]. The next read goes one sample
  // back, so single reads are also checked against the direction of the file.
  EXPECT_DOUBLE_EQ(o.file->ReadValue(131073, 1), v[131072]);
  EXPECT_DOUBLE_EQ(o.file->ReadValue(131072, 1), v[131071]);
}

// The order matters: describe the channels, lay out the file, write a header, allocate, write the
// steps, compute the statistics, then write the header again. The inner block ends with the file
// closed, so its bytes can be compared afterwards.
TEST(NCodeWrite, NewFileOfTwoChannelsRoundTrip) {
  kvtest::TempDir dir;
  constexpr std::uint64_t kCount = 100;
  {
    CNCode f(CFilename(dir / "OUT.DAC"));
    ASSERT_TRUE(f.Open(kCreate, false));
    CInputfile::HEADER src;
    src.channelCount = 2;
    // Channels are numbered from 1, so two channels need three entries and entry 0 stays unused.
    src.channels.resize(3);
    src.channels[1].name = "a name of exactly thirty chars";
    src.channels[1].unit = "unit of 15 chrs";
    src.channels[2].name = "Zero";
    f.InitNewFile(0, &src, 2, kCount, FT_LURAN, 0, 2);
    // Asking for another data type has no effect here: the storage stays 32-bit float.
    f.SetChannelDataType(1, 2048);
    EXPECT_EQ(f.GetChannelStorageType(1), DS_STORE_FLOAT32);
    f.SetSampleRate(250.0);
    f.PrepareLayout();
    ASSERT_EQ(f.WriteHeader(0, 0), 1);
    f.AllocateBuffers(nullptr, 0, 0);
    std::vector<double> step(3);
    for (std::uint64_t s = 1; s <= kCount; ++s) {
      // The values run from 1 - 50.5 = -49.5 to 100 - 50.5 = 49.5 and sum to zero, which gives the
      // mean expected at the end.
      step[1] = static_cast<double>(s) - 50.5;
      step[2] = 0.0;
      ASSERT_TRUE(f.WriteStepPhysical(s, step.data()));
    }
    f.CalcStatistics(nullptr, nullptr, nullptr);
    // A channel of nothing but zeros gets a range around zero instead of one with no width.
    EXPECT_DOUBLE_EQ(f.Channel(2)->statMax, 9.09090909090909);
    EXPECT_DOUBLE_EQ(f.Channel(2)->statMin, -9.09090909090909);
    // The second header write puts the computed maximum and minimum at bytes 32 and 36. The first
    // sample at byte 512 must survive it.
    ASSERT_EQ(f.WriteHeader(0, 0), 1);
    f.Close();
  }
  const std::string one = kvtest::readBytes(dir / "OUT.DAC");
  ASSERT_EQ(one.size(), 512 + kCount * 4);
  EXPECT_EQ(at<std::int16_t>(one, 128), 1);
  EXPECT_EQ(at<float>(one, 4), 250.0f);
  EXPECT_EQ(at<std::int32_t>(one, 124), 100);
  EXPECT_EQ(one.substr(138, 13), std::string("unit of 15 c") + '\0');
  // The name field keeps 24 of the 30 characters and a terminating zero.
  EXPECT_EQ(one.substr(356, 25), std::string("a name of exactly thirty") + '\0');
  EXPECT_EQ(at<float>(one, 32), 49.5f);
  EXPECT_EQ(at<float>(one, 36), -49.5f);
  EXPECT_EQ(at<float>(one, 512), -49.5f);
  EXPECT_EQ(at<float>(one, 512 + 99 * 4), 49.5f);
  // The second channel goes into a file of its own, named after the first with _2 added.
  const std::string two = kvtest::readBytes(dir / "OUT_2.DAC");
  ASSERT_EQ(two.size(), 512 + kCount * 4);
  EXPECT_EQ(two.substr(356, 5), std::string("Zero") + '\0');

  NCodeOpened o = openDac(dir / "OUT.DAC");
  ASSERT_TRUE(o.ok);
  ASSERT_EQ(o.file->GetChannelCount(), 2);
  // On reading, a channel is named after its file, not after the name stored in the header.
  EXPECT_EQ(o.file->GetChannelName(1), "OUT");
  EXPECT_EQ(o.file->GetChannelName(2), "OUT_2");
  EXPECT_DOUBLE_EQ(o.file->GetSampleRate(2), 250.0);
  EXPECT_DOUBLE_EQ(o.file->ReadValuePhysical(100, 1), 49.5);
  double mx[3] = {}, mn[3] = {}, mean[3] = {};
  o.file->CalcStatistics(mx, mn, mean);
  EXPECT_DOUBLE_EQ(mx[1], 49.5);
  EXPECT_DOUBLE_EQ(mn[1], -49.5);
  EXPECT_NEAR(mean[1], 0.0, 1e-12);  // every sample counts, the first too
}

TEST(NCodeWrite, AChannelFileThatCannotBeCreatedFails) {
  kvtest::TempDir dir;
  CNCode f(CFilename(dir / "OUT.DAC"));
  ASSERT_TRUE(f.Open(kCreate, false));
  CInputfile::HEADER src;
  src.channelCount = 2;
  src.channels.resize(3);
  f.InitNewFile(0, &src, 2, 10, FT_LURAN, 0, 2);
  // The folder takes the name that channel 2 needs, so channel 1 can be created and channel 2
  // cannot.
  std::filesystem::create_directory(dir / "OUT_2.DAC");  // a folder where the file would go
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  EXPECT_EQ(f.WriteHeader(0, 0), 0);
  f.AllocateBuffers(nullptr, 0, 0);
  std::vector<double> step(3, 1.0);
  // All ten steps must return false, yet they add only one message between them.
  for (std::uint64_t s = 1; s <= 10; ++s) EXPECT_FALSE(f.WriteStep(s, step.data()));
  EXPECT_EQ(report.texts().size(), 2u);  // once for the header, once for the samples
  f.Abort();
}
