/*
 * Shows the records and the general header of LURAN files for editing and carries the edits back.
 * CLuranDesc loads a CLuranDescription in its constructor, puts one channel per row into a grid in
 * onInitDialog, and on OK writes the cells into the records before saving. Its button 420 opens
 * CLuranhea on the working header of that same description, so header edits go into the
 * description and not straight to a file. Both windows walk a shared field table, and
 * LuranFieldText and SetLuranFieldText convert between record bytes and text.
 */
#include "gui/filetools/LuranDialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/documents/KolvarDoc.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;
constexpr unsigned kCellReadOnly = 0x08;
}  // namespace

// ---- general header -------------------------------------------------------------------------------

CLuranhea::CLuranhea(CLuranDescription::Header& target, bool project, QWidget* parent)
    : kvgui::DialogBase(192, parent), m_target(target), m_copy(target), m_project(project) {
  setWindowTitle(T("Luran Header"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  auto* grid = new QGridLayout;
  int row = 0;
  for (const LuranField& f : LuranHeaderFields()) {
    auto* e = new QLineEdit(this);
    kvgui::SetControlId(e, f.id);
    if (f.kind == LuranFieldKind::Text) e->setMaxLength(f.width);
    e->setMinimumWidth(f.width > 16 ? 300 : 160);
    m_edits.emplace_back(f.id, e);
    // Two columns of label and edit; the long "Dummy" text at the end takes the whole width.
    const bool wide = row >= 17;
    // The index in the field table decides the place: index 5 gives grid row 2, column 2, and
    // index 16 gives row 8, column 0. Everything from index 17 on goes to row 9, column 0, so an
    // entry at index 18 would land on top of it.
    const int r = wide ? 9 : row / 2;
    const int c = wide ? 0 : (row % 2) * 2;
    grid->addWidget(new QLabel(T(f.label), this), r, c);
    grid->addWidget(e, r, c + 1, 1, wide ? 3 : 1);
    ++row;
  }
  body()->addLayout(grid);
}

// Null for an id without an edit. The callers in this class don't test for it: they pass ids from
// LuranHeaderFields, for which the constructor made one edit each, and 431, which must therefore
// stay in that table.
QLineEdit* CLuranhea::Edit(int id) const {
  for (const auto& [eid, e] : m_edits)
    if (eid == id) return e;
  return nullptr;
}

bool CLuranhea::onInitDialog() {
  for (const LuranField& f : LuranHeaderFields()) Edit(f.id)->setText(QString::fromStdString(LuranFieldText(m_copy.data(), f)));
  // Every file of a project keeps its own number of frames.
  if (m_project) Edit(431)->setEnabled(false);
  return true;
}

bool CLuranhea::onOK() {
  // The locked field 431 is read back as well; it returns with the text that onInitDialog put
  // there.
  for (const LuranField& f : LuranHeaderFields())
    SetLuranFieldText(m_copy.data(), f, Edit(f.id)->text().toStdString());
  m_target = m_copy;
  return true;
}

// ---- channel records -------------------------------------------------------------------------------

CLuranDesc::CLuranDesc(const CKolvarDoc& doc, QWidget* parent, kv::UserReport* report)
    : kvgui::DialogBase(191, parent), m_doc(doc), m_report(report) {
  setWindowTitle(T("Luran-Datensatzbeschreibung"));
  buttons()->button(QDialogButtonBox::Ok)->setText(T("Speichern"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  // Holds the grid's place in the layout, as the grid itself is created over it later, in
  // onInitDialog.
  m_placeholder = new QWidget(this);
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(760, 300);
  body()->addWidget(m_placeholder, 1);
  m_headerButton = kvgui::MakeDialogButton(this, 420, T("Allg. Header"));
  buttons()->addButton(m_headerButton, QDialogButtonBox::ActionRole);
  runHeaderDialog = [](CLuranhea& d) { return d.doModal(); };
  // The member is read at the click, so a replacement set after construction takes effect.
  connect(m_headerButton, &QPushButton::clicked, this, [this] {
    CLuranhea dialog(m_desc.WorkingHeader(), m_desc.ProjectMode(), this);
    runHeaderDialog(dialog);
  });
  // Must come before onInitDialog, which reads the format code, the channel count and the records.
  m_desc.Load(doc);
}

bool CLuranDesc::onInitDialog() {
  kv::UserReport& report = m_report ? *m_report : kv::userReport();
  const int code = m_desc.FormatCode();
  // These two format codes end with a warning and false before the grid is created.
  if (code == 310 || code == 300) {
    report.show(kv::LoadString(code == 310 ? 35479 : 35480), kv::LoadString(35478), kv::MsgIcon::Warning);
    return false;
  }
  const auto& fields = LuranRecordFields();
  const int n = m_desc.ChannelCount();
  m_table.CreateOnControl(m_placeholder, this);
  // Row 0 holds the headings and column 0 the channel numbers. Channel c is therefore record c -
  // 1, and field k stands in column k + 1; onOK reads the cells back by the same offsets.
  m_table.InitGrid(n + 1, static_cast<int>(fields.size()) + 1, 1, 1);
  for (std::size_t k = 0; k < fields.size(); ++k)
    m_table.SetItemText(0, static_cast<int>(k) + 1, kv::LoadString(fields[k].id));
  for (int c = 1; c <= n; ++c) {
    m_table.SetItemText(c, 0, kv::format("%02i", c));
    const std::uint8_t* rec = m_desc.Records()[static_cast<std::size_t>(c - 1)].data();
    for (std::size_t k = 0; k < fields.size(); ++k) {
      const int column = static_cast<int>(k) + 1;
      const std::string text = LuranFieldText(rec, fields[k]);
      // Texts left-aligned, numbers right-aligned.
      if (fields[k].kind == LuranFieldKind::Text)
        m_table.SetItemText(c, column, text);
      else if (fields[k].kind == LuranFieldKind::Integer)
        m_table.SetItemLong(c, column, static_cast<long>(kv::parseInt(text)), "%li");
      else
        m_table.SetItemDouble(c, column, kv::parseDouble(text), "%.8g");
    }
    if (m_desc.ProjectMode()) {
      // Each file of a project keeps its own number of values.
      CGrid& g = m_table.GetGrid();
      // Column 6 is the field at index 5 of LuranRecordFields; reordering that table would lock a
      // different one. The state is built from corner cell (0, 0), not from the cell's own.
      g.SetItemState(c, 6, g.GetItemState(0, 0) | kCellReadOnly);
      g.SetItemBkColour(c, 6, CGridTable::kReadOnlyBkColour);
    }
  }
  m_table.Grid->AutoSize();
  return true;
}

bool CLuranDesc::onOK() {
  const auto& fields = LuranRecordFields();
  for (int c = 1; c <= m_desc.ChannelCount(); ++c)
    for (std::size_t k = 0; k < fields.size(); ++k)
      SetLuranFieldText(m_desc.Records()[static_cast<std::size_t>(c - 1)].data(), fields[k],
                        m_table.GetItemText(c, static_cast<int>(k) + 1));
  // Save returns the names it left out. They are listed one per line in an error message, but the
  // result stays true.
  const std::vector<std::string> skipped = m_desc.Save(m_doc);
  if (!skipped.empty()) {
    std::string list;
    for (const std::string& s : skipped) list += s + "\n";
    (m_report ? *m_report : kv::userReport())
        .show(kv::format(kv::LoadString(62150).c_str(), list.c_str()), kv::LoadString(35401), kv::MsgIcon::Error);
  }
  return true;
}

void RunLuranDescription(const CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return;
  CLuranDesc dialog(doc, parent);
  dialog.doModal();
}
