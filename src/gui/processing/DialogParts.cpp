/*
 * Builds the rows shared by the processing dialogs and moves channel records into a table and
 * back. FillChannelTable and ReadChannelTable must be given the same `editNames`, and both match
 * table row r with record r.
 */
#include "gui/processing/DialogParts.h"

#include "platform/StringTable.h"

namespace kvgui {

void AddTitleAndOutput(QWidget* owner, QFormLayout* form, const QString& title, QLabel*& titleLabel,
                       QLineEdit*& output, const QString& outputCaption) {
  titleLabel = new QLabel(title, owner);
  SetControlId(titleLabel, 141);
  form->addRow("Dateiname:", titleLabel);
  output = new QLineEdit(owner);
  SetControlId(output, 161);
  form->addRow(outputCaption, output);
}

void FillChannelTable(CGridDlg& table, CProcessingCommand& cmd, bool editNames) {
  const auto& rows = cmd.Channels();
  // Record 0 is not a channel and gives its place to the heading row: four records make n = 3 and
  // a table of four rows.
  const int n = static_cast<int>(rows.size()) - 1;
  // Without editable names only the selection column is open: four fixed columns.
  table.InitGrid(n + 1, 5, 1, editNames ? 1 : 4);
  const int headings[] = {35700, 35702, 35628, 35703, 35705};
  for (int c = 0; c < 5; ++c) table.SetItemText(0, c, kv::LoadString(headings[c]));
  table.SetColumnType(4, kCellCheck);
  for (int r = 1; r <= n; ++r) {
    const ProcessingChannel& ch = rows[static_cast<std::size_t>(r)];
    table.SetItemText(r, 0, ch.number);
    table.SetItemText(r, 1, ch.name);
    table.SetItemText(r, 2, ch.unit);
    // A half range above 1e11 marks a floating-point channel. ReadChannelTable looks for the same
    // word, so the two texts must stay equal.
    if (ch.halfRange > 1e11)
      table.SetItemText(r, 3, "float");
    else
      table.SetItemDouble(r, 3, ch.halfRange, "%.3f");
    table.SetItemCheck(r, 4, cmd.IsSelected(r));
  }
  // Opening the name columns opens the range column too, so it is locked again. Without channels
  // the block 1..n would be empty, hence the test of n.
  if (n >= 1 && editNames) table.SetRangeEditable(1, 3, n, 3, false);
  table.Grid->AutoSize();
}

void ReadChannelTable(CGridDlg& table, CProcessingCommand& cmd, bool editNames) {
  auto& rows = cmd.Channels();
  auto& selected = cmd.Selection();
  for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
    ProcessingChannel& ch = rows[static_cast<std::size_t>(r)];
    if (editNames) {
      ch.name = table.GetItemText(r, 1);
      ch.unit = table.GetItemText(r, 2);
      // "float" holds no number, so such a record keeps its half range.
      if (table.GetItemText(r, 3) != "float") ch.halfRange = table.GetItemDouble(r, 3);
    }
    // The flags may be fewer than the records; rows beyond their end are skipped rather than
    // written past it.
    if (static_cast<std::size_t>(r) < selected.size())
      selected[static_cast<std::size_t>(r)] = table.GetItemCheck(r, 4) ? 1 : 0;
  }
}

QWidget* MakeTablePlaceholder(QWidget* owner, int width, int height) {
  auto* w = new QWidget(owner);
  SetControlId(w, CGridDlg::kGridControlId);
  w->setMinimumSize(width, height);
  return w;
}

}  // namespace kvgui
