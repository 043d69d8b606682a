/*
 * Builds two dialogs in code: a read-only table of a matrix with two condition numbers, and a
 * choice of integration or differentiation with a multiplier and channel texts. In the first, the
 * constructor and ShowMatrix() both go through fill(), so a repeated showing replaces the whole
 * content. In the second, onInitDialog() copies the members into the controls and onOK() checks
 * the input and copies it back, so the getters give the old values until then.
 */
#include "gui/frequency/MatrixDialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/general/DataExchange.h"
#include "platform/Format.h"
#include "platform/UserReport.h"
#include "core/general/Globals.h"

namespace kvgui {

namespace {
// Six significant digits: 1234567 reads 1.23457e+06.
QString MatrixG6(double v) { return QString::fromStdString(kv::format("%.6g", v)); }
}  // namespace

CMatrixDisplay::CMatrixDisplay(CMatrix matrix, double diagonalCondition, QWidget* parent)
    : DialogBase(394, parent), m_matrix(std::move(matrix)), m_diagonalCondition(diagonalCondition) {
  setWindowTitle("Inverse Matrix");
  m_table = new QTableWidget(this);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  body()->addWidget(m_table, 1);
  auto* form = new QFormLayout;
  m_condition = new QLabel(this);
  m_diagonal = new QLabel(this);
  form->addRow("Konditionierungszahl", m_condition);
  form->addRow("Konditionierungszahl Diag.", m_diagonal);
  body()->addLayout(form);
  buttons()->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Schließen"));
  // The creator keeps the window; closing hides it until the next showing.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The argument is the member itself, so the first assignment in fill() copies the matrix onto
  // itself.
  fill(m_matrix, m_diagonalCondition);
}

void CMatrixDisplay::CreateModeless() {
  setModal(false);
  show();
}

// The content is replaced before show(), so a hidden window does not come up with the previous
// matrix; a visible one just changes its numbers.
void CMatrixDisplay::ShowMatrix(const CMatrix& matrix, double diagonalCondition) {
  fill(matrix, diagonalCondition);
  show();
}

void CMatrixDisplay::fill(const CMatrix& matrix, double diagonalCondition) {
  m_matrix = matrix;
  m_diagonalCondition = diagonalCondition;
  // A matrix without elements (one whose reading failed) shows an empty table.
  const bool items = matrix.HasItems();
  // Setting the counts also removes the rows and columns a larger earlier matrix left behind.
  m_table->setRowCount(items ? matrix.Rows() : 0);
  m_table->setColumnCount(items ? matrix.Columns() : 0);
  // The table owns its items, and setItem() deletes the one that was in the cell before.
  for (int i = 0; items && i < matrix.Rows(); ++i)
    for (int j = 0; j < matrix.Columns(); ++j)
      m_table->setItem(i, j, new QTableWidgetItem(MatrixG6(matrix.At(i, j))));
  m_table->resizeColumnsToContents();
  m_condition->setText(MatrixG6(matrix.Condition()));
  m_diagonal->setText(MatrixG6(diagonalCondition));
}

CMatrix_nach::CMatrix_nach(QWidget* parent, int mode, float multiplier)
    : DialogBase(225, parent), m_mode(mode), m_multiplier(multiplier) {
  setWindowTitle("Integration/Diffenation im Frequenzbereich");
  auto* group = new QGroupBox("Auswahl der Berechnung", this);
  auto* col = new QVBoxLayout(group);
  m_none = new QRadioButton("keine Nachbearbeitung", this);
  m_int1 = new QRadioButton("Einfache Integration", this);
  m_int2 = new QRadioButton("Zweifache Integration", this);
  m_diff1 = new QRadioButton("Einfache Differentation", this);
  m_diff2 = new QRadioButton("Zweifache Differentation", this);
  // Adding the buttons to the group's layout makes the group their parent, and radio buttons with
  // one parent exclude each other.
  for (QRadioButton* b : {m_none, m_int1, m_int2, m_diff1, m_diff2}) col->addWidget(b);
  body()->addWidget(group);
  auto* form = new QFormLayout;
  m_nameEdit = new QLineEdit(this);
  m_unitEdit = new QLineEdit(this);
  m_multiplierEdit = new QLineEdit(this);
  m_nameEdit->setMaxLength(128);
  m_unitEdit->setMaxLength(128);
  form->addRow("Neue Kanalbezeichnung", m_nameEdit);
  form->addRow("Neue Kanaleinheit", m_unitEdit);
  form->addRow("Multiplikator", m_multiplierEdit);
  body()->addLayout(form);
  buttons()->button(QDialogButtonBox::Cancel)->setText("Abbruch");
}

// The codes are single bits, not a running index; a value such as 3 has no button and gives null.
QRadioButton* CMatrix_nach::modeButton(int mode) const {
  switch (mode) {
    case 0: return m_none;
    case 1: return m_int1;
    case 2: return m_int2;
    case 4: return m_diff1;
    case 8: return m_diff2;
    default: return nullptr;
  }
}

bool CMatrix_nach::onInitDialog() {
  // With an unknown mode no button is checked, and onOK() then returns mode 0.
  if (QRadioButton* b = modeButton(m_mode)) b->setChecked(true);
  m_nameEdit->setText(QString::fromStdString(m_name));
  m_unitEdit->setText(QString::fromStdString(m_unit));
  m_multiplierEdit->setText(QString::fromStdString(FieldText(m_multiplier, kFloatFieldDigits)));
  return true;
}

bool CMatrix_nach::onOK() {
  const FieldValue<double> v = ReadRealField(m_multiplierEdit->text().toStdString());
  // The text must first read as a number, then lie within 0 to 1e12; message stays empty only when
  // nothing was objected to.
  const std::string message = v ? CheckRealRange(*v.value, 0.0, 1e12, kFloatFieldDigits) : v.message;
  if (!message.empty()) {
    kv::userReport().show(message, GetProgramTitle(), kv::MsgIcon::Warning);
    // Focus and selection go to the refused text, so that typing replaces it.
    m_multiplierEdit->setFocus();
    m_multiplierEdit->selectAll();
    return false;
  }
  // The members are written only from here on, so refused input leaves all of them as they were.
  m_multiplier = static_cast<float>(*v.value);
  m_name = m_nameEdit->text().toStdString();
  m_unit = m_unitEdit->text().toStdString();
  // At most one button is checked, so the sum is one code: m_diff1 gives 4, which modeButton()
  // maps back to the same button. m_none adds nothing and gives 0.
  m_mode = (m_int1->isChecked() ? 1 : 0) + (m_int2->isChecked() ? 2 : 0) + (m_diff1->isChecked() ? 4 : 0) +
           (m_diff2->isChecked() ? 8 : 0);
  return true;
}

}  // namespace kvgui
