/*
 * Serves time steps from a vector given at construction and records how it is read, so a test can
 * see which reads the base class made. Step reads and value reads both take a step index from 1,
 * clamp it to the stored rows and count channels from 1. Physical reads go through the raw read
 * and then the base's RawToPhysical. Writes land in a separate public vector and do not change
 * what later reads return. The remaining overrides are mostly fixed answers or empty bodies.
 */
#pragma once
// A time-history format that keeps its steps in memory: the smallest concrete CInputfile, for
// testing the base operations without any file layout.
#include <algorithm>
#include <vector>

#include "core/dataio/Inputfile.h"

class CMemoryFormat : public CInputfile {
 public:
  // N channels of 16-bit signed storage, unit scale; steps[s - 1][c - 1] is the raw value.
  CMemoryFormat(int n, std::vector<std::vector<double>> steps, int dataType = 1)
      : m_rows(std::move(steps)) {
    // The row count comes from m_rows because steps has already been moved from at this point.
    InitNewFile(0, nullptr, n, m_rows.size(), 0, 0, dataType);
    for (int c = 1; c <= n; ++c) {
      // A data type other than 2 becomes 1 for the channel, while InitNewFile above receives it
      // unchanged.
      SetChannelDataType(c, dataType == 2 ? 2 : 1);
      Channel(c)->sampleCount = m_rows.size();
      Channel(c)->sampleRate = 1.0;
    }
  }
  // Physical step reads count here too, since they call ReadStep.
  int stepReads = 0;
  int valueReads = 0;
  // Indices as the caller passed them, before clamping: asking for step 9 of 3 logs 9 and returns
  // step 3.
  std::vector<std::uint64_t> valueIndices;
  std::vector<std::vector<double>> written;  // raw steps written, by index - 1

  bool CheckFormat(unsigned, bool) override { return true; }
  std::int64_t GetExpectedFileSize() override { return 0; }
  void SetHalfFrameMode(int) override {}
  int GetLines() override { return 0; }
  int GetNumBlocks() override { return 0; }
  int GetNumParams() override { return 0; }
  int GetHeaderSize(int) override { return 0; }
  std::string GetRowDescription(int) override { return " "; }
  std::string GetColumnDescription(int) override { return " "; }
  std::string GetRowUnit(int) override { return " "; }
  std::string GetColumnUnit(int) override { return " "; }
  int GetRows() override { return 0; }
  int GetColumns() override { return 0; }
  void SetMatrixStore(int) override {}
  void CopyTimeFlags(CInputfile*) override {}
  void SetTimeFlags(std::span<const std::pair<std::uint64_t, std::uint64_t>>) override {}
  const std::vector<std::string>* GetTimeFlags() override { return nullptr; }
  void CopyHistory(CInputfile*) override {}
  void SetLines(int) override {}
  void SetNumBlocks(int) override {}
  void SetMatrixType(int) override {}
  void SetRows(int) override {}
  void SetColumns(int) override {}
  int GetMatrixType() override { return 0; }
  void ResetFrameCache() override {}
  void SetNumberFormat(std::string_view) override {}
  void SetWriteTimeColumn(bool) override {}
  void SetSeparator(std::string_view) override {}
  void PrepareLayout() override {}
  int WriteHeader(int, int) override { return 1; }
  int WriteResultHeader(std::uint64_t, std::uint64_t, int, CInputfile*,
                        const std::vector<std::vector<int>>*, const std::vector<CMainClassInfo>*,
                        std::string_view, int) override {
    return 0;
  }
  bool ReadHeader(int) override { return true; }
  bool CheckDataFile() override { return true; }
  void ComputeChannelOffsets() override {}
  void AllocateBuffers(const double*, int, int) override { AllocateWorkArrays(); }
  double* ReadStep(std::uint64_t index, double** out = nullptr, int = 0) override {
    ++stepReads;
    // Slot 0 is spare so that m_step[c] belongs to channel c. The next read overwrites this
    // buffer, so callers must copy what they want to keep.
    m_step.resize(static_cast<std::size_t>(GetChannelCount()) + 1);
    const std::size_t s = clampIndex(index);
    for (int c = 1; c <= GetChannelCount(); ++c) m_step[c] = m_rows[s][c - 1];
    if (out) *out = m_step.data();
    return m_step.data();
  }
  double* ReadStepPhysical(std::uint64_t index, double* values = nullptr, int = 0) override {
    double* raw = ReadStep(index);
    // A buffer of its own leaves the raw values in m_step intact. When values is given it needs
    // room for the channel count plus one.
    m_phys.assign(raw, raw + GetChannelCount() + 1);
    for (int c = 1; c <= GetChannelCount(); ++c) m_phys[c] = RawToPhysical(c, raw[c]);
    if (values) std::copy(m_phys.begin(), m_phys.end(), values);
    return m_phys.data();
  }
  std::int64_t UnpackRainflowMatrix(int, const std::uint64_t*, double*, std::int64_t*) override {
    return 0;
  }
  bool WriteStep(std::uint64_t index, const double* raw, int = 0, int = 0) override {
    // index starts at 1. Writing step 3 first grows the vector to three rows and leaves the first
    // two empty.
    if (written.size() < index) written.resize(index);
    written[index - 1].assign(raw + 1, raw + 1 + GetChannelCount());
    return true;
  }
  bool WriteBlockValue(std::uint64_t, int, double, int) override { return true; }
  double ReadValue(std::uint64_t index, int c, int = 0) override {
    ++valueReads;
    valueIndices.push_back(index);
    return m_rows[clampIndex(index)][c - 1];
  }
  int WriteMatrixHeader() override { return 0; }
  void WriteCountMatrixDouble(int, int, int, int, const double*) override {}
  void WriteCountMatrix(int, int, const double*, const double*, const std::uint64_t*) override {}
  void ReadCountMatrix(int, int, double**, double**, std::uint64_t*) override {}
  int ReadCountMatrixDouble(int, int, int, int, double*, double*) override { return -1; }

  // Opens the base's main path (for the open-error tests).
  void SetMainPath(const CFilename& p) { m_path = p; }

 private:
  // Turns a step counted from 1 into a row counted from 0. With 3 rows, steps 0 and 1 give row 0,
  // and steps 3 and 9 give row 2. There must be at least one row.
  std::size_t clampIndex(std::uint64_t index) const {
    if (index == 0) index = 1;
    if (index > m_rows.size()) index = m_rows.size();
    return static_cast<std::size_t>(index - 1);
  }
  std::vector<std::vector<double>> m_rows;
  std::vector<double> m_phys;
};
