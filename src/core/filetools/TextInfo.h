#pragma once
// CTextInfo: the column information of a text or Excel conversion (dialog 200): per channel a
// name, a unit and a storage type, and for the whole file the header line count, the sample
// rate, whether the first column is converted or is time, and the output format. The caller
// fills the members, the dialog shows them in a table, and after OK the caller reads them back.
// The table is a CGridTable, which works without a window, so every rule is tested headless.
#include <string>
#include <vector>

#include "core/filetools/DialogControls.h"

class CGridTable;
namespace kv {
class UserReport;
}

struct CTextInfoControls : CDialogControls {
  enum Id {
    kChannelCount = 462, kHeaderLines = 324, kFirstColumn = 593, kGrid = 1162, kRate = 339,
    kLuran = 972, kDrive = 973, kResponse = 974,
  };
};

class CTextInfo {
 public:
  explicit CTextInfo(int channelCount);

  // Filled by the caller before the dialog, read back after OK.
  int firstColumnConverted = 1;    // 1: every column is a channel; 0: the first is time
  int channelCount = 0;
  int headerLines = 0;
  double sampleRate = 1.0;
  int outputCode = 300;            // 100 LURAN, 300 RPC III
  int firstColumnBoxEnabled = 1;   // 0 locks the first-column check box
  std::string outputExtension;     // ".RMS", ".DRV" or ".RSP"
  std::vector<std::string> names, units;
  std::vector<int> bits;                 // 16 or 32
  std::vector<unsigned char> isFloat;
  std::string typeText;            // "DRIVE" or "RESPONSE" for RPC III

  void InitDialog(CTextInfoControls& c, CGridTable& table);
  // Radio 972, 973 or 974: the format, remembered in the profile; the type column follows.
  void OnFormat(int id, CTextInfoControls& c, CGridTable& table);
  // A cell changed: a type chosen in one row is taken by every row.
  void OnGridNotify(int row, int column, CGridTable& table);
  // Takes the table and the controls; false (the dialog stays) when the header line count is
  // no whole number.
  bool OnOK(CTextInfoControls& c, CGridTable& table, kv::UserReport& report);

  bool Initialised() const { return m_initialised; }

 private:
  void FillTypeColumn(CGridTable& table, bool refill);
  bool m_initialised = false;
  int m_shownCode = 300;  // the format the table shows (members change only on OK)
};
