/*
 * Lets the user collect text files of one folder, set how they are read, and then runs the
 * conversion; a shorter command does the same for an Excel file. In the dialog a name moves
 * between the folder list and the selection list, and the folder stays locked while the selection
 * holds anything, because onOK joins all names to one folder. The options stay in the widgets
 * until onOK passes them to the CTextConv, while the header file is handed over as soon as it is
 * chosen. The commands start the conversion after the choice is made and give the results to the
 * caller's open function.
 */
#include "gui/filetools/TextConvDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/filetools/ExcelImport.h"
#include "core/filetools/TextConv.h"
#include "core/filetools/TextConvSelection.h"
#include "core/filetools/TextInfo.h"
#include "gui/filetools/FileChooser.h"
#include "gui/filetools/TextInfoDialog.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/grid/GridDlg.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;
using kvgui::text::Q;

// The filter list with the pair whose pattern holds `pattern` in front.
std::string filterWithFirst(const std::string& bars, const std::string& pattern) {
  // Patterns of up to four characters, such as "*.*", leave the order as it is. Otherwise the
  // first pair whose pattern contains the text, ignoring case, moves to the front:
  // "A|*.RMS|B|*.DAT|" with "*.dat" becomes "B|*.DAT|A|*.RMS|". Without a match the pairs keep
  // their order.
  if (pattern.size() <= 4) return bars;
  const std::vector<std::string> parts = kv::split(bars, '|');
  std::string front, rest;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    const std::string pair = parts[i] + "|" + parts[i + 1] + "|";
    if (front.empty() && kv::toUpper(parts[i + 1]).find(kv::toUpper(pattern)) != std::string::npos) front = pair;
    else rest += pair;
  }
  return front + rest;
}

std::vector<std::string> entries(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

}  // namespace

CTextConvDialog::CTextConvDialog(CTextConv& conversion, const QString& folder, QWidget* parent)
    : kvgui::DialogBase(1546, parent), m_conv(conversion), m_folder(folder) {
  setWindowTitle(T("Konvertieren von Textdateien"));
  chooseFiles = [](QWidget* owner, const QString& start) {
    return QFileDialog::getOpenFileNames(owner, QString(), start, NameFiltersFromBars(kv::LoadString(35491)).join(";;"));
  };
  chooseHeaderFile = [](QWidget* owner, const QString& initial) {
    // Read at each call, so the filter in front follows the extension stored at that moment.
    const std::string ext = kv::Profile::user().getString("Last_used", "Extension", "*.RMS");
    return QFileDialog::getOpenFileName(owner, QString(), initial,
                                        NameFiltersFromBars(filterWithFirst(kv::LoadString(35394), ext)).join(";;"));
  };

  auto* top = new QHBoxLayout;
  auto* left = new QGridLayout;
  auto* fileNameLabel = new QLabel(T("&Dateiname:"), this);
  left->addWidget(fileNameLabel, 0, 0);
  m_fileName = new QLineEdit(this);
  fileNameLabel->setBuddy(m_fileName);
  left->addWidget(m_fileName, 1, 0);
  m_files = new QListWidget(this);
  m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
  left->addWidget(m_files, 2, 0);
  m_folderLabel = new QLabel(this);
  left->addWidget(m_folderLabel, 0, 1);
  m_folders = new QListWidget(this);
  left->addWidget(m_folders, 1, 1, 2, 1);
  auto* filterLabel = new QLabel(T("&Aufzulistender Dateityp:"), this);
  left->addWidget(filterLabel, 3, 0);
  m_filter = new QComboBox(this);
  filterLabel->setBuddy(m_filter);
  const std::string text = kv::Profile::user().getString("Last_used", "TextExt", ".TXT");
  const std::size_t dot = text.rfind('.');
  // Keeps the part from the last dot: "data.csv" gives "*.csv". A value without a dot is used
  // whole, so "TXT" gives "*TXT", which is too short for filterWithFirst to reorder anything.
  const std::string pattern = "*" + (dot == std::string::npos ? text : text.substr(dot));
  const std::vector<std::string> parts = kv::split(filterWithFirst(kv::LoadString(35491), pattern), '|');
  // The first item added becomes the current one, so the remembered file type starts out selected.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i].empty()) m_filter->addItem(Q(parts[i]), Q(parts[i + 1]));
  left->addWidget(m_filter, 4, 0);
  top->addLayout(left, 2);

  auto* middle = new QVBoxLayout;
  m_add = kvgui::MakeDialogButton(this, 104, T("&Hinzufügen >>"));
  m_remove = kvgui::MakeDialogButton(this, 105, T("<< &Entfernen"));
  QPushButton* choose = kvgui::MakeDialogButton(this, 970, T("Dateiauswahl"));
  middle->addStretch();
  middle->addWidget(m_add);
  middle->addWidget(m_remove);
  middle->addWidget(choose);
  middle->addStretch();
  top->addLayout(middle);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(T("Ausgewählte Dateien:"), this));
  m_selected = new QListWidget(this);
  m_selected->setSelectionMode(QAbstractItemView::ExtendedSelection);
  right->addWidget(m_selected);
  top->addLayout(right, 1);
  body()->addLayout(top);

  auto* options = new QHBoxLayout;
  auto* header = new QGroupBox(T("Definition Header"), this);
  auto* hl = new QGridLayout(header);
  hl->addWidget(new QLabel(T("Anzahl der Header Zeilen:"), header), 0, 0);
  m_headerLines = new QLineEdit("0", header);
  hl->addWidget(m_headerLines, 0, 1);
  m_decimalComma = new QCheckBox(T("Komma als Dezimaltrennzeichen"), header);
  hl->addWidget(m_decimalComma, 1, 0, 1, 2);
  QPushButton* useHeader = kvgui::MakeDialogButton(header, 608, T("Verwende best. Header"));
  hl->addWidget(useHeader, 2, 0);
  m_headerFile = new QLineEdit(header);
  hl->addWidget(m_headerFile, 2, 1);
  options->addWidget(header);

  auto* parallel = new QGroupBox(T("Zusätzliche Datei parallel einlesen"), this);
  auto* pl = new QGridLayout(parallel);
  pl->addWidget(new QLabel(T("Ersetze folgende Zeichen des Dateinamens"), parallel), 0, 0);
  m_replaceFrom = new QLineEdit(parallel);
  pl->addWidget(m_replaceFrom, 0, 1);
  pl->addWidget(new QLabel(T("durch "), parallel), 1, 0);
  m_replaceTo = new QLineEdit(parallel);
  pl->addWidget(m_replaceTo, 1, 1);
  for (QLineEdit* e : {m_replaceFrom, m_replaceTo}) e->setMinimumWidth(e->fontMetrics().horizontalAdvance("__________"));
  options->addWidget(parallel);

  auto* format = new QGroupBox(T("Dateiformat"), this);
  auto* fl = new QVBoxLayout(format);
  const std::pair<int, const char*> radios[] = {{972, "Luran"}, {973, "RPC Drive"}, {974, "RPC Response"}};
  for (int k = 0; k < 3; ++k) {
    m_format[k] = new QRadioButton(T(radios[k].second), format);
    // Exclusivity is left to setFormat, which checks the button matching the chosen id and
    // unchecks the others. A click on the button already checked would switch it off, and
    // setFormat switches it on again.
    m_format[k]->setAutoExclusive(false);
    kvgui::SetControlId(m_format[k], radios[k].first);
    fl->addWidget(m_format[k]);
    const int id = radios[k].first;
    connect(m_format[k], &QRadioButton::clicked, this, [this, id] {
      setFormat(id);
      // Stored at the click, so Cancel doesn't take the remembered format back.
      kv::Profile::user().writeString("Last_used", "Default_file_format", TextOutputFormatOfRadio(id).profileValue);
    });
  }
  options->addWidget(format);
  body()->addLayout(options);
  m_individual = new QCheckBox(T(" Aussteuerung für jede Datei individuell berechnen"), this);
  body()->addWidget(m_individual);

  const std::pair<QWidget*, int> ids[] = {
      {m_fileName, 1152}, {m_files, 1120}, {m_folderLabel, 1088}, {m_folders, 1121}, {m_filter, 1136},
      {m_selected, 109}, {m_replaceFrom, 463}, {m_replaceTo, 324}, {m_headerLines, 535},
      {m_decimalComma, 536}, {m_headerFile, 609}, {m_individual, 1262}};
  for (const auto& [w, id] : ids) kvgui::SetControlId(w, id);

  connect(m_add, &QPushButton::clicked, this, [this] { addFiles(); });
  connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { addFiles(); });
  connect(m_files, &QListWidget::itemSelectionChanged, this, [this] { m_add->setEnabled(true); });
  connect(m_remove, &QPushButton::clicked, this, [this] { removeFiles(); });
  connect(m_selected, &QListWidget::itemDoubleClicked, this, [this] { removeFiles(); });
  connect(m_selected, &QListWidget::itemSelectionChanged, this,
          [this] { m_remove->setEnabled(!m_selected->selectedItems().isEmpty()); });
  connect(choose, &QPushButton::clicked, this, [this] { chooseFileList(); });
  connect(useHeader, &QPushButton::clicked, this, [this] { useHeaderFile(); });
  // Connected after the combo box was filled and m_selected was created. Adding the first item
  // changes the current index, and fillFolder would then read a selection list that doesn't exist
  // yet.
  connect(m_filter, &QComboBox::currentIndexChanged, this, [this] { fillFolder(); });
  connect(m_folders, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (!m_folders->isEnabled()) return;
    // From "/data/a" the entry ".." gives "/data/a/..", which cleanPath shortens to "/data".
    // SetFolder rebuilds this list and thereby deletes the item, so it must not be used
    // afterwards.
    SetFolder(QDir::cleanPath(QDir(m_folder).filePath(item->text())));
  });
}

// Finds the child whose object name is the id in decimal digits; null when there is none.
QWidget* CTextConvDialog::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

kv::UserReport& CTextConvDialog::rep() const { return report ? *report : kv::userReport(); }

bool CTextConvDialog::onInitDialog() {
  m_add->setEnabled(false);
  m_remove->setEnabled(false);
  // Without a stored format the lookup starts from "RPC_DRIVE". The lists are filled here for the
  // first time, not in the constructor.
  setFormat(TextOutputFormatOf(kv::Profile::user().getString("Last_used", "Default_file_format", "RPC_DRIVE")).radio);
  fillFolder();
  return true;
}

void CTextConvDialog::setFormat(int radio) {
  m_formatRadio = radio;
  // setChecked doesn't emit clicked, so setting the buttons from here neither calls this method
  // again nor writes the profile.
  for (QRadioButton* r : m_format) r->setChecked(kvgui::ControlIdOf(r) == radio);
}

// Doesn't look at the selection: a caller must change the folder only while the selection is
// empty, or the chosen names would be joined to the wrong folder in onOK.
void CTextConvDialog::SetFolder(const QString& folder) {
  m_folder = folder;
  fillFolder();
}

void CTextConvDialog::fillFolder() {
  m_folderLabel->setText(m_folder);
  QDir dir(m_folder);
  m_files->clear();
  const QString patterns = m_filter->currentData().toString();
  QStringList filters;
  // Qt's "*.*" matches only names with a dot, so it is replaced by "*" to list files without an
  // extension too. "*.TXT;*.ASC" becomes two filters.
  for (const QString& p : patterns.split(';', Qt::SkipEmptyParts)) filters << (p == "*.*" ? "*" : p);
  dir.setNameFilters(filters);
  // Names already selected are left out, so that a refill doesn't show them in both lists.
  const std::vector<std::string> chosen = entries(m_selected);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (std::find(chosen.begin(), chosen.end(), name.toStdString()) == chosen.end()) m_files->addItem(name);
  m_folders->clear();
  m_folders->addItem("..");
  // A fresh QDir, since the name filters set on dir would apply to folder names as well and hide
  // most of them.
  for (const QString& name : QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    m_folders->addItem(name);
}

// All files come from one folder: the folder list is locked while files are selected.
void CTextConvDialog::lockFolder() { m_folders->setEnabled(m_selected->count() == 0); }

void CTextConvDialog::addFiles() {
  // The index moves on only past an item that stays; taking one out shifts the next item into the
  // same position.
  for (int i = 0; i < m_files->count();) {
    QListWidgetItem* item = m_files->item(i);
    if (!item->isSelected()) {
      ++i;
      continue;
    }
    item->setSelected(false);
    const std::string name = item->text().toStdString();
    // The selection is read again for each name, so names added earlier in this loop count too. A
    // nonzero result is the id of the message text; the refused file stays in the folder list, no
    // longer selected.
    if (const int refusal = CheckTextFileName(name, entries(m_selected))) {
      rep().show(name + kv::LoadString(refusal), kv::LoadString(35401), kv::MsgIcon::Error);
      ++i;
      continue;
    }
    m_selected->addItem(item->text());
    // takeItem hands the item over to the caller, who has to delete it.
    delete m_files->takeItem(i);
  }
  // Needed after the loop, because deselecting an item emits itemSelectionChanged, whose handler
  // enables the button.
  m_add->setEnabled(false);
  lockFolder();
}

void CTextConvDialog::removeFiles() {
  // Runs backwards, so taking an item out doesn't shift those still to be visited.
  for (int i = m_selected->count() - 1; i >= 0; --i) {
    if (!m_selected->item(i)->isSelected()) continue;
    QListWidgetItem* item = m_selected->takeItem(i);
    // Appended at the end whatever the current filter is; the next fillFolder restores the order
    // and the filter.
    m_files->addItem(item->text());
    delete item;
  }
  m_remove->setEnabled(false);
  lockFolder();
}

void CTextConvDialog::chooseFileList() {
  const QStringList paths = chooseFiles ? chooseFiles(this, m_folder) : QStringList();
  if (paths.isEmpty()) return;
  // The files of a multiple choice share one folder: it becomes the selection's.
  if (m_selected->count() == 0) SetFolder(QFileInfo(paths.front()).absolutePath());
  for (const QString& p : paths) {
    const QString name = QFileInfo(p).fileName();
    // A file from another folder is passed over without a message, because the selection keeps
    // bare names.
    if (QFileInfo(p).absolutePath() != QDir(m_folder).absolutePath()) continue;
    // MatchFixedString alone ignores case, so "DATA.TXT" is skipped when "data.txt" is already
    // selected. The removal from the folder list below needs the exact case.
    if (!m_selected->findItems(name, Qt::MatchFixedString).isEmpty()) continue;
    m_selected->addItem(name);
    for (QListWidgetItem* listed : m_files->findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive))
      delete m_files->takeItem(m_files->row(listed));
  }
  lockFolder();
  m_remove->setEnabled(!m_selected->selectedItems().isEmpty());
}

void CTextConvDialog::useHeaderFile() {
  auto& profile = kv::Profile::user();
  QString initial = Q(profile.getString("Last_used", "Header_Datei", ""));
  if (initial.isEmpty()) initial = m_folder;
  else initial = QDir(m_folder).filePath(initial);
  const QString path = chooseHeaderFile ? chooseHeaderFile(this, initial) : QString();
  if (path.isEmpty()) return;
  // Takes effect at once, without waiting for OK. If the conversion refuses the file, the profile
  // and the field keep their old values.
  if (!m_conv.SetHeaderFile(path.toStdString())) return;
  const QString name = QFileInfo(path).fileName();
  profile.writeString("Last_used", "Header_Datei", name.toStdString());
  m_headerFile->setText(name);
}

bool CTextConvDialog::onOK() {
  const std::vector<std::string> chosen = entries(m_selected);
  // Comes before the first change to m_conv, so a refused OK adds no input files. front() further
  // down needs a selection with at least one entry.
  if (const int refusal = CheckTextSelection(m_fileName->text().toStdString(), chosen)) {
    rep().show(kv::LoadString(refusal), kv::LoadString(35411), kv::MsgIcon::Warning);
    return false;
  }
  // The slash is needed because file names are appended by plain concatenation.
  const std::string folder = QDir(m_folder).absolutePath().toStdString() + "/";
  for (const std::string& name : chosen) m_conv.AddInputFile(folder + name);
  if (m_fileName->text().isEmpty()) m_fileName->setText(Q(chosen.front()));
  m_conv.SetParallelReplacement(m_replaceFrom->text().toStdString(), m_replaceTo->text().toStdString());
  m_conv.SetIndividualRange(m_individual->isChecked());
  // Limits the count to 0 to 1000: a parsed -5 becomes 0, and 5000 becomes 1000.
  m_conv.SetHeaderLineCount(std::clamp(static_cast<int>(kv::parseInt(m_headerLines->text().toStdString())), 0, 1000));
  m_conv.SetDecimalComma(m_decimalComma->isChecked());
  // Follows m_formatRadio, which setFormat keeps in step with the buttons.
  const CTextOutputFormat format = TextOutputFormatOfRadio(m_formatRadio);
  m_conv.SetOutputFormat(format.code, format.extension);
  m_conv.SetFolder(folder);
  return true;
}

void RunTextConversionCommand(QWidget* parent, const QString& folder,
                              const std::function<void(const std::vector<std::string>&)>& open) {
  // Declared before the dialog, which holds a reference to it and fills it on OK.
  CTextConv conv;
  CTextConvDialog dialog(conv, folder, parent);
  if (dialog.doModal() != QDialog::Accepted) return;
  kvgui::AbortWindow progress(parent);
  progress.show();
  conv.SetProgressSink(&progress);
  // The column question is asked from within the run, through AskTextColumns. On false nothing is
  // opened, even if open is set.
  if (!conv.ConvertInteractive([parent](CTextInfo& info) { return AskTextColumns(info, parent); })) return;
  std::vector<std::string> written;
  for (const CFilename& f : conv.WrittenFiles()) written.push_back(f);
  if (open) open(written);
}

void RunExcelImportCommand(QWidget* parent, const std::function<void(const std::string&)>& open) {
  auto& profile = kv::Profile::user();
  const QString last = Q(profile.getString("Last_used", "Excel_File", ""));
  const QString path = QFileDialog::getOpenFileName(parent, QString(), last, NameFiltersFromBars(kv::LoadString(4213)).join(";;"));
  if (path.isEmpty()) return;
  // Path and extension are remembered before the import runs, so they remain stored if it yields
  // nothing. The suffix starts after the last dot: "a.b.xlsx" gives "*.xlsx".
  profile.writeString("Last_used", "Excel_File", path.toStdString());
  profile.writeString("Last_used", "ExtensionExcel", "*." + QFileInfo(path).suffix().toStdString());
  const std::string out = RunExcelImport(path.toStdString(), [parent](CTextInfo& info) { return AskTextColumns(info, parent); },
                                         kv::userReport());
  // An empty path means there is no file to open.
  if (!out.empty() && open) open(out);
}
