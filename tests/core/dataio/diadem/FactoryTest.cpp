// The factories open DIAdem-style and nCode DAC files by their content and create them as
// outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "DiademBytes.h"
#include "core/dataio/Diadago.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/NCode.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace diademtest;

// Small files are built in a temporary folder and opened through OpenInputFile, and dynamic_cast
// shows which reader class was chosen. A scripted user report stays in scope while the files are
// opened, so a question put to the user there would be recorded and fail the check at the end. The
// second test asks CreateOutputFile for an object of each format and checks its class.
TEST(DiademFactory, DetectedAndOpenedByContent) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  ExplicitChannel ch;
  ch.count = 2;
  // Detection reads 424 bytes of a text header; the blank line after the channels pads it.
  kvtest::writeBytes(dir / "run.txt", globalHeader() + implicitTime(0.5, 2) + explicitChannel(ch) + std::string(424, ' '));
  std::string values;
  append<std::int16_t>(values, 7);
  append<std::int16_t>(values, -7);
  kvtest::writeBytes(dir / "DATA.I16", values);
  std::unique_ptr<CInputfile> d(OpenInputFile(CFilename(dir / "run.txt"), 0));
  ASSERT_NE(dynamic_cast<CDiadago*>(d.get()), nullptr);
  EXPECT_EQ(d->GetFileType(), FT_DIADEM);
  // The time step of 0.5 gives a rate of 1 / 0.5 = 2.
  EXPECT_DOUBLE_EQ(d->GetSampleRate(-1), 2.0);
  d->AllocateBuffers(nullptr, 0, 0);
  // The sample number comes first and the channel second, so this is the second value in DATA.I16.
  EXPECT_DOUBLE_EQ(d->ReadValuePhysical(2, 1), -7.0);

  std::string dac(512, '\0');
  // Setting the low bytes is enough: the marker at 128 and the sample count at 124 both become 1.
  dac[128] = 1;
  dac[124] = 1;
  append<float>(dac, 2.5f);
  std::filesystem::create_directory(dir / "sub");
  kvtest::writeBytes(dir / "sub" / "CH.DAC", dac);
  std::unique_ptr<CInputfile> n(OpenInputFile(CFilename(dir / "sub" / "CH.DAC"), 0));
  ASSERT_NE(dynamic_cast<CNCode*>(n.get()), nullptr);
  EXPECT_EQ(n->GetChannelCount(), 1);
  n->AllocateBuffers(nullptr, 0, 0);
  EXPECT_DOUBLE_EQ(n->ReadValuePhysical(1, 1), 2.5);
  EXPECT_TRUE(report.requests().empty());
}

TEST(DiademFactory, OutputsOfBothFormats) {
  CFilename name("result.DAT");
  std::unique_ptr<CInputfile> d(CreateOutputFile("/tmp/out/", name, FT_DIADEM));
  ASSERT_NE(dynamic_cast<CDiadago*>(d.get()), nullptr);
  // The path is the given folder followed directly by the file name.
  EXPECT_EQ(d->GetMainPath(), "/tmp/out/result.DAT");
  CFilename dacName("result.DAC");
  std::unique_ptr<CInputfile> n(CreateOutputFile("/tmp/out/", dacName, FT_NCODE));
  ASSERT_NE(dynamic_cast<CNCode*>(n.get()), nullptr);
  EXPECT_EQ(n->GetFileType(), FT_NCODE);
}
