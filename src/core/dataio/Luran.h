#pragma once
// CLuran: the LURAN time-history format, the program's default. A data set is a header file
// (".RMS": a 256-byte file header and one 168-byte record per channel) and a data file (".DTA":
// the time steps one after the other, each channel at its position inside a step). All integers
// are 32-bit little-endian, reals 32-bit IEEE floats, texts fixed 8-bit Windows-1252 fields
// without a terminator when full.
//
// The object is itself the open header file and owns a second file object for the data file.
// Samples are read through a window of consecutive time steps, so sequential reading touches
// the disk once per window; ReadBlockPhysical decodes whole windows channel by channel.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dataio/TimeHistoryInputfile.h"
#include "platform/LargeMemory.h"

class CLuran : public CTimeHistoryInputfile {
 public:
  static constexpr int kHeaderSize = 256;
  static constexpr int kRecordSize = 168;
  static constexpr int kMaxChannels = 32767;
  static constexpr const char* kMagic = "LURAN RMS 01.00 ";

  using Record = std::array<std::uint8_t, kRecordSize>;

  // Header path = path with ".RMS", data path = path with ".DTA"; the file-type code is 100
  // whatever `code` says.
  CLuran(const CFilename& path, int code);
  // Header path as given; data path = header path with ".DTA" unless the given data path's
  // upper-case text begins with "RMS".
  CLuran(const CFilename& headerPath, const CFilename& dataPath);
  ~CLuran() override;

  bool Open(unsigned flags, bool alsoData) override;
  using CInputfile::Open;
  // Closes the header file and the data file.
  void Close() override;
  void Abort() override;
  bool CheckFormat(unsigned flags, bool alsoData) override;
  bool ReadHeader(int arg) override;
  void* GetChannelCountPtr(int code) override;
  void* GetChannel(int c, int code = 0) override;
  int WriteHeader(int, int) override;
  void InitNewFile(int reserved, const void* sourceHeader, int n, std::uint64_t samples,
                   int sourceCode, int reserved2, int dataType) override;
  void InitChannel(int c, const void* templ, int templateCode = 0, int ownCode = 0) override;
  void PrepareLayout() override;
  bool CopyHeader(HEADER*, const HEADER*, int) override { return true; }
  void SetDataFileName(std::string_view name) override;
  void SetChannelName(int c, std::string_view name) override;
  void SetChannelUnit(int c, std::string_view unit) override;
  void SetChannelBitMask(int c, std::int32_t mask) override;
  void SetChannelBits(int c, int bits) override;
  void SetChannelFullScale(int c, double a, double b) override;
  void SetChannelRange(int c, double maximum, double minimum, double factor) override;
  void SetChannelDataType(int c, int typeCode) override;
  void SetSampleCount(int c, std::uint64_t count) override;
  void SetChannelStatistics(int c, double minimum, double maximum, double mean) override;
  void SetSampleRate(double rate, int c = -1) override;
  void SetTimeUnit(int c, std::string_view unit) override;
  void SetChannelGain(int c, double gain, double preLoad) override;
  void SetChannelScaleOffset(int c, double scale, double offset) override;

  // Samples.
  void AllocateBuffers(const double* gains, int rescale, int value) override;
  void FreeBuffers() override;
  double* ReadStep(std::uint64_t index, double** out = nullptr, int = 0) override;
  double* ReadStepPhysical(std::uint64_t index, double* values = nullptr, int = 0) override;
  double ReadValue(std::uint64_t index, int slot, int = 0) override;
  bool WriteStep(std::uint64_t index, const double* raw, int useOrder = 0, int = 0) override;
  // Many steps at once: encoded into one buffer, written with one call per buffer.
  // WriteSteps moves the values of integer channels to the middle of their nearest step before
  // it stores them (MoveValuesToNearestStep), so that every stored step is the nearest one
  // rather than the truncated one; off by default. The move runs on the encoding workers.
  void SetNearestStepMove(bool on) { m_nearestStepMove = on; }
  void WriteSteps(std::uint64_t first, std::uint64_t count, const double* const* in,
                  std::uint64_t start) override;
  void WriteStepsFloat(std::uint64_t first, std::uint64_t count, const float* const* in,
                       std::uint64_t start) override;
  // Memory a step source fills for one piece of steps; the writer hands each piece it encodes
  // one that no other piece uses meanwhile, the one given back last.
  struct SourcePiece {
    std::vector<double> values;
    std::vector<double*> rows;
    std::vector<unsigned char> scratch;
  };
  // Fills rows[c - 1] with the address of `count` physical values of channel c for the steps
  // from `first` on (memory of its own or of `piece`) and answers how many steps it delivered.
  // The encoding workers call it at once for different pieces, each with its own `piece`.
  using StepSource = std::function<std::uint64_t(std::uint64_t first, std::size_t count,
                                                 const double** rows, SourcePiece& piece)>;
  // Told on the calling thread how many steps are encoded so far; answers false to stop.
  using StepProgress = std::function<bool(std::uint64_t encoded)>;
  // As WriteSteps, with the values fetched by every worker for the steps it encodes, so that
  // they are read and encoded while they are in that processor's cache. Answers the steps
  // written: all of them, those before the first piece the source delivered short, or those
  // encoded when `progress` asked to stop.
  std::uint64_t WriteStepsFrom(std::uint64_t first, std::uint64_t count, const StepSource& source,
                               const StepProgress& progress = {});
  void CalcStatistics(double* maxima, double* minima, double* means, int rewrite = 0,
                      std::uint64_t = 0, std::uint64_t = 0) override;
  std::uint64_t ReadBlockPhysical(std::uint64_t first, std::uint64_t count,
                                  double* const* out) override;
  // Plain 16-bit steps go to floats in single precision, picked out of the window as the
  // doubles are; other layouts narrow the doubles.
  std::uint64_t ReadBlockPhysicalFloat(std::uint64_t first, std::uint64_t count,
                                       float* const* out) override;
  // The samples lie at fixed places in the data file, so blocks are also read positionally.
  bool ReadsBlocksConcurrently() const override;
  std::uint64_t ReadBlockPhysicalAt(std::uint64_t first, std::uint64_t count, double* const* out,
                                    std::vector<unsigned char>& scratch) const override;
  void ResetFrameCache() override;
  // Per channel c (minima[c - 1], maxima[c - 1]) the smallest and largest of the physical
  // values a block read of `count` steps from `first` gives, as the first value followed by
  // every strictly smaller or larger one: found on the raw 16-bit values, which the channel's
  // scale and offset map to exactly those values (a negative scale swaps them), without
  // converting a sample. The steps are read positionally, in pieces across the workers.
  // Answers the steps scanned (0 leaves the arrays alone), or -1 when the file is not of plain
  // 16-bit steps read positionally or a channel's values are not ordered as its raw values (a
  // scale of zero or not finite, an offset not finite): the caller then reads the values.
  std::int64_t ReadBlockExtremes(std::uint64_t first, std::uint64_t count, double* minima,
                                 double* maxima) const override;

  // Constant answers: LURAN has no matrices, parameters or time flags.
  int GetLines() override { return 0; }
  std::string GetRowDescription(int) override { return " "; }
  std::string GetColumnDescription(int) override { return " "; }
  std::string GetRowUnit(int) override { return " "; }
  std::string GetColumnUnit(int) override { return " "; }
  std::string GetHeaderValue(std::string_view) override { return ""; }
  int ReplaceHeaderValue(std::string_view, std::string_view) override { return 0; }
  bool CheckDataFile() override { return true; }
  bool WriteBlockValue(std::uint64_t, int, double, int = 0) override { return true; }
  int WriteResultHeader(std::uint64_t, std::uint64_t, int, CInputfile*,
                        const std::vector<std::vector<int>>*, const std::vector<CMainClassInfo>*,
                        std::string_view, int) override {
    return 0;
  }
  int WriteMatrixHeader() override { return 0; }
  std::int64_t UnpackRainflowMatrix(int, const std::uint64_t*, double*, std::int64_t*) override {
    return 0;
  }
  void SetLines(int) override {}
  void SetNumBlocks(int) override {}
  void SetNumberFormat(std::string_view) override {}
  void SetWriteTimeColumn(bool) override {}
  void SetSeparator(std::string_view) override {}
  void ComputeChannelOffsets() override {}

  // The raw header image and records (record 0 is the layout template, never written).
  const std::uint8_t* HeaderImage() const { return m_head.data(); }
  const Record* RawRecord(int c) const;
  std::uint64_t BytesPerStep() const { return m_bytesPerStep; }
  // Whole time steps the open data file holds after the data offset (0 when it is not open).
  std::uint64_t HeldSteps() const;
  std::uint64_t WindowCapacity() const { return m_capacity; }
  // The data-file name stored in the header (field 28).
  std::string StoredDataFileName() const;
  // Byte offset of the first time step in the data file (header field 72).
  void SetDataOffset(std::uint32_t offset);
  // Position of channel c inside a time step (16-bit words or 4-byte units by its storage).
  void SetChannelPosition(int c, int position);
  // Whether CheckFormat looks for the data file (set by the constructors).
  void SetLocateDataFile(bool on) { m_locateData = on; }

 private:
  bool OpenDataFile(const CFilename& path, unsigned flags);
  std::string HeaderBytes() const;
  // Makes step s (clamped) part of the window; returns the address of its bytes.
  // The window holding step s (clamped into the file), read when it does not; `run`: a block
  // read, whose window may be the wider one (memory of its own) when it goes on from the last.
  const std::uint8_t* fillWindow(std::uint64_t& s, bool run = false);
  void allocateWindow(std::uint64_t steps);
  std::uint64_t clampIndex(std::uint64_t s) const;
  double decode(int k, const std::uint8_t* step) const;
  // How the steps of a block are turned into physical values.
  struct StepLayout {
    bool plain = false;  // signed 16-bit channels in order, one after the other
    std::vector<double> scales, offsets;
  };
  template <typename T>
  StepLayout stepLayout(T* const* out) const;
  // Whether the steps are the channels' signed 16-bit values in order, nothing else.
  bool plainSteps() const;
  // Walks a block through the window: convert(base, steps, done) for every run of its steps
  // that the window holds; the steps delivered.
  template <typename Convert>
  std::uint64_t walkWindows(std::uint64_t first, std::uint64_t count, Convert convert);
  // `steps` consecutive steps from `base` into out[c - 1][at..].
  void convertSteps(const StepLayout& layout, const std::uint8_t* base, std::size_t steps,
                    double* const* out, std::size_t at) const;
  void encodeStep(const double* values, int useOrder, std::uint8_t* step) const;
  void writeSteps(std::uint64_t index, const std::uint8_t* bytes, std::uint64_t steps);
  template <typename T>
  std::uint64_t writeBlock(std::uint64_t first, std::uint64_t count, const T* const* in,
                           std::uint64_t start, const StepSource* source = nullptr,
                           const StepProgress* progress = nullptr);
  void deriveChannelFromRecord(int c, bool forReading);
  std::uint8_t* rec(int c);
  void putText(std::uint8_t* base, int offset, int size, std::string_view text, char pad = 0);

  // Tells why the header is refused, with the file's name: an empty file or one of another
  // kind says so before `why`. False, for the caller to return.
  bool refuseHeader(const std::string& why) const;
  std::string headerCutShort(std::uint64_t size) const;
  std::array<std::uint8_t, kHeaderSize> m_head{};
  std::vector<Record> m_records;
  CFile m_dataFile;
  int m_slotsUsed = 0;
  bool m_locateData = true;
  // Samples.
  std::uint64_t m_bytesPerStep = 0;
  std::uint64_t m_dataOffset = 0;
  std::uint64_t m_firstHeld = 4294967295ULL;
  std::uint64_t m_capacity = 0;
  std::uint64_t m_held = 0;            // steps the window holds from m_firstHeld
  std::uint64_t m_runCapacity = 0;     // steps a window of a run of block reads holds
  std::uint64_t m_largest = 0;
  std::uint64_t m_windowBytes = 0;     // bytes actually held by the window
  const std::uint8_t* m_windowBase = nullptr;  // its first step: in m_samples or m_runWindow
  kv::LargeArray<std::uint8_t> m_runWindow;    // the wider window of runs of block reads
  std::vector<std::uint8_t> m_writeStep;
  // Work memory of the block writer: the ring of encoded windows, and per worker a piece's
  // raw values, words, moved values and source memory.
  std::vector<std::vector<std::uint8_t>> m_writeBlocks;
  std::vector<double> m_writeMoved;
  bool m_nearestStepMove = false;
  std::vector<double> m_writeRaw;
  std::vector<std::uint16_t> m_writeWords;
  std::vector<SourcePiece> m_sourcePieces;
  std::uint64_t m_dataPos = ~0ULL;     // current position of the data file, when known
  std::vector<double> m_phys;
  bool m_rescale = false;
  std::vector<double> m_ratio, m_savedPreLoad;
};
