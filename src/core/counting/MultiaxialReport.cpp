// The multiaxial rainflow report: every combination's damage per file as the amplitude whose
// 200000 cycles give that damage on the S-N curve, in tab-separated bracketed blocks that
// become a workbook.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>

#include "core/counting/SchadFile.h"
#include "core/counting/Statistik.h"
#include "core/dataio/InputFactory.h"
#include "core/general/FileUtilities.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/NumberText.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr double kAmplitudeCycles = 200000.0;

// Solves the S-N line for the amplitude: damage is n / N with N = LC * (S / ELim)^-k. With ELim
// 100, LC 2000000 and k 5, a damage of 0.1 gives 1^(1/5) and so 100, and a damage of 3.2 gives
// 32^(1/5) = 2 and so 200. For positive k, zero damage gives 0.
double equivalentAmplitude(double damage, const CMainDamageParams& p) {
  return p.ELim * std::pow(damage * p.LC / kAmplitudeCycles, 1.0 / p.k);
}

// "%.8g" with the exponent cut to two digits and a blank after it.
std::string numberText(double value) { return FormatExponent(kv::format("%.8g", value)); }

// A file label without its folder, marked by 26 blanks when it had one.
std::string labelText(const std::string& label) {
  // Both separators are searched, so labels with either kind of path are cut.
  const std::size_t cut = label.find_last_of("\\/");
  if (cut == std::string::npos) return label;
  return label.substr(cut + 1) + std::string(26, ' ');
}

}  // namespace

// All table sizes are checked before the first write, so a mismatch throws instead of leaving half
// a report. Positions in the class range list count from 0, while weight rows, axes and
// `singleMap` entries count from 1, hence the shifts by one below. Returns 1 only if the measured
// file could be read and the report closed without error.
int CSchadFile::WriteMultiaxialReport(const CInputfileinfo& first,
                                      const std::vector<int>& axisChannels,
                                      const WeightTable& weights,
                                      const std::vector<int>& singleMap, unsigned d, unsigned w,
                                      const std::vector<const CStatistik*>* statistics) {
  const std::vector<CClassRange>& list = m_classRanges;
  const std::size_t files = m_fileDamages.size();
  if (m_params.empty()) throw std::invalid_argument("WriteMultiaxialReport: no damage parameters");
  // Parameters are found by the channel number stored at a list position, not by the position
  // itself.
  auto paramsOf = [&](std::size_t position) -> const CMainDamageParams& {
    const int c = list.at(position).Channel;
    if (c < 1 || static_cast<std::size_t>(c) > m_params.size())
      throw std::invalid_argument("WriteMultiaxialReport: channel without damage parameters");
    return m_params[static_cast<std::size_t>(c - 1)];
  };
  for (const auto& f : m_fileDamages)
    if (f.size() < list.size())
      throw std::invalid_argument("WriteMultiaxialReport: a file holds fewer damages than channels");
  // d + 1 entries are needed because slot 0 is unused.
  if (axisChannels.size() < d + 1 || singleMap.size() < d + 1)
    throw std::invalid_argument("WriteMultiaxialReport: fewer axis channels than dimensions");
  // Entries are list positions counted from 1; the main axis block subtracts 1 and indexes the
  // damages without a further check.
  for (unsigned a = 1; a <= d; ++a)
    if (singleMap[a] < 1 || static_cast<std::size_t>(singleMap[a]) > list.size())
      throw std::invalid_argument("WriteMultiaxialReport: a single-channel map entry outside the list");
  for (std::size_t e = 0; e < list.size(); ++e)
    if (e + 1 >= weights.size() || weights[e + 1].size() < d + 1)
      throw std::invalid_argument("WriteMultiaxialReport: the weight table is shorter than the list");
  auto amplitude = [&](std::size_t f, std::size_t e) {
    return equivalentAmplitude(m_fileDamages[f][e].Damage, paramsOf(e));
  };

  const CMainDamageParams& head = m_params.front();
  const std::int64_t now = kv::clock().now();
  const int day = std::atoi(kv::formatLocalTime(now, "%d").c_str());
  const int month = std::atoi(kv::formatLocalTime(now, "%m").c_str());
  const int year = std::atoi(kv::formatLocalTime(now, "%Y").c_str());
  Write("Multiaxial Rainflow-Counting KOLVAR-Lab\n");
  Write(kv::format("%02d-%s-%02d", day, GetMonthAbbrev(month).c_str(), year % 100) + " " +
        kv::formatLocalTime(now, "%H:%M:%S") + "\t" + "\n");
  Write(kv::format("Dimensions:\t %u\n", d));
  Write(kv::format("Combinations:\t %u\n\n", w));
  // The head shows the first channel's parameters; the amplitudes below are computed with those of
  // their own channel.
  Write(kv::format("Endurance stress:\t %.1f\n", head.ELim));
  Write(kv::format("Cycles at endurance stress:\t%.1f\n", head.LC));
  Write(kv::format("Meanstress influence tension:\t%.2f\n", head.TanaTen));
  Write(kv::format("Gradient S/N-curve:\t%.2f\n", head.k));
  Write(kv::format("No. of cycles for amplitude calculation:\t%d\n\n", 200000));

  // File labels and records side by side: the records that take part, in their order.
  auto recordAt = [&](std::size_t k) -> const CInputfileinfo& {
    // With `m_takingPart` holding 0 and 2, the second label belongs to record 2. Beyond its end
    // the label's own index is used, and `at` throws if there is no such record.
    const std::size_t index = k < m_takingPart.size() ? m_takingPart[k] : k;
    return m_records.at(index);
  };
  Write("[beginfile]\n");
  for (std::size_t k = 0; k < m_fileLabels.size(); ++k) {
    const CInputfileinfo& r = recordAt(k);
    // Both ends count: samples 1 to 5000 are 5000 points.
    const std::uint64_t points = r.EndSample - r.StartSample + 1;
    Write(labelText(m_fileLabels[k]) + "\t" + kv::format("%llu\tData points", static_cast<unsigned long long>(points)) + "\t" +
          kv::format("%.2f\tHz", r.SampleRate) + "\n");
  }
  Write("[endfile]\n\n");
  Write("[begincond]\n");
  for (std::size_t k = 0; k < m_fileLabels.size(); ++k) Write(recordAt(k).Description + "\n");
  Write("[endcond]\n\n");

  Write("[begindata]\n");
  // Opened for the axis channel names and, further down, the channel count. On failure the blocks
  // above are already written, so a return of 0 means an incomplete report.
  std::unique_ptr<CInputfile> measured(CreateInputFile(first.GetPath(), 0));
  if (!measured ||
      !measured->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) ||
      !measured->ReadHeader(0))
    return 0;

  // The leading tab leaves a blank cell above the "CH#" column; then come d weight columns and one
  // column per file, the layout of the data rows.
  std::string line = "\t";
  for (unsigned a = 1; a <= d; ++a) line += measured->GetChannelName(axisChannels[a], 0) + "\t";
  for (std::size_t k = 0; k < m_fileLabels.size(); ++k) line += recordAt(k).Description + "\t";
  Write(line + "\n");

  // The largest and smallest ratio of file 0's amplitude to file 1's; a position where file 1
  // has no amplitude has no ratio. The first position wins a tie.
  std::size_t largest = 0, smallest = 0;
  double rLargest = 0.0, rSmallest = 0.0;
  bool anyRatio = false;
  for (std::size_t e = 0; e < list.size(); ++e) {
    line = kv::format("CH#%d", list[e].Channel) + "\t";
    for (unsigned a = 1; a <= d; ++a) line += kv::format("%.3f", weights[e + 1][a]) + "\t";
    for (std::size_t f = 0; f < files; ++f) line += numberText(amplitude(f, e)) + "\t";
    Write(line + "\n");
    if (files > 1) {
      const double below = amplitude(1, e);
      // Only the ratio is left out, to avoid dividing by zero; the row itself is already written.
      if (below == 0.0) continue;
      const double r = amplitude(0, e) / below;
      // The first ratio sets both extremes. Starting from 0.0 instead, no positive ratio could
      // ever become the smallest. Ratios 1.2, 0.8, 1.2 give position 0 as largest and 1 as
      // smallest.
      if (!anyRatio) {
        largest = smallest = e;
        rLargest = rSmallest = r;
        anyRatio = true;
      } else {
        if (r > rLargest) {
          rLargest = r;
          largest = e;
        }
        if (r < rSmallest) {
          rSmallest = r;
          smallest = e;
        }
      }
    }
  }
  Write("[enddata]\n\n");

  Write("[mainaxis]\n");
  for (unsigned a = 1; a <= d; ++a) {
    // The d extra tabs fill the weight columns, so the amplitudes stand under the same file
    // columns as in the data block.
    line = measured->GetChannelName(axisChannels[a], 0) + "\t" + std::string(d, '\t');
    const std::size_t e = static_cast<std::size_t>(singleMap[a] - 1);
    for (std::size_t f = 0; f < files; ++f)
      line += numberText(equivalentAmplitude(m_fileDamages[f][e].Damage, paramsOf(a - 1))) + "\t";
    Write(line + "\n");
  }
  Write("[endmainaxis]\n\n");

  if (files > 1) {
    Write("[extremratio]\n");
    for (std::size_t e : {largest, smallest}) {
      // Without a ratio both positions are still 0 and would name the first combination, so each
      // of the two lines gets a dash instead.
      if (!anyRatio) {
        Write("-\t\n");
        continue;
      }
      line = kv::format("CH#%d", static_cast<int>(e + 1)) + "\t";
      for (unsigned a = 1; a <= d; ++a) line += kv::format("%.5g", weights[e + 1][a]) + "\t";
      // Just the two files the ratio was formed from, however many were counted.
      for (std::size_t f = 0; f < 2; ++f) line += kv::format("%.5g", amplitude(f, e)) + "\t";
      Write(line + "\n");
    }
    Write("[endextremratio]\n\n");
  }

  if (statistics) {
    // Rows for the channels every statistics evaluation has.
    std::size_t rows = static_cast<std::size_t>(std::max(0, measured->GetChannelCount()));
    // Slot 0 and one further entry are not rows: a vector of 12 values gives 10. Null entries are
    // passed over here and in the output below.
    for (const CStatistik* s : *statistics)
      if (s) rows = std::min(rows, s->Minimum.size() > 1 ? s->Minimum.size() - 2 : std::size_t{0});
    // Both passes share the row count taken from `Minimum`, so `Maximum` must be at least as long.
    for (int pass = 0; pass < 2; ++pass) {
      Write(pass == 0 ? "[min]\n" : "[max]\n");
      for (std::size_t c = 1; c <= rows; ++c) {
        line.clear();
        for (const CStatistik* s : *statistics)
          if (s) line += kv::format("%.5g", pass == 0 ? s->Minimum[c] : s->Maximum[c]) + "\t";
        Write(line + "\n");
      }
      Write(pass == 0 ? "[endmin]\n\n" : "[endmax]\n\n");
    }
  }
  measured->Close();
  // Success is decided by the close, since a write error may show only then.
  if (Close()) return 1;
  // The report the disk did not take: the damage file of that name keeps what it held.
  kv::userReport().show(kv::format(kv::LoadString(39403).c_str(), std::string(m_path).c_str()),
                        kv::LoadString(35401), kv::MsgIcon::Error);
  return 0;
}
