/*
 * Shows the flags of the caller's report option word as check boxes and packs them into the word
 * again on OK. The colour choice takes another path: it is read from and written to the user
 * profile. onInitDialog fills the boxes and onOK stores them, so the caller's word must outlive
 * the dialog.
 */
#include "gui/reports/Report.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "core/tables/ReportSettings.h"
#include "gui/grid/GridDlg.h"
#include "platform/Profile.h"

namespace kvgui {

namespace {

QCheckBox* makeBox(QWidget* parent, int id, const char* text) {
  auto* b = new QCheckBox(QString::fromUtf8(text), parent);
  SetControlId(b, id);
  return b;
}

}  // namespace

CReport::CReport(std::int32_t* optionWord, QWidget* parent)
    : DialogBase(121, parent), m_word(optionWord), m_create(makeBox(this, 225, "&Reportdatei erzeugen")),
      m_cycles(makeBox(this, 222, "&Darstellung der Zyklen")),
      m_readWarnings(makeBox(this, 224, "&Warnungen - Zyklen lesen")),
      m_overflow(makeBox(this, 223, "Warnungen - &Überlauf")), m_colour(makeBox(this, 506, "In Farbe ausdrucken")) {
  setWindowTitle(QString::fromUtf8("Einstellungen der Report-Datei und Ausdruck"));
  for (QCheckBox* b : {m_create, m_cycles, m_readWarnings, m_overflow, m_colour}) body()->addWidget(b);
  // clicked is not emitted by setChecked, which is why onInitDialog calls enableWarnings itself
  // after filling the boxes.
  connect(m_create, &QCheckBox::clicked, this, &CReport::enableWarnings);
}

QCheckBox* CReport::box(int id) const {
  for (QCheckBox* b : {m_create, m_cycles, m_readWarnings, m_overflow, m_colour})
    if (ControlIdOf(b) == id) return b;
  return nullptr;
}

// Disabling a box does not clear its tick, so onOK still stores the dependent flags while no
// report file is wanted.
void CReport::enableWarnings() {
  const bool on = m_create->isChecked();
  for (QCheckBox* b : {m_readWarnings, m_cycles, m_overflow}) b->setEnabled(on);
}

bool CReport::onInitDialog() {
  // A null pointer counts as 0, so the four flag boxes start unticked. onOK then skips the word
  // but still saves the colour choice.
  const int word = m_word ? *m_word : 0;
  m_create->setChecked(word & CReportOptions::kCreateFile);
  m_readWarnings->setChecked(word & CReportOptions::kReadWarnings);
  m_cycles->setChecked(word & CReportOptions::kShowCycles);
  m_overflow->setChecked(word & CReportOptions::kOverflowWarnings);
  enableWarnings();
  m_colour->setChecked(CReportOptions::PrintInColour(kv::Profile::user()));
  return true;
}

bool CReport::onOK() {
  if (m_word)
    *m_word = CReportOptions::Word(m_create->isChecked(), m_cycles->isChecked(), m_readWarnings->isChecked(),
                                   m_overflow->isChecked());
  CReportOptions::SetPrintInColour(kv::Profile::user(), m_colour->isChecked());
  return true;
}

}  // namespace kvgui
