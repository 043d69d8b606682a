/*
 * Moves the column settings of a conversion between the members of CTextInfo and a table with one
 * drop-down per channel. InitDialog fills the controls and the table from the members and the user
 * profile, and OnFormat and OnGridNotify then react to changes. OnOK reads the controls back into
 * the members. While the dialog is open, m_shownCode says which format the drop-downs list;
 * outputCode takes it over only in OnOK.
 */
#include "core/filetools/TextInfo.h"

#include <charconv>

#include "core/tables/Grid.h"
#include "core/tables/GridTable.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

using C = CTextInfoControls;
constexpr int kTypeColumn = 3;

// The order matters: FillTypeColumn and OnOK work with positions in this list. FLOAT is 2 for code
// 100 but 1 otherwise, so a change here must be made in both.
std::vector<const char*> typeChoices(int code) {
  if (code == 100) return {"INT16", "INT32", "FLOAT"};
  return {"INT16", "FLOAT"};
}

}  // namespace

// channelCount is declared before the vectors and so is initialised first; they are sized from the
// clamped count, and -1 gives empty vectors.
CTextInfo::CTextInfo(int n)
    : channelCount(n < 0 ? 0 : n),
      names(static_cast<std::size_t>(channelCount)),
      units(static_cast<std::size_t>(channelCount)),
      bits(static_cast<std::size_t>(channelCount), 16),
      isFloat(static_cast<std::size_t>(channelCount), 0) {}

// Expects the caller's values in the members. The format is the exception: it comes from the
// profile and overwrites outputCode and outputExtension.
void CTextInfo::InitDialog(C& c, CGridTable& table) {
  const std::string format = kv::Profile::user().getString("Last_used", "Default_file_format", "RPC_DRIVE");
  if (format == "LURAN") {
    c.CheckRadio(C::kLuran, {C::kLuran, C::kDrive, C::kResponse});
    outputCode = 100;
    outputExtension = ".RMS";
  } else if (format == "RPC_DRIVE") {
    c.CheckRadio(C::kDrive, {C::kLuran, C::kDrive, C::kResponse});
    outputCode = 300;
    outputExtension = ".DRV";
    typeText = "DRIVE";
  } else {
    c.CheckRadio(C::kResponse, {C::kLuran, C::kDrive, C::kResponse});
    outputCode = 300;
    outputExtension = ".RSP";
    typeText = "RESPONSE";
  }
  m_shownCode = outputCode;
  c.text[C::kRate] = kv::format("%f", sampleRate);
  c.text[C::kChannelCount] = kv::format("%d", channelCount);
  c.text[C::kHeaderLines] = kv::format("%d", headerLines);
  c.enabled[C::kChannelCount] = false;

  // Row 0 holds the headings, so channel k of the vectors sits in row k + 1.
  table.InitGrid(channelCount + 1, 4, 1, 1);
  table.SetItemText(0, 0, kv::LoadString(35700));
  table.SetItemText(0, 1, kv::LoadString(35702));
  table.SetItemText(0, 2, kv::LoadString(35628));
  table.SetItemText(0, 3, kv::LoadString(4098));
  table.SetColumnType(kTypeColumn, kCellListText);
  table.GetGrid().SetHandleTabKey(false);
  for (int i = 1; i <= channelCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    table.SetItemText(i, 0, kv::format("%d.", i));
    // The placeholder is real cell text: left alone, "Channel 3" becomes the name of the third
    // channel in OnOK.
    table.SetItemText(i, 1, names[k].empty() ? kv::format("Channel %d", i) : names[k]);
    table.SetItemText(i, 2, units[k].empty() ? kv::format("Unit %d", i) : units[k]);
  }
  FillTypeColumn(table, false);
  table.GetGrid().AutoSize();
  table.GetGrid().FitColumnToWidth(1);
  c.checked[C::kFirstColumn] = firstColumnConverted != 0;
  c.enabled[C::kFirstColumn] = firstColumnBoxEnabled != 0;
  // Set last, so that OnGridNotify ignores changes reported while the table is still being filled.
  m_initialised = true;
}

// The type drop-downs for the format shown: RPC III knows INT16 and FLOAT, LURAN also INT32.
void CTextInfo::FillTypeColumn(CGridTable& table, bool refill) {
  const bool luran = m_shownCode == 100;
  if (refill) {
    table.SetItemText(0, 3, kv::LoadString(4098));
    if (luran) table.SetColumnType(kTypeColumn, kCellListText);
  }
  CGrid& grid = table.GetGrid();
  for (int i = 1; i <= channelCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    CGridCellControl* box = table.GetCellControl(i, kTypeColumn);
    if (!box) continue;
    // Emptied first, as left-over strings would shift the positions that sel counts on.
    box->ResetContent();
    for (const char* t : typeChoices(m_shownCode)) box->AddString(t);
    int sel;
    // A channel with bits 32 and isFloat 0 selects 1, INT32, under LURAN. Under RPC III the same
    // channel selects 0, INT16, since bits is not consulted there.
    if (luran) sel = isFloat[k] ? 2 : (bits[k] == 32 ? 1 : 0);
    else sel = isFloat[k] ? 1 : 0;
    box->SetCurSel(sel);
    if (refill && luran) {
      grid.SetItemState(i, kTypeColumn, grid.GetItemState(1, 1));
      grid.SetItemBkColour(i, kTypeColumn, grid.GetItemBkColour(1, 1));
    }
  }
  if (refill) {
    grid.AutoSize();
    grid.FitColumnToWidth(1);
  }
}

// Extension, type text and profile change at once, while outputCode waits for OnOK. The refill
// selects from bits and isFloat, so types picked since the dialog opened return to the stored
// ones.
void CTextInfo::OnFormat(int id, C& c, CGridTable& table) {
  auto& profile = kv::Profile::user();
  c.CheckRadio(id, {C::kLuran, C::kDrive, C::kResponse});
  if (id == C::kLuran) {
    outputExtension = ".RMS";
    m_shownCode = 100;
    profile.writeString("Last_used", "Default_file_format", "LURAN");
  } else if (id == C::kDrive) {
    outputExtension = ".DRV";
    typeText = "DRIVE";
    m_shownCode = 300;
    profile.writeString("Last_used", "Default_file_format", "RPC_DRIVE");
  } else {
    outputExtension = ".RSP";
    typeText = "RESPONSE";
    m_shownCode = 300;
    profile.writeString("Last_used", "Default_file_format", "RPC_RESPONSE");
  }
  FillTypeColumn(table, true);
}

void CTextInfo::OnGridNotify(int row, int column, CGridTable& table) {
  if (!m_initialised || column != kTypeColumn || row < 1) return;
  CGridCellControl* chosen = table.GetCellControl(row, kTypeColumn);
  if (!chosen) return;
  int sel = chosen->GetCurSel();
  // Without a list selection the cell's text decides, by the first entry it is a prefix of; text
  // that fits no entry changes nothing.
  if (sel < 0) sel = chosen->FindStringPrefix(chosen->GetWindowText());
  if (sel < 0) return;
  for (int i = 1; i <= channelCount; ++i)
    if (CGridCellControl* box = table.GetCellControl(i, kTypeColumn); box && box->GetCurSel() != sel)
      box->SetCurSel(sel);
}

// The line count is checked before any member is written, so a refusal leaves them all as they
// were.
bool CTextInfo::OnOK(C& c, CGridTable& table, kv::UserReport& report) {
  const std::string lines = kv::trim(c.Text(C::kHeaderLines));
  int n = 0;
  const auto [end, ec] = std::from_chars(lines.data(), lines.data() + lines.size(), n);
  // The whole text must be consumed: "12a" stops at the "a" and is refused, as are an empty field,
  // "-1" and a number too large for int.
  if (lines.empty() || ec != std::errc() || end != lines.data() + lines.size() || n < 0) {
    report.show("Geben Sie eine ganze Zahl ein.", "KOLVAR-Lab", kv::MsgIcon::Error);
    return false;
  }
  firstColumnConverted = c.IsChecked(C::kFirstColumn) ? 1 : 0;
  outputCode = m_shownCode;
  for (int i = 1; i <= channelCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const CGridCellControl* box = table.GetCellControl(i, kTypeColumn);
    int sel = box ? box->GetCurSel() : 0;
    if (box && sel < 0) sel = box->FindStringPrefix(box->GetWindowText());
    // Position 2 under LURAN stores 16 bits with isFloat 1. A missing box or an unknown text ends
    // as INT16 in both formats.
    if (outputCode == 100) {
      bits[k] = sel == 1 ? 32 : 16;
      isFloat[k] = sel == 2 ? 1 : 0;
    } else {
      bits[k] = 16;
      isFloat[k] = sel == 1 ? 1 : 0;
    }
    names[k] = table.GetItemText(i, 1);
    units[k] = table.GetItemText(i, 2);
  }
  sampleRate = kv::parseDouble(c.Text(C::kRate));
  headerLines = n;
  return true;
}
