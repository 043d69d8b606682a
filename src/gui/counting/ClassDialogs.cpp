/*
 * Builds the counting dialogs and carries settings between their pages and a CKolvarDoc.
 * onInitDialog fills the pages from the document, and onOK lets the pages store their values and
 * then copies what the dialog itself must pass on, such as the evaluation flags or the class
 * count. The special counting dialog goes further and runs the amplitude counting inside onOK,
 * keeping the result for its caller. The dialogs hold the document by reference, so it must
 * outlive them.
 */
#include "gui/counting/ClassDialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/FileChecks.h"
#include "gui/framework/ProgressWindows.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;
QString S(int id) { return QString::fromStdString(kv::LoadString(id)); }

// The evaluation page's flags become the document's switches, which may hold more of them.
void StoreEvaluationFlags(CKolvarDoc& doc, const std::vector<unsigned>& flags) {
  // Grows the switches when needed but never shrinks them: three flags over five switches replace
  // the first three and keep the last two, while three flags over two switches extend them to
  // three.
  doc.m_switches.resize(std::max(doc.m_switches.size(), flags.size()), 0);
  for (std::size_t i = 0; i < flags.size(); ++i) doc.m_switches[i] = flags[i];
}

// Hands the label back through the reference so that the dialog can put the real file name in when
// it is initialised.
QHBoxLayout* fileRow(QLabel*& label) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(T("Datei:")));
  label = new QLabel(T("Dateiname"));
  kvgui::SetControlId(label, 110);
  row->addWidget(label, 1);
  return row;
}

}  // namespace

// The folder and the name are joined without a separator, so m_folder must end with one:
// "C:/data/" and "a.dat" give "C:/data/a.dat". A document without files also shows the project
// path.
QString DocumentFileText(const CKolvarDoc& doc) {
  if (doc.m_files.size() == 1)
    return QString::fromStdString(doc.m_folder + doc.m_files.front().FileName);
  return QString::fromStdString(doc.m_projectPath);
}

// ---- CClassTabCtrl ---------------------------------------------------------------------------

CClassTabCtrl::CClassTabCtrl(QWidget* parent)
    : CKolVarLabTabCtrl(parent),
      evaluation(new CClassAuswert),
      limits(new CClassEinstellung(CClassLimitsModel::Page)),
      sn(new CClassSN) {
  kvgui::SetControlId(this, 653);
}

bool CClassTabCtrl::InitTabs(CKolvarDoc& doc) {
  // The pages were created without a parent; addTab makes them children of the tab control, which
  // then deletes them.
  addTab(evaluation, S(35572));
  addTab(limits, S(35724));
  addTab(sn, S(1548));
  setCurrentIndex(0);
  evaluation->Init(doc, false);
  // On failure the S-N page is neither filled nor linked to the evaluation page, and IsValid()
  // stays false from then on.
  if (!limits->Init(doc)) {
    m_valid = false;
    return false;
  }
  sn->InitFromDocument(doc);
  // Linked last, so the evaluation page gets an S-N page that already holds the document's data.
  evaluation->SetSnPage(sn);
  return true;
}

// ---- CClass_top ------------------------------------------------------------------------------

CClass_top::CClass_top(CKolvarDoc& doc, kv::Profile& profile, QWidget* parent)
    : kvgui::DialogBase(324, parent), m_doc(doc), m_profile(profile) {
  setWindowTitle(T("Klassierung"));
  body()->addLayout(fileRow(m_file));
  m_tabs = new CClassTabCtrl;
  body()->addWidget(m_tabs, 1);
  buttons()->button(QDialogButtonBox::Ok)->setText(T("Starte Berechnung"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  // The action role neither accepts nor rejects, so the dialog stays open after saving the
  // defaults.
  m_defaults = buttons()->addButton(T("Grundeinstellungen speichern"), QDialogButtonBox::ActionRole);
  kvgui::SetControlId(m_defaults, 3);
  // Keeps this button from becoming the default one when it has the focus, so Enter does not save
  // defaults by accident.
  m_defaults->setAutoDefault(false);
  connect(m_defaults, &QPushButton::clicked, this, &CClass_top::OnSaveDefaults);
  setMinimumSize(715, 515);
}

QPushButton* CClass_top::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CClass_top::onInitDialog() {
  m_file->setText(DocumentFileText(m_doc));
  // The class limits page has reported an unreadable first file; nothing can be set then.
  return m_tabs->InitTabs(m_doc);
}

bool CClass_top::onOK() {
  // The evaluation page is the one that can refuse, so it goes first: on refusal the switches, the
  // class limits, the class count and the S-N values are not stored.
  if (!m_tabs->evaluation->StoreSettings()) return false;
  StoreEvaluationFlags(m_doc, m_tabs->evaluation->Flags());
  m_tabs->limits->StoreValues();
  m_doc.m_classCount = m_tabs->limits->ClassCount();
  m_tabs->sn->StoreValues();
  return true;
}

void CClass_top::OnSaveDefaults() {
  // Only the profile changes: the document takes the pages' settings on OK alone, so
  // "Abbruch" afterwards leaves it as it was.
  const std::vector<unsigned>& flags = m_tabs->evaluation->Flags();
  CSnCurveModel& sn = m_tabs->sn->Model();
  // Only the first S-N row goes into the defaults. An empty table is replaced by a record built
  // from a null pointer, since rows[0] would not exist.
  const CMainDamageParams first =
      sn.rows.empty() ? CMainDamageParams(static_cast<const CMainDamageParams*>(nullptr)) : sn.rows[0];
  // Flags 1 and 2 are read without a size check, so the evaluation page must supply at least
  // three.
  WriteCountingDefaults(m_profile, flags[1], m_tabs->evaluation->DamageFlags(), flags[2],
                        m_tabs->limits->ClassCount(), first);
}

// ---- CSubRainflow ----------------------------------------------------------------------------

CSubRainflow::CSubRainflow(CKolvarDoc& doc, QWidget* parent)
    : kvgui::DialogBase(119, parent), m_doc(doc) {
  setWindowTitle(T("Einstellung Klassierung/Schädigungsrechnung"));
  m_page = new CClassAuswert;
  // Set in the constructor, so the page already has its single-run form when onInitDialog fills
  // it.
  m_page->SetSingleRun();
  body()->addWidget(m_page, 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbrechen"));
}

QPushButton* CSubRainflow::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CSubRainflow::onInitDialog() {
  m_page->Init(m_doc);
  return true;
}

bool CSubRainflow::onOK() {
  if (!m_page->StoreSettings()) return false;
  StoreEvaluationFlags(m_doc, m_page->Flags());
  return true;
}

// ---- CClassInfo ------------------------------------------------------------------------------

CClassInfo::CClassInfo(CKolvarDoc& doc, QWidget* parent)
    : kvgui::DialogBase(120, parent), m_doc(doc) {
  setWindowTitle(T("dynamische Klassiergrenzen eingeben"));
  m_page = new CClassEinstellung(CClassLimitsModel::Dynamic);
  body()->addWidget(m_page, 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbrechen"));
  setMinimumSize(514, 220);
}

QPushButton* CClassInfo::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

// readOnly takes effect here, so it must be set before the dialog is initialised. Unlike
// CClass_top, an unreadable file does not stop the dialog: it opens with OK, the class count and
// "Enter" disabled.
bool CClassInfo::onInitDialog() {
  const bool ok = m_page->Init(m_doc);
  if (readOnly || !ok) {
    okButton()->setEnabled(false);
    m_page->countEdit()->setEnabled(false);
    m_page->enterButton()->setEnabled(false);
  }
  return true;
}

bool CClassInfo::onOK() {
  // Backs up the disabled OK button: a read-only document stays unchanged however onOK is reached.
  if (readOnly) return false;
  // The class count applied with "Enter" and the limits become the document's together.
  m_page->StoreValues();
  m_doc.m_classCount = m_page->ClassCount();
  return true;
}

// ---- CAmplitude ------------------------------------------------------------------------------

CAmplitude::CAmplitude(QWidget* parent) : QWidget(parent) {
  auto* top = new QVBoxLayout(this);
  auto* ref = new QGroupBox(T("Bezugskanal"));
  m_reference = new QComboBox;
  kvgui::SetControlId(m_reference, 447);
  (new QVBoxLayout(ref))->addWidget(m_reference);
  top->addWidget(ref);
  auto* kind = new QGroupBox(T("Reduktionsart"));
  auto* k = new QVBoxLayout(kind);
  m_min = new QRadioButton(T("Minimum"));
  kvgui::SetControlId(m_min, 448);
  m_max = new QRadioButton(T("Maximum"));
  kvgui::SetControlId(m_max, 449);
  m_half = new QRadioButton(T("(Max-Min)/2"));
  kvgui::SetControlId(m_half, 450);
  // The buttons share the group box as parent, so Qt lets only one of them be checked at a time.
  for (QRadioButton* r : {m_min, m_max, m_half}) k->addWidget(r);
  top->addWidget(kind);
  top->addWidget(new QLabel(T("Ausgabefile: *.AMP")));
  top->addStretch();
  m_max->setChecked(true);
}

// An unknown kind gives the maximum button, the same fallback StoreSelection uses.
QRadioButton* CAmplitude::kindButton(int kind) const {
  return kind == CAmplitudeSettings::kMinimum ? m_min
         : kind == CAmplitudeSettings::kHalfRange ? m_half
                                                  : m_max;
}

void CAmplitude::SetDocument(CKolvarDoc& doc) {
  // Only the address is kept; StoreSelection and Run use the document later.
  m_doc = &doc;
  m_reference->clear();
  // If the file cannot be read the box stays empty, its index is -1, and StoreSelection then
  // records channel 0.
  const kvcount::FirstFileInfo file = kvcount::ReadFirstFile(doc, false);
  if (file.ok)
    for (std::size_t j = 1; j < doc.m_channels.size(); ++j) {
      // The loop starts at 1, so the document's first channel is not offered and box entry i
      // stands for m_channels[i + 1]. Channel numbers count from 1 but names from 0: channel 7
      // named "Fx" shows as "07-Fx", and a number beyond the names shows as "07-" alone.
      const unsigned c = doc.m_channels[j];
      const std::string name = c >= 1 && c <= file.names.size() ? file.names[c - 1] : std::string();
      m_reference->addItem(QString::fromStdString(kv::format("%02d-", static_cast<int>(c)) + name));
    }
  m_reference->setCurrentIndex(0);
}

void CAmplitude::StoreSelection() {
  const int index = m_reference->currentIndex();
  // Undoes the shift made when the box was filled: with channels {1, 4, 7}, index 1 passes the
  // check as 2 < 3 and selects channel 7.
  if (m_doc && index >= 0 && static_cast<std::size_t>(index) + 1 < m_doc->m_channels.size())
    m_settings.referenceChannel = static_cast<int>(m_doc->m_channels[static_cast<std::size_t>(index) + 1]);
  else
    m_settings.referenceChannel = 0;  // the run refuses it with its message
  m_settings.kind = m_max->isChecked()    ? CAmplitudeSettings::kMaximum
                    : m_min->isChecked()  ? CAmplitudeSettings::kMinimum
                    : m_half->isChecked() ? CAmplitudeSettings::kHalfRange
                                          : CAmplitudeSettings::kMaximum;
}

CAmplitudeResult CAmplitude::Run(CAbort& progress, kv::UserReport& report) {
  // Without a document the result is an empty record. The run uses the settings of the last
  // StoreSelection, not the current state of the controls.
  if (!m_doc) return {};
  return RunAmplitudeCounting(*m_doc, m_settings, progress, report);
}

// ---- CClass_spec_top -------------------------------------------------------------------------

CClass_spec_top::CClass_spec_top(CKolvarDoc& doc, QWidget* parent)
    : kvgui::DialogBase(1615, parent), m_doc(doc) {
  setWindowTitle(T("Sonder-Klassierverfahren"));
  body()->addLayout(fileRow(m_file));
  m_tabs = new QTabWidget;
  kvgui::SetControlId(m_tabs, 653);
  m_amplitude = new CAmplitude;
  m_limits = new CClassEinstellung(CClassLimitsModel::Page);
  m_tabs->addTab(m_amplitude, S(1546));
  m_tabs->addTab(m_limits, S(35724));
  body()->addWidget(m_tabs, 1);
  buttons()->button(QDialogButtonBox::Ok)->setText(T("Starte Berechnung"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  setMinimumSize(600, 480);
}

QPushButton* CClass_spec_top::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CClass_spec_top::onInitDialog() {
  m_file->setText(DocumentFileText(m_doc));
  m_amplitude->SetDocument(m_doc);
  // An unreadable first file leaves the class limits page empty; it then stores nothing.
  m_limits->Init(m_doc);
  m_tabs->setCurrentIndex(0);
  return true;
}

bool CClass_spec_top::onOK() {
  // Tested before anything is stored: if the folder cannot be written, the dialog closes as
  // cancelled, the document keeps its settings and no counting runs.
  if (!CheckDirectoryWritable(nullptr, m_doc.m_folder)) {
    reject();
    return false;
  }
  m_limits->StoreValues();
  // A disabled limits page has no count to offer, so the document keeps its own.
  if (m_limits->isEnabled()) m_doc.m_classCount = m_limits->ClassCount();
  // Must come before Run, which works from the stored settings.
  m_amplitude->StoreSelection();
  // The progress object refers to the window, so the window is declared first and destroyed last.
  // Both live only for the duration of the run.
  kvgui::AbortWindow window(this);
  CAbort progress(window, kv::userReport());
  m_result = m_amplitude->Run(progress, kv::userReport());
  // Returned whatever the run produced, so the caller has to look at Result() for the outcome.
  return true;
}
