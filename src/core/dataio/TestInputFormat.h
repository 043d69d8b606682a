#pragma once
// CTestInputFormat: finds the format of a data file from its first bytes, its RPC III header
// records and its name, and keeps a summary of the file (channel count, sample counts, rates,
// ranges) that callers can show without opening the file again. Raw recordings are given their
// LURAN header on the way.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/File.h"
#include "core/general/Filename.h"

class CInputfile;

class CTestInputFormat {
 public:
  CTestInputFormat() = default;
  virtual ~CTestInputFormat();
  CTestInputFormat(const CTestInputFormat&) = delete;
  CTestInputFormat& operator=(const CTestInputFormat&) = delete;

  // Whether the file can be opened for reading; shows the open-error box when not.
  bool CheckOpen(const CFilename& path);
  // The file-type code (0: not recognised); `alsoData` is passed on to CInputfile::Open when the
  // detected file is opened for its summary.
  std::uint16_t TestFormat(bool alsoData);

  int GetChannelCount() const { return m_channelCount; }
  std::uint64_t GetSampleCount(int c) const;
  double GetSampleRate(int c) const;
  int GetMatrixType() const { return m_matrixType; }
  int GetClassCount() const { return m_classCount; }
  const std::string& GetDescription() const { return m_description; }
  bool IsWideText() const { return m_wideText != 0; }
  // Index 1..N; empty for files of more than 5000 channels.
  const std::vector<double>& RangeTenths() const { return m_rangeTenth; }
  const std::vector<double>& PhysicalMaxima() const { return m_physMax; }
  const std::vector<double>& PhysicalMinima() const { return m_physMin; }

 private:
  std::uint16_t detect();
  void summarise(CInputfile& f);

  CFilename m_path;
  CFile m_file;
  std::unique_ptr<CInputfile> m_created;
  int m_openResult = 0;
  std::uint64_t m_largestCount = ~0ULL;
  std::uint64_t m_firstCount = ~0ULL;
  int m_channelCount = 0;
  int m_matrixType = 0;
  double m_sampleRate = 1.0;
  std::vector<double> m_rates;
  std::vector<std::uint64_t> m_counts;
  int m_classCount = 0;
  std::vector<double> m_rangeTenth, m_physMax, m_physMin;
  int m_wideText = 0;
  std::string m_description;
};
