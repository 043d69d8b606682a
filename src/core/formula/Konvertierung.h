#pragma once
// The formula compiler: one formula per output channel applied to every file of a document,
// one new file of the input's format per input file. The dialog fills this record; the run,
// the formula files and the rosette generator work on it without a window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CAbort;
class CInputfile;
class CReportFile;

// One output channel of the table: where it comes from and how it is described.
struct CFormulaChannelRow {
  std::string SourceChannel;  // decimal text; rows are numbered 1, 2, ... by position
  std::string Name;
  std::string Unit;
  double FullScale = 10.0;  // the channel's +/- range
  double Scale = 1.0;
  double Offset = 0.0;
  double PreLoad = 0.0;
};

// What one run did, for the caller that opens the results.
struct CFormulaRunResult {
  bool Stopped = false;                 // cancelled, or ended by Abort in the overflow box
  std::vector<CFilename> Outputs;       // every output file written, in file order
  CFilename LastOutput;                 // path of the last output written (empty: none)
  int FilesSkipped = 0;                 // input or output could not be opened
};

class CKonvertierung {
 public:
  CKonvertierung();
  virtual ~CKonvertierung();
  CKonvertierung(const CKonvertierung&) = delete;
  CKonvertierung& operator=(const CKonvertierung&) = delete;

  // ---- Settings (filled by the dialog) ------------------------------------------------------
  std::string DataDirectory;                 // ends with a separator; also the table folder
  std::vector<CInputfileinfo> Files;         // the document's file list
  bool RangesDiffer = false;                 // the document's per-file channel ranges differ
  CFilename OutputFileName;                  // the name typed for a one-file document
  CReportFile* Log = nullptr;                // analysis log, null for none
  int ChangedOnly = 0;                       // 1: only channels whose formula is not "#i"
  std::vector<CFormulaChannelRow> Channels;  // one per output channel
  std::vector<std::string> Formulas;         // one per output channel
  std::string FormulaFileName;
  int AngleMode = 1;                         // 1 degrees, 0 radians
  int InputChannelCount = 0;                 // channels of the document's first file
  int Batch = 0;

  int OutputChannelCount() const { return static_cast<int>(Formulas.size()); }

  // ---- The run --------------------------------------------------------------------------------
  // Computes and writes every file of the list. Progress and cancel through `progress`; the
  // overflow question through kv::userReport(). Opening the results is the caller's (it holds
  // the document): LastRun() tells what was written.
  virtual void ProcessFiles(CAbort* progress);
  const CFormulaRunResult& LastRun() const { return m_result; }

  // Appends an output channel (source number last + 1, range 10, empty texts and formula).
  void OnNewChannel();

  // ---- What the dialog does before the run -------------------------------------------------
  // Opens the first file of the list (kept open until CloseInput) and makes the rows of its
  // channels with their identity formulas; false when it cannot be opened or read.
  bool OpenInput();
  CInputfile* Input() const { return m_input.get(); }
  void CloseInput();
  // The first file's format code, 900 when the files' codes differ.
  int InputFormatCode = 0;
  // The output name the dialog proposes: the first file's base name + "A" + the format's
  // extension, or the pattern "*A" + extension for several files.
  CFilename DefaultOutputName() const;
  // The ranges of the input channels' rows from the per-channel maxima of the project's files
  // (index = channel): 1.1 x the maximum.
  void UseMaxFullScale(const std::vector<double>& maxima);
  // The OK step's checks once the table is read: every formula builds against the input file
  // (the parser shows its message), an identity whose row scale differs from the file's becomes
  // "#k*1", and the changed-only mode must leave something to write. False: stay open.
  bool ConfirmSettings();

 private:
  CFormulaRunResult m_result;
  std::unique_ptr<CInputfile> m_input;
};

// "#i", the formula of output channel i that copies input channel i.
std::string IdentityFormula(int channel);
