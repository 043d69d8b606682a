/*
 * Collects the settings for saving the selected or unselected ranges in a CCutFile record and
 * leaves the run to others. Most settings reach the record only in onOK, but a click on the
 * smoothing box renames the output in the record at once. Two click handlers keep the smoothing
 * controls in step with the choice of one file per range.
 */
#include "gui/processing/CutFileDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdlib>

#include "gui/grid/GridDlg.h"
#include "gui/framework/QtText.h"

namespace kvgui {

namespace {
using kvgui::text::Q;
}  // namespace

CCutFileDialog::CCutFileDialog(CCutFile& command, QWidget* parent) : DialogBase(140, parent), m_cmd(command) {
  setWindowTitle("Speicherung (nicht)selektierter Bereiche...");
  auto* form = new QFormLayout;
  m_output = new QLineEdit(this);
  SetControlId(m_output, 110);
  form->addRow("&Dateiname:", m_output);
  body()->addLayout(form);
  auto* save = new QGroupBox("&Speicherung", this);
  auto* sl = new QVBoxLayout(save);
  m_marked = new QRadioButton("selektierte Bereiche", save);
  m_unmarked = new QRadioButton("nichtselektierte Bereiche", save);
  SetControlId(m_marked, 295);
  SetControlId(m_unmarked, 296);
  sl->addWidget(m_marked);
  sl->addWidget(m_unmarked);
  body()->addWidget(save);
  auto* joint = new QGroupBox("&Signalübergang", this);
  auto* jl = new QHBoxLayout(joint);
  m_transition = new QCheckBox("Übergang verwenden", joint);
  SetControlId(m_transition, 520);
  m_points = new QLineEdit(joint);
  SetControlId(m_points, 521);
  jl->addWidget(m_transition);
  jl->addWidget(m_points);
  jl->addWidget(new QLabel("Punkte", joint));
  body()->addWidget(joint);
  m_single = new QCheckBox("Einzelne Dateien anlegen", this);
  SetControlId(m_single, 1676);
  body()->addWidget(m_single);

  connect(m_transition, &QCheckBox::clicked, this, [this](bool on) {
    m_points->setText(on ? "100" : "");
    // Either way the output is named for a smoothed result.
    m_cmd.m_outputName = m_cmd.ProposedName("_TAPERC");
    m_output->setText(Q(m_cmd.m_outputName));
  });
  // Separate files have no joint to smooth, so smoothing is switched off and locked. setChecked
  // does not emit clicked, so the handler above does not run here.
  connect(m_single, &QCheckBox::clicked, this, [this](bool on) {
    if (on) m_transition->setChecked(false);
    m_transition->setEnabled(!on);
    m_points->setEnabled(!on);
  });
}

bool CCutFileDialog::onInitDialog() {
  m_output->setText(Q(m_cmd.m_outputName));
  m_marked->setChecked(true);
  return true;
}

bool CCutFileDialog::onOK() {
  m_cmd.m_cutMode = m_marked->isChecked() ? 1 : 0;
  m_cmd.m_outputName = CFilename(m_output->text().toStdString());
  m_cmd.m_transition = m_transition->isChecked() ? 1 : 0;
  if (m_cmd.m_transition) {
    // Nine characters give at most 999999999, which fits a 32-bit int, so the cast below cannot
    // overflow.
    const std::string t = m_points->text().toStdString().substr(0, 9);
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    // If strtol read no digits, `end` still points at the start and the length is 0: "abc" gives
    // 0, "50 x" gives 50. Without smoothing the record keeps its earlier length.
    m_cmd.m_transitionLength = end != t.c_str() ? static_cast<int>(v) : 0;
  }
  m_cmd.m_singleFiles = m_single->isChecked() ? 1 : 0;
  return true;
}

}  // namespace kvgui
