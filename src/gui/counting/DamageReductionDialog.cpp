/*
 * Lets the user find a threshold for reducing a time file and write files from it. Each button
 * first calls takeOver, which copies the fields into the members, then asks m_reduction for a step
 * or a cut list; showStep puts a found step back into members and fields. The cut and time file
 * buttons end in openPlot, and they refuse to start while the plot they opened before still
 * exists.
 */
#include "gui/counting/DamageReductionDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <filesystem>

#include "core/project/BatchResultHost.h"
#include "core/general/Abort.h"
#include "core/general/DataExchange.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/grid/GridDlg.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;

}  // namespace

Cschad_teilw::Cschad_teilw(CInputfile& windowFile, int sourceFormat, const CFilename& sourcePath,
                           std::uint64_t windowLength, const std::vector<double>& totals,
                           QWidget* parent)
    : kvgui::DialogBase(251, parent),
      m_reduction(CWindowDamageReduction::FromFile(windowFile, totals, windowLength)),
      m_source(sourcePath),
      m_resultName(ReductionResultName(sourcePath, sourceFormat)) {
  setWindowTitle(T("Schäd. Datenreduktion im Zeitbereich"));
  // Creates a field and records it in m_edits under its control id. The rest of the class reaches
  // fields through edit(id), so a field made without this helper would not be found.
  auto addEdit = [this](int id) {
    auto* e = new QLineEdit;
    kvgui::SetControlId(e, id);
    m_edits[id] = e;
    return e;
  };
  auto addButton = [this](int id, const char* text) {
    auto* b = new QPushButton(T(text));
    kvgui::SetControlId(b, id);
    // In a QDialog, push buttons are auto-default, so Enter in an edit field could start a
    // computation without this.
    b->setAutoDefault(false);
    m_buttons[id] = b;
    return b;
  };
  auto* info = new QGroupBox(T("Information"));
  auto* infoGrid = new QGridLayout(info);
  infoGrid->addWidget(new QLabel(T("Ergebnis-Datei:")), 0, 0);
  infoGrid->addWidget(addEdit(323), 0, 1, 1, 2);
  infoGrid->addWidget(new QLabel(T("Zeitfenster:")), 1, 0);
  m_window = new QLabel;
  kvgui::SetControlId(m_window, 324);
  infoGrid->addWidget(m_window, 1, 1);
  infoGrid->addWidget(new QLabel(T("Übergangsbereich:")), 2, 0);
  infoGrid->addWidget(addEdit(673), 2, 1);
  infoGrid->addWidget(new QLabel(T("[Punkte]")), 2, 2);
  body()->addWidget(info);
  auto* targets = new QHBoxLayout;
  // Each entry is caption, edit id and button id. The first one names std::tuple and so fixes the
  // element type for the two plain braces after it.
  for (auto [caption, editId, buttonId] :
       {std::tuple{"Zielschädigung [%]", 325, 658}, {"Dateilänge [%]", 659, 192},
        {"Schäd. Schwelle [%]", 661, 193}}) {
    auto* g = new QGroupBox(T(caption));
    auto* v = new QVBoxLayout(g);
    v->addWidget(addEdit(editId));
    v->addWidget(addButton(buttonId, "Berechne"));
    targets->addWidget(g);
  }
  body()->addLayout(targets);
  auto* files = new QHBoxLayout;
  files->addWidget(addButton(660, "Delete-Datei erstellen"));
  files->addWidget(addButton(258, "Zeit-Datei erstellen"));
  files->addWidget(addButton(662, "Info erstellen"));
  body()->addLayout(files);
  // The only way out is "OK", which closes the dialog like Cancel.
  buttons()->button(QDialogButtonBox::Ok)->hide();
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("OK"));
  connect(button(658), &QPushButton::clicked, this, &Cschad_teilw::OnTargetDamage);
  connect(button(192), &QPushButton::clicked, this, &Cschad_teilw::OnTargetLength);
  connect(button(193), &QPushButton::clicked, this, &Cschad_teilw::OnThreshold);
  connect(button(662), &QPushButton::clicked, this, &Cschad_teilw::OnInfo);
  connect(button(660), &QPushButton::clicked, this, &Cschad_teilw::OnCutFile);
  connect(button(258), &QPushButton::clicked, this, &Cschad_teilw::OnTimeFile);
}

// Null for an id that the constructor did not create. The callers in this class use known ids and
// do not test the result.
QLineEdit* Cschad_teilw::edit(int id) const {
  auto it = m_edits.find(id);
  return it == m_edits.end() ? nullptr : it->second;
}

QPushButton* Cschad_teilw::button(int id) const {
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

bool Cschad_teilw::onInitDialog() {
  m_window->setText(QString::fromStdString(
      kv::format("%.d [Points]", static_cast<int>(m_reduction.WindowLength()))));
  edit(323)->setText(QString::fromStdString(m_resultName));
  edit(673)->setText(QString::number(m_transition));
  // Nothing has been computed yet: the step is put together from the members' start values, so the
  // fields open with threshold 0, damage 95 and length 99.
  showStep({m_threshold, m_targetDamage, m_targetLength, false});
  return true;
}

// The one place that sets the three values and their fields together, so they describe the same
// step. The members get the full double here, but the next takeOver replaces them with what the
// field texts say.
void Cschad_teilw::showStep(const CWindowDamageReduction::Step& s) {
  auto put = [this](int id, double v) {
    edit(id)->setText(QString::fromStdString(FieldText(v, kDoubleFieldDigits)));
  };
  m_threshold = s.threshold;
  m_targetDamage = s.retained;
  m_targetLength = s.remaining;
  put(661, s.threshold);
  put(325, s.retained);
  put(659, s.remaining);
}

// Reads the fields into the members, stopping with a message and the focus on the first refused
// one. Members read before that field keep their new values, while the result name, taken last,
// stays unchanged.
bool Cschad_teilw::takeOver() {
  // The conditional below yields the member itself, not a copy, so the assignment writes to it:
  // 325 goes to m_targetDamage, 659 to m_targetLength and 661 to m_threshold.
  for (int id : {325, 659, 661}) {
    const FieldValue<double> v = ReadRealField(edit(id)->text().toStdString());
    if (!v) {
      kv::userReport().show(v.message, windowTitle().toStdString(), kv::MsgIcon::Warning);
      edit(id)->setFocus();
      return false;
    }
    (id == 325 ? m_targetDamage : id == 659 ? m_targetLength : m_threshold) = *v.value;
  }
  // The transition is a count of points, so it is read as an unsigned whole number, unlike the
  // three real fields above.
  const FieldValue<std::uint32_t> g = ReadUIntField(edit(673)->text().toStdString());
  if (!g) {
    kv::userReport().show(g.message, windowTitle().toStdString(), kv::MsgIcon::Warning);
    edit(673)->setFocus();
    return false;
  }
  m_transition = *g.value;
  m_resultName = CFilename(edit(323)->text().toStdString());
  return true;
}

namespace {

void noReduction() {
  kv::userReport().show(kv::LoadString(39408), kv::LoadString(35401), kv::MsgIcon::Warning);
}

}  // namespace

// An impossible target is reported, but the step that the search returned is still shown, so the
// fields then hold that step's values instead of the typed target.
void Cschad_teilw::OnTargetDamage() {
  if (!takeOver()) return;
  const auto s = m_reduction.SearchForDamage(m_targetDamage);
  if (s.impossible) noReduction();
  showStep(s);
}

void Cschad_teilw::OnTargetLength() {
  if (!takeOver()) return;
  const auto s = m_reduction.SearchForLength(m_targetLength);
  if (s.impossible) noReduction();
  showStep(s);
}

// Evaluates the typed threshold directly. As there is no target to miss, the impossible flag is
// not looked at here.
void Cschad_teilw::OnThreshold() {
  if (!takeOver()) return;
  showStep(m_reduction.Evaluate(m_threshold));
}

// Writes the table first and opens it afterwards, so the host is handed a finished file. If
// writing fails, fields and members stay as takeOver left them; without a host the file is written
// but not opened.
void Cschad_teilw::OnInfo() {
  if (!takeOver()) return;
  const CFilename path = ReductionInfoName(m_source);
  CWindowDamageReduction::Step last;
  if (!m_reduction.WriteInfoTable(path, last)) {
    kv::userReport().show(path + kv::LoadString(39407), kv::LoadString(35401), kv::MsgIcon::Error);
    return;
  }
  if (last.impossible) noReduction();
  showStep(last);
  if (m_host) m_host->OpenResultDocument(path);
}

// m_plot is a QPointer and turns null by itself when the plot document is destroyed, so no code
// here has to reset it on closing.
bool Cschad_teilw::plotStillOpen() {
  if (!m_plot) return false;
  kv::userReport().show("Please close Timeplot\n", "INFO", kv::MsgIcon::Information);
  return true;
}

void Cschad_teilw::openPlot(const CFilename& extra) {
  if (m_showPlot) m_plot = m_showPlot(m_source, extra);
}

void Cschad_teilw::OnCutFile() {
  if (plotStillOpen() || !takeOver()) return;
  // BuildCutList is given just the transition; the threshold reaches it through the state that
  // this call leaves in m_reduction. The call must therefore come first and be repeated after a
  // threshold change.
  m_reduction.CountDeletableWindows(m_threshold);
  CutList cuts = m_reduction.BuildCutList(m_transition);
  // Only a cut file written now is shown; an older one of the same name is not this result.
  CFilename written;
  if (!cuts.empty() && UpdateCutFile(std::string(m_resultName), cuts, false))
    written = ReductionCutFileName(m_resultName);
  openPlot(written);
}

// Without cuts no reduced file is written, and the plot opens with the source alone. The same
// happens when WriteReducedFile returns false, as `written` then stays empty.
void Cschad_teilw::OnTimeFile() {
  if (!takeOver() || plotStillOpen()) return;
  m_reduction.CountDeletableWindows(m_threshold);
  const CutList cuts = m_reduction.BuildCutList(m_transition);
  CFilename written;
  if (!cuts.empty()) {
    // The window lives in this block, so it is gone before openPlot shows the result. The abort
    // object refers to it and is declared after it, hence destroyed first.
    kvgui::AbortWindow window(this);
    window.show();
    CAbort progress(window, kv::userReport());
    progress.SetStatusText(kv::LoadString(35399));
    if (WriteReducedFile(m_source, cuts, m_resultName, m_transition, progress, kv::userReport()))
      written = m_resultName;
  }
  openPlot(written);
}
