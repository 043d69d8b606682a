/*
 * Finds the largest cycle amplitude of each channel over all files of a document. Each file's
 * rainflow matrix is unpacked into a square of start and end classes, and every occupied cell
 * gives one amplitude, with mean stress correction where the channel's parameters ask for it. The
 * results carry over from file to file in the caller's vector, indexed by channel number from 1.
 * The first file that cannot be used ends the run with 0, and what earlier files contributed stays
 * in the vector.
 */
#include "core/project/MatrixAmplitudes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Damage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

int MaxMatrixAmplitudes(const CKolvarDoc& doc, std::vector<double>& values,
                        kv::UserReport& report) {
  const std::span<const CMainDamageParams> params(doc.m_damageParams);
  const bool firstCorrected = !params.empty() && params.front().MeanStress != 0;
  // The start value is set once, for the first file that has the channel: the largest
  // amplitude of a document is taken over every one of its files.
  std::vector<char> started(values.size(), 0);
  for (const CInputfileinfo& r : doc.m_files) {
    const CFilename path(doc.m_folder + r.FileName);
    kv::CountingUserReport counted(report);
    std::unique_ptr<CInputfile> file(OpenInputFile(path, r.FormatCode, counted));
    if (!file) {
      // The counting wrapper tells whether opening already produced a message, so the person does
      // not get a second one for the same file.
      if (counted.count() == 0)
        report.show(path + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
      return 0;
    }
    if (file->GetMatrixType() != 400) {
      report.show(kv::format(kv::LoadString(35960).c_str(), std::string(path).c_str()),
                  kv::LoadString(35401), kv::MsgIcon::Error);
      file->Abort();
      return 0;
    }
    // Classes run from 0 to n, which makes n + 1 values per axis; a negative count is treated as
    // 0.
    const int n = std::max(0, file->GetClassCount());
    const std::size_t e = static_cast<std::size_t>(n) + 1;
    const int channels = file->GetChannelCount();
    // The vectors grow with the widest file and never shrink, so a later file with fewer channels
    // keeps the other results.
    if (values.size() < static_cast<std::size_t>(channels) + 1) {
      values.resize(static_cast<std::size_t>(channels) + 1, 0.0);
      started.resize(values.size(), 0);
    }
    std::vector<double> classValue(e);
    std::vector<std::uint64_t> cells(e * e);
    std::vector<double> square(e * e);
    for (int j = 1; j <= channels; ++j) {
      for (std::size_t k = 0; k < e; ++k)
        classValue[k] = file->RawToPhysical(j, static_cast<double>(k), 2);
      if (!started[j]) {
        values[j] = firstCorrected ? 0.0 : classValue[0];
        started[j] = 1;
      }
      // Channel j has its parameters at index j - 1; a channel beyond the list is evaluated
      // without correction.
      const bool corrected =
          static_cast<std::size_t>(j) <= params.size() && params[j - 1].MeanStress != 0;
      // The buffer is shared by all channels, so counts of the previous one must be cleared first.
      std::fill(cells.begin(), cells.end(), 0);
      file->ReadCountMatrix(j, 0, nullptr, nullptr, cells.data());
      // The stored layouts differ by version; unpacked, a cycle from class f to class t is in
      // cell f + t * (n + 1).
      std::int64_t nonZero = 0;
      file->UnpackRainflowMatrix(j, cells.data(), square.data(), &nonZero);
      double largest = values[j];
      for (std::size_t i = 0; i < square.size(); ++i) {
        if (square[i] == 0.0) continue;
        // With n = 3 a row has 4 cells, so cell 9 is a cycle from class 1 to class 2. If these
        // stand for 10 and 30, the uncorrected amplitude is 10; the reverse cycle gives -10, hence
        // the absolute value.
        const double from = classValue[i % e], to = classValue[i / e];
        const double a = corrected ? GetEquivalentCycleAmplitude(from, to, j, params)
                                   : (to - from) / 2.0;
        largest = std::max(largest, std::fabs(a));
      }
      values[j] = largest;
    }
    file->Abort();
  }
  return 1;
}
