/*
 * Runs a rainflow count over one channel and sample range and returns the damage it reports, then
 * repeats that for each curve of a plot. The file's buffers are allocated before the counter is
 * built and released after it is gone.
 */
#include "core/timeplot/TPlotDamage.h"

#include "core/counting/RainflowN.h"
#include "core/dataio/Inputfile.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"

double RangeDamage(CInputfile& file, int channel, std::uint64_t first, std::uint64_t last) {
  const int n = file.GetChannelCount();
  // An invalid channel or reversed range gives 0, which a caller cannot tell from a range without
  // damage.
  if (channel < 1 || channel > n || last < first) return 0.0;
  // Every channel of the file gets its records, the defaults of the profile; only `channel` is
  // counted.
  std::vector<CMainClassInfo> classes(static_cast<std::size_t>(n), CMainClassInfo(false));
  const CMainDamageParams defaults(nullptr);
  std::vector<CMainDamageParams> params(static_cast<std::size_t>(n), defaults);
  const std::vector<unsigned> channels = {0u, static_cast<unsigned>(channel)};
  const CInputfileinfo record;
  file.AllocateBuffers(nullptr, 0, 0);
  double damage = 0.0;
  {
    // The counter holds a pointer to the file, so this block ends its life before FreeBuffers
    // runs.
    CRainflowN rf(64, nullptr, &file, &channels, &classes, params, &record, "Appendix", nullptr, "Rainflow");
    CEvaluationArgs a;
    a.First = first;
    a.Last = last;
    a.OutputFlags = RF_OUT_TABLE;
    a.Name1 = "Messob";
    a.Name2 = "Messab";
    a.Damages = &damage;
    rf.ProcessChannel(a);
  }
  file.FreeBuffers();
  return damage;
}

std::vector<double> CurveDamages(CTPlotDoc& doc) {
  std::vector<double> out(static_cast<std::size_t>(doc.GetCurveCount()), 0.0);
  for (int i = 0; i < doc.GetCurveCount(); ++i) {
    // Curves without a record keep the 0 they were initialised with, so indexes still match the
    // curves.
    if (i >= static_cast<int>(doc.m_plotInfos.size()) || !doc.m_plotInfos[static_cast<std::size_t>(i)]) continue;
    const CPlotInformation& p = *doc.m_plotInfos[static_cast<std::size_t>(i)];
    CInputfile* f = doc.GetCurveFile(i);
    doc.m_currentFile = f;
    out[static_cast<std::size_t>(i)] = RangeDamage(*f, doc.SelectCurveChannel(i), p.m_firstSample, p.m_lastSample);
  }
  return out;
}
