/*
 * Builds the radio button pickers of the material database and turns the checked button into a
 * number for the caller. The caller sets the input members before the dialog runs, the init
 * handler puts them into the controls, and the result is read from the same object after closing.
 * The coded pickers share one base that keeps the code current on each click, so closing with OK
 * has nothing left to collect, while Cancel puts the opening code back.
 */
#include "gui/material/MaterialPickers.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/material/MaterialPages.h"
#include "core/material/WerkstoffFile.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;

int readInt(const QLineEdit* e) { return ReadFieldInteger(e->text().toStdString()); }

}  // namespace

CAddDatensatz::CAddDatensatz(QWidget* parent) : kvgui::DialogBase(144, parent) {
  setWindowTitle(T("Datensatz hinzufügen"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(T("Datensatztyp"), this), 0, 0);
  grid->addWidget(new QLabel(T("Nr"), this), 0, 1);
  grid->addWidget(new QLabel(T("Anzahl"), this), 0, 2);
  struct Row {
    int radio;
    const char* text;
    int number;
    int count;
  };
  // Ids per row: the radio button, the number field and the read-only count field. The init and OK
  // handlers address the controls by these same ids, so a changed id has to be changed there too.
  const Row rows[] = {{1088, "201 - Titel", 1089, 1091},
                      {1090, "218 - Festigkeitsdaten", 1092, 1093},
                      {1094, "223 - Wöhlerlinien", 1095, 1096}};
  auto* group = new QButtonGroup(this);
  int r = 1;
  for (const Row& row : rows) {
    auto* radio = new QRadioButton(T(row.text), this);
    group->addButton(radio);
    auto* number = new QLineEdit(this);
    auto* count = new QLineEdit(this);
    count->setReadOnly(true);
    m_widgets[row.radio] = radio;
    m_widgets[row.number] = number;
    m_widgets[row.count] = count;
    grid->addWidget(radio, r, 0);
    grid->addWidget(number, r, 1);
    grid->addWidget(count, r, 2);
    ++r;
  }
  body()->addLayout(grid);
}

QWidget* CAddDatensatz::Control(int id) const {
  const auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

// Number and count of a row start from the same value: with two title sets in the file, fields
// 1089 and 1091 both show 2, and only the first can be edited. The counts must be set before the
// dialog opens.
bool CAddDatensatz::onInitDialog() {
  // The proposed number is the slot after the sets of the file.
  const std::pair<int, int> fields[] = {{1089, titleCount}, {1091, titleCount},
                                        {1092, strengthCount}, {1093, strengthCount},
                                        {1095, snSetCount}, {1096, snSetCount}};
  for (const auto& [id, value] : fields) qobject_cast<QLineEdit*>(Control(id))->setText(QString::number(value));
  return true;
}

// The kind is reset first, so it stays 0 when no button is checked. OK closes the dialog even
// then, and the caller has to handle a kind of 0.
bool CAddDatensatz::onOK() {
  kind = 0;
  const std::tuple<int, int, int> rows[] = {
      {1088, kTitleSet, 1089}, {1090, kStrengthSet, 1092}, {1094, kSnCurveSet, 1095}};
  for (const auto& [radio, k, field] : rows) {
    if (qobject_cast<QRadioButton*>(Control(radio))->isChecked()) {
      kind = k;
      number = readInt(qobject_cast<QLineEdit*>(Control(field)));
    }
  }
  return true;
}

// The code table is kept by reference, not copied, so it must outlive the picker.
CCodePicker::CCodePicker(int resourceId, const char* title, const std::vector<MaterialCode>& codes,
                         QWidget* parent)
    : kvgui::DialogBase(resourceId, parent), m_codes(codes) {
  setWindowTitle(T(title));
  auto* group = new QButtonGroup(this);
  for (const MaterialCode& c : m_codes) {
    auto* b = new QRadioButton(T(c.text), this);
    group->addButton(b);
    m_widgets[c.controlId] = b;
    body()->addWidget(b);
    const int value = c.code;
    // clicked comes from the user's click and not from setChecked, so checking a button while
    // opening does not write the code.
    connect(b, &QRadioButton::clicked, this, [this, value] { code = value; });
  }
}

QWidget* CCodePicker::Control(int id) const {
  const auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

QRadioButton* CCodePicker::buttonOf(int value) const {
  const MaterialCode* c = FindMaterialCode(m_codes, value);
  return c ? qobject_cast<QRadioButton*>(Control(c->controlId)) : nullptr;
}

// The opening code is remembered before checkCode, which may replace it; Cancel therefore gives
// back even a code that has no button.
bool CCodePicker::onInitDialog() {
  m_codeAtOpening = code;
  checkCode();
  return true;
}

void CCodePicker::checkCode() {
  QRadioButton* b = buttonOf(code);
  // The fallback takes the first entry, so the table must not be empty.
  if (!b) {
    // A code without a button becomes the first code.
    code = m_codes.front().code;
    b = buttonOf(code);
  }
  b->setChecked(true);
}

void CCodePicker::onCancel() { code = m_codeAtOpening; }

CDialogBeanspruchungsart::CDialogBeanspruchungsart(QWidget* parent)
    : CCodePicker(272, "Beanspruchungsart auswählen", LoadingKindCodes(), parent) {}

CDialogTypCode::CDialogTypCode(QWidget* parent)
    : CCodePicker(142, "Typ-Code auswählen", SnTypeCodes(), parent) {}

CDialogWerkstoffklasse::CDialogWerkstoffklasse(QWidget* parent)
    : CCodePicker(273, "Werkstoffklasse auswählen", MaterialClassCodes(), parent) {
  auto* row = new QHBoxLayout;
  m_other = new QRadioButton(T("andere Kennzahl:"), this);
  m_otherCode = new QLineEdit(this);
  // The extra button joins the group of the coded buttons so that checking one unchecks the
  // others. This has to come before the two map entries below, while the map still holds radio
  // buttons only.
  qobject_cast<QRadioButton*>(m_widgets.begin()->second)->group()->addButton(m_other);
  m_widgets[kOtherMaterialClassButton] = m_other;
  m_widgets[kOtherMaterialClassField] = m_otherCode;
  row->addWidget(m_other);
  row->addWidget(m_otherCode);
  body()->addLayout(row);
  connect(m_other, &QRadioButton::clicked, this, &CDialogWerkstoffklasse::takeOtherCode);
  connect(m_otherCode, &QLineEdit::textChanged, this, &CDialogWerkstoffklasse::takeOtherCode);
}

// Replaces the fallback to the first code: a code without a button is kept and shown in the text
// field instead.
void CDialogWerkstoffklasse::checkCode() {
  if (QRadioButton* b = buttonOf(code)) {
    b->setChecked(true);
    return;
  }
  m_other->setChecked(true);
  const int value = code;
  // Setting the text runs takeOtherCode through textChanged, which reads the code back from the
  // field.
  m_otherCode->setText(QString::number(value));
}

void CDialogWerkstoffklasse::takeOtherCode() { code = readInt(m_otherCode); }
