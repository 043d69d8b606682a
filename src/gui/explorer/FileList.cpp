/*
 * Collects typed file paths in a grid and, on OK, passes all rows, empty ones included, through
 * AcceptFileListEntries, whose result GetSelectedFiles returns. Until then that list is empty.
 */
#include "gui/explorer/FileList.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/explorer/FileListRules.h"
#include "platform/StringTable.h"
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;
}  // namespace

CFileList::CFileList(QWidget* parent) : kvgui::DialogBase(410, parent) {
  setWindowTitle(T("Dateiliste"));
  buttons()->button(QDialogButtonBox::Ok)->setText(T("Übernehmen"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  m_placeholder = new QWidget(this);
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(600, 360);
  body()->addWidget(m_placeholder, 1);
}

bool CFileList::onInitDialog() {
  m_table.CreateOnControl(m_placeholder, this);
  // Row 0 holds the headings and column 0 the row numbers, leaving rows 1 to 99 for paths. The
  // loop here and the one in onOK use the same bound of 100 and must change together with it.
  m_table.InitGrid(100, 2, 1, 1);
  m_table.SetItemText(0, 0, kv::LoadString(35706));
  m_table.SetItemText(0, 1, kv::LoadString(35538));
  for (int row = 1; row < 100; ++row) m_table.SetItemInt(row, 0, row, "%d");
  m_table.Grid->AutoSize();
  m_table.Grid->SetColumnWidth(1, 500);
  return true;
}

bool CFileList::onOK() {
  std::vector<std::string> texts;
  for (int row = 1; row < 100; ++row) texts.push_back(m_table.GetItemText(row, 1));
  m_files = AcceptFileListEntries(texts);
  return true;
}
