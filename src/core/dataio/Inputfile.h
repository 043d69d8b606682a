#pragma once
// CInputfile: the abstract base of every data file the program reads or writes (time histories,
// counting results, count matrices, spectra, the text export). One object stands for one file.
// It is itself the file object of the file's main (or header) file and adds a format-neutral
// model: a file-level header block, channel descriptions 1..N with a file-level record 0, a
// buffer for one time step, and the operations through which callers read and write samples in
// raw or physical units without knowing the format.
//
// Channel numbers count from 1 to N; sample indices are unsigned 64-bit numbers from 1.
// Physical value = raw value * scale + offset for integer storage; float channels hold physical
// values. File errors are shown to the person (kv::userReport()) and answered with false/0; the
// read and write operations of the file object itself throw CFileException.
//
// Per-value operations (ReadValue, ReadStep...) are kept for callers that need single values;
// every loop over many samples uses the block operations ReadBlockPhysical/ReadChannelPhysical,
// which the formats serve with large sequential reads.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dataio/File.h"
#include "core/general/DS_Typ.h"
#include "core/general/Filename.h"

class CAbort;
class CMainClassInfo;
namespace kv {
class ProgressSink;
}

// File-type codes of the formats (the factory's table).
enum KV_FileTypeCode : int {
  FT_NONE = 0,
  FT_LURAN = 100,
  FT_RPC = 300,
  FT_RPC_LAYOUT = 310,
  FT_ASCII = 400,
  FT_RAW_RECORDING = 500,
  FT_DIADEM = 600,
  FT_NCODE = 700,
  FT_RPC_RESULT = 10320,
  FT_RPC_MATRIX = 10330,
};

// One interval of a time-at-level list of a counting-result file.
class CVerweilInfo {
 public:
  virtual ~CVerweilInfo() = default;
  double m_first = 0.0;
  double m_second = 0.0;
};

// Extra header record of formats that keep more than the common model (DIAdem-style files
// derive their own); the base is empty.
class CAdditionalHeader {
 public:
  virtual ~CAdditionalHeader() = default;
};

class CInputfile : public CFile {
 public:
  // ---- Sample and value buffers --------------------------------------------------------------

  // The sample buffer of one open time-history file: a typed array read and written in byte
  // blocks at an element position.
  class MESSWERTE {
   public:
    virtual ~MESSWERTE() = default;
    virtual double GetValue(int index) const = 0;
    // 16-bit: truncated toward zero, low 16 bits kept; float: rounded to the nearest single.
    virtual void SetValue(int index, double value) = 0;
    // Reads up to `bytes` bytes from the file's position into the array from `element` on; never
    // beyond the array's end. Returns the bytes read.
    virtual std::size_t ReadFrom(CFile& file, std::size_t bytes, std::size_t element) = 0;
    std::size_t ReadFrom(CFile& file, std::size_t bytes) { return ReadFrom(file, bytes, 0); }
    virtual void WriteTo(CFile& file, std::size_t bytes, std::size_t element) const = 0;
    void WriteTo(CFile& file, std::size_t bytes) const { WriteTo(file, bytes, 0); }
    virtual void* ElementPtr(std::size_t index) = 0;
    virtual void* Data() = 0;
    virtual std::size_t Count() const = 0;
    virtual std::size_t ElementSize() const = 0;
  };

  template <typename T>
  class MESSWERTE_IMPL final : public MESSWERTE {
   public:
    explicit MESSWERTE_IMPL(std::size_t count);
    double GetValue(int index) const override { return static_cast<double>(m_data[index]); }
    void SetValue(int index, double value) override;
    std::size_t ReadFrom(CFile& file, std::size_t bytes, std::size_t element) override;
    using MESSWERTE::ReadFrom;
    void WriteTo(CFile& file, std::size_t bytes, std::size_t element) const override;
    using MESSWERTE::WriteTo;
    void* ElementPtr(std::size_t index) override { return m_data.get() + index; }
    void* Data() override { return m_data.get(); }
    std::size_t Count() const override { return m_count; }
    std::size_t ElementSize() const override { return sizeof(T); }
    T GetRaw(int index) const { return m_data[index]; }
    void SetRaw(int index, T value) { m_data[index] = value; }
    T* TypedData() { return m_data.get(); }

   private:
    std::unique_ptr<T[]> m_data;
    std::size_t m_count;
  };
  using MESSWERTE_INT16 = MESSWERTE_IMPL<std::int16_t>;
  using MESSWERTE_FLOAT = MESSWERTE_IMPL<float>;

  // Typed value arrays read and written per channel and block (formats with channel files).
  class DATA_VALUES {
   public:
    virtual ~DATA_VALUES() = default;
    // Allocates `count` elements when there is no array yet, then reads count * element size
    // bytes from the file's position; returns the bytes read.
    virtual std::size_t ReadFrom(CFile& file, std::uint64_t count) = 0;
    virtual void WriteTo(CFile& file, std::uint64_t count) const = 0;
    virtual double GetValue(std::uint64_t index) const = 0;
    // Allocates `allocationCount` elements when there is no array yet, then stores the value
    // (integers truncated toward zero, low bits kept; float rounded; double as is).
    virtual void SetValue(std::uint64_t index, double value, int allocationCount) = 0;
    virtual int ElementSize() const = 0;
    virtual std::uint64_t Count() const = 0;
    virtual void* Data() = 0;
  };

  template <typename T>
  class DATA_VALUES_IMPL final : public DATA_VALUES {
   public:
    std::size_t ReadFrom(CFile& file, std::uint64_t count) override;
    void WriteTo(CFile& file, std::uint64_t count) const override;
    double GetValue(std::uint64_t index) const override;
    void SetValue(std::uint64_t index, double value, int allocationCount) override;
    int ElementSize() const override { return static_cast<int>(sizeof(T)); }
    std::uint64_t Count() const override { return m_count; }
    void* Data() override { return m_data.get(); }
    T* TypedData() { return m_data.get(); }

   private:
    void allocate(std::uint64_t count);
    std::unique_ptr<T[]> m_data;
    std::uint64_t m_count = 0;
  };

  // One cached block of a channel.
  struct DATA_BLOCK {
    std::int64_t first = -1;  // index of the block's first sample; -1: empty
    float value1 = 0.0f;
    float value2 = 0.0f;
    std::unique_ptr<DATA_VALUES> values;
    void Clear() {
      first = -1;
      value1 = value2 = 0.0f;
      values.reset();
    }
  };

  // ---- File-level header block ---------------------------------------------------------------
  struct HEADER {
    std::int32_t channelCount = 0;
    std::uint64_t sampleCount = 0;
    std::uint64_t sampleCount2 = 0;  // second count some formats keep beside the first
    double sampleRate = 0.0;
    std::int32_t dataType = 0;       // 1, 2, 16, 32 or 256
    std::int32_t frameCount = 0;
    std::int16_t halfFrames = 0;
    std::int32_t pointsPerFrame = 1024;
    std::int32_t pointsPerGroup = 2048;
    std::int16_t repeatCount = 1;
    std::string fileTypeText;        // RPC III FILE_TYPE
    std::string timeTypeText;        // RPC III TIME_TYPE
    std::string furtherText;
    std::int32_t classCount = 0;
    std::int32_t fileTypeCode = 0;
    std::string description;
    std::int32_t byteSwap = 0;       // 1: stored values have the other byte order
    std::vector<DS_Typ> channels;    // N + 1 records; 0 describes the file
    std::unique_ptr<CAdditionalHeader> additional;
  };

  CInputfile();
  ~CInputfile() override;
  CInputfile(const CInputfile&) = delete;
  CInputfile& operator=(const CInputfile&) = delete;

  using CFile::Open;

  // ---- Virtual operations --------------------------------------------------------------------
  // Opens the main file; on failure shows the open-error box and returns false.
  virtual bool Open(unsigned flags, bool alsoData);
  virtual bool CheckFormat(unsigned flags, bool alsoData) = 0;
  virtual std::int64_t GetExpectedFileSize() = 0;
  virtual void SetHalfFrameMode(int mode) = 0;
  virtual int GetLines() = 0;
  virtual int GetNumBlocks() = 0;
  virtual int GetNumParams() = 0;
  virtual int GetHeaderSize(int parameterCount) = 0;
  virtual std::string GetRowDescription(int index) = 0;
  virtual std::string GetColumnDescription(int index) = 0;
  virtual std::string GetRowUnit(int index) = 0;
  virtual std::string GetColumnUnit(int index) = 0;
  virtual int GetRows() = 0;
  virtual int GetColumns() = 0;
  virtual void SetMatrixStore(int code) = 0;
  virtual void SetChannelDataType(int c, int typeCode);
  virtual int GetMatrixStore() { return 2; }
  virtual void SetChannelPreLoad(int c, double preLoad);
  virtual void SetChannelBitShift(int c, int shift);
  virtual int GetChannelBitShift(int c) const;
  virtual int GetMaskShift(std::int64_t mask) const;
  virtual double GetPhysicalMax(int c, bool keepSign = false, bool useStatistics = false) const;
  virtual double GetPhysicalMin(int c, bool keepSign = false, bool useStatistics = false) const;
  virtual double GetHalfRange(int c, bool keepSign = false, bool useStatistics = false) const;
  virtual double GetAbsMax(int c) const;
  virtual double GetScaleSign(int c, int = 0) const;
  virtual std::uint64_t TimeToSample(int c, double seconds) const;
  virtual double GetClassUpperLimit(int c) const;
  virtual double GetClassLowerLimit(int c) const;
  virtual void CopyTimeFlags(CInputfile* source) = 0;
  // Marks as (first sample, last sample) pairs.
  virtual void SetTimeFlags(std::span<const std::pair<std::uint64_t, std::uint64_t>> marks) = 0;
  virtual const std::vector<std::string>* GetTimeFlags() = 0;
  virtual void SetChannelRange(int c, double a, double b, double factor);
  virtual void SetChannelFullScale(int c, double a, double b);
  virtual void CopyHistory(CInputfile* source) = 0;
  virtual void SetWindowType(std::string_view text);
  virtual std::string GetHeaderValue(std::string_view key);
  virtual int ReplaceHeaderValue(std::string_view key, std::string_view value);
  virtual void SetLines(int) = 0;
  virtual void SetNumBlocks(int) = 0;
  virtual void SetMatrixType(int) = 0;
  virtual void SetRows(int) = 0;
  virtual void SetColumns(int) = 0;
  virtual int GetMatrixType() = 0;
  virtual std::int64_t SetReadPosition(std::uint64_t index);
  virtual void ResetFrameCache() = 0;
  virtual double RawToPhysical(int c, double raw, int mode = 0) const;
  virtual double PhysicalToRaw(int c, double value, bool clip = false);
  virtual int GetDataType() const;
  virtual void SetSampleCount(int c, std::uint64_t count);
  virtual void SetNumberFormat(std::string_view format) = 0;
  virtual void SetWriteTimeColumn(bool on) = 0;
  virtual void SetSeparator(std::string_view separator) = 0;
  virtual void SetChannelName(int c, std::string_view name);
  virtual void SetChannelSimId(int c, std::string_view simId);
  virtual void SetChannelUnit(int c, std::string_view unit);
  virtual void SetChannelMapNumber(int c, int number);
  virtual void SetChannelBitMask(int c, std::int32_t mask);  // sign-extended to 64 bits
  virtual void SetChannelBits(int c, int bits);
  virtual void SetFileType(int code) { m_header.fileTypeCode = code; }
  virtual void SetDataFileName(std::string_view name);
  // Steps first..first+count-1 as physical values into out[c - 1][start + k].
  virtual void ReadSteps(std::uint64_t first, std::uint64_t count, double* const* out,
                         std::uint64_t start);
  virtual void WriteStepsFloat(std::uint64_t first, std::uint64_t count, const float* const* in,
                               std::uint64_t start);
  virtual void WriteSteps(std::uint64_t first, std::uint64_t count, const double* const* in,
                          std::uint64_t start);
  virtual void AddBuffersPeak(double* const* target, double* const* tail, int blockLength,
                              double* peaks);
  virtual void SubtractBuffers(double* const* a, const double* const* b, int count);
  virtual void AddBuffers(double* const* a, const double* const* b, int count, int start);
  virtual void FillZero();
  virtual void* GetChannelCountPtr(int code);
  virtual void PrepareLayout() = 0;
  virtual bool CopyHeader(HEADER* destination, const HEADER* source, int n);
  virtual int WriteHeader(int, int) = 0;
  // Header of a counting-result file: sample range, class count, source file, per axis its
  // source channels (entries from 1 on), class ranges per source channel, mode text, matrix type.
  virtual int WriteResultHeader(std::uint64_t first, std::uint64_t last, int classCount,
                                CInputfile* source,
                                const std::vector<std::vector<int>>* axisChannels,
                                const std::vector<CMainClassInfo>* classRanges,
                                std::string_view mode, int matrixType) = 0;
  virtual void InitNewFile(int reserved, const void* sourceHeader, int n, std::uint64_t samples,
                           int formatArgument, int reserved2, int dataType);
  // Record 0..N (DS_Typ), null outside; formats may answer their own raw record for a code.
  virtual void* GetChannel(int c, int code = 0);
  // Template is a DS_Typ unless a format's own template code says otherwise.
  virtual void InitChannel(int c, const void* templ, int templateCode = 0, int ownCode = 0);
  virtual bool ReadHeader(int arg) = 0;
  virtual bool CheckDataFile() = 0;
  virtual void ComputeChannelOffsets() = 0;
  virtual void AllocateBuffers(const double* gains, int rescale, int value) = 0;
  virtual void FreeBuffers();
  // One step of raw values into the step array (index 1..N); returns its address, also in *out.
  virtual double* ReadStep(std::uint64_t index, double** out = nullptr, int = 0) = 0;
  // One step of physical values (index 1..N), copied into `values` when given; returns the
  // object's physical step array.
  virtual double* ReadStepPhysical(std::uint64_t index, double* values = nullptr, int = 0) = 0;
  virtual std::int64_t UnpackRainflowMatrix(int start, const std::uint64_t* cells,
                                            double* values, std::int64_t* nonZero) = 0;
  virtual bool WriteStep(std::uint64_t index, const double* raw, int useOrder = 0, int = 0) = 0;
  virtual bool WriteBlockValue(std::uint64_t index, int c, double raw, int = 0) = 0;
  virtual bool WriteStepPhysical(std::uint64_t index, double* values, int useOrder = 0, int = 0,
                                 bool clip = true);
  virtual void CalcStatistics(double* maxima, double* minima, double* means, int flag = 0,
                              std::uint64_t first = 0, std::uint64_t last = 0);
  virtual void FindExtremePositions(std::uint64_t first, std::uint64_t last, int c,
                                    std::uint64_t* maxPos, std::uint64_t* minPos);
  // 1 when cancelled through the progress window, else 0.
  virtual int ReadMinMaxRaw(std::uint64_t first, std::uint64_t last, double* maxima,
                            double* minima, CAbort* progress, std::uint64_t* maxPos = nullptr,
                            std::uint64_t* minPos = nullptr);
  virtual int ReadMinMax(std::uint64_t first, std::uint64_t last, double* maxima, double* minima,
                         CAbort* progress, std::uint64_t* maxPos = nullptr,
                         std::uint64_t* minPos = nullptr);
  virtual void SumSteps(std::uint64_t first, std::uint64_t last, double* sums, CAbort* progress);
  virtual void ChannelMean(std::uint64_t first, std::uint64_t last, int c, double* mean);
  virtual double ReadValue(std::uint64_t index, int c, int = 0) = 0;
  virtual double ReadValuePhysical(std::uint64_t index, int c, int = 0);
  virtual int WriteMatrixHeader() = 0;
  virtual void WriteCountMatrixDouble(int c, int, int, int, const double* values) = 0;
  virtual void WriteCountMatrix(int c, int column, const double* re, const double* im,
                                const std::uint64_t* cells) = 0;
  virtual void ReadCountMatrix(int c, int column, double** re, double** im,
                               std::uint64_t* cells) = 0;
  virtual int ReadCountMatrixDouble(int c, int column, int, int, double* values,
                                    double* sum) = 0;
  virtual void SetChannelStatistics(int c, double minimum, double maximum, double third);
  virtual void SetTimeUnit(int c, std::string_view unit);
  virtual int GetDataFileNames(std::vector<std::string>& names);
  virtual void SetSampleRate(double rate, int c = -1);
  // Gain (full scale) and pre-load of a channel; formats with own records keep them in step.
  virtual void SetChannelGain(int c, double gain, double preLoad);
  virtual void SetChannelScaleOffset(int c, double scale, double offset);

  // ---- Block interface (hot paths) -----------------------------------------------------------
  // Physical values of samples first..first+count-1 (first counted from 1): channel c goes to
  // out[c - 1][0..], channels with a null pointer are skipped. Returns the number of samples
  // delivered (fewer when the range passes the end of the file; 0 for first 0). The base reads
  // step by step; formats serve it from large sequential reads.
  virtual std::uint64_t ReadBlockPhysical(std::uint64_t first, std::uint64_t count,
                                          double* const* out);
  std::uint64_t ReadChannelPhysical(int c, std::uint64_t first, std::uint64_t count, double* out);
  // The values of ReadBlockPhysical rounded to float, for callers that keep floats: half the
  // memory to fill per sample. The base narrows what ReadBlockPhysical gives; formats that
  // store 16-bit or float values convert straight into the caller's floats.
  virtual std::uint64_t ReadBlockPhysicalFloat(std::uint64_t first, std::uint64_t count,
                                               float* const* out);
  // Block reads that several threads may run at once: a format whose samples lie at fixed
  // places in the file answers true and serves ReadBlockPhysicalAt from positional reads into
  // the caller's scratch memory, touching neither the file position nor its own buffers. The
  // values are exactly those of ReadBlockPhysical. Only called when the answer is true.
  virtual bool ReadsBlocksConcurrently() const { return false; }
  virtual std::uint64_t ReadBlockPhysicalAt(std::uint64_t first, std::uint64_t count,
                                            double* const* out,
                                            std::vector<unsigned char>& scratch) const;
  // The same as floats, for files whose physical values are the floats they store: each float
  // widens to exactly the double ReadBlockPhysicalAt gives, so a caller that only compares or
  // picks values may work on the floats and halve the bytes it passes over. Only called when
  // ReadsFloatBlocksConcurrently answers true (which implies ReadsBlocksConcurrently).
  virtual bool ReadsFloatBlocksConcurrently() const { return false; }
  virtual std::uint64_t ReadBlockPhysicalFloatAt(std::uint64_t first, std::uint64_t count,
                                                 float* const* out,
                                                 std::vector<unsigned char>& scratch) const;
  // Each channel's smallest and largest value of the block read of `count` steps from `first`
  // (minima and maxima indexed from 0), found without converting every sample where the
  // format can: answers the steps scanned (0 leaves the arrays alone), or -1 where it cannot,
  // and the caller then reads the values.
  virtual std::int64_t ReadBlockExtremes(std::uint64_t, std::uint64_t, double*, double*) const {
    return -1;
  }

  // ---- Further operations --------------------------------------------------------------------
  int GetFileType() const { return m_header.fileTypeCode; }
  int GetChannelCount() const { return m_header.channelCount; }
  int GetClassCount() const { return m_header.classCount; }
  int GetHalfFrameCount() const { return m_header.halfFrames; }
  std::uint64_t GetSampleCount(int c = -1) const;
  // Samples per channel that the header states and the data does not hold, found by ReadHeader
  // of a reader that reads what there is; 0 otherwise. The held samples, those the data holds
  // for every channel, are then the first GetHeldSampleCount().
  std::uint64_t GetMissingSampleCount() const { return m_missingSamples; }
  std::uint64_t GetHeldSampleCount() const {
    return m_missingSamples > 0 ? std::min(m_heldSamples, GetSampleCount(-1)) : GetSampleCount(-1);
  }
  double GetSampleRate(int c = -1) const;
  int GetChannelStorageType(int c) const;
  int GetChannelBits(int c) const;
  int GetChannelMapNumber(int c) const;
  double GetChannelPreLoad(int c) const;
  double GetChannelOffset(int c) const;
  double GetChannelScale(int c, bool keepSign = false) const;
  std::string GetChannelName(int c, int width = 0) const;
  std::string GetChannelUnit(int c, int width = 0) const;
  std::string GetChannelSimId(int c, int width = 0) const;
  std::string GetChannelText(int c) const;
  std::string GetTimeAxisUnit(int c) const;
  double GetDuration(int c) const;
  double SampleToTime(std::uint64_t count, int c) const;
  int GetWindowTypeCode() const;
  void SetOperation(std::string_view text) { m_operation = text; }
  void AddParentFile(std::string_view path);
  void CopyChannelsFrom(CInputfile* source, const std::vector<int>* selection = nullptr);
  void SetHeaderReadFlag(int flag) { m_headerReadFlag = flag; }
  void InvalidateFrameCache();

  // Scaling, ranges and class limits.
  void SetChannelScale(int c, double scale, double offset);
  void SetChannelRangeAndPreLoad(int c, double fullScale, double preLoad);
  std::int64_t GetRawUpper(int c) const;
  std::int64_t GetRawLower(int c) const;
  std::int64_t GetRawCentre(int c) const;
  double GetRangeTenth(int c, bool keepSign = false) const;
  double GetClassWidth(int c, int mode = 0) const;
  double GetClassCenter(int c, unsigned classNumber) const;
  double GetClassUpperEdge(int c, unsigned classNumber) const;
  bool IsCountingResult() const;

  // Typed access to the channel table (record 0..N, null outside).
  DS_Typ* Channel(int c);
  const DS_Typ* Channel(int c) const;
  HEADER& Header() { return m_header; }
  const HEADER& Header() const { return m_header; }
  const CFilename& GetMainPath() const { return m_path; }
  const CFilename& GetDataPath() const { return m_dataPath; }
  std::vector<std::string>& ParentFiles() { return m_parents; }
  const std::string& GetWindowType() const { return m_windowType; }
  const std::string& GetOperation() const { return m_operation; }
  const std::string& GetDate() const { return m_date; }

  // Whether PhysicalToRaw turns values of this storage code into raw values (integer
  // storage); other codes keep the physical value.
  static bool StoresRawValues(int storageCode);
  // Overflow tracking of PhysicalToRaw.
  void EnableOverflowTracking(bool on) { m_trackOverflow = on; m_overflow = false; m_overflowChannel = 0; }
  bool HasOverflow() const { return m_overflow; }
  int OverflowChannel() const { return m_overflowChannel; }

  // Trace of ReadMinMaxRaw: per channel the physical values of the scanned range.
  void SetKeepTrace(bool keep) { m_keepTrace = keep ? 1 : 0; }
  void AllocateTraces(std::uint64_t length);
  const std::vector<double>& Trace(int c) const { return m_traces[c]; }
  bool TraceFilled() const { return m_traceFilled; }

  // Where the statistics runs show their progress (a display-free sink when none is set).
  void SetProgressSink(kv::ProgressSink* sink) { m_progressSink = sink; }

 protected:
  kv::ProgressSink& progressSink() const;
  // The open-error box: path, ": konnte Datei nicht öffnen !!" and the cause line.
  static void ReportOpenError(const CFilename& path, int cause);
  static void ReportReadError(const CFilename& path);
  static std::string OpenCauseText(int cause);
  // Creates the step array, the min/max work arrays and their positions (N + 1 entries).
  void AllocateWorkArrays();
  // The largest channel sample count.
  std::uint64_t LargestSampleCount() const { return GetSampleCount(-1); }
  // The samples a block read of `count` from `first` may deliver within `total`; 0 when the
  // request is empty or starts outside.
  static std::uint64_t BlockCount(std::uint64_t first, std::uint64_t count, std::uint64_t total,
                                  const void* out) {
    if (first == 0 || first > total || count == 0 || !out) return 0;
    return count < total - first + 1 ? count : total - first + 1;
  }
  // The range of a statistics pass: 0..0 is the whole file, a first of 0 is 1, and the last
  // sample is at most `total`.
  static void StatisticsRange(std::uint64_t& first, std::uint64_t& last, std::uint64_t total) {
    if (first == 0 && last == 0) {
      first = 1;
      last = total;
    } else {
      if (first == 0) first = 1;
      if (last > total) last = total;
    }
  }
  // ReadMinMaxRaw one step at a time, for ranges the block reads do not serve; true when
  // cancelled.
  bool readMinMaxSteps(std::uint64_t first, std::uint64_t last, CAbort* progress, bool positions,
                       bool trace);
  // The step of raw values assembled from ReadValue, for formats that keep channels apart.
  double* StepFromValues(std::uint64_t index, double** out);
  // The physical values of the raw step ReadStep gives, into `phys` (index 1..N) and, when
  // given, into `values` (index 1..N).
  double* PhysicalStep(std::uint64_t index, std::vector<double>& phys, double* values, int mode);

  HEADER m_header;
  std::uint64_t m_missingSamples = 0;  // see GetMissingSampleCount
  std::uint64_t m_heldSamples = 0;     // see GetHeldSampleCount
  std::vector<int> m_channelOrder;   // N + 1 entries: position of channel k in a stored step
  CFilename m_path;                  // main file (the one Open opens)
  CFilename m_dataPath;              // data file of formats that keep samples apart
  std::unique_ptr<MESSWERTE> m_samples;
  std::vector<double> m_step;        // raw values of the last step read, index 1..N
  // Work arrays of ReadMinMaxRaw.
  std::vector<double> m_runMax, m_runMin;
  std::vector<std::uint64_t> m_maxPos, m_minPos;
  std::vector<std::vector<double>> m_traces;
  std::int16_t m_keepTrace = 0;
  bool m_traceFilled = false;
  // History texts.
  std::string m_windowType, m_date, m_operation;
  std::vector<std::string> m_parents;
  // Frame cache markers and the read frame.
  std::int32_t m_cacheA[2] = {-1, 0};
  std::int32_t m_cacheB[2] = {-1, 0};
  std::int64_t m_readFrame = 0;
  bool m_frameChanged = false;
  // Overflow tracking.
  bool m_trackOverflow = false;
  bool m_overflow = false;
  int m_overflowChannel = 0;
  std::vector<std::string> m_timeFlags;
  int m_headerReadFlag = 0;
  int m_headerArg = 0;               // argument of the last ReadHeader / AllocateBuffers
  kv::ProgressSink* m_progressSink = nullptr;
};

// ---- Template members ------------------------------------------------------------------------
#include <cmath>
#include <limits>
#include <new>
#include <type_traits>

template <typename T>
CInputfile::MESSWERTE_IMPL<T>::MESSWERTE_IMPL(std::size_t count) : m_count(count) {
  constexpr std::size_t limit = sizeof(T) == 2 ? (std::size_t{1} << 30) : (std::size_t{1} << 30);
  if (count >= limit) throw std::bad_alloc();
  m_data.reset(new T[count == 0 ? 1 : count]);
}

template <typename T>
void CInputfile::MESSWERTE_IMPL<T>::SetValue(int index, double value) {
  if constexpr (std::is_integral_v<T>) {
    m_data[index] = static_cast<T>(static_cast<std::uint32_t>(
        static_cast<std::int32_t>(std::isfinite(value) && std::fabs(value) < 2147483648.0 ? value : 0.0)));
  } else {
    m_data[index] = static_cast<T>(value);
  }
}

template <typename T>
std::size_t CInputfile::MESSWERTE_IMPL<T>::ReadFrom(CFile& file, std::size_t bytes,
                                                    std::size_t element) {
  if (element >= m_count) return 0;
  std::size_t room = (m_count - element) * sizeof(T);
  if (bytes > room) bytes = room;
  return file.Read(m_data.get() + element, bytes);
}

template <typename T>
void CInputfile::MESSWERTE_IMPL<T>::WriteTo(CFile& file, std::size_t bytes,
                                            std::size_t element) const {
  if (element >= m_count) return;
  std::size_t room = (m_count - element) * sizeof(T);
  if (bytes > room) bytes = room;
  file.Write(m_data.get() + element, bytes);
}

template <typename T>
void CInputfile::DATA_VALUES_IMPL<T>::allocate(std::uint64_t count) {
  constexpr std::uint64_t limit = (std::uint64_t{1} << 31) / sizeof(T);
  if (count >= limit && sizeof(T) > 1) throw std::bad_alloc();
  m_data.reset(new T[count == 0 ? 1 : count]());
  m_count = count;
}

template <typename T>
std::size_t CInputfile::DATA_VALUES_IMPL<T>::ReadFrom(CFile& file, std::uint64_t count) {
  if (!m_data) allocate(count);
  if (count > m_count) count = m_count;
  return file.Read(m_data.get(), static_cast<std::size_t>(count) * sizeof(T));
}

template <typename T>
void CInputfile::DATA_VALUES_IMPL<T>::WriteTo(CFile& file, std::uint64_t count) const {
  if (!m_data) return;
  if (count > m_count) count = m_count;
  file.Write(m_data.get(), static_cast<std::size_t>(count) * sizeof(T));
}

template <typename T>
double CInputfile::DATA_VALUES_IMPL<T>::GetValue(std::uint64_t index) const {
  if (!m_data || index >= m_count) return 0.0;
  return static_cast<double>(m_data[index]);
}

template <typename T>
void CInputfile::DATA_VALUES_IMPL<T>::SetValue(std::uint64_t index, double value,
                                                int allocationCount) {
  if (!m_data) allocate(allocationCount < 0 ? 0 : static_cast<std::uint64_t>(allocationCount));
  if (index >= m_count) return;
  if constexpr (std::is_floating_point_v<T>) {
    m_data[index] = static_cast<T>(value);
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    double v = std::isfinite(value) && std::fabs(value) < 9.2e18 ? value : 0.0;
    m_data[index] = static_cast<T>(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
  } else {
    double v = std::isfinite(value) && std::fabs(value) < 2147483648.0 ? value : 0.0;
    m_data[index] = static_cast<T>(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
  }
}
