// The output helpers every processing command shares: channel records copied into an output of
// another format, and the block writer.
#include "core/processing/ProcessingCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ProcessingFixture.h"
#include "core/general/ProcessRun.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

using namespace proctest;

namespace {

// Copies every channel of `input` into a new file of `format` through the shared helpers and
// writes the input's samples into it.
void copyInto(const std::filesystem::path& folder, const std::string& input, int inFormat,
              const std::string& output, int outFormat) {
  auto in = openOutput(folder / input);
  ASSERT_TRUE(in);
  ASSERT_EQ(in->GetFileType(), inFormat);
  CFilename name(output);
  std::unique_ptr<CInputfile> out(CreateOutputFile(CFilename(folder.string() + "/"), name, outFormat));
  ASSERT_TRUE(out && out->Open(kCreate, true));
  const int n = in->GetChannelCount();
  const std::uint64_t count = in->GetSampleCount();
  out->InitNewFile(0, nullptr, n, count, 0, 0, 1);
  CopyChannel(*out, 0, *in, 1);
  CopyChannels(*out, *in, nullptr);
  out->SetSampleRate(in->GetSampleRate(-1), -1);
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  out->AllocateBuffers(nullptr, 0, 0);
  BlockBuffers x(n, count);
  ReadBlock(*in, 1, count, x);
  StepWriter writer(*out, count);
  std::vector<const double*> values(x.ptrs(), x.ptrs() + n);
  writer.Write(1, count, values.data());
  out->FreeBuffers();
  out->Close();
  in->FreeBuffers();
  in->Close();
}

}  // namespace

// A signed 16-bit RPC III channel copied into a LURAN output stays signed: a new LURAN 16-bit
// channel is unsigned, and with the source's scale every negative sample came back as the
// bottom of the range.
TEST(ProcessingOutput, SignedChannelsKeepTheirNegativeSamplesInALuranCopy) {
  kvtest::TempDir dir;
  SignalSpec spec;
  spec.code = FT_RPC;
  spec.channels = 2;
  spec.samples = 300;
  spec.dataType = 1;
  auto value = [](std::uint64_t s, int c) { return (c == 1 ? -1.0 : 0.5) * static_cast<double>(s % 199) * 0.5; };
  writeSignal(dir.path(), "IN.RSP", spec, value);
  copyInto(dir.path(), "IN.RSP", FT_RPC, "OUT.RMS", FT_LURAN);
  for (int c = 1; c <= 2; ++c) {
    SCOPED_TRACE(c);
    const std::vector<double> in = channel(dir / "IN.RSP", c), out = channel(dir / "OUT.RMS", c);
    ASSERT_EQ(out.size(), in.size());
    const double step = 2 * spec.range / 65535.0;
    for (std::size_t j = 0; j < in.size(); ++j)
      ASSERT_NEAR(out[j], in[j], step) << "sample " << j + 1;
  }
}

namespace {

// A new 3-channel output of `format` (16-bit channels) for the writer tests.
std::unique_ptr<CInputfile> newOutput(const std::filesystem::path& folder, const std::string& file,
                                      int format, std::uint64_t count) {
  CFilename name(file);
  std::unique_ptr<CInputfile> out(CreateOutputFile(CFilename(folder.string() + "/"), name, format));
  EXPECT_TRUE(out && out->Open(kCreate, true));
  out->InitNewFile(0, nullptr, 3, count, 0, 0, 1);
  DS_Typ none;
  out->InitChannel(0, &none);
  for (int c = 1; c <= 3; ++c) {
    out->InitChannel(c, out->Channel(0));
    out->SetChannelDataType(c, 1);
    out->SetChannelFullScale(c, -10.0 * c, 10.0 * c);
  }
  out->SetSampleRate(100.0, -1);
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  out->AllocateBuffers(nullptr, 0, 0);
  return out;
}

}  // namespace

// Blocks written behind the caller's back give the bytes of blocks written at once, for both
// formats, blocks of odd lengths and the caller refilling its other buffer meanwhile.
TEST(ProcessingOutput, BlocksWrittenBehindGiveTheSameBytes) {
  kvtest::TempDir dir;
  constexpr std::uint64_t kCount = 10007;
  const std::uint64_t lengths[] = {1, 4095, 4097, 1813, 1};  // the rest in blocks of 2000
  for (const int format : {FT_RPC, FT_LURAN}) {
    SCOPED_TRACE(format);
    const std::string ext = format == FT_RPC ? ".RSP" : ".RMS";
    // Written directly, behind, and behind from floats in two pieces (a ring's wrap); the
    // values are floats, so that all three get the same ones.
    for (const int mode : {0, 1, 2}) {
      auto out = newOutput(dir.path(), std::string(1, static_cast<char>('A' + mode)) + ext, format, kCount);
      std::vector<std::vector<double>> sets[2];
      std::vector<std::vector<float>> floats[2];
      for (auto& set : sets) set.assign(3, std::vector<double>(5000));
      for (auto& set : floats) set.assign(3, std::vector<float>(5000));
      StepWriter writer(*out);
      std::uint64_t done = 0;
      for (std::size_t b = 0; done < kCount; ++b) {
        const std::uint64_t len = std::min(kCount - done, b < std::size(lengths) ? lengths[b] : 2000);
        auto& set = sets[b % 2];
        auto& fset = floats[b % 2];
        std::vector<const double*> ptrs;
        std::vector<const float*> first, second;
        for (int c = 1; c <= 3; ++c) {
          for (std::uint64_t k = 0; k < len; ++k) {
            fset[c - 1][k] = static_cast<float>(std::sin(0.01 * static_cast<double>(done + k) * c) * 9.0 * c);
            set[c - 1][k] = fset[c - 1][k];
          }
          ptrs.push_back(set[c - 1].data());
          first.push_back(fset[c - 1].data());
          second.push_back(fset[c - 1].data() + len / 2);
        }
        if (mode == 0) writer.Write(done + 1, len, ptrs.data());
        else if (mode == 1) writer.WriteBehind(done + 1, len, ptrs.data());
        else writer.WriteBehindFloat(done + 1, len / 2, first.data(), len - len / 2, second.data());
        done += len;
      }
      writer.Finish();
      out->FreeBuffers();
      out->Close();
    }
    // LURAN keeps its samples in a data file beside the header (which names it).
    const std::string data = format == FT_RPC ? ext : ".DTA";
    const std::string a = fileBytes(dir / ("A" + data)), b = fileBytes(dir / ("B" + data));
    EXPECT_GE(a.size(), kCount * 6);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == fileBytes(dir / ("C" + data)));
  }
}

// Blocks read ahead come in order with the values a plain read gives, however deep the reader
// reads ahead, and a block handed over keeps its values for as long as the reader promises.
TEST(ProcessingOutput, BlocksReadAheadComeInOrder) {
  kvtest::TempDir dir;
  constexpr std::uint64_t kCount = 10007;
  {
    auto out = newOutput(dir.path(), "R.RSP", FT_RPC, kCount);
    std::vector<std::vector<double>> v(3, std::vector<double>(kCount));
    std::vector<const double*> ptrs;
    for (int c = 1; c <= 3; ++c) {
      for (std::uint64_t k = 0; k < kCount; ++k) v[c - 1][k] = std::fmod(0.37 * static_cast<double>(k) * c, 9.0 * c);
      ptrs.push_back(v[c - 1].data());
    }
    StepWriter(*out).Write(1, kCount, ptrs.data());
    out->FreeBuffers();
    out->Close();
  }
  auto in = openOutput(dir / "R.RSP");
  ASSERT_TRUE(in);
  BlockBuffers all(3, kCount);
  ReadBlock(*in, 1, kCount, all);
  for (auto [sets, ahead] : {std::pair{2, 1}, {3, 1}, {5, 4}, {13, 12}}) {
    SCOPED_TRACE(std::to_string(sets) + " sets, " + std::to_string(ahead) + " ahead");
    BlockReadAhead reader(*in, 1, kCount, 999, sets, ahead);
    std::uint64_t len = 0, done = 0, expect = 0;
    std::vector<std::pair<const double*, std::vector<double>>> kept;  // blocks still promised
    while (BlockBuffers* x = reader.Next(len, done)) {
      ASSERT_EQ(done, expect);
      ASSERT_EQ(len, std::min<std::uint64_t>(999, kCount - done));
      for (int c = 1; c <= 3; ++c)
        for (std::uint64_t k = 0; k < len; ++k) ASSERT_EQ((*x)[c][k], all[c][done + k]) << c << " " << done + k;
      for (const auto& [p, values] : kept) ASSERT_TRUE(std::equal(values.begin(), values.end(), p));
      kept.emplace_back((*x)[2], std::vector<double>((*x)[2], (*x)[2] + len));
      if (kept.size() > static_cast<std::size_t>(sets - ahead - 1)) kept.erase(kept.begin());
      expect += len;
    }
    EXPECT_EQ(expect, kCount);
  }
}

// An error of a block written behind reaches the caller at Finish instead of being lost.
TEST(ProcessingOutput, AnErrorOfABlockWrittenBehindComesBackAtFinish) {
  kvtest::TempDir dir;
  auto out = newOutput(dir.path(), "E.RSP", FT_RPC, 5000);
  out->Close();  // every later write of the file fails
  std::vector<double> v(5000, 1.0);
  const double* ptrs[] = {v.data(), v.data(), v.data()};
  StepWriter writer(*out);
  writer.WriteBehind(1, 5000, ptrs);
  EXPECT_THROW(writer.Finish(), CFileException);
  writer.Finish();  // reported once
}

// A command over a folder where an earlier run was killed: the killed run's temporaries go
// before this one writes, and the person is told once; the user's own files stay.
TEST(ProcessingCommand, ClearsWhatAKilledRunLeftInItsFolder) {
  kvtest::TempDir dir;
  SignalSpec spec;
  writeSignal(dir.path(), "A.RMS", spec, [](std::uint64_t s, int) { return static_cast<double>(s); });
  // The id of a process that has ended and been waited for.
  const ProcessResult ended = RunProgram("sh", {"-c", "echo $$ > pid"}, std::chrono::minutes(1), dir.path());
  ASSERT_TRUE(ended.ended());
  const std::string left = ".A_F.RMS.kvtmp-" + kv::trim(kvtest::readBytes(dir / "pid")) + "-abcdef";
  kvtest::writeBytes(dir / left, "half");
  kvtest::writeBytes(dir / "A_F.RMS.tmp", "the user's");
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
  kv::ScriptedUserReport report;
  CProcessingCommand command(doc, "_F", report);
  EXPECT_TRUE(command.IsReady());
  EXPECT_FALSE(std::filesystem::exists(dir / left));
  EXPECT_TRUE(std::filesystem::exists(dir / "A_F.RMS.tmp"));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find(left), std::string::npos) << report.texts()[0];
}
