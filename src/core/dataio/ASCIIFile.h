#pragma once
// CASCIIFile: the write-only text export of a time history: a header text file (".THE") that
// describes the channels, and a rows file with one line of values per time step. Every reading
// operation answers a constant.
#include <string>
#include <string_view>

#include "core/dataio/TimeHistoryInputfile.h"

class CASCIIFile : public CTimeHistoryInputfile {
 public:
  // Rows file = path, header file = path with ".THE".
  explicit CASCIIFile(const CFilename& path);
  CASCIIFile(const CFilename& headerPath, const CFilename& rowsPath);

  bool Open(unsigned flags, bool alsoData) override;
  using CInputfile::Open;
  void InitNewFile(int, const void*, int n, std::uint64_t samples, int, int, int) override;
  void InitChannel(int c, const void* templ, int = 0, int = 0) override;
  // A printf format for one value. Only a single floating-point conversion (with flags, width
  // and precision) is taken as such; any other '%' is written as text, so a format can never
  // make the writer read what it was not given.
  void SetNumberFormat(std::string_view format) override;
  void SetSeparator(std::string_view separator) override { m_separator = separator; }
  void SetWriteTimeColumn(bool on) override { m_timeColumn = on; }
  int WriteHeader(int, int) override;
  bool WriteStep(std::uint64_t index, const double* values, int = 0, int = 0) override;
  void SetChannelGain(int c, double gain, double preLoad) override;
  void SetChannelScaleOffset(int c, double scale, double) override { SetChannelScale(c, scale, 0.0); }

  const CFilename& GetHeaderPath() const { return m_dataPath; }
  const std::string& GetNumberFormat() const { return m_numberFormat; }

  // Constant answers of a write-only format.
  bool CheckFormat(unsigned, bool) override { return false; }
  bool ReadHeader(int) override { return false; }
  bool CheckDataFile() override { return true; }
  bool CopyHeader(HEADER*, const HEADER*, int) override { return true; }
  int WriteMatrixHeader() override { return 1; }
  int ReplaceHeaderValue(std::string_view, std::string_view) override { return 1; }
  bool WriteBlockValue(std::uint64_t, int, double, int = 0) override { return true; }
  int GetLines() override { return 0; }
  double ReadValue(std::uint64_t, int, int = 0) override { return 0.0; }
  std::int64_t UnpackRainflowMatrix(int, const std::uint64_t*, double*, std::int64_t*) override {
    return 0;
  }
  int WriteResultHeader(std::uint64_t, std::uint64_t, int, CInputfile*,
                        const std::vector<std::vector<int>>*, const std::vector<CMainClassInfo>*,
                        std::string_view, int) override {
    return 0;
  }
  std::string GetHeaderValue(std::string_view) override { return ""; }
  std::string GetRowDescription(int) override { return ""; }
  std::string GetColumnDescription(int) override { return ""; }
  std::string GetRowUnit(int) override { return ""; }
  std::string GetColumnUnit(int) override { return ""; }
  void AllocateBuffers(const double*, int, int) override {}
  double* ReadStep(std::uint64_t, double** out = nullptr, int = 0) override;
  double* ReadStepPhysical(std::uint64_t, double* = nullptr, int = 0) override;
  void CalcStatistics(double*, double*, double*, int = 0, std::uint64_t = 0, std::uint64_t = 0) override {}
  int ReadMinMaxRaw(std::uint64_t, std::uint64_t, double*, double*, CAbort*, std::uint64_t* = nullptr,
                    std::uint64_t* = nullptr) override {
    return 0;
  }
  int ReadMinMax(std::uint64_t, std::uint64_t, double*, double*, CAbort*, std::uint64_t* = nullptr,
                 std::uint64_t* = nullptr) override {
    return 0;
  }
  void FindExtremePositions(std::uint64_t, std::uint64_t, int, std::uint64_t*, std::uint64_t*) override {}
  void SumSteps(std::uint64_t, std::uint64_t, double*, CAbort*) override {}
  void ChannelMean(std::uint64_t, std::uint64_t, int, double*) override {}
  std::uint64_t ReadBlockPhysical(std::uint64_t, std::uint64_t, double* const*) override { return 0; }
  void SetChannelDataType(int, int) override {}
  void SetTimeUnit(int, std::string_view) override {}
  void SetChannelStatistics(int, double, double, double) override {}
  void PrepareLayout() override {}
  void SetLines(int) override {}
  void SetNumBlocks(int) override {}
  void ResetFrameCache() override {}
  void ComputeChannelOffsets() override {}

 private:
  std::string formatValue(double v) const;

  std::string m_numberFormat;
  bool m_formatHasValue = false;
  std::string m_separator;
  bool m_timeColumn = false;
  std::string m_row;
};
