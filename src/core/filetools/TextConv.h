#pragma once
// CTextConv: turns column text files (numbers separated by blanks, tabs, commas or semicolons,
// with any number of header lines) into LURAN or RPC III time histories.
//
// A run reads each text twice: pass 1 parses every data line and keeps the columns' extremes;
// pass 2 creates the output, sets each channel's range from the extremes and parses the rows
// again as it writes them (parsing is cheaper than keeping the parsed rows: they take about as
// many bytes as the text). Both passes split a text in pieces of whole lines over the workers
// and take the pieces in order, so the rows are those of one reader. With a header file (an
// existing time history that prescribes names, units, ranges and the rate), or a parallel
// file, the text is read line by line.
//
// The object serves one run: construct, add files and settings, ConvertFiles, destroy. Messages
// go through kv::userReport(), progress through the sink handed in (none by default).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/ScaleInfo.h"

class CAbort;
class CTextInfo;
class CInputfile;
namespace kv {
class ProgressSink;
}

// One output channel as the conversion describes it: the base's texts hold the SIM_ID
// (numberText), the name and the unit (text3); upper and lower are the physical maximum and
// minimum.
class CTextChannelInfo : public CChannelInfo {
 public:
  int bits = 16;         // 16 or 32
  bool isFloat = false;  // stored as single-precision float
};

class CTextConv {
 public:
  // The widest text taken: the output formats carry at most this many channels.
  static constexpr int kMaxColumns = 1023;

  // How the last ConvertFiles ended.
  enum class Outcome { NotRun, Done, Cancelled, Failed };

  CTextConv();
  ~CTextConv();
  CTextConv(const CTextConv&) = delete;
  CTextConv& operator=(const CTextConv&) = delete;

  // ---- Batch interface -----------------------------------------------------------------------
  void AddInputFile(const std::string& path);
  // 1: every column becomes a channel; 0 (default): the first column is time and is dropped.
  void SetNoTimeColumn(int flag) { m_firstColumnIsData = flag != 0 ? 1 : 0; }
  void SetSampleRate(double rate) { m_sampleRate = rate; }
  // 1: 16-bit integer samples (default); 2: floats.
  void SetDataType(int type) { m_dataType = type; }
  // Takes names, units, SIM_IDs, storage types, ranges, the rate and the frame layout from an
  // existing time history; false (nothing changed) when it cannot be read.
  bool SetHeaderFile(const std::string& path);
  // Converts every added file; each output lies beside its input with `extension` in place of
  // the input's own. `skipLines` and `sampleLimit` are used with a header file only (a limit of
  // 0 takes every row). True when every file was written; false when nothing could be used, a
  // file could not be opened or created, or the person cancelled (files finished before the
  // cancel, and the one cut short, stay and are listed by WrittenFiles).
  bool ConvertFiles(int fileTypeCode, int dataType, const std::string& extension, int skipLines,
                    std::int64_t sampleLimit, int halfFrames, int copySimIds);

  // The progress window of the run (not owned); none shows nothing and never cancels.
  void SetProgressSink(kv::ProgressSink* sink) { m_progressSink = sink; }
  // Settings the interactive run takes from its dialog.
  void SetHeaderLineCount(int n) { m_headerLines = n < 0 ? 0 : n; }
  void SetDecimalComma(bool on) { m_decimalComma = on ? 1 : 0; }
  void SetIndividualRange(bool on) { m_individualRange = on ? 1 : 0; }
  // The text that names the parallel file: every `from` in the main name becomes `to`.
  void SetParallelReplacement(std::string from, std::string to);

  Outcome LastOutcome() const { return m_outcome; }
  // Every output file written by the last run, complete or cut short by a cancel.
  const std::vector<CFilename>& WrittenFiles() const { return m_written; }
  // The records of the inputs that could be opened (after ConvertFiles).
  const std::vector<CInputfileinfo>& FileRecords() const { return m_records; }
  const std::vector<CTextChannelInfo>& ChannelDescriptions() const { return m_channels; }
  std::uint64_t RowsOfFile(std::size_t f) const { return f < m_rowsPerFile.size() ? m_rowsPerFile[f] : 0; }

  // ---- Interactive run ------------------------------------------------------------------------
  // The files chosen in the dialog (names, relative to `folder`), its options and the output
  // format. The run analyses the first file, lets `askColumns` confirm the column information
  // (its false is Cancel), then converts every file as ConvertFiles does. False when nothing
  // could be analysed, the person cancelled, or a check refused the text (with a message).
  void SetFolder(std::string folder) { m_folder = std::move(folder); }
  const std::string& Folder() const { return m_folder; }
  void SetOutputFormat(int code, std::string extension) {
    m_outputCode = code;
    m_outputExtension = std::move(extension);
  }
  int OutputCode() const { return m_outputCode; }
  const std::string& OutputExtension() const { return m_outputExtension; }
  bool ConvertInteractive(const std::function<bool(CTextInfo&)>& askColumns);

  // ---- Writing columns held in memory (the Excel import) -------------------------------------
  // The output file and the file it records as its parent.
  void SetOutputName(CFilename output, CFilename parent) {
    m_outputName = std::move(output);
    m_parentName = std::move(parent);
  }
  void SetChannelDescriptions(std::vector<CTextChannelInfo> channels) { m_channels = std::move(channels); }
  // Writes `rows` rows of the columns (column 0 the first) into one file of the output format:
  // every column a channel, or the first one time when SetNoTimeColumn(0); each channel's range
  // 1.05 times the largest magnitude of its column. A cancel in `progress` stops the rows (the
  // file then holds those written). False when the output cannot be created.
  bool WriteColumns(kv::ProgressSink* progress, const std::vector<std::vector<double>>& columns,
                    int unused, std::int64_t rows, int halfFrames);

  // ---- Reading and analysing the text --------------------------------------------------------
  // Opens the main input and the parallel input when there is one.
  bool OpenInputFiles(const CFilename& path);
  void CloseInputFiles();
  CFilename ParallelFileName(const CFilename& path) const;
  // Reads and cleans one line of the main file (and of the parallel file); false at its end.
  bool ReadLine(std::string& line);
  // Positions both texts after n lines from their start; the length of line n + 1, at least 1.
  int SkipLines(int n);
  // Average length + 1 of n lines after the first ten; the texts are at their start afterwards.
  int AverageLineLength(int n);
  // Finds the header lines (the count is in and out), the decimal comma and the column count
  // (the result; 0 when the text cannot be taken).
  int AnalyseText(int& headerLines);
  // Reads the next data line and splits it into ColumnCount() values at index 1..; false at the
  // end of the data (no data line left, or a line with too few fields).
  bool ParseLine(std::vector<double>& values);

  int ColumnCount() const { return m_columnCount; }
  void SetColumnCount(int n) { m_columnCount = n; }
  int HeaderLineCount() const { return m_headerLines; }
  bool DecimalComma() const { return m_decimalComma != 0; }
  const std::string& Separator() const { return m_separator; }
  // The separator of the text's data lines (a run takes it from the first data line).
  void SetSeparator(std::string separator) { m_separator = std::move(separator); }

 private:
  class TextLines;
  class PieceReader;
  struct ParsedPieces;
  // What splitting a line needs besides the line, one per thread that splits.
  struct LineWork {
    std::string line;
    std::vector<std::size_t> starts;
  };

  std::vector<CInputfileinfo> BuildFileList();
  void AllocateBuffers(std::size_t files);
  bool ScanFiles(CAbort* progress);
  std::uint64_t CountLines(CAbort* progress, std::size_t file);
  bool WriteFiles(CAbort* progress, int skipLines, std::int64_t sampleLimit, int halfFrames,
                  int copySimIds);
  bool RunPasses(int skipLines, std::int64_t sampleLimit, int halfFrames, int copySimIds);
  void FinishOutput(CInputfile& out, int channels, std::uint64_t written, std::vector<double>& lastRow);
  bool WriteOneFile(CAbort* progress, std::size_t f, int skipLines, std::int64_t sampleLimit,
                    int halfFrames, int copySimIds, bool& cancelled);
  static std::string CleanParallelLine(std::string line, bool decimalComma);
  void CleanMainLine(std::string& line);
  bool IsCleanDataLine(std::string_view line) const;
  // One line of the main text as read: 1 when it is a data row (values[1..ColumnCount()]),
  // 0 when it is no data line, -1 when it has too few fields (the data ends there).
  int ParseMainLine(std::string_view raw, LineWork& work, double* values) const;
  // Splits a cleaned data line into values[1..ColumnCount()]; false when it has too few fields.
  bool SplitFields(std::string_view line, std::vector<std::size_t>& starts, double* values) const;
  // Positions the texts after `lines` lines, with the separator taken from the line after them.
  void PositionAtData(int lines);

  // Settings.
  int m_decimalComma = 0;
  int m_headerLines = 0;
  int m_columnCount = 0;
  int m_headerFileFlag = 0;
  std::string m_headerFilePath;  // the time history the channel texts came from, an input too
  int m_firstColumnIsData = 0;
  int m_pointsPerFrame = 1024;
  int m_headerChannelCount = 0;
  int m_dataType = 1;
  int m_individualRange = 0;
  int m_outputCode = 300;
  double m_sampleRate = 1.0;
  std::string m_outputExtension;
  std::string m_replaceFrom, m_replaceTo;
  std::string m_folder;
  CFilename m_outputName, m_parentName;

  // Files.
  std::vector<std::string> m_inputNames;
  std::vector<CInputfileinfo> m_records;
  CFilename m_mainName, m_parallelName;
  std::unique_ptr<TextLines> m_main, m_parallel;
  // The workers' readers of a run, kept from pass 1 to pass 2 so that their buffers are reused.
  std::unique_ptr<PieceReader> m_pieces;
  // The rows pass 1 parsed, per file and piece, while they fit a memory budget: pass 2 writes
  // them instead of parsing the text again.
  std::unique_ptr<ParsedPieces> m_parsed;
  std::string m_separator;

  // Values and extremes; index 0 of a row stays 0, columns are 1..m_columnCount.
  std::vector<CTextChannelInfo> m_channels;
  std::vector<double> m_globalMax, m_globalMin;
  std::vector<std::vector<double>> m_fileMax, m_fileMin;
  std::vector<std::uint64_t> m_rowsPerFile;
  LineWork m_work;  // the line being split, kept so that its memory is reused
  bool m_blankRunLeft = false;  // the last line read still holds two blanks in a row

  kv::ProgressSink* m_progressSink = nullptr;
  Outcome m_outcome = Outcome::NotRun;
  std::vector<CFilename> m_written;
};
