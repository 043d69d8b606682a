/*
 * Shows the parameter records of an RPC III file as an editable grid of names and values. The path
 * runs from the file chooser through RunDumpRpc, which refuses an unsuitable file, into the modal
 * dialog, where onInitDialog loads the records and fills the grid. Edits live in the grid until
 * onOK reads the rows back and hands them to m_dump for saving.
 */
#include "gui/filetools/DumpRPC.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/filetools/FileChooser.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;
using kvgui::text::Q;
}  // namespace

CDumpRPC::CDumpRPC(const CFilename& path, QWidget* parent, kv::UserReport* report)
    : kvgui::DialogBase(1557, parent), m_dump(path, report), m_report(report) {
  setWindowTitle(T("Dump RPCIII"));
  auto* top = new QGridLayout;
  top->addWidget(new QLabel(T("Dateiname:"), this), 0, 0);
  m_pathLabel = new QLabel(T("Datname"), this);
  kvgui::SetControlId(m_pathLabel, 141);
  top->addWidget(m_pathLabel, 0, 1);
  top->addWidget(new QLabel(T("Anzahl Parameter:"), this), 1, 0);
  m_countLabel = new QLabel(T("params"), this);
  kvgui::SetControlId(m_countLabel, 504);
  top->addWidget(m_countLabel, 1, 1);
  top->setColumnStretch(1, 1);
  body()->addLayout(top);
  auto* group = new QGroupBox(T("Beschreibungen"), this);
  auto* gl = new QVBoxLayout(group);
  // Reserves the place and size for the grid, which onInitDialog creates on it once the records
  // are loaded.
  m_placeholder = new QWidget(group);
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(520, 380);
  gl->addWidget(m_placeholder);
  body()->addWidget(group, 1);
  // The standard OK button is just relabelled, so saving still arrives in onOK.
  buttons()->button(QDialogButtonBox::Ok)->setText(T("Speichern"));
  m_textButton = kvgui::MakeDialogButton(this, 614, T("Ausgabe als Textdatei"));
  buttons()->addButton(m_textButton, QDialogButtonBox::ActionRole);
  connect(m_textButton, &QPushButton::clicked, this, &CDumpRPC::onWriteText);
}

CDumpRPC::~CDumpRPC() = default;

bool CDumpRPC::onInitDialog() {
  if (m_dump.IsUnsuitable()) return false;
  // The records must be loaded before the count, the keys and the values are asked for below.
  if (!m_dump.LoadParams()) {
    (m_report ? *m_report : kv::userReport())
        .show(kv::LoadString(35590), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  m_pathLabel->setText(Q(m_dump.Path()));
  m_countLabel->setText(QString::number(m_dump.ParamCount()));
  const int p = m_dump.ParamCount();
  m_table.CreateOnControl(m_placeholder, this);
  // One row more than there are parameters: row 0 takes the captions and column 0 the running
  // number. Ten parameters give 11 rows, and row i shows the entry at index i - 1.
  m_table.InitGrid(p + 1, 3, 1, 1);
  m_table.SetItemText(0, 0, kv::LoadString(35700));
  m_table.SetItemText(0, 1, kv::LoadString(1560));
  m_table.SetItemText(0, 2, kv::LoadString(1561));
  for (int i = 1; i <= p; ++i) {
    m_table.SetItemInt(i, 0, i, "%d");
    m_table.SetItemText(i, 1, m_dump.Keys()[static_cast<std::size_t>(i - 1)]);
    m_table.SetItemText(i, 2, m_dump.Values()[static_cast<std::size_t>(i - 1)]);
  }
  m_table.Grid->AutoSize();
  return true;
}

// The list is written from m_dump and the grid is not consulted, so edits typed but not yet saved
// are not passed on.
void CDumpRPC::onWriteText() {
  if (!m_dump.WriteTextFile()) {
    (m_report ? *m_report : kv::userReport())
        .show(kv::format(kv::LoadString(62106).c_str(), m_dump.TextFilePath().c_str()),
              kv::LoadString(35401), kv::MsgIcon::Error);
    return;
  }
  if (openText) openText(m_dump.TextFilePath());
}

// Reads the grid back from row 1, leaving out the captions. Both lists grow together, so the same
// index in each belongs to one parameter.
bool CDumpRPC::onOK() {
  std::vector<std::string> keys, values;
  for (int i = 1; i <= m_dump.ParamCount(); ++i) {
    keys.push_back(m_table.GetItemText(i, 1));
    values.push_back(m_table.GetItemText(i, 2));
  }
  // A refused edit keeps the dialog open with the table as typed, so it can be mended.
  return m_dump.SaveParams(keys, values);
}

bool RunDumpRpc(const CFilename& path, QWidget* parent, std::function<void(const CFilename&)> openText) {
  CDumpRPC dialog(path, parent);
  // Tested before doModal, so an unsuitable file brings up no dialog and the caller learns it from
  // the result.
  if (dialog.IsUnsuitable()) return false;
  dialog.openText = std::move(openText);
  dialog.doModal();
  return true;
}

void RunDumpRpcChoosingFile(QWidget* parent, std::function<void(const CFilename&)> openText) {
  kv::Profile& profile = kv::Profile::user();
  const QString last = Q(profile.getString("Last_used", "Dump_Datei", ""));
  const QString chosen = ChooseOpenFile(parent, T("Dump RPCIII"), "RPC-Response (*.RSP)|*.RSP|Alle Dateien (*.*)|*.*|", "RSP", last);
  if (chosen.isEmpty()) return;
  const std::string path = chosen.toStdString();
  RunDumpRpc(CFilename(path), parent, std::move(openText));
  // Stored after the dialog whatever its outcome, even for an unsuitable file; a cancelled chooser
  // has returned earlier and leaves the old entry.
  profile.writeString("Last_used", "Dump_Datei", path);
}
