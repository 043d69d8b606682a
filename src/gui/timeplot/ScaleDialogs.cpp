/*
 * Builds three modal forms that show axis limits and pass the edited text to the scale rules in
 * core. Each constructor only creates and connects the controls; onInitDialog then fills them and
 * onOK reads them back. CScaleX_Allg works on its own range object, which the caller queries
 * afterwards, while CScaleX and CScaleY keep a reference to the document's fields, which must
 * outlive the dialog. Their linear/logarithmic buttons write to that document on each click, so
 * cancelling does not undo that choice.
 */
#include "gui/timeplot/ScaleDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/general/DataExchange.h"
#include "gui/dialogs/FieldDialog.h"
#include "gui/framework/QtText.h"

namespace kvgui {

namespace {

using kvgui::text::Q;

// The numeric id becomes the object name, by which findChild can locate the field. The parent
// widget owns the edit.
QLineEdit* Edit(QWidget* parent, int id) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::number(id));
  return e;
}

// Both buttons share the group box as parent, which makes them mutually exclusive in Qt. Neither
// is checked here; each dialog does that in onInitDialog.
DisplayRadios AddDisplayGroup(QDialog* dialog, QVBoxLayout* body) {
  auto* group = new QGroupBox(QObject::tr("Darstellung"), dialog);
  auto* row = new QHBoxLayout(group);
  DisplayRadios r;
  r.linear = new QRadioButton(QObject::tr("linear"), group);
  r.linear->setObjectName("342");
  r.logarithmic = new QRadioButton(QObject::tr("logarithmisch"), group);
  r.logarithmic->setObjectName("341");
  row->addWidget(r.linear);
  row->addWidget(r.logarithmic);
  body->addWidget(group);
  return r;
}

// The button box must already contain a Cancel button, since button() returns null for one that is
// absent.
void NameCancel(QDialogButtonBox* buttons) {
  buttons->button(QDialogButtonBox::Cancel)->setText(QObject::tr("Abbruch"));
}

}  // namespace

// ---- CScaleX_Allg ----

CScaleX_Allg::CScaleX_Allg(const std::vector<std::unique_ptr<CScaleInfo>>& records, bool logarithmic, bool xAxis,
                           QWidget* parent)
    : DialogBase(1558, parent), m_range(records, logarithmic, xAxis) {
  // The title comes from m_range, which the initialiser list has already built from the records.
  setWindowTitle(Q(m_range.Title()));
  m_radios = AddDisplayGroup(this, body());
  auto* form = new QFormLayout;
  m_min = Edit(this, 448);
  m_max = Edit(this, 449);
  form->addRow(tr("Minimum"), m_min);
  form->addRow(tr("Maximum"), m_max);
  body()->addLayout(form);
  NameCancel(buttons());
  // A change of display shows the stored pair of the other scale; what was typed is dropped.
  connect(m_radios.linear, &QRadioButton::clicked, this, [this] { ShowPair(false); });
  connect(m_radios.logarithmic, &QRadioButton::clicked, this, [this] { ShowPair(true); });
}

// Stores the mode in m_range before filling the fields, so Logarithmic() follows the last button
// clicked even if the dialog is then cancelled.
void CScaleX_Allg::ShowPair(bool logarithmic) {
  m_range.m_logarithmic = logarithmic;
  const auto [lo, hi] = m_range.Shown(logarithmic);
  m_min->setText(Q(FieldText(lo, kDoubleFieldDigits)));
  m_max->setText(Q(FieldText(hi, kDoubleFieldDigits)));
}

bool CScaleX_Allg::onInitDialog() {
  (m_range.m_logarithmic ? m_radios.logarithmic : m_radios.linear)->setChecked(true);
  // setChecked does not emit clicked, so the handlers connected in the constructor stay silent and
  // the fields must be filled explicitly.
  ShowPair(m_range.m_logarithmic);
  return true;
}

// Both fields must parse before anything is applied. With "1" and "abc", the second field shows
// its message and gets the focus, and the stored limits stay as they were.
bool CScaleX_Allg::onOK() {
  double values[2] = {0, 0};
  QLineEdit* edits[2] = {m_min, m_max};
  for (int k = 0; k < 2; ++k) {
    const FieldValue<double> v = ReadRealField(edits[k]->text().toStdString());
    if (!v) {
      ShowFieldMessage(v.message);
      edits[k]->setFocus();
      edits[k]->selectAll();
      return false;
    }
    values[k] = *v.value;
  }
  // Apply takes the maximum first: typed limits of 2 and 50 are passed as 50, 2.
  m_range.Apply(values[1], values[0], m_radios.logarithmic->isChecked());
  return true;
}

// ---- CScaleX ----

CScaleX::CScaleX(CMatrixScaleFields& doc, QWidget* parent) : DialogBase(169, parent), m_doc(doc) {
  // m_doc is a reference to the caller's fields, not a copy, so the handlers below change the
  // document directly.
  setWindowTitle(tr("Skalierung X Achse"));
  m_radios = AddDisplayGroup(this, body());
  auto* form = new QFormLayout;
  m_from = Edit(this, 357);
  m_to = Edit(this, 324);
  form->addRow(tr("Frequenzminium"), m_from);
  form->addRow(tr("Frequenzmaximum"), m_to);
  body()->addLayout(form);
  NameCancel(buttons());
  // The display is the document's at once, even when the dialog is cancelled later.
  connect(m_radios.linear, &QRadioButton::clicked, this, [this] { m_doc.logFrequency = 0; });
  connect(m_radios.logarithmic, &QRadioButton::clicked, this, [this] { m_doc.logFrequency = 1; });
}

// Checking the button from logFrequency does not fire the clicked handlers, so opening the dialog
// leaves the document unchanged.
bool CScaleX::onInitDialog() {
  (m_doc.logFrequency ? m_radios.logarithmic : m_radios.linear)->setChecked(true);
  m_from->setText(Q(FormatScaleValue(m_doc.fromFrequency)));
  m_to->setText(Q(FormatScaleValue(m_doc.toFrequency)));
  return true;
}

// The two frequencies reach the document only here, so cancelling keeps the old ones. There is no
// rejection step: whatever ParseScaleValue yields is handed on, and the dialog accepts.
bool CScaleX::onOK() {
  ApplyFrequencyRange(m_doc, ParseScaleValue(m_from->text().toStdString()),
                      ParseScaleValue(m_to->text().toStdString()), m_radios.logarithmic->isChecked());
  return true;
}

// ---- CScaleY ----

CScaleY::CScaleY(const std::vector<std::unique_ptr<CScaleInfo>>& records, CMatrixScaleFields& doc,
                 kv::Profile& profile, QWidget* parent)
    : DialogBase(170, parent), m_doc(doc), m_profile(profile), m_mode(doc.displayMode),
      m_merged(MergeScaleInfos(records)) {
  // m_mode has already captured the document's display mode at this point; onOK applies the values
  // under that mode.
  setWindowTitle(tr("Skalierung Y-Achse"));
  m_radios = AddDisplayGroup(this, body());
  auto* grid = new QGridLayout;
  // One row per quantity: its title, the object names of its two edits, and their slots in
  // m_edits.
  struct Group {
    const char* title;
    int minId, maxId;
    ScaleYEdit min, max;
  };
  static constexpr Group kGroups[] = {{"&Real Teil", 344, 345, kRealMin, kRealMax},
                                      {"&Imagniärteil", 348, 349, kImagMin, kImagMax},
                                      {"&Amplitude", 346, 347, kAmpMin, kAmpMax},
                                      {"&Phase", 350, 351, kPhaseMin, kPhaseMax}};
  int at = 0;
  for (const Group& g : kGroups) {
    auto* box = new QGroupBox(tr(g.title), this);
    auto* form = new QFormLayout(box);
    // The slot comes from the enumerator, not from the table order, because ShowEdits and onOK
    // match edits to texts by this index.
    m_edits[static_cast<std::size_t>(g.min)] = Edit(box, g.minId);
    m_edits[static_cast<std::size_t>(g.max)] = Edit(box, g.maxId);
    form->addRow(tr("Minimum"), m_edits[static_cast<std::size_t>(g.min)]);
    form->addRow(tr("Maximum"), m_edits[static_cast<std::size_t>(g.max)]);
    // Fills two columns row by row: the third group, with at = 2, lands in row 1, column 0.
    grid->addWidget(box, at / 2, at % 2);
    ++at;
  }
  body()->addLayout(grid);
  m_auto = new QCheckBox(tr("Auto&skalierung"), this);
  m_auto->setObjectName("343");
  m_auto->setEnabled(false);
  body()->addWidget(m_auto);
  NameCancel(buttons());
  // "logarithmisch" stands for decibel display, which the document takes at once.
  connect(m_radios.linear, &QRadioButton::clicked, this, [this] {
    // The flag must be set before ShowEdits, which reads it back from the document to choose the
    // values.
    m_doc.decibel = 0;
    ShowEdits();
  });
  connect(m_radios.logarithmic, &QRadioButton::clicked, this, [this] {
    m_doc.decibel = 1;
    ShowEdits();
  });
}

// Rewrites the text and enabled state of every edit, so anything typed before a change of display
// is lost.
void CScaleY::ShowEdits() {
  const ScaleYEdits e = ShowScaleY(m_merged, m_doc, m_doc.decibel != 0, m_profile);
  for (std::size_t k = 0; k < m_edits.size(); ++k) {
    m_edits[k]->setEnabled(e.enabled[k]);
    m_edits[k]->setText(Q(e.text[k]));
  }
}

bool CScaleY::onInitDialog() {
  (m_doc.decibel ? m_radios.logarithmic : m_radios.linear)->setChecked(true);
  ShowEdits();
  return true;
}

bool CScaleY::onOK() {
  std::array<std::string, ScaleYEdits::kCount> text;
  // Disabled edits are collected too, so that each text keeps the index of its ScaleYEdit.
  for (std::size_t k = 0; k < text.size(); ++k) text[k] = m_edits[k]->text().toStdString();
  const bool decibel = m_radios.logarithmic->isChecked();
  // The mode is set on a local copy, so the document's own displayMode stays untouched; of its
  // fields, only decibel is assigned here. GetScaleInfo copies m_merged, so callers should fetch
  // it after this has run.
  CMatrixScaleFields mode = m_doc;
  mode.displayMode = m_mode;
  ApplyScaleY(m_merged, mode, decibel, text, m_profile);
  m_doc.decibel = decibel ? 1 : 0;
  return true;
}

}  // namespace kvgui
