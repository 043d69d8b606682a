#include "core/counting/BlockPipeline.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "core/dataio/Luran.h"
#include "core/general/DS_Typ.h"
#include "platform/Parallel.h"
#include "support/TempDir.h"

namespace {

// A 16-bit LURAN file whose samples differ from step to step and channel to channel, so a
// block read at the wrong place or a wrong previous sample shows.
void writeLuran(const std::filesystem::path& rms, int channels, std::uint64_t samples) {
  {
    CLuran f(CFilename(rms), 100);
    ASSERT_TRUE(f.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true));
    f.InitNewFile(0, nullptr, channels, samples, 0, 0, 1);
    DS_Typ templ;
    f.InitChannel(0, &templ);
    for (int k = 1; k <= channels; ++k) {
      f.InitChannel(k, f.Channel(0));
      f.SetChannelDataType(k, 1);
      f.SetChannelFullScale(k, -10.0 * k, 10.0 * k);
    }
    f.SetSampleRate(1000.0, -1);
    f.PrepareLayout();
    f.WriteHeader(0, 0);
    f.Close();
  }
  std::filesystem::path dta = rms;
  dta.replace_extension(".DTA");
  std::vector<std::int16_t> rows(static_cast<std::size_t>(channels) * samples);
  for (std::uint64_t s = 0; s < samples; ++s)
    for (int c = 0; c < channels; ++c)
      rows[s * channels + c] = static_cast<std::int16_t>(s * (c + 3) * 37 + c * 1001);
  const int fd = ::open(dta.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, rows.data(), rows.size() * 2), static_cast<ssize_t>(rows.size() * 2));
  ::close(fd);
}

struct SeenBlock {
  std::uint64_t first = 0, count = 0;
  std::vector<std::vector<double>> data;
  std::vector<double> previous;
  bool operator==(const SeenBlock& o) const {
    return first == o.first && count == o.count && data == o.data && previous == o.previous;
  }
};

struct Seen {
  std::map<std::uint64_t, SeenBlock> blocks;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> folds;
  bool cancelled = false;
};

// Every block's samples and previous samples of the read channels, and the folds in order.
Seen runOver(CInputfile& file, const CBlockRunSetup& setup, std::uint64_t cancelAfter = 0) {
  Seen seen;
  std::mutex lock;
  auto work = [&](const CBlockView& v) {
    SeenBlock b;
    b.first = v.first;
    b.count = v.count;
    for (std::size_t c = 0; c < setup.channels.size(); ++c) {
      if (!setup.channels[c]) {
        EXPECT_EQ(v.data[c], nullptr);
        continue;
      }
      b.data.emplace_back(v.data[c], v.data[c] + v.count);
      b.previous.push_back(v.previous[c]);
    }
    std::lock_guard guard(lock);
    EXPECT_TRUE(seen.blocks.emplace(v.index, std::move(b)).second) << "block " << v.index;
  };
  auto fold = [&](std::uint64_t from, std::uint64_t to) { seen.folds.emplace_back(from, to); };
  std::function<bool(std::uint64_t)> progress;
  if (cancelAfter) progress = [&](std::uint64_t done) { return done >= cancelAfter; };
  seen.cancelled = RunBlocks(file, setup, work, fold, progress);
  return seen;
}

class BlockPipelineLuran : public ::testing::Test {
 protected:
  void SetUp() override {
    writeLuran(m_dir / "P.RMS", 3, kSamples);
    m_file = std::make_unique<CLuran>(CFilename(m_dir / "P.RMS"), 100);
    ASSERT_TRUE(m_file->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true));
    ASSERT_TRUE(m_file->ReadHeader(0));
    m_file->AllocateBuffers(nullptr, 0, 0);
    // Otherwise the runs below would all take the serial reader.
    ASSERT_TRUE(m_file->ReadsBlocksConcurrently());
  }
  void TearDown() override { kv::setWorkerCount(0); }

  static constexpr std::uint64_t kSamples = 10'000;
  kvtest::TempDir m_dir;
  std::unique_ptr<CLuran> m_file;
};

// Workers reading at the same time see exactly the blocks, previous samples and fold ranges
// of one worker reading in order: from the first sample, from within the file, past its end
// (zeros) and with a channel left out.
TEST_F(BlockPipelineLuran, ConcurrentReadsSeeWhatOneWorkerSees) {
  struct Case {
    std::uint64_t first, last, block;
    std::size_t group;
    std::vector<bool> channels;
  };
  const Case cases[] = {
      {1, kSamples, 1000, 3, {true, true, true}},
      {7, 9'321, 512, 4, {true, false, true}},
      {2'001, kSamples + 700, 1024, 2, {false, true, true}},
      {kSamples - 2, kSamples + 5, 4, 1, {true, true, true}},
  };
  for (const Case& c : cases) {
    CBlockRunSetup setup;
    setup.first = c.first;
    setup.last = c.last;
    setup.blockSize = c.block;
    setup.groupBlocks = c.group;
    setup.channels = c.channels;
    setup.workers = 1;
    const Seen one = runOver(*m_file, setup);
    setup.workers = 4;
    kv::setWorkerCount(4);
    const Seen four = runOver(*m_file, setup);
    SCOPED_TRACE(testing::Message() << "samples " << c.first << " .. " << c.last);
    const std::uint64_t blocks = (c.last - c.first + c.block) / c.block;
    ASSERT_EQ(one.blocks.size(), blocks);
    EXPECT_TRUE(one.blocks == four.blocks);
    // The folds cover every block once, in order, however the groups were cut.
    for (const Seen* s : {&one, &four}) {
      std::uint64_t at = 0;
      for (const auto& [from, to] : s->folds) {
        EXPECT_EQ(from, at);
        EXPECT_GT(to, from);
        at = to;
      }
      EXPECT_EQ(at, blocks);
    }
    const SeenBlock& b0 = one.blocks.at(0);
    EXPECT_EQ(b0.previous.front(), b0.data.front().front());
  }
}

// A cancelled run with concurrent reads has worked on the first blocks only, and folded
// exactly those.
TEST_F(BlockPipelineLuran, CancelledConcurrentRunKeepsTheFirstBlocks) {
  CBlockRunSetup setup;
  setup.first = 1;
  setup.last = kSamples;
  setup.blockSize = 100;
  setup.groupBlocks = 8;
  setup.channels = {true, true, true};
  setup.workers = 3;
  kv::setWorkerCount(3);
  const Seen s = runOver(*m_file, setup, 2'000);
  EXPECT_TRUE(s.cancelled);
  ASSERT_FALSE(s.blocks.empty());
  EXPECT_LT(s.blocks.size(), 100u);
  EXPECT_EQ(s.blocks.rbegin()->first + 1, s.blocks.size());
  std::uint64_t folded = 0;
  for (const auto& [from, to] : s.folds) folded = to;
  EXPECT_EQ(folded, s.blocks.size());
}

}  // namespace
