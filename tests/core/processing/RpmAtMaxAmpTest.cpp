// The speed at the largest short half cycle: the table of a file to the character (a channel
// without a result says so), settings that cannot run, and files of different widths.
#include "core/processing/RpmAtMaxAmp.h"

#include "ProcessingFixture.h"

using namespace proctest;

namespace {

class RpmAtMaxAmpTest : public RunTest {
 protected:
  // Channel 1 the speed (1000 + s), 2 a triangle 0..10 of 40 samples, 3 constant, 4 and on
  // further triangles.
  void write(const std::string& name, int channels) {
    SignalSpec spec;
    spec.channels = channels;
    spec.samples = 1000;
    spec.rate = 100.0;
    spec.range = 5000.0;
    writeSignal(dir.path(), name, spec, [](std::uint64_t s, int c) {
      const double tri = s % 40 < 20 ? (s % 40) * 0.5 : (40 - s % 40) * 0.5;
      return c == 1 ? 1000.0 + static_cast<double>(s) : c == 3 ? 5.0 : tri * (c - 1);
    });
  }
  std::vector<CFilename> run(CKolvarDoc& doc, const CMaxAmpSettings& settings) {
    CRpmAtMaxAmp calc(doc, sink, report);
    calc.Settings() = settings;
    calc.Run();
    return calc.Written();
  }
};

const char* const kRpmHead =
    "Nr \t Kanalbezeichnung\tZeitpunkt\tMaximum\tMinimum\tAmplitude\tHystere\tDrehzahl\r\n";

}  // namespace

TEST_F(RpmAtMaxAmpTest, TableOfAFileToTheCharacter) {
  write("A.RMS", 3);
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)}, false);
  CMaxAmpSettings settings;  // speed channel 1, 2 Hz (50 samples), 20 %
  ASSERT_EQ(run(doc, settings).size(), 1u);
  // The first full half cycle (valley 0 at 40, peak 10 at 20) is the largest: position 30.
  EXPECT_EQ(kvtest::readBytes(dir / "A.DRZ"),
            std::string("A.RMS\r\n") + kRpmHead +
                "2\t Ch2\t 0.300000\t 10.000000\t 0.000000\t 5.000000\t 2.000000\t 1030.00\r\n"
                "3\t Ch3\t -\t -\t -\t -\t 0.000000\t -\r\n");
}

TEST_F(RpmAtMaxAmpTest, SettingsThatCannotRunStopBeforeAnyFile) {
  write("A.RMS", 3);
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)}, false);
  for (auto [frequency, percent] : {std::pair{0.0, 20.0}, {-2.0, 20.0}, {2.0, 0.0}}) {
    CMaxAmpSettings settings;
    settings.lowerFrequency = frequency;
    settings.hysteresisPercent = percent;
    EXPECT_FALSE(settings.Check().empty());
    EXPECT_TRUE(run(doc, settings).empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "A.DRZ"));
  EXPECT_EQ(report.requests().size(), 3u);
}

TEST_F(RpmAtMaxAmpTest, EachFileIsEvaluatedWithItsOwnChannels) {
  write("A.RMS", 3);
  write("B.RMS", 4);
  CKolvarDoc doc =
      document(dir.path(), {record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN)}, false);
  ASSERT_EQ(run(doc, CMaxAmpSettings()).size(), 2u);
  EXPECT_EQ(kvtest::readBytes(dir / "A.DRZ").find("\n4\t"), std::string::npos);
  EXPECT_NE(kvtest::readBytes(dir / "B.DRZ").find("\n4\t Ch4\t 0.300000\t 30.000000\t 0.000000\t"),
            std::string::npos);
}
