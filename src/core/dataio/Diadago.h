#pragma once
// CDiadago: time histories in the header convention of DIAdem ("Dia/Dago"). A data set is a
// text header file (Windows-1252, CR LF) with one global header and one channel header per
// channel, and binary channel data files named in the channel headers and kept in the header's
// folder. A channel is either implicit (a time axis given by start and step) or explicit (values
// in a data file); only explicit channels become channels 1..N of the object, the implicit time
// channel gives the sample rate.
//
// Data files store a channel's values one after the other (CHANNEL) or the values of the
// channels sharing a file interleaved row by row (BLOCK), in one of seven binary types. Values
// are read and written through one block cache per channel or per interleaved file, so a pass
// over a channel touches the disk once per block.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dataio/ChannelBlocks.h"
#include "core/dataio/TimeHistoryInputfile.h"

// The global header of a DIAdem-style file. It also travels as the additional header record
// of CInputfile, so a new file can take it over from its source.
struct DIADAGO_GLOBALHEADER : public CAdditionalHeader {
  std::string origin;       // key 1
  std::string description;  // key 101
  std::string comment;      // key 102, lines separated by "\n"
  std::string text103;      // key 103
  std::string date;         // key 104
  std::string time;         // key 105
  std::string timeFormat;   // key 110
  std::string text111;      // key 111
  int byteOrder = 0;        // key 112: 0 "High -> Low" (as written here), 1 the other order
};

// One channel header as read.
struct DIADAGO_CHANNELHEADER {
  std::string name;          // 200
  std::string comment;       // 201
  std::string unit;          // 202
  int kind = 0;              // 210: 1 implicit, 2 explicit, 0 unknown
  std::string dataFile;      // 211
  int storage = 0;           // 213: 1 CHANNEL, 2 BLOCK, 0 unknown
  std::string type;          // 214
  std::string text215;
  std::uint64_t count = 0;   // 220
  std::uint32_t firstValue = 0;  // 221, counted in values from 1
  std::uint32_t key222 = 0;
  std::uint32_t key223 = 0;
  std::string text230;
  char decimal = '.';        // 231
  char exponent = 'E';       // 232
  double offset = 0.0;       // 240: offset, or start of an implicit channel
  double factor = 1.0;       // 241: scale, or step of an implicit channel
  double minimum = 0.0;      // 250
  double maximum = 0.0;      // 251
  std::string text252, text253, text254, text260;
};

class CDiadago : public CTimeHistoryInputfile {
 public:
  static constexpr const char* kFileTypeText = "DIADAGO";

  explicit CDiadago(const CFilename& path);
  // A conversion that names the data stem itself; smaller blocks.
  CDiadago(const CFilename& headerPath, const CFilename& dataPath);
  ~CDiadago() override;

  bool Open(unsigned flags, bool alsoData) override;
  using CInputfile::Open;
  // Writes pending blocks, closes the header file and every data file.
  void Close() override;
  void Abort() override;
  bool CheckFormat(unsigned flags, bool alsoData) override;
  bool ReadHeader(int arg) override;
  int WriteHeader(int, int) override;
  bool CheckDataFile() override;

  // New files.
  void InitNewFile(int reserved, const void* sourceHeader, int n, std::uint64_t samples,
                   int formatArgument, int reserved2, int dataType) override;
  void InitChannel(int c, const void* templ, int templateCode = 0, int ownCode = 0) override;
  bool CopyHeader(HEADER* destination, const HEADER* source, int n) override;
  void SetChannelDataType(int c, int typeCode) override;
  void PrepareLayout() override;
  void ComputeChannelOffsets() override;
  void SetChannelStatistics(int c, double minimum, double maximum, double third) override;

  // Samples.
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
  void ResetFrameCache() override;

  // The operations this format has no use for.
  int GetLines() override { return m_lines; }
  void SetLines(int lines) override { m_lines = lines; }
  std::string GetRowDescription(int) override { return {}; }
  std::string GetColumnDescription(int) override { return {}; }
  std::string GetRowUnit(int) override { return {}; }
  std::string GetColumnUnit(int) override { return {}; }
  std::string GetHeaderValue(std::string_view) override { return {}; }
  int ReplaceHeaderValue(std::string_view, std::string_view) override { return 0; }
  void SetNumBlocks(int) override {}
  void SetNumberFormat(std::string_view) override {}
  void SetWriteTimeColumn(bool) override {}
  void SetSeparator(std::string_view) override {}
  int WriteResultHeader(std::uint64_t, std::uint64_t, int, CInputfile*,
                        const std::vector<std::vector<int>>*, const std::vector<CMainClassInfo>*,
                        std::string_view, int) override {
    return 0;
  }
  std::int64_t UnpackRainflowMatrix(int, const std::uint64_t*, double*, std::int64_t*) override {
    return 0;
  }
  int WriteMatrixHeader() override { return 0; }

  // Header lines, one key line at a time (also used by the reader).
  int SetGlobalHeaderValue(DIADAGO_GLOBALHEADER& record, std::string_view value, unsigned key);
  int SetChannelHeaderValue(DIADAGO_CHANNELHEADER& header, std::string_view value, unsigned key);
  static double ParseHeaderNumber(std::string_view text, const DIADAGO_CHANNELHEADER& header);
  // Copies all fields; fills `target` with the defaults of a new file when `source` is null.
  static void CopyGlobalHeader(DIADAGO_GLOBALHEADER* target, const DIADAGO_GLOBALHEADER* source);
  // The header text as WriteHeader writes it (UTF-8, CR LF).
  std::string ComposeHeader();

  // Channel storage of new files: the storage code and the data file stem + its extension.
  void SetChannelStorage(int c, int storageCode);
  static const char* ExtensionOfStorage(int storageCode);
  static const char* KeywordOfStorage(int storageCode);
  // Storage code, raw limits, sign, mask, bits and keyword of a DIAdem type; false for a code
  // that is not one of the seven types.
  static bool ApplyStorage(DS_Typ& d, int storageCode);
  // Cuts the channels into runs sharing one data file; every channel gets its run's length.
  int CountChannelsPerDataFile();
  void CloseDataFiles();

  DIADAGO_GLOBALHEADER& GlobalHeader() { return *m_global; }
  const std::vector<DIADAGO_CHANNELHEADER>& ChannelHeaders() const { return m_channelHeaders; }
  int ExplicitCount() const { return m_explicitCount; }
  int ImplicitCount() const { return m_implicitCount; }
  std::uint64_t BlockSize() const { return m_blockSize; }
  std::uint64_t BytesPerStep() const { return m_bytesPerStep; }
  // The data file of channel c with the header's folder.
  CFilename DataFilePath(int c) const;

 private:
  struct Layout {
    int group = -1;               // index into m_groups
    std::uint64_t byteInRow = 0;  // BLOCK: where the channel's value lies in a row
  };
  struct Group {                  // one data file and the channels stored in it
    std::string name;
    std::shared_ptr<CFile> file;
    bool openFailed = false;      // reported once; the read fails until the next AllocateBuffers
    bool interleaved = false;
    bool unusable = false;        // BLOCK rows wider than any file can sensibly hold
    std::uint64_t rowBytes = 0;   // BLOCK
    kv_dataio::BlockCache rows;   // BLOCK: cached rows of the file
  };

  void deriveChannel(int c, const DIADAGO_CHANNELHEADER& h);
  // Drops the layout of the data files after the channels changed (pending blocks written).
  void resetLayout();
  CFilename dataStem() const;
  void buildLayout();
  // Whether every data file that exists holds the values its channels claim; reports the
  // first that does not.
  bool dataFilesHoldTheirCounts();
  CFile* groupFile(int c, bool reportFailure);
  void flushAll();
  // Raw values of channel c from sample `first` (counted from 1) into out[0..count); values
  // past the channel's end are 0. False when the data file cannot be opened.
  bool readRaw(int c, std::uint64_t first, std::uint64_t count, double* out);
  double applyRescale(int c, double raw) const;
  std::string composeGlobal() const;
  std::string composeTimeChannel() const;
  std::string composeChannels() const;

  std::vector<DIADAGO_CHANNELHEADER> m_channelHeaders;  // element 0 unused
  std::unique_ptr<DIADAGO_GLOBALHEADER> m_global;
  std::uint64_t m_blockSize = 524288;
  int m_explicitCount = 0;
  int m_implicitCount = 0;
  double m_implicitStart = 1.0;
  double m_implicitStep = 1.0;
  int m_memo = 0;
  int m_lines = 0;
  unsigned m_dataFlags = 0;
  std::uint64_t m_bytesPerStep = 0;
  std::vector<Layout> m_layout;                  // N + 1
  std::vector<Group> m_groups;
  std::vector<kv_dataio::BlockCache> m_blocks;  // N + 1, CHANNEL storage
  std::vector<double> m_phys;
  bool m_rescale = false;
  std::vector<double> m_ratio, m_savedOffset;
};
