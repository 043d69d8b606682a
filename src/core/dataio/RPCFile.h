#pragma once
// CRPCFile: files in the RPC III layout. The header is a sequence of 128-byte records (32 bytes
// of key, 96 bytes of value, both ASCII padded with NUL bytes), four to a 512-byte block; the
// binary data follows the last header block. One class serves three kinds of file, told apart by
// the FILE_TYPE record:
//   - time histories (code 300): int16 or float samples in group blocks (RPCTimeHistory.cpp);
//   - counting results (code 10320, FILE_TYPE "RAINFLOW..." / "TIME AT LEVEL..."): one count
//     matrix per counted channel (RPCResult.cpp);
//   - matrix files (code 10330, FILE_TYPE "MATRIX"): ROWS x COLUMNS cells of LINES complex
//     values (RPCResult.cpp).
//
// Count matrices: a square from-to matrix of a class count n has (n + 1) x (n + 1) cells; a
// cycle from class `from` to class `to` is counted in cell from + to * (n + 1). Read as a row
// major matrix that is row `to`, column `from`. The counting-result writer stores cells in that
// order, the reader hands them back in that order, and the operations of CountMatrix.h use it.
//
// Numbers taken from a header are checked before they size a buffer or a seek: a header that
// would need reads past the file, zero frame or group sizes, channel counts beyond kMaxChannels
// and unknown DATA_TYPE or FORMAT texts refuse the file with the read-error message.
#include <array>
#include <map>
#include <filesystem>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/dataio/Inputfile.h"

class CRPCFile : public CInputfile {
 public:
  static constexpr int kRecordSize = 128;
  static constexpr int kBlockSize = 512;
  static constexpr int kKeySize = 32;
  static constexpr int kValueSize = 96;
  static constexpr int kMaxChannels = 4096;
  static constexpr int kMaxClasses = 4096;

  explicit CRPCFile(const CFilename& path);
  ~CRPCFile() override;

  // ---- Header ----------------------------------------------------------------------------------
  // The base operation; remembers whether the file is opened to be written, so that the header
  // checks of a file read from outside leave a file that is still being filled alone.
  bool Open(unsigned flags, bool alsoData) override;
  using CInputfile::Open;
  bool CheckFormat(unsigned flags, bool alsoData) override;
  bool ReadHeader(int arg) override;
  std::string GetHeaderValue(std::string_view key) override;
  int ReplaceHeaderValue(std::string_view key, std::string_view value) override;
  std::int64_t GetExpectedFileSize() override;
  int GetHeaderSize(int parameterCount) override;

  // Record writers: each writes one record at the current file position.
  void WriteHeaderRecord(std::string_view key, std::string_view value);
  void WriteHeaderText(std::string_view prefix, std::string_view suffix, std::string_view text);
  void WriteHeaderDouble(std::string_view prefix, std::string_view suffix, double value);
  void WriteHeaderInt(std::string_view prefix, std::string_view suffix, int value);
  void WriteRecordDouble(std::string_view key, double value);
  void WriteRecordInt(std::string_view key, int value);
  void WriteRecordUnsigned(std::string_view key, unsigned value);
  // Reads the next 128 bytes into the record buffer; false when fewer come back.
  bool ReadHeaderRecord();
  std::string RecordKey() const;    // text up to the first NUL (at most 32 characters)
  std::string RecordValue() const;  // text up to the first NUL (at most 96 characters)
  int GetRecordCount() { return GetNumParams(); }
  int AlwaysTrue(int, int, int, int, int, int) { return 1; }
  int GetHeaderBlockCount() const { return m_headerBlocks; }
  int GetIntFullScale() const { return m_intFullScale; }
  int GetTotalFrames() const { return m_totalFrames; }
  std::int64_t GetStoredSampleCount(int selector) const;

  // ---- Matrix and result fields ----------------------------------------------------------------
  int GetLines() override { return m_lines; }
  int GetNumBlocks() override { return m_numBlocks; }
  int GetNumParams() override { return m_numParams; }
  int GetRows() override { return m_rows; }
  int GetColumns() override { return m_columns; }
  int GetMatrixType() override { return m_matrixType; }
  int GetMatrixStore() override { return m_matrixStore; }
  void SetLines(int v) override { m_lines = v; }
  void SetNumBlocks(int v) override { m_numBlocks = v; }
  void SetMatrixType(int v) override { m_matrixType = v; }
  void SetMatrixStore(int v) override { m_matrixStore = v; }
  void SetRows(int v) override { m_rows = v; }
  void SetColumns(int v) override { m_columns = v; }
  std::string GetRowDescription(int index) override;
  std::string GetColumnDescription(int index) override;
  std::string GetRowUnit(int index) override;
  std::string GetColumnUnit(int index) override;

  // ---- Time histories --------------------------------------------------------------------------
  void InitNewFile(int reserved, const void* sourceHeader, int n, std::uint64_t samples,
                   int templateCode, int reserved2, int dataType) override;
  void InitChannel(int c, const void* templ, int templateCode = 0, int ownCode = 0) override;
  // Writes the header of a new or changed time history; values the source holds in the same
  // form are carried over as their texts. map: entry i (from 1) is the source channel of i.
  int WriteHeader(CInputfile* source, const std::vector<unsigned>* map);
  int WriteHeader(int, int) override { return WriteHeader(nullptr, nullptr); }
  void AllocateBuffers(const double* values, int rescale, int value) override;
  void FreeBuffers() override;
  double* ReadStep(std::uint64_t index, double** out = nullptr, int = 0) override;
  double* ReadStepPhysical(std::uint64_t index, double* values = nullptr, int = 0) override;
  double ReadValue(std::uint64_t index, int c, int = 0) override;
  bool WriteStep(std::uint64_t index, const double* raw, int useOrder = 0, int direct = 0) override;
  // Whole blocks of physical values: each channel's values of a group are converted in one loop
  // straight into the group buffer. The bytes are those of the steps written one by one.
  void WriteSteps(std::uint64_t first, std::uint64_t count, const double* const* in,
                  std::uint64_t start) override;
  void WriteStepsFloat(std::uint64_t first, std::uint64_t count, const float* const* in,
                       std::uint64_t start) override;
  std::uint64_t ReadBlockPhysical(std::uint64_t first, std::uint64_t count,
                                  double* const* out) override;
  std::uint64_t ReadBlockPhysicalFloat(std::uint64_t first, std::uint64_t count,
                                       float* const* out) override;
  bool ReadsBlocksConcurrently() const override;
  std::uint64_t ReadBlockPhysicalAt(std::uint64_t first, std::uint64_t count, double* const* out,
                                    std::vector<unsigned char>& scratch) const override;
  // Float files: each channel's part of a group goes straight into the caller's floats with
  // one scattered positional read (the parts of other channels and samples around the block
  // into the scratch memory); a file that ends inside the block reads as the doubles do.
  bool ReadsFloatBlocksConcurrently() const override;
  std::uint64_t ReadBlockPhysicalFloatAt(std::uint64_t first, std::uint64_t count, float* const* out,
                                         std::vector<unsigned char>& scratch) const override;
  void SetHalfFrameMode(int mode) override;
  void SetHalfFrames(int flag);
  void ResetFrameCache() override;
  void SetChannelDataType(int c, int typeCode) override;
  void SetSampleCount(int c, std::uint64_t count) override;
  void SetChannelRange(int c, double a, double b, double factor) override;
  void SetChannelFullScale(int c, double a, double b) override;
  void SetChannelFullScaleAndPreLoad(int c, double fullScale, double preLoad);
  void SetChannelScaleNoOffset(int c, double scale);
  void CopyTimeFlags(CInputfile* source) override;
  void CopyTimeFlagList(const std::vector<std::string>* list);
  void SetTimeFlags(std::span<const std::pair<std::uint64_t, std::uint64_t>> marks) override;
  const std::vector<std::string>* GetTimeFlags() override { return &m_timeFlags; }
  bool HasTimeFlags() const { return m_timeFlagsPresent; }
  void CopyHistory(CInputfile* source) override;
  void PrepareLayout() override;
  bool CopyHeader(HEADER*, const HEADER*, int) override { return true; }

  // ---- Counting results ------------------------------------------------------------------------
  int WriteResultHeader(std::uint64_t first, std::uint64_t last, int classCount,
                        CInputfile* source, const std::vector<std::vector<int>>* axisChannels,
                        const std::vector<CMainClassInfo>* classRanges, std::string_view mode,
                        int matrixType) override;
  void WriteCountMatrix(int c, int column, const double* re, const double* im,
                        const std::uint64_t* cells) override;
  void ReadCountMatrix(int c, int column, double** re, double** im,
                       std::uint64_t* cells) override;
  void WriteCountMatrixDouble(int c, int, int, int, const double* values) override;
  int ReadCountMatrixDouble(int c, int column, int, int, double* values, double* sum) override;
  std::int64_t UnpackRainflowMatrix(int start, const std::uint64_t* cells, double* values,
                                    std::int64_t* nonZero) override;
  // 210 for "RAINFLOW VERSION 2.1", 220 for "RAINFLOW VERSION 2.2", else 0.
  int GetRainflowLayout() const;
  // Whether a rainflow matrix is stored with its (n + 1)² cells in the order of the unpacked
  // values, so that value k of UnpackRainflowMatrix is stored cell k (the corner cell aside,
  // which unpacks to 0).
  bool RainflowCellsInValueOrder() const;
  // 2 for MATRIX_TYPE 502, 3 for 503, else 1.
  int GetMatrixDimension() const;
  // Cells of one stored matrix of this file: (n + 1)^k for the square and time-at-level types.
  std::uint64_t CellCount() const;
  void AddTimeAtLevelInfo(int index, double mean, double rms);
  const CVerweilInfo* TimeAtLevelInfo(int index) const;
  // Bytes of the stored matrix of counted channel c begin here (counting results).
  std::uint64_t MatrixPosition(int c) const;

  // ---- Matrix files ----------------------------------------------------------------------------
  int WriteMatrixHeader() override;

  // ---- Operations without meaning for RPC III files --------------------------------------------
  void SetNumberFormat(std::string_view) override {}
  void SetWriteTimeColumn(bool) override {}
  void SetSeparator(std::string_view) override {}
  void SetTimeUnit(int, std::string_view) override {}
  void SetChannelStatistics(int, double, double, double) override {}
  void ComputeChannelOffsets() override {}
  bool CheckDataFile() override { return true; }
  bool WriteBlockValue(std::uint64_t, int, double, int = 0) override { return true; }

 private:
  bool readHeaderRecords();
  bool parseHeaderRecord(const std::string& key, const std::string& value);
  void setChannelTable(int n, bool keep);
  // Empty when the time history's layout fits its data; else what does not fit, as told.
  std::string checkedTimeHistoryLayout();
  // Whether the group of every channel at byte `at` ends in a whole frame of zero bytes: the
  // padding the writers put after the last frame of a file's last group.
  bool lastGroupEndsInPadding(const HEADER& h, std::uint64_t at, std::uint64_t block, std::uint64_t valueSize);
  // Tells why the header is refused (the file's name first) and marks the file refused: an
  // empty file or one of another format says so before `why`, which is the reader's own reason
  // (the generic read error when empty).
  void refuseHeader(const std::string& why);
  // The header record of a layout value as the file states it, for the refusals.
  std::string layoutRecordText(const char* key) const;
  // Whether the matrices a counting-result or matrix header claims lie in the file.
  bool storedMatricesFit() const;
  std::uint64_t headerEnd() const { return static_cast<std::uint64_t>(m_headerBlocks) * kBlockSize; }
  std::uint64_t groupBytes() const;
  std::size_t bufferIndex(int c, std::uint64_t s) const;
  bool loadGroup(std::uint64_t g);
  std::uint64_t clampIndex(std::uint64_t s) const;
  void writeGroup(std::int64_t group);
  // Fills the group of the file's last step s after s: up to the end of the last frame with the
  // step's values, after that with zeros.
  void completeLastGroup(std::uint64_t s);
  template <typename T>
  void writeBlock(std::uint64_t first, std::uint64_t count, const T* const* in,
                  std::uint64_t start);
  void readRowColumnText(const std::string& key, const std::string& value);
  void carryOver(CInputfile* source, const std::vector<unsigned>* map);
  void seekIfNeeded(std::uint64_t position);
  // Samples a half-frame file leaves out at its start in half-frame mode.
  std::uint64_t halfFrameShift() const;
  // Converts the samples of `first` + done onwards that lie in `heldCount` whole groups held
  // from group `heldFirst` (float or 16-bit values) into out (double or float); advances done.
  template <typename T>
  void convertHeldGroups(const void* held, std::uint64_t heldFirst, std::uint64_t heldCount,
                         std::uint64_t first, std::uint64_t count, std::uint64_t& done,
                         T* const* out) const;
  // The block reader of both value types.
  template <typename T>
  std::uint64_t readBlock(std::uint64_t first, std::uint64_t count, T* const* out);
  std::uint64_t readGroupsStraight(std::uint64_t first, std::uint64_t count, std::uint64_t done,
                                   float* const* out);
  std::uint64_t straightGroups(std::uint64_t s, std::uint64_t rest);
  // The positional block reader of both value types: whole groups into the scratch memory.
  template <typename T>
  std::uint64_t readBlockAt(std::uint64_t first, std::uint64_t count, T* const* out,
                            std::vector<unsigned char>& scratch) const;

  std::array<char, kRecordSize> m_record{};
  // While a whole header is written, its records are gathered here and written at once (one
  // system call per record made a header of many channels hundreds of them).
  std::string* m_headerOut = nullptr;
  std::vector<CVerweilInfo> m_infos;   // time-at-level info per channel; empty: none
  std::vector<double> m_re, m_im;      // the split cell of a matrix file
  std::vector<float> m_line;           // one stored cell: LINES (re, im) pairs
  std::vector<std::uint32_t> m_counts; // count buffer of a counting result
  std::array<char, 6> m_check{};
  int m_headerBlocks = 0;
  int m_totalFrames = 0;
  int m_halfFrameMode = 0;
  int m_numParams = 10;
  int m_lines = 0, m_rows = 0, m_columns = 0, m_numBlocks = 0;
  int m_matrixType = 0;
  int m_matrixStore = 0;
  int m_intFullScale = 32767;
  int m_stepChannels = 0;              // channel count used for step sizes
  std::vector<std::string> m_rowDesc, m_rowUnit, m_colDesc, m_colUnit;
  bool m_timeFlagsPresent = false;
  int m_timeFlagCount = 0;
  bool m_refused = false;              // the last header read refused the file
  // What the last header read found: the channels named by a record of their own (X.CHAN_n),
  // the texts of the records that shape the data, the record that made the header unreadable
  // and, for a header that ends before its stated size, that size.
  std::vector<bool> m_channelRecords;
  std::map<std::string, std::string, std::less<>> m_layoutTexts;
  std::string m_badRecord;
  std::uint64_t m_statedHeaderBytes = 0;
  bool m_writing = false;              // opened to be written (made or filled here)

  // Samples of time histories.
  std::uint64_t m_blockLength = 0;     // values per channel of one group block
  std::uint64_t m_stepSize = 0;        // N * value size
  std::int64_t m_cachedGroup = -1;
  std::uint64_t m_sampleLimit = 0;
  std::vector<double> m_phys;
  bool m_rescale = false;
  std::vector<double> m_rescaleFactor, m_savedPreLoad;
  std::vector<std::int16_t> m_heldInt16;  // whole groups of the block reader (16-bit files)
  std::vector<float> m_heldFloat;         // the same for float files
  std::vector<double> m_writeRaw;         // raw values of one channel's part of a group written
  std::uint64_t m_heldFirst = 0, m_heldCount = 0;
  std::vector<int> m_straightOrder;       // scattered reads of float files: channel per place
  std::vector<CFile::Piece> m_straightPieces;
};

// RPC III header copy and value transfer.
// Copies the header blocks of an RPC III time history into a new scratch file "Header.tmp" in
// `folder` (the program's working folder) for a header editor; null when the input is no RPC III
// time history or the copy fails. The caller owns the object and removes the file.
CRPCFile* CopyRpcHeaderToTemp(CInputfile* input, const std::filesystem::path& folder);
// Carries TIME_TYPE, REPEATS, DELTA_T, FRAMES/HALF_FRAMES and per channel MAP/SCALE texts from
// the source header into records the target already holds, where the values agree.
void WriteRpcHeaderKeywords(CInputfile* source, CInputfile* target,
                            const std::vector<unsigned>* map, bool withMap);

// Rounds to `digits` significant digits through a decimal text (values outside 1e-19..1e21 to
// whole numbers).
double RpcRoundToDigits(double value, int digits);
