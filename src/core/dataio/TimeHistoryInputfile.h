#pragma once
// The base of the formats that hold time histories only (LURAN, DIAdem-style, nCode DAC,
// ASCII): the operations of counting-result and matrix files do nothing here and report
// nothing stored, so each format states only what it has.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/dataio/Inputfile.h"

class CTimeHistoryInputfile : public CInputfile {
 public:
  std::int64_t GetExpectedFileSize() override { return 0; }
  void SetHalfFrameMode(int) override {}
  int GetNumBlocks() override { return 0; }
  int GetNumParams() override { return 0; }
  int GetHeaderSize(int) override { return 0; }
  int GetRows() override { return 0; }
  int GetColumns() override { return 0; }
  void SetMatrixStore(int) override {}
  int GetMatrixStore() override { return 2; }
  void CopyTimeFlags(CInputfile*) override {}
  void SetTimeFlags(std::span<const std::pair<std::uint64_t, std::uint64_t>>) override {}
  const std::vector<std::string>* GetTimeFlags() override { return nullptr; }
  void CopyHistory(CInputfile*) override {}
  void SetMatrixType(int) override {}
  void SetRows(int) override {}
  void SetColumns(int) override {}
  int GetMatrixType() override { return 0; }
  void WriteCountMatrixDouble(int, int, int, int, const double*) override {}
  void WriteCountMatrix(int, int, const double*, const double*, const std::uint64_t*) override {}
  void ReadCountMatrix(int, int, double**, double**, std::uint64_t*) override {}
  int ReadCountMatrixDouble(int, int, int, int, double*, double*) override { return -1; }
};
