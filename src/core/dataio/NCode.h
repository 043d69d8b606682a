#pragma once
// CNCode: nCode DAC time histories. A DAC file holds one channel: a 512-byte binary header
// (little-endian) followed by the samples as 32-bit floats in physical units. The DAC files of
// one folder are the channels of one measurement: opening any of them makes every "*.DAC" file
// of that folder a channel, in the order of their names.
//
// Each channel's file stays open between calls and is read and written through a block cache
// of 524,288 bytes, so a pass over a channel touches the disk once per block. A new file of n
// channels is written as n DAC files: the named file holds channel 1, channel k the file
// "<name>_<k>.DAC" beside it, each with its own header, so the reader finds them again.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dataio/ChannelBlocks.h"
#include "core/dataio/TimeHistoryInputfile.h"

// The raw header image of a DAC file; travels as the additional header record so a new DAC
// file can take over the bytes of its template that no field describes.
struct NCODE_HEADERIMAGE : public CAdditionalHeader {
  std::array<std::uint8_t, 512> bytes{};
};

class CNCode : public CTimeHistoryInputfile {
 public:
  static constexpr int kHeaderSize = 512;
  static constexpr std::uint64_t kBlockSize = 524288;

  explicit CNCode(const CFilename& path);
  ~CNCode() override;

  bool Open(unsigned flags, bool alsoData) override;
  using CInputfile::Open;
  // Writes pending blocks and closes every channel file and the file itself.
  void Close() override;
  void Abort() override;
  bool CheckFormat(unsigned flags, bool alsoData) override;
  bool ReadHeader(int arg) override;
  int WriteHeader(int, int) override;
  bool CheckDataFile() override;

  void InitNewFile(int reserved, const void* sourceHeader, int n, std::uint64_t samples,
                   int formatArgument, int reserved2, int dataType) override;
  void InitChannel(int c, const void* templ, int templateCode = 0, int ownCode = 0) override;
  // Takes over the template's header image (when it has one); the records are the base's.
  bool CopyHeader(HEADER* destination, const HEADER* source, int n) override;
  void SetChannelDataType(int c, int typeCode) override;
  void SetChannelStatistics(int c, double minimum, double maximum, double third) override;
  void PrepareLayout() override;
  void ComputeChannelOffsets() override;

  void AllocateBuffers(const double* scales, int rescale, int value) override;
  void FreeBuffers() override;
  double ReadValue(std::uint64_t index, int c, int = 0) override;
  double* ReadStep(std::uint64_t index, double** out = nullptr, int = 0) override;
  double* ReadStepPhysical(std::uint64_t index, double* values = nullptr, int = 0) override;
  std::uint64_t ReadBlockPhysical(std::uint64_t first, std::uint64_t count,
                                  double* const* out) override;
  bool WriteBlockValue(std::uint64_t index, int c, double raw, int = 0) override;
  bool WriteStep(std::uint64_t index, const double* raw, int useOrder = 0, int = 0) override;
  void CalcStatistics(double* maxima, double* minima, double* means, int flag = 0,
                      std::uint64_t first = 0, std::uint64_t last = 0) override;
  void ResetFrameCache() override { m_cacheA[0] = -1; m_cacheA[1] = 0; }

  // The operations this format has no use for.
  int GetLines() override { return m_lines; }
  void SetLines(int lines) override { m_lines = lines; }
  void SetNumBlocks(int blocks) override { m_blocksValue = blocks; }
  std::string GetRowDescription(int) override { return {}; }
  std::string GetColumnDescription(int) override { return {}; }
  std::string GetRowUnit(int) override { return {}; }
  std::string GetColumnUnit(int) override { return {}; }
  std::string GetHeaderValue(std::string_view) override { return {}; }
  int ReplaceHeaderValue(std::string_view, std::string_view) override { return 0; }
  void SetNumberFormat(std::string_view) override {}
  void SetWriteTimeColumn(bool) override {}
  void SetSeparator(std::string_view) override {}
  int WriteResultHeader(std::uint64_t, std::uint64_t, int, CInputfile*,
                        const std::vector<std::vector<int>>*, const std::vector<CMainClassInfo>*,
                        std::string_view, int) override {
    return 0;
  }
  int WriteMatrixHeader() override { return 0; }
  std::int64_t UnpackRainflowMatrix(int, const std::uint64_t*, double*, std::int64_t*) override {
    return 0;
  }

  // The "*.DAC" files of the named file's folder, in the order of their names; the count.
  int ListDacFiles();
  void CloseChannelFiles();
  int CountFileGroups();
  const std::vector<std::string>& DacFiles() const { return m_names; }
  const std::uint8_t* HeaderImage() const { return m_image.data(); }
  // The file that holds channel c.
  CFilename ChannelFilePath(int c) const;

 private:
  CFile* channelFile(int c, bool report);
  bool readRaw(int c, std::uint64_t first, std::uint64_t count, double* out);
  void flushAll();
  void fillImage(std::array<std::uint8_t, kHeaderSize>& image, int c) const;

  std::array<std::uint8_t, kHeaderSize> m_image{};
  std::vector<std::string> m_names;
  std::vector<std::shared_ptr<CFile>> m_files;  // N + 1; channel 1 of a new file is this object
  std::vector<bool> m_openFailed;
  std::vector<float> m_third;
  std::vector<kv_dataio::BlockCache> m_blocks;
  std::vector<double> m_phys;
  bool m_ownFirst = false;        // a new file: channel 1 is written to this object's own file
  unsigned m_channelFlags = 0;
  int m_lines = 0;
  int m_blocksValue = 0;
};
