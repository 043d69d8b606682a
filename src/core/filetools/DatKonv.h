#pragma once
// CDatKonv: converts measured time histories from one storage format into another (LURAN,
// RPC III, DIAdem-style, text export). Every sample of the selected range is read as a physical
// value and written unchanged, channel by channel in the order of the channel map; the output
// may state another sample rate, but nothing is resampled.
//
// Two uses: over the file list of a document (its dialog fills the settings below, then
// Convert), or for one file without a document (SetInputOutput, then Convert). Messages go
// through kv::userReport(), progress through the sink handed in.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/filetools/DatKonvControls.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/ReportFile.h"

class CKolvarDoc;
class CInputfile;
namespace kv {
class ProgressSink;
class UserReport;
}

class CDatKonv {
 public:
  // How the last Convert ended: every record converted; some inputs could not be read or held
  // fewer samples than their headers state (told, and converted as far as they go); the
  // person cancelled (the output being written then holds the samples copied so far and says
  // so in its header); an output could not be made, or nothing was converted.
  enum class Outcome { NotRun, Done, Partial, Cancelled, Failed };

  explicit CDatKonv(CKolvarDoc* document = nullptr, int flag = 0);
  ~CDatKonv();
  CDatKonv(const CDatKonv&) = delete;
  CDatKonv& operator=(const CDatKonv&) = delete;

  // One file without a document: the input is detected and read for its record; the output
  // path gives folder and name (an empty folder is the current one). Nothing is listed when the
  // input cannot be read.
  void SetInputOutput(const CFilename& input, const CFilename& output, int formatCode,
                      bool timeColumn);
  // Converts every record. A mask entry j (1.. below its size) of 0 writes output channel j as
  // zeros. 1 when every record was converted; 0 otherwise (LastOutcome tells why).
  int Convert(const std::vector<unsigned>* channelMask = nullptr);
  Outcome LastOutcome() const { return m_outcome; }
  // The outputs written by the last Convert (their main paths), a cut-short one included.
  const std::vector<CFilename>& WrittenFiles() const { return m_written; }

  // Header and data extensions by format code (100, 300, 400, 600); other codes keep them.
  void SetExtensionsFor(int formatCode);

  void SetProgressSink(kv::ProgressSink* sink) { m_progressSink = sink; }
  // Called with the output's main path when exactly one record was converted into a format the
  // program shows as a document (not the text export).
  std::function<void(const CFilename&)> OpenConvertedFile;

  const std::vector<CInputfileinfo>& Files() const { return *m_files; }
  std::vector<unsigned>& ChannelMap() { return *m_channelMap; }
  CKolvarDoc* Document() const { return m_document; }

  // ---- The dialog's rules (its window mirrors the controls) -----------------------------------
  // The first values: the rate of the first file, the default output format by the files'
  // formats, the names, the input path and format, the text-export settings.
  void InitDialog(CDatKonvControls& controls);
  // The extensions of the format code; with `update` the controls that belong to it.
  void UpdateFormatControls(bool update, CDatKonvControls& controls);
  void OnFormatRadio(int id, CDatKonvControls& controls);
  void OnRateRadio(int id, CDatKonvControls& controls);
  // The header-name edit changed: the output names follow it.
  void OnHeaderNameChanged(CDatKonvControls& controls);
  // OK: takes the controls' values; false (the dialog stays open) after a refusal or a "No".
  bool OnOK(CDatKonvControls& controls, kv::UserReport& report);

  // ---- Settings (the dialog fills them) ------------------------------------------------------
  int m_keepDates = 0;
  double m_outputRate = 0.0;
  std::string m_inputRateText;
  CFilename m_inputDirectory;   // with a trailing separator
  CFilename m_outputDirectory;  // with a trailing separator
  CFilename m_inputName;
  CFilename m_outputName;
  CFilename m_headerOutputName;
  CFilename m_dataOutputName;
  CFilename m_firstFileName;
  std::string m_headerExtension;
  std::string m_dataExtension;
  std::int16_t m_formatCode = 0;
  std::string m_numberFormat = "%f";
  std::string m_separator = "\t";
  int m_timeColumn = 0;
  int m_channelCount = 0;    // N: output channels
  int m_commonFileType = 0;  // 900 when the listed files differ
  int m_keepInputRate = 1;
  std::string m_extensionPrefix;  // text before the first "." of a typed header extension

 private:
  enum class FileResult { Converted, Short, Skipped, Cancelled, OutputFailed };
  FileResult ConvertOne(std::size_t i, const std::vector<unsigned>* mask, class CAbort& progress);
  // Says, in a message and the log, that an RPC III output of `samples` values per channel was
  // padded to whole frames, with what, and how the time base grew; nothing when it was not.
  void tellFramePadding(const CFilename& path, int pointsPerFrame, std::uint64_t samples, double rate);

  CReportFile m_log;
  CKolvarDoc* m_document = nullptr;
  std::vector<CInputfileinfo> m_ownFiles;
  std::vector<unsigned> m_ownMap{0};
  std::vector<CInputfileinfo>* m_files = &m_ownFiles;
  std::vector<unsigned>* m_channelMap = &m_ownMap;
  kv::ProgressSink* m_progressSink = nullptr;
  Outcome m_outcome = Outcome::NotRun;
  std::vector<CFilename> m_written;
};
