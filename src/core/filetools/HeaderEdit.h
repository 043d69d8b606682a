#pragma once
// CHeaderEdit: edits the headers of a document's time histories in place (dialog 115): the
// sample rate, the length of a single file, the RPC III time type and, per channel, the map
// number, the name, the range and the unit. The dialog shows the first file; "Speichern" writes
// the checked columns into every file of the list and saves the project file of a project.
//
// The table is a CGridTable (row 0 titles, row 1 the check boxes that choose the columns
// written, then one row per channel), so every rule runs without a window.
//
// A new framing of RPC III files (points per frame and per group) lays every file of the list
// out again before the headers are written (RpcReframe.h): each file is rewritten beside
// itself and replaced only once complete, and the first failure stops the save.
#include <cstdint>
#include <string>
#include <vector>

#include "core/counting/HeaderInformation.h"
#include "core/filetools/DialogControls.h"
#include "core/filetools/RpcReframe.h"

class CGridTable;
class CKolvarDoc;
namespace kv {
class UserReport;
}

struct CHeaderEditControls : CDialogControls {
  enum Id {
    kSave = 1, kFileName = 110, kRate = 195, kRateEntry = 191, kEnterRate = 192, kSeconds = 128,
    kPoints = 129, kLength = 196, kEnterLength = 313, kKeep = 612, kResponse = 610, kDrive = 611,
    kHalfFrames = 613, kPointsPerFrame = 1130, kPointsPerGroup = 329, kGrid = 683,
  };
};

class CHeaderEdit {
 public:
  static constexpr unsigned kGrey = 0xE1E1E1;
  enum class SaveResult { Saved, Declined, Stopped };

  // Reads the first file's header; `error` receives 0, or 1 when the file cannot be read (the
  // caller then shows nothing).
  CHeaderEdit(CKolvarDoc* document, int* error, kv::UserReport* report = nullptr);
  // Whether the channel ranges of the project's files differ (asks before ranges are unified).
  int SetProjectMode(int rangesDiffer) { return m_rangesDiffer = rangesDiffer; }

  void InitDialog(CHeaderEditControls& c, CGridTable& table);
  void OnGridCellChanged(int row, int column, CGridTable& table);
  void OnEnterSampleRate(CHeaderEditControls& c);
  void OnEnterLength(CHeaderEditControls& c);
  void OnShowSeconds(CHeaderEditControls& c);
  void OnShowPoints(CHeaderEditControls& c);
  void OnTimeTypeChanged(int radio, CHeaderEditControls& c);
  // The two framing lists: points per group never falls below points per frame.
  void OnPointsPerFrameChanged(CHeaderEditControls& c);
  void OnPointsPerGroupChanged(CHeaderEditControls& c);
  // Saves every file; Declined after No to the question, Stopped when a file could not be
  // re-framed or written (the message names the files changed before it).
  SaveResult OnOK(CHeaderEditControls& c, CGridTable& table);

  const std::vector<CHeaderInformation>& Records() const { return m_records; }
  int FileType() const { return m_fileType; }
  bool ReadOnly() const { return m_readOnly; }
  const std::vector<std::string>& WrittenFiles() const { return m_written; }
  const std::vector<std::string>& ReframedFiles() const { return m_reframed; }

 private:
  void LockCell(CGridTable& table, int row, int column, bool locked);
  bool RangeLocked(int channel) const;
  void TakeGridValues(CGridTable& table);
  bool SaveOne(std::size_t index, const CHeaderEditControls& c, std::string& why);
  // The new framing from the lists; false when it is the files' own.
  bool TakeFraming(const CHeaderEditControls& c);
  bool ReframeFiles();
  void ReportStop(std::size_t index, const std::string& why) const;
  kv::UserReport& report() const;

  CKolvarDoc* m_doc = nullptr;
  kv::UserReport* m_report = nullptr;
  int m_channelCount = 0;
  int m_pointsPerFrame = 0, m_pointsPerGroup = 0;
  CRpcFraming m_newFraming;
  int m_displayMode = 0;
  std::uint64_t m_lengthPoints = 0;
  double m_lengthSeconds = 0.0;
  double m_sampleRate = 0.0;
  bool m_rateEntered = false;
  bool m_lengthEntered = false;
  int m_fileType = 0;
  int m_rangesDiffer = 0;
  bool m_readOnly = false;
  bool m_initialising = true;
  // Columns 1..5: map number, name, minimum, maximum, unit.
  bool m_columns[6] = {false, true, true, false, false, true};
  std::vector<CHeaderInformation> m_records;
  std::vector<std::string> m_written;
  std::vector<std::string> m_reframed;
};
