/*
 * Builds the record of channel 2 from a small in-memory file and checks what it carries: texts
 * without trailing blanks, the preload, and the rate and length of the file.
 */
#include <gtest/gtest.h>

#include "core/counting/FestFile.h"
#include "core/dataio/MemoryFormat.h"

namespace {

TEST(CountedChannel, TakesTheChannelTextsAndTheFileWideRateAndLength) {
  CMemoryFormat file(2, {{0, 0}, {1, 1}, {2, 2}});
  file.SetChannelName(2, "Moment   ");
  file.SetChannelUnit(2, "Nm ");
  file.SetSampleRate(100.0, 1);
  file.SetSampleRate(250.0, 2);
  // Set on channel 1, yet expected in channel 2's record.
  file.Channel(1)->sampleCount = 7;
  file.SetChannelRangeAndPreLoad(2, 200.0, 12.5);
  const CCountedChannel c = CCountedChannel::Of(file, 2);
  EXPECT_EQ(c.Name, "Moment");
  EXPECT_EQ(c.Unit, "Nm");
  EXPECT_EQ(c.PreLoad, 12.5);
  EXPECT_EQ(c.SampleRate, 250.0);
  EXPECT_EQ(c.FileSampleCount, 7u);
}

}  // namespace
