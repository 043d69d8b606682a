/*
 * Fills a CCountedChannel from a file; rate and sample count are queried with -1 instead of the
 * channel number.
 */
#include "core/counting/FestFile.h"
#include "core/dataio/Inputfile.h"

CCountedChannel CCountedChannel::Of(const CInputfile& file, int ch) {
  CCountedChannel c;
  c.Name = file.GetChannelName(ch, 0);
  c.Unit = file.GetChannelUnit(ch, 0);
  c.PreLoad = file.GetChannelPreLoad(ch);
  c.SampleRate = file.GetSampleRate(-1);
  c.FileSampleCount = file.GetSampleCount(-1);
  return c;
}
