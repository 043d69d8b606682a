// The output helpers every processing command shares: channel records copied into an output of
// another format, and the block writer.
#include "core/processing/ProcessingCommand.h"

#include <cmath>

#include "ProcessingFixture.h"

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
