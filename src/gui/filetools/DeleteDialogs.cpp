/*
 * Finds result files in one folder, lets the user thin out the list and deletes what is left.
 * CDelete::onOK drives it all: it gathers ticks and pattern, searches, then runs CDelete_Box on a
 * copy of the names found. The box edits that copy through a reference, and DeleteFoundFiles
 * receives it together with the untouched search result. The folder is read from the read-only
 * field, which only onInitDialog and onBrowse fill.
 */
#include "gui/filetools/DeleteDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

#include "gui/grid/GridDlg.h"
#include "gui/dialogs/FolderPicker.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;
}  // namespace

// ---- the confirmation list ---------------------------------------------------------------------

CDelete_Box::CDelete_Box(std::vector<std::string>& names, QWidget* parent)
    : kvgui::DialogBase(347, parent), m_names(names) {
  setWindowTitle(T("Dateien zum Löschen"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(T("Pfad:"), this), 0, 0);
  m_pathLabel = new QLabel(this);
  kvgui::SetControlId(m_pathLabel, 389);
  grid->addWidget(m_pathLabel, 0, 1, 1, 2);
  grid->addWidget(new QLabel(T("Dateien zum Löschen:"), this), 1, 0, 1, 2);
  m_count = new QLabel(this);
  kvgui::SetControlId(m_count, 1026);
  grid->addWidget(m_count, 1, 2, Qt::AlignRight);
  m_list = new QListWidget(this);
  kvgui::SetControlId(m_list, 1025);
  // The list sorts by itself, so a row number is no index into m_names, and after OK the names
  // come back in the sorted order.
  m_list->setSortingEnabled(true);
  m_list->setMinimumSize(360, 260);
  grid->addWidget(m_list, 2, 0, 1, 3);
  body()->addLayout(grid);
  connect(m_list, &QListWidget::itemClicked, this, [this] { onSelChange(); });
}

bool CDelete_Box::onInitDialog() {
  m_pathLabel->setText(m_path);
  // The search reports an empty result as an entry containing kNoFilesFound, not as an empty
  // vector. The emptiness test guards front().
  m_none = !m_names.empty() && m_names.front().find(kNoFilesFound) != std::string::npos;
  // The search's entry for an empty result is shown in the program's language; the files found
  // are listed by their names.
  if (m_none) m_list->addItem(T("Keine Dateien gefunden"));
  else
    for (const std::string& n : m_names) m_list->addItem(QString::fromStdString(n));
  // With the marker entry m_names has size 1, yet the count has to read 0.
  m_count->setText(m_none ? "0" : QString::number(static_cast<int>(m_names.size())));
  return true;
}

void CDelete_Box::onSelChange() {
  // A click takes the file off the list.
  delete m_list->takeItem(m_list->currentRow());
  m_count->setText(QString::number(m_list->count()));
}

bool CDelete_Box::onOK() {
  if (m_none) return true;  // the names stay the search's empty result
  m_names.clear();
  // The item texts become the names to delete, so an item has to show the bare name without any
  // decoration.
  for (int i = 0; i < m_list->count(); ++i) m_names.push_back(m_list->item(i)->text().toStdString());
  return true;
}

// ---- the search dialog --------------------------------------------------------------------------

CDelete::CDelete(QWidget* parent) : kvgui::DialogBase(205, parent) {
  setWindowTitle(T("Löschen von Ergebnis-Dateien"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  chooseFolder = [](QWidget* owner, const QString& initial) {
    CSBDestination picker(owner, 35650);
    picker.SetFlags(0x25);
    picker.SetInitialSelection(initial);
    return picker.SelectFolder() ? picker.GetSelectedFolder() : QString();
  };
  runBox = [](CDelete_Box& box) { return box.doModal(); };
  auto* grid = new QGridLayout;
  int row = 0;
  // The boxes are kept in the order of the categories, because onOK passes the ticks on by
  // position and not by id.
  for (const CDeleteCategory& c : ResultFileCategories()) {
    auto* b = new QCheckBox(QString::fromUtf8(c.caption), this);
    kvgui::SetControlId(b, c.checkBox);
    m_boxes.push_back(b);
    grid->addWidget(b, row++, 0, 1, 3);
  }
  grid->addWidget(new QLabel(T("Anwender-Eingabe"), this), row, 0);
  m_pattern = new QLineEdit(this);
  kvgui::SetControlId(m_pattern, 1024);
  grid->addWidget(m_pattern, row++, 1, 1, 2);
  grid->addWidget(new QLabel(T("Aktuelles Verzeichnis"), this), row, 0);
  m_folder = new QLineEdit(this);
  m_folder->setReadOnly(true);
  m_folder->setMinimumWidth(320);
  kvgui::SetControlId(m_folder, 1163);
  grid->addWidget(m_folder, row, 1);
  m_browse = kvgui::MakeDialogButton(this, 910, T("Browse"));
  grid->addWidget(m_browse, row, 2);
  body()->addLayout(grid);
  connect(m_browse, &QPushButton::clicked, this, &CDelete::onBrowse);
}

QCheckBox* CDelete::Category(int checkBox) const {
  for (QCheckBox* b : m_boxes)
    if (kvgui::ControlIdOf(b) == checkBox) return b;
  return nullptr;
}

bool CDelete::onInitDialog() {
  std::error_code ec;
  // If the working folder cannot be determined, the path is empty and so is the field; no
  // exception is thrown.
  m_folder->setText(QString::fromStdString(std::filesystem::current_path(ec).string()));
  return true;
}

void CDelete::onBrowse() {
  const QString folder = chooseFolder ? chooseFolder(this, m_folder->text()) : QString();
  if (folder.isEmpty()) return;
  // Cleaned before it is shown, so "/data/./run/" becomes "/data/run". folderChosen gets the same
  // text that the search will use later.
  m_folder->setText(QDir::cleanPath(folder));
  if (folderChosen) folderChosen(m_folder->text());
}

bool CDelete::onOK() {
  std::array<bool, 5> ticked{};
  // Bounded by both sizes: boxes that do not exist count as not ticked, and a box past the fifth
  // would not be read.
  for (std::size_t k = 0; k < m_boxes.size() && k < ticked.size(); ++k) ticked[k] = m_boxes[k]->isChecked();
  const std::string pattern = m_pattern->text().trimmed().toStdString();
  if (PatternNamesAFolder(pattern)) {
    // The search and the deletion stay in the folder shown; a pattern reaching elsewhere is
    // refused rather than searched.
    kv::userReport().show(kv::LoadString(62120), kv::LoadString(35401), kv::MsgIcon::Error);
    m_pattern->setFocus();
    // Refusing happens before the search and before watching is stopped, so the dialog just stays
    // open with the cursor in the pattern field.
    return false;
  }
  const CDeleteSearch search = SearchResultFiles(m_folder->text().toStdString(), pattern, ticked);
  // A copy, because the box shortens this list while `search` has to keep the full result for
  // DeleteFoundFiles.
  std::vector<std::string> kept = search.names;
  // Watching is off from before the box opens until after the deletion. Nothing may return between
  // this call and resumeWatching, which runs after a cancelled box as well.
  if (stopWatching) stopWatching();
  CDelete_Box box(kept, this);
  box.m_path = m_folder->text();
  // When the box is cancelled nothing is deleted and m_outcome keeps its earlier value. The search
  // dialog closes in either case, since onOK returns true.
  if (runBox(box) == QDialog::Accepted) m_outcome = DeleteFoundFiles(search, kept);
  if (resumeWatching) resumeWatching(m_folder->text());
  return true;
}
