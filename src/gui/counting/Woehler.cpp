/*
 * Edits one S-N parameter record together with the omission and draw settings of the caller. The
 * constructor creates the controls and enters them by control id in maps, through which the other
 * methods reach them. onInitDialog copies the record into the fields and disables what the options
 * exclude. onOK first checks the fields in the order of kFields and writes to the record only when
 * all have passed. A curve from the material database goes into the edits alone and so passes the
 * same checks.
 */
#include "gui/counting/Woehler.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

#include "core/general/DataExchange.h"
#include "core/general/MainDamageParams.h"
#include "gui/grid/GridDlg.h"
#include "gui/material/Werkstoffdatenbank.h"
#include "platform/Format.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;

// The fields in the order they are checked on OK, with their ranges.
struct Field {
  // Control id, which is also the key into m_edits and m_labels.
  int id;
  // Both limits are themselves allowed.
  double lo, hi;
  bool integer;
};
// The position here is the index into values[] in onOK, so the order has to match the assignments
// there: ELim, LC, k, TanaTen, TanaComp, omission.
constexpr Field kFields[] = {{470, 0, 1e20, false}, {255, 1, 4294967295.0, true},
                             {476, 0.01, 100, false}, {468, 0, 10, false},
                             {469, 0, 10, false},     {324, 0, 100, false}};

}  // namespace

// The record is held by reference and has to outlive the dialog. `omission` and `draw` may be
// null: the values then start at 0 and are available after OK only through the getters.
CWoehler::CWoehler(CMainDamageParams& record, double* omission, Options options, int* draw,
                   kv::Profile& profile, QWidget* parent)
    : kvgui::DialogBase(201, parent),
      m_record(record),
      m_omissionOut(omission),
      m_options(options),
      m_drawOut(draw),
      m_profile(profile),
      m_omission(omission ? *omission : 0.0),
      m_draw(draw ? *draw : 0) {
  setWindowTitle(T("Wöhlerlinie/Omission"));
  auto* method = new QGroupBox(T("Berechnungsmethode"));
  auto* methodRow = new QHBoxLayout(method);
  // The button group makes its radios exclude each other, which onOK relies on when it turns them
  // into a single value.
  auto* methodGroup = new QButtonGroup(this);
  for (auto [id, text] : {std::pair{205, "Original"}, {206, "Modifiziert"}, {207, "Elementar"}}) {
    QRadioButton* b = addRadio(id, text);
    methodGroup->addButton(b);
    methodRow->addWidget(b);
  }
  body()->addWidget(method);

  auto* curve = new QGroupBox(T("Wöhlerlinie"));
  auto* grid = new QGridLayout(curve);
  grid->addWidget(addLabel(470, "Dauerfestigkeit"), 0, 0);
  grid->addWidget(addEdit(470), 0, 1);
  m_drawBox = new QCheckBox(T("Zeichne"));
  kvgui::SetControlId(m_drawBox, 717);
  grid->addWidget(m_drawBox, 0, 2);
  grid->addWidget(addLabel(255, "Ecklastspielzahl"), 1, 0);
  grid->addWidget(addEdit(255), 1, 1);
  grid->addWidget(addLabel(476, "Steigung Wöhlerl."), 2, 0);
  grid->addWidget(addEdit(476), 2, 1);
  m_database = new QPushButton(T("Werkstoffdatenbank"));
  kvgui::SetControlId(m_database, 471);
  // Keeps Enter from pressing this button as the dialog's default.
  m_database->setAutoDefault(false);
  grid->addWidget(m_database, 3, 0);
  m_material = new QLineEdit;
  m_material->setReadOnly(true);
  kvgui::SetControlId(m_material, 719);
  grid->addWidget(m_material, 3, 1, 1, 2);
  body()->addWidget(curve);

  auto* mean = new QGroupBox(T("Mittelspannungseinfluss"));
  auto* meanGrid = new QGridLayout(mean);
  auto* meanGroup = new QButtonGroup(this);
  int row = 0;
  for (auto [id, text] : {std::pair{1256, "kein Mittelspannungseinfluss"}, {1254, "SigmaM const."},
                          {1255, "R const."}}) {
    QRadioButton* b = addRadio(id, text);
    meanGroup->addButton(b);
    meanGrid->addWidget(b, row++, 0);
  }
  meanGrid->addWidget(addLabel(468, "tan (Zug)"), 0, 1);
  meanGrid->addWidget(addEdit(468), 0, 2);
  meanGrid->addWidget(addLabel(469, "tan (Druck)"), 1, 1);
  meanGrid->addWidget(addEdit(469), 1, 2);
  body()->addWidget(mean);

  auto* omissionBox = new QGroupBox(T("Omissionsmethode"));
  auto* omissionGrid = new QGridLayout(omissionBox);
  auto* omissionGroup = new QButtonGroup(this);
  QRadioButton* percent = addRadio(109, "Prozentuell");
  QRadioButton* classes = addRadio(563, "Amplitude (Klassen)");
  omissionGroup->addButton(percent);
  omissionGroup->addButton(classes);
  omissionGrid->addWidget(percent, 0, 0);
  omissionGrid->addWidget(classes, 0, 1);
  omissionGrid->addWidget(addLabel(324, "Omission der Schäd. bis"), 1, 0);
  omissionGrid->addWidget(addEdit(324), 1, 1);
  omissionGrid->addWidget(new QLabel(T("% (Klassen)")), 1, 2);
  body()->addWidget(omissionBox);

  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  // The lambda drops the bool of clicked and leaves `run` at its empty default.
  connect(m_database, &QPushButton::clicked, this, [this] { OnMaterialDatabase(); });
}

// `id` is that of the edit the label names, not of the label itself; onOK takes the field name for
// its messages from here.
QLabel* CWoehler::addLabel(int id, const char* text) {
  auto* l = new QLabel(T(text));
  m_labels[id] = l;
  return l;
}

QLineEdit* CWoehler::addEdit(int id) {
  auto* e = new QLineEdit;
  kvgui::SetControlId(e, id);
  m_edits[id] = e;
  return e;
}

QRadioButton* CWoehler::addRadio(int id, const char* text) {
  auto* b = new QRadioButton(T(text));
  kvgui::SetControlId(b, id);
  m_radios[id] = b;
  return b;
}

// Gives null for an id the constructor did not create. The callers in this class use the result
// unchecked, so a new id in kFields or onInitDialog needs its addEdit first.
QLineEdit* CWoehler::edit(int id) const {
  auto it = m_edits.find(id);
  return it == m_edits.end() ? nullptr : it->second;
}

QRadioButton* CWoehler::radio(int id) const {
  auto it = m_radios.find(id);
  return it == m_radios.end() ? nullptr : it->second;
}

QPushButton* CWoehler::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CWoehler::onInitDialog() {
  auto show = [this](int id, double v) {
    edit(id)->setText(QString::fromStdString(FieldText(v, kDoubleFieldDigits)));
  };
  show(470, m_record.ELim);
  // The knee-point count is edited as a whole number.
  const double lc = std::trunc(m_record.LC);
  // The range is tested before the conversion, since a double outside the integer's range has no
  // defined result. 250000.7 shows as 250000; -1 or 5e9 shows as 0, which onOK refuses because the
  // field starts at 1.
  edit(255)->setText(QString::fromStdString(
      FieldText(static_cast<long long>(lc >= 0 && lc <= 4294967295.0 ? lc : 0))));
  show(476, m_record.k);
  show(468, m_record.TanaTen);
  show(469, m_record.TanaComp);
  show(324, m_omission);
  // The method is not part of the record, so the choice starts at "Elementar", in line with the
  // initial m_miner of 2.
  radio(207)->setChecked(true);
  // Bit 1 is the percentage, bit 2 the classes; with both set the second call wins.
  // SetOmissionMethod therefore has to be called before this point to show up in the radios.
  if (m_omissionMethod & 1) radio(109)->setChecked(true);
  if (m_omissionMethod & 2) radio(563)->setChecked(true);
  // Disabling has an effect beyond the display: onOK neither checks nor stores a disabled edit.
  // The tangents need both options.
  if (!m_options.tangentsEditable || !m_options.meanStressEditable)
    for (int id : {468, 469}) edit(id)->setEnabled(false);
  if (!m_options.omissionEditable) {
    radio(109)->setEnabled(false);
    radio(563)->setEnabled(false);
    edit(324)->setEnabled(false);
  }
  m_drawBox->setVisible(m_options.showDraw);
  m_drawBox->setChecked(false);
  if (!m_options.meanStressEditable)
    for (int id : {1256, 1254, 1255}) radio(id)->setEnabled(false);
  const int kind = m_options.meanStressEditable ? m_record.MeanStress : 0;
  // 0 is no influence, 1 a constant SigmaM, any other value a constant R. onOK maps the radios
  // back to 0, 1 and 2.
  radio(kind == 0 ? 1256 : kind == 1 ? 1254 : 1255)->setChecked(true);
  return true;
}

bool CWoehler::onOK() {
  double values[std::size(kFields)] = {};
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    const Field& f = kFields[i];
    QLineEdit* e = edit(f.id);
    if (!e->isEnabled()) {
      // NaN marks a skipped field, because 0 is a valid entry for the tangents and the omission.
      // Only these last three fields are ever disabled here, so the first three are stored without
      // a test.
      values[i] = std::nan("");
      continue;
    }
    const std::string text = e->text().toStdString();
    // A count may be written as a number such as "1e6" when it is a whole one.
    const FieldValue<double> v = ReadRealField(text);
    // Stays empty as long as the field passes; the first field with a message ends the check.
    QString message;
    // The '&' in a label marks its shortcut key and does not belong in a message.
    const QString name = m_labels.count(f.id) ? m_labels.at(f.id)->text().remove('&') : QString();
    if (!v) {
      message = f.integer ? T("Geben Sie für \"%1\" eine ganze Zahl ein.").arg(name)
                          : T("Geben Sie für \"%1\" eine Zahl ein.").arg(name);
    } else if (f.integer && std::trunc(*v.value) != *v.value) {
      message = T("Geben Sie für \"%1\" eine ganze Zahl ein.").arg(name);
    } else if (*v.value < f.lo || *v.value > f.hi) {
      message = T("Geben Sie für \"%1\" einen Wert zwischen %2 und %3 ein.")
                    .arg(name, QString::fromStdString(FieldText(f.lo, kDoubleFieldDigits)),
                         QString::fromStdString(FieldText(f.hi, kDoubleFieldDigits)));
    } else {
      values[i] = *v.value;
    }
    if (!message.isEmpty()) {
      kv::userReport().show(message.toStdString(), windowTitle().toStdString(), kv::MsgIcon::Warning);
      // The faulty entry is selected for retyping. The record is still untouched here, as values[]
      // has collected the earlier fields.
      e->setFocus();
      e->selectAll();
      return false;
    }
  }
  m_record.ELim = values[0];
  m_record.LC = values[1];
  m_record.k = values[2];
  // A disabled field keeps the record's value (the plot view shows them only).
  if (!std::isnan(values[3])) m_record.TanaTen = values[3];
  if (!std::isnan(values[4])) m_record.TanaComp = values[4];
  if (!std::isnan(values[5])) m_omission = values[5];
  m_record.MeanStress = static_cast<std::int16_t>(radio(1256)->isChecked() ? 0
                                                  : radio(1254)->isChecked() ? 1
                                                                             : 2);
  // One bit per method: Original 1, Elementar 2, Modifiziert 4.
  m_miner = 4 * radio(206)->isChecked() + 2 * radio(207)->isChecked() + 1 * radio(205)->isChecked();
  m_omissionMethod = radio(109)->isChecked() ? 1 : 2;
  // Without the box on view, m_draw keeps the value the caller passed in, and that value is
  // written back below.
  if (m_options.showDraw) m_draw = m_drawBox->isChecked() ? 1 : 0;
  if (m_omissionOut) *m_omissionOut = m_omission;
  if (m_drawOut) *m_drawOut = m_draw;
  return true;
}

// Leaves the fields alone unless a curve was chosen. The values arrive as text, a slope of 5 as
// "5.000000", and reach the record only through onOK, which also applies the ranges to them.
void CWoehler::OnMaterialDatabase(const std::function<int(CWerkstoffdatenbank&)>& run) {
  const CMaterialCurveChoice c = RunMaterialDatabase(this, m_profile, kv::userReport(), run);
  if (!c.chosen) return;
  edit(476)->setText(QString::fromStdString(kv::format("%f", c.slope)));
  edit(470)->setText(QString::fromStdString(kv::format("%f", c.enduranceLimit)));
  edit(255)->setText(QString::fromStdString(kv::format("%d", c.kneeCycles)));
  m_material->setText(QString::fromStdString("Material: " + c.designation));
}
