#pragma once
// The processing settings of a data document without their window (dialog 107 "Einstellungen"):
// the measurement object and appendix texts, the channel selection, and per file the
// measurement section, the three factors and the sample range to process. The record works on
// copies of the document's file records; Apply() writes them back (the dialog's OK).
#include <array>
#include <string>
#include <vector>

#include "core/general/Inputfileinfo.h"

class CKolvarDoc;
namespace kv {
class UserReport;
}

class COptionenSettings {
 public:
  enum Column { Nr, Name, Section, Mult, Length, Counter, Start, End, ColumnCount };
  using Row = std::array<std::string, ColumnCount>;

  explicit COptionenSettings(const CKolvarDoc& doc);

  // The grid's header texts.
  static const Row& Headers();

  // Writes the file copies into the grid texts (one row per file).
  void FillGrid();
  // Takes the grid's texts into the file copies: the sample range first unless the standard
  // values are on, then each row's section. A file taking part in some analysis gets the
  // statistics and counting bits; a file taking part in none (flags 0) stays out. False after
  // a bad Start or Ende entry (reported).
  bool ReadGrid(kv::UserReport& report);
  // The factors, and unless the standard values are on, the Start and Ende texts into the
  // first and last sample of each file copy. False (reported) on a bad entry.
  bool ApplySampleRange(kv::UserReport& report);
  // The check box "Standardwerte": every file whole, every channel.
  void SetStandardValues(bool on, kv::UserReport& report);
  // "in Sekunden" (true) or "in Punkten".
  void SetUnitSeconds(bool seconds, kv::UserReport& report);
  // The end of an edit of a Start or Ende cell: the value is held inside the file's range and
  // its partner moved when they cross.
  void CellEdited(int row, int column);
  // The channels chosen in the channel-selection dialog (numbers from 1).
  void ChannelsChosen(const std::vector<int>& channels, kv::UserReport& report);

  // The dialog's OK: false (the document unchanged) on a bad range or channel entry.
  bool Apply(CKolvarDoc& doc, kv::UserReport& report);
  // The single-file variant's OK: the output name first; false (reported) when it is empty.
  bool ApplySingle(CKolvarDoc& doc, kv::UserReport& report);

  std::string m_objectText;
  std::string m_appendixText;
  std::string m_channelText;
  std::string m_outputName;  // the single-file variant's "Ausgabedatei"
  int m_channelCount = 0;
  bool m_standardValues = false;
  bool m_seconds = true;
  bool m_standardLock = false;  // the check box disabled (counting-result windows)
  bool m_channelEditEnabled = true;
  std::vector<CInputfileinfo> m_files;
  std::vector<Row> m_grid;

 private:
  std::string StartText(const CInputfileinfo& f) const;
  std::string EndText(const CInputfileinfo& f, const std::string& shown) const;
};
