/*
 * Adapts the class-limit and matrix-damage routines to a data file. Ranges and class boundaries
 * are read from the file's channels and passed to overloads that know nothing about files. The
 * header text decides the rainflow layout.
 */
#include "core/dataio/InputfileDamage.h"

#include "core/dataio/Inputfile.h"
#include "platform/Text.h"

int SetClassLimitsWithMargin(unsigned classCount, const CInputfile* file,
                             std::vector<CMainClassInfo>& infos, const double* minima,
                             const double* maxima, float scalePercent) {
  ChannelRangeFn range;
  // Without a file, range stays empty. The lambda holds only the pointer, so file must outlive its
  // use.
  if (file)
    range = [file](int c) { return std::make_pair(file->GetPhysicalMin(c), file->GetPhysicalMax(c)); };
  return SetClassLimitsWithMargin(classCount, infos, minima, maxima, scalePercent, range);
}

int RainflowLayoutOf(const CInputfile& file) {
  const std::string& type = file.Header().fileTypeText;
  // Prefix comparison, so text after the version number does not matter.
  if (kv::startsWith(type, "RAINFLOW VERSION 2.1")) return 210;
  if (kv::startsWith(type, "RAINFLOW VERSION 2.2")) return 220;
  return 0;
}

double CalcMatrixDamage(int c, std::uint16_t minerFlags, std::span<const std::uint64_t> matrix,
                        double* damage, std::span<const CMainDamageParams> params,
                        const CInputfile& resultFile) {
  CClassScheme scheme;
  const int n = resultFile.GetClassCount();
  scheme.classCount = static_cast<std::uint16_t>(n > 0 ? n : 0);
  // Class boundaries are linear in the class number, so the two ends describe every class.
  scheme.lower = resultFile.RawToPhysical(c, 0.0, 2);
  // With n = 0 both ends convert raw 0, which gives a scheme of zero width.
  scheme.upper = resultFile.RawToPhysical(c, static_cast<double>(n), 2);
  return CalcMatrixDamage(c, minerFlags, matrix, damage, params, scheme, RainflowLayoutOf(resultFile));
}
