/*
 * Runs the material database dialog: a list of files, the data sets of the selected file, and tab
 * pages that edit the selected set. Selecting a file reads it into the one file object, and
 * selecting a set fills the shared pages from it. Edits live in the page texts until they are
 * taken over into the set, which happens before another set is shown and before the question about
 * saving. Kind and slot of the shown set tell where the texts belong, so they may change only
 * after that takeover. The chosen curve is recorded as a number and looked up in the file object
 * after OK.
 */
#include "gui/material/Werkstoffdatenbank.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/material/MaterialDatabase.h"
#include "core/material/MaterialPages.h"
#include "gui/material/MaterialPageWidgets.h"
#include "gui/material/MaterialPickers.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;
using kvgui::text::Q;
using kvgui::text::S;

// "Werkstoff-Dateien (*.kvd)|*.kvd|alle Dateien (*.*)|*.*||" as a file dialog's filter.
QString fileDialogFilter() {
  const QStringList parts = QString(kMaterialFileFilter).split('|', Qt::SkipEmptyParts);
  QStringList filters;
  // Descriptions and patterns alternate, so every second part is taken. The four parts give
  // "Werkstoff-Dateien (*.kvd);;alle Dateien (*.*)"; Qt reads the patterns from the parentheses.
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << T(parts[i].toUtf8().constData());
  return filters.join(";;");
}

std::string applicationName() {
  const QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? std::string("KOLVAR-Lab") : S(name);
}

}  // namespace

CWerkstoffdatenbank::CWerkstoffdatenbank(QWidget* parent)
    : kvgui::DialogBase(1586, parent),
      m_folder(DefaultDatabasePath()),
      m_extension(kMaterialExtension) {
  setWindowTitle(T("Werkstoffdatenbank"));
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  m_fileList = new QListWidget(this);
  m_setList = new QListWidget(this);
  auto* addMaterial = new QPushButton(T("Werkstoff hinzufügen"), this);
  auto* addSet = new QPushButton(T("Datensatz hinzufügen"), this);
  auto* removeSet = new QPushButton(T("Datensatz entfernen"), this);
  left->addWidget(m_fileList, 2);
  left->addWidget(addMaterial);
  left->addWidget(m_setList, 1);
  auto* setButtons = new QHBoxLayout;
  setButtons->addWidget(addSet);
  setButtons->addWidget(removeSet);
  left->addLayout(setButtons);
  auto* where = new QGridLayout;
  m_folderEdit = new QLineEdit(this);
  auto* browse = new QPushButton("...", this);
  browse->setMaximumWidth(40);
  m_extensionEdit = new QLineEdit(this);
  where->addWidget(new QLabel(T("Pfad:"), this), 0, 0);
  where->addWidget(m_folderEdit, 0, 1);
  where->addWidget(browse, 0, 2);
  where->addWidget(new QLabel(T("Extension:"), this), 1, 0);
  where->addWidget(m_extensionEdit, 1, 1);
  where->setColumnStretch(1, 1);
  left->addLayout(where);
  columns->addLayout(left, 1);
  m_tabs = new QTabWidget(this);
  m_tabs->setMinimumSize(720, 600);
  columns->addWidget(m_tabs, 2);
  body()->addLayout(columns);

  m_widgets = {{1001, m_fileList}, {1000, m_tabs},       {1084, addMaterial}, {1082, m_setList},
               {1086, addSet},     {1087, removeSet},    {389, m_folderEdit}, {664, browse},
               {1083, m_extensionEdit}};

  // The file and folder choosers and the add picker are function members, so they can be replaced
  // without opening a real dialog. An empty string from a chooser means that nothing was chosen.
  chooseSaveFile = [](QWidget* owner, const QString& initial) {
    QFileDialog dialog(owner, QString(), initial, fileDialogFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(kMaterialExtension);
    dialog.selectFile(initial);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
  };
  chooseFolder = [](QWidget*, const QString& initial) {
    return QFileDialog::getExistingDirectory(nullptr, QString(), initial);
  };
  runAddPicker = [](CAddDatensatz& d) { return d.doModal() == QDialog::Accepted; };

  connect(m_fileList, &QListWidget::itemSelectionChanged, this, [this] {
    if (m_fileList->signalsBlocked()) return;
    LoadSelectedFile();
  });
  connect(m_setList, &QListWidget::itemSelectionChanged, this, [this] {
    if (m_setList->signalsBlocked()) return;
    OnSelectDataSet();
  });
  // textChanged comes with every keystroke, so each one lists the folder anew and loads the first
  // file found, which can bring up the question about saving.
  connect(m_folderEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
    SetDatabasePath(S(t));
    FillFileList();
  });
  connect(m_extensionEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
    SetExtension(S(t));
    FillFileList();
  });
  connect(browse, &QPushButton::clicked, this, &CWerkstoffdatenbank::OnBrowseFolder);
  connect(addMaterial, &QPushButton::clicked, this, &CWerkstoffdatenbank::OnAddMaterial);
  connect(addSet, &QPushButton::clicked, this, &CWerkstoffdatenbank::OnAddDataSet);
  connect(removeSet, &QPushButton::clicked, this, &CWerkstoffdatenbank::OnRemoveDataSet);
}

CWerkstoffdatenbank::~CWerkstoffdatenbank() = default;

QWidget* CWerkstoffdatenbank::Control(int id) const {
  const auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

// The report set by the caller is used when there is one, otherwise the program-wide one.
kv::UserReport& CWerkstoffdatenbank::messages() const { return report ? *report : kv::userReport(); }

void CWerkstoffdatenbank::SetDatabasePath(const std::string& folder) {
  m_folder = NormalizeDatabasePath(folder);
}

void CWerkstoffdatenbank::SetExtension(const std::string& extension) {
  m_extension = LimitExtension(extension);
}

// Null both for a slot out of range and for an empty slot, so callers need one check only. The two
// getters below work the same way.
DTitel* CWerkstoffdatenbank::GetTitle(int slot) const {
  return slot >= 0 && slot < kMaterialSlots ? m_file.titles[static_cast<std::size_t>(slot)].get() : nullptr;
}

DFestigkeitsdaten* CWerkstoffdatenbank::GetStrengthData(int slot) const {
  return slot >= 0 && slot < kMaterialSlots ? m_file.strengths[static_cast<std::size_t>(slot)].get()
                                            : nullptr;
}

DWoehlerlinien* CWerkstoffdatenbank::GetSnCurveSet(int slot) const {
  return slot >= 0 && slot < kMaterialSlots ? m_file.snSets[static_cast<std::size_t>(slot)].get() : nullptr;
}

// Reads the curve from the file object, so it must be called before the sets are freed. The
// recorded number is 1-based: curve 3 is read from index 2. When no S-N set is shown or the slot
// is empty, the choice is returned as constructed.
CMaterialCurveChoice CWerkstoffdatenbank::GetChosenCurve() const {
  CMaterialCurveChoice choice;
  const DWoehlerlinien* set = m_shownKind == kSnCurveSet ? GetSnCurveSet(m_shownIndex) : nullptr;
  if (!set || m_selectedCurve < 1 || m_selectedCurve > kCurveSlots) return choice;
  const DWLDaten* curve = set->curves[static_cast<std::size_t>(m_selectedCurve - 1)].get();
  if (!curve) return choice;
  choice.chosen = true;
  choice.slope = curve->GetSlope();
  choice.kneeCycles = curve->GetKneeCycles();
  choice.enduranceLimit = curve->GetEnduranceLimit();
  choice.designation = set->designation;
  return choice;
}

// Only the first showing builds the pages. The flag is set before the list is filled, because
// FillFileList does nothing without it.
void CWerkstoffdatenbank::showEvent(QShowEvent* event) {
  kvgui::DialogBase::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  // The pages exist from the first showing until the dialog goes.
  m_titlePage = CFieldPage::FromTable(132, TitlePageFields(), this);
  m_generalPage = new CPgFestAllg(this);
  m_modulusPage = CreateModulusPage(this);
  m_pointsPage = new CPgFestNichtLinEModul(this);
  m_cyclicPage = CreateCyclicPage(this);
  m_valuesPage = CreateStrengthValuesPage(this);
  m_snGeneralPage = CFieldPage::FromTable(274, SnGeneralFields(), this);
  m_snDataPage = new CPgWLDaten(this);
  // A child widget outside a layout would be drawn over the dialog, so the pages stay hidden until
  // a tab takes them.
  for (QWidget* page : std::initializer_list<QWidget*>{m_titlePage, m_generalPage, m_modulusPage,
                                                       m_pointsPage, m_cyclicPage, m_valuesPage,
                                                       m_snGeneralPage, m_snDataPage})
    page->hide();
  FillFileList();
  // Each of these runs its change handler, which sets the value again and fills the list anew.
  const std::string folder = m_folder, extension = m_extension;
  m_folderEdit->setText(Q(folder));
  m_extensionEdit->setText(Q(extension));
}

// removeTab does not delete the page, so the pages and their texts survive and are reused for the
// next set.
void CWerkstoffdatenbank::clearTabs() {
  while (m_tabs->count() > 0) m_tabs->removeTab(0);
}

// Before the first showing there are no pages to fill, so a path or extension set earlier is only
// stored. Clearing the tabs here loses no edits: the page texts and the shown kind remain until
// the question about saving has taken them over.
void CWerkstoffdatenbank::FillFileList() {
  if (!m_shown) return;
  clearTabs();
  {
    // With both lists blocked, clearing and selecting the first row start no load of their own;
    // the file is loaded once, by the call below.
    const QSignalBlocker a(m_fileList), b(m_setList);
    m_fileList->clear();
    m_setList->clear();
    for (const std::string& name : ListMaterialFiles(m_folder, m_extension)) m_fileList->addItem(Q(name));
    if (m_fileList->count() > 0) m_fileList->setCurrentRow(0);
  }
  if (m_fileList->count() > 0) {
    LoadSelectedFile();
    return;
  }
  // Nothing listed: the file shown so far goes (after the question), so that OK cannot hand on a
  // curve of a file the person no longer sees.
  AskSaveChanges();
  // The curve page holds a plain pointer to its set, so it has to let go before the sets are
  // freed.
  if (m_snDataPage) m_snDataPage->SetSet(nullptr);
  m_file.FreeMaterialData();
  m_fileName.clear();
  m_shownKind = 0;
  m_shownIndex = 0;
}

// The question comes first, while the file object, its name and the pages still describe the file
// being left.
void CWerkstoffdatenbank::LoadSelectedFile() {
  AskSaveChanges();
  // The item is fetched only after the question: a save under another name refills the list, which
  // deletes the items it held before.
  const QListWidgetItem* item = m_fileList->currentItem();
  m_fileName = item ? S(item->text()) : std::string();
  m_file.SetPath(MaterialFilePath(m_folder, m_fileName));
  // The read replaces every set; the curve page must not keep the old one.
  if (m_snDataPage) m_snDataPage->SetSet(nullptr);
  // A failed read is reported only when there is an error text. In either case the list is then
  // filled from what the file object holds.
  if (!m_file.ReadMaterialFile() && !m_file.LastError().empty())
    messages().show(m_file.LastError(), applicationName(), kv::MsgIcon::Error);
  {
    const QSignalBlocker block(m_setList);
    m_setList->clear();
    for (const std::string& entry : DataSetEntries(m_file)) m_setList->addItem(Q(entry));
  }
  clearTabs();
  // The selection describes only what this file holds.
  m_shownKind = 0;
  m_shownIndex = 0;
  // A file without sets leaves the shown kind at 0, so a later takeover finds nothing to store.
  if (m_setList->count() == 0) return;
  {
    const QSignalBlocker block(m_setList);
    m_setList->setCurrentRow(0);
  }
  // The list was blocked while its first row was selected, so the set has to be shown from here.
  int kind = 0, slot = 0;
  if (selectedEntry(kind, slot)) showSet(kind, slot);
}

// Kind and slot are parsed back from the text of the list entry, so the entries must keep the form
// that ParseDataSetEntry reads. Use the two outputs only when the result is not 0.
int CWerkstoffdatenbank::selectedEntry(int& kind, int& slot) const {
  const QListWidgetItem* item = m_setList->currentItem();
  return item && ParseDataSetEntry(S(item->text()), kind, slot);
}

// The slot is recorded here, the kind in showTabs; together they name the set that the pages
// belong to.
void CWerkstoffdatenbank::showSet(int kind, int slot) {
  m_shownIndex = slot;
  if (kind == kTitleSet && GetTitle(slot)) ShowTitleSet(*GetTitle(slot));
  if (kind == kStrengthSet && GetStrengthData(slot)) ShowStrengthSet(*GetStrengthData(slot));
  if (kind == kSnCurveSet && GetSnCurveSet(slot)) ShowSnCurveSet(*GetSnCurveSet(slot));
}

// Sets of one kind share the same pages. Going from title slot 0 to slot 1, the texts are first
// stored into slot 0, which the recorded slot still names, and only then overwritten.
void CWerkstoffdatenbank::OnSelectDataSet() {
  takeOverPages();
  clearTabs();
  int kind = 0, slot = 0;
  if (selectedEntry(kind, slot)) showSet(kind, slot);
}

// Stores the page texts into the shown set, but only when they differ from it, so merely looking
// at a set does not raise the question about saving. A kind of 0 stores nothing.
void CWerkstoffdatenbank::takeOverPages() {
  if (!m_shown) return;
  switch (m_shownKind) {
    case kTitleSet:
      if (DTitel* s = GetTitle(m_shownIndex); s && IsTitleSetChanged(s)) {
        StoreTitleSet(*s);
        m_changed = true;
      }
      break;
    case kStrengthSet:
      if (DFestigkeitsdaten* s = GetStrengthData(m_shownIndex); s && IsStrengthSetChanged(s)) {
        StoreStrengthSet(*s);
        m_changed = true;
      }
      break;
    case kSnCurveSet:
      if (DWoehlerlinien* s = GetSnCurveSet(m_shownIndex); s && IsSnCurveSetChanged(s)) {
        StoreSnCurveSet(*s);
        m_changed = true;
      }
      break;
    default: break;
  }
}

// Has to run while the curve page still shows its set: loading or clearing afterwards takes the
// set away from it. A selection that does not qualify leaves 0, meaning no curve.
void CWerkstoffdatenbank::recordSelection() {
  m_selectedCurve = 0;
  if (m_shownKind != kSnCurveSet || !m_snDataPage) return;
  const DWoehlerlinien* set = GetSnCurveSet(m_shownIndex);
  const int n = m_snDataPage->ShownCurve();
  // Only a curve the set holds is handed on.
  if (set && n >= 1 && n <= kCurveSlots && set->curves[static_cast<std::size_t>(n - 1)]) m_selectedCurve = n;
}

// The path stays set on the file object even when the write fails, so a caller that wants the
// former path back must keep it.
bool CWerkstoffdatenbank::writeTo(const std::string& path) {
  m_file.SetPath(path);
  if (m_file.WriteMaterialFile()) return true;
  std::string text = "Fehler beim Speichern";
  if (!m_file.LastError().empty()) text += "\n\n" + m_file.LastError();
  messages().show(text, applicationName(), kv::MsgIcon::None, kv::MsgButtons::Ok);
  return false;
}

// Does nothing visible when there are no changes. The selection is recorded first, since the steps
// that follow may replace the file.
void CWerkstoffdatenbank::AskSaveChanges() {
  recordSelection();
  takeOverPages();
  // A failed write keeps the edits: the question comes again until they are written or the
  // person declines both ways of saving them.
  // Yes writes the file the sets came from, even when the folder field shows another folder by
  // now; only the save under another name starts from the folder shown.
  const std::string origin = m_file.GetPath();
  while (m_changed) {
    if (messages().show(SaveQuestion(m_fileName), "Speichern", kv::MsgIcon::Question,
                        kv::MsgButtons::YesNo, kv::MsgAnswer::Yes) == kv::MsgAnswer::Yes) {
      // The remembered path is used, not the current one: a failed save under another name has
      // left the file object pointing at that other file.
      if (writeTo(origin)) break;
      continue;
    }
    if (messages().show(SaveAsQuestion(m_fileName), "Speichern unter anderem Namen",
                        kv::MsgIcon::Question, kv::MsgButtons::YesNo,
                        kv::MsgAnswer::No) != kv::MsgAnswer::Yes)
      break;
    const QString chosen = chooseSaveFile(this, Q(MaterialFilePath(m_folder, m_fileName)));
    // Cancelling the file dialog ends the loop just like answering No: nothing is written and the
    // changes no longer count as open.
    if (chosen.isEmpty()) break;
    if (!writeTo(S(chosen))) continue;
    // Both flags are cleared before the list is filled, because that leads through
    // LoadSelectedFile back into this method. A flag still set would ask again about changes just
    // written.
    m_changed = false;
    if (m_snDataPage) m_snDataPage->changed = false;
    FillFileList();
    break;
  }
  m_changed = false;
  if (m_snDataPage) m_snDataPage->changed = false;
}

// A changed text already fills the list through its handler. The call at the end covers the cases
// without that signal, a cancelled dialog or the same folder chosen again.
void CWerkstoffdatenbank::OnBrowseFolder() {
  const QString chosen = chooseFolder(this, Q(m_folder));
  if (!chosen.isEmpty()) m_folderEdit->setText(chosen);
  FillFileList();
}

void CWerkstoffdatenbank::OnAddMaterial() {
  const QString chosen = chooseSaveFile(this, Q(MaterialFilePath(m_folder, kNewMaterialName)));
  if (!chosen.isEmpty()) {
    // The new file is written from a separate, empty file object, so the loaded sets stay
    // untouched. Refilling the list then selects its first entry, which need not be the new file.
    CWerkstoffFile empty;
    empty.SetPath(S(chosen));
    if (!empty.WriteMaterialFile())
      messages().show("Fehler beim Speichern", applicationName(), kv::MsgIcon::None, kv::MsgButtons::Ok);
  }
  FillFileList();
}

void CWerkstoffdatenbank::OnAddDataSet() {
  CAddDatensatz picker(this);
  picker.titleCount = m_file.titleCount;
  picker.strengthCount = m_file.strengthCount;
  picker.snSetCount = m_file.snSetCount;
  if (!runAddPicker(picker)) return;
  m_changed = true;
  const AddSetResult result = AddDataSet(m_file, picker.kind, picker.number);
  // OK without a checked kind ends here without a message; the other refusals are reported.
  if (result == AddSetResult::NoKind) return;
  if (result != AddSetResult::Added) {
    messages().show(AddSetMessage(result), applicationName(), kv::MsgIcon::None, kv::MsgButtons::Ok);
    return;
  }
  // The reload first asks about saving and then reads the file from disk, so the added set remains
  // only if it was written.
  LoadSelectedFile();
}

void CWerkstoffdatenbank::OnRemoveDataSet() {
  int kind = 0, slot = 0;
  if (!selectedEntry(kind, slot)) return;
  if (messages().show(RemoveQuestion(kind, slot), "Datensatz löschen?", kv::MsgIcon::Question,
                      kv::MsgButtons::YesNo, kv::MsgAnswer::No) != kv::MsgAnswer::Yes)
    return;
  m_changed = true;
  // If the curve page holds the set about to be removed, it must give up its pointer first. For
  // the other kinds there is no such pointer, as their pages keep texts only.
  if (kind == kSnCurveSet && m_snDataPage && m_snDataPage->Set() == GetSnCurveSet(slot))
    m_snDataPage->SetSet(nullptr);
  RemoveDataSet(m_file, kind, slot);
  // As after adding, the file is read again: declining to save brings the removed set back.
  LoadSelectedFile();
}

// The dialog closes whatever was answered about saving.
bool CWerkstoffdatenbank::onOK() {
  AskSaveChanges();
  // A save under another name may have loaded another file: the selection is what shows now.
  recordSelection();
  return true;
}

// Puts the pages of one kind into the empty tab widget and records that kind. Callers fill the
// texts afterwards; the slot has been recorded before by showSet.
void CWerkstoffdatenbank::showTabs(int kind, std::initializer_list<std::pair<QWidget*, const char*>> pages) {
  clearTabs();
  for (const auto& [page, title] : pages) m_tabs->addTab(page, T(title));
  m_shownKind = kind;
  m_tabs->setCurrentIndex(0);
}

void CWerkstoffdatenbank::ShowTitleSet(DTitel& set) {
  showTabs(kTitleSet, {{m_titlePage, "Titel"}});
  m_titlePage->Show(TitlePageFields(), set);
}

void CWerkstoffdatenbank::ShowStrengthSet(DFestigkeitsdaten& set) {
  showTabs(kStrengthSet, {{m_generalPage, "F - Allgemein"},
                          {m_modulusPage, "F - E-Modul"},
                          {m_pointsPage, "F - E-Modul (nichtlinear)"},
                          {m_cyclicPage, "F - zyklisch-stabilisiert"},
                          {m_valuesPage, "F - Werte"}});
  m_generalPage->Show(StrengthGeneralFields(), set);
  m_modulusPage->Show(StrengthModulusFields(), set);
  m_cyclicPage->Show(StrengthCyclicFields(), set);
  m_valuesPage->Show(StrengthValuesFields(), set);
  // The points are the rows of a list, not fields of a table, so they are set apart from the other
  // pages.
  m_pointsPage->SetRows(PointRowsOf(set));
}

void CWerkstoffdatenbank::ShowSnCurveSet(DWoehlerlinien& set) {
  showTabs(kSnCurveSet, {{m_snGeneralPage, "W - Allgemein"}, {m_snDataPage, "W - Daten"}});
  m_snGeneralPage->Show(SnGeneralFields(), set);
  // The page needs the set before it can show a curve. Index 0 is the first curve, which
  // ShownCurve reports as 1.
  m_snDataPage->SetSet(&set);
  m_snDataPage->ShowCurve(0);
}

bool CWerkstoffdatenbank::IsTitleSetChanged(const DTitel* set) const {
  return set && FieldsDiffer(TitlePageFields(), *set, m_titlePage->Texts());
}

// One differing page is enough, and the comparison stops there. The points page is compared by the
// text of field 1015 as well as by its rows.
bool CWerkstoffdatenbank::IsStrengthSetChanged(const DFestigkeitsdaten* set) const {
  if (!set) return false;
  return FieldsDiffer(StrengthGeneralFields(), *set, m_generalPage->Texts()) ||
         FieldsDiffer(StrengthModulusFields(), *set, m_modulusPage->Texts()) ||
         PointsDiffer(*set, S(m_pointsPage->Field(1015)->text()), m_pointsPage->Rows()) ||
         FieldsDiffer(StrengthCyclicFields(), *set, m_cyclicPage->Texts()) ||
         FieldsDiffer(StrengthValuesFields(), *set, m_valuesPage->Texts());
}

bool CWerkstoffdatenbank::IsSnCurveSetChanged(const DWoehlerlinien* set) const {
  if (!set) return false;
  // Comparing texts finds only edits of the curve on display. Curves changed earlier were stored
  // when stepping on, so they match again; the page's own flag stands for them.
  return FieldsDiffer(SnGeneralFields(), *set, m_snGeneralPage->Texts()) ||
         m_snDataPage->IsCurveChanged(m_snDataPage->ShownCurve() - 1) || m_snDataPage->changed;
}

void CWerkstoffdatenbank::StoreTitleSet(DTitel& set) {
  StoreFields(TitlePageFields(), set, m_titlePage->Texts());
}

void CWerkstoffdatenbank::StoreStrengthSet(DFestigkeitsdaten& set) {
  StoreFields(StrengthGeneralFields(), set, m_generalPage->Texts());
  StoreFields(StrengthModulusFields(), set, m_modulusPage->Texts());
  StoreFields(StrengthCyclicFields(), set, m_cyclicPage->Texts());
  StoreFields(StrengthValuesFields(), set, m_valuesPage->Texts());
  StorePoints(set, m_pointsPage->Rows());
}

void CWerkstoffdatenbank::StoreSnCurveSet(DWoehlerlinien& set) {
  StoreFields(SnGeneralFields(), set, m_snGeneralPage->Texts());
  const int n = m_snDataPage->ShownCurve();
  // Stores only when the page still holds this very set; otherwise its texts would end up in the
  // curve of another one. The shown number is 1-based, so curve 2 is stored at index 1, and 0
  // means that there is nothing to store.
  if (n >= 1 && m_snDataPage->Set() == &set) m_snDataPage->StoreCurve(n - 1);
}

// Opens the dialog and returns the curve chosen with OK; after Cancel the choice is returned as
// constructed. A given run function takes the place of the modal run and must return a dialog
// result code.
CMaterialCurveChoice RunMaterialDatabase(QWidget* parent, kv::Profile& profile,
                                         kv::UserReport& report,
                                         const std::function<int(CWerkstoffdatenbank&)>& run) {
  CWerkstoffdatenbank dialog(parent);
  dialog.report = &report;
  const std::string example = (QCoreApplication::applicationDirPath() + "/materials").toStdString();
  // The folder used last comes from the profile; the materials folder beside the program is handed
  // over as the alternative. Setting it before the dialog is shown only stores it.
  dialog.SetDatabasePath(StartDatabasePath(profile.getString("Last_used", "WerkstoffDB_Pfad", ""), example));
  const int answer = run ? run(dialog) : dialog.doModal();
  CMaterialCurveChoice choice;
  if (answer == QDialog::Accepted) {
    choice = dialog.GetChosenCurve();
    // OK without a usable curve is not refused, only reported: message 35630 as an error when an
    // S-N set was selected, otherwise 35629 as a warning.
    if (!choice.chosen) {
      const bool snSet = dialog.GetSelectedSetType() == kSnCurveSet;
      report.show(kv::LoadString(snSet ? 35630 : 35629), "Werkstoffdatenbank",
                  snSet ? kv::MsgIcon::Error : kv::MsgIcon::Warning);
    }
  }
  // The folder is remembered after Cancel as well as after OK. The sets are freed last, since the
  // choice above was read from them.
  profile.writeString("Last_used", "WerkstoffDB_Pfad", dialog.GetDatabasePath());
  dialog.FreeMaterialData();
  return choice;
}
