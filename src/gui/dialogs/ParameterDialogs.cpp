/*
 * Implements small parameter dialogs, mostly one or two numbers each. The field dialogs bind an
 * edit to a pair of functions: one gives the member's text, the other reads the typed text, stores
 * it and returns a message, empty when the value is accepted. The remaining dialogs fill their
 * controls in onInitDialog and read them back in onOK, where returning false keeps the normal
 * acceptance from following. Results stay in the dialog's members, except for the keep-parameters
 * switch, which lives in the user profile, and the window selection, which goes into the caller's
 * vector.
 */
#include "gui/dialogs/ParameterDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>
#include <type_traits>

#include "core/general/DataExchange.h"
#include "core/general/KeepParams.h"
#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"
#include "platform/CLocale.h"
#include "platform/UserReport.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace {

QString tr(const char* text) { return QCoreApplication::translate("kolvar", text); }

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The takers of the field kinds: read, check the range, store.
// Whole numbers, int or unsigned.
template <class T>
std::function<std::string(const std::string&)> TakeWhole(T& member, T lo, T hi) {
  // The taker holds a reference to the member, so it must not outlive the dialog that owns it.
  // Unreadable text leaves the member alone. The limits are inclusive in intent of the call: a
  // line width is bound with 1 and 1000.
  return [&member, lo, hi](const std::string& text) {
    FieldValue<T> v;
    if constexpr (std::is_same_v<T, int>)
      v = ReadIntField(text);
    else
      v = ReadUIntField(text);
    if (!v) return v.message;
    member = *v.value;
    return CheckIntRange(member, lo, hi);
  };
}

std::function<std::string(const std::string&)> TakeFloat(float& member, float lo, float hi) {
  return [&member, lo, hi](const std::string& text) {
    auto v = ReadRealField(text);
    if (!v) return v.message;
    // Narrowed before the check, so the range is tested on the value really stored and not on the
    // more precise one typed.
    member = static_cast<float>(*v.value);
    return CheckRealRange(member, lo, hi, kFloatFieldDigits);
  };
}

// For values without limits: whatever reads as a number is accepted.
std::function<std::string(const std::string&)> TakeDouble(double& member) {
  return [&member](const std::string& text) {
    auto v = ReadRealField(text);
    if (!v) return v.message;
    member = *v.value;
    return std::string();
  };
}

// A cell of the test table: the product of its row and column numbers with two decimals.
std::string Product(int row, int col) {
  // Row 29 and column 14 give "406.00", so the buffer is ample for this table.
  char buffer[32];
  kv::snprintfC(buffer, sizeof buffer, "%.2lf", double(row) * double(col));
  return buffer;
}

}  // namespace

CAnfang::CAnfang(QWidget* parent)
    : CFieldDialog(254, tr("Anfang und Ende auf Null ziehen"), parent) {
  auto* edit = AddEdit(365, tr("Übergang in Punkten"));
  Bind(edit, [this] { return QString::number(m_nPoints); },
       TakeWhole<std::uint32_t>(m_nPoints, 2, std::numeric_limits<std::uint32_t>::max()));
}

CApproxDia::CApproxDia(QWidget* parent) : kvgui::DialogBase(211, parent) {
  setWindowTitle(tr("Polynom-Approximation"));
  auto* grid = new QGridLayout;
  // Two columns of five: order 7 goes to row 2, column 1 and gets the object name 514. The index
  // in m_checks equals the order.
  for (int i = 0; i < 10; ++i) {
    // Composed from the translated text: the window's translation sees only whole texts.
    auto* box = new QCheckBox(kvgui::text::T("%1. Ordnung").arg(i), this);
    box->setObjectName(QString::number(507 + i));
    grid->addWidget(box, i % 5, i / 5);
    m_checks[static_cast<std::size_t>(i)] = box;
  }
  body()->addLayout(grid);
}

// Searches downwards, so orders 2 and 5 give 5. The result 0 means that either order 0 alone or
// nothing is ticked.
int CApproxDia::GetHighestOrder() const {
  for (int i = 9; i > 0; --i)
    if (m_bOrder[static_cast<std::size_t>(i)]) return i;
  return 0;
}

bool CApproxDia::onInitDialog() {
  for (std::size_t i = 0; i < 10; ++i) m_checks[i]->setChecked(m_bOrder[i]);
  return true;
}

// The flags change only here, so a cancelled dialog keeps the earlier choice.
bool CApproxDia::onOK() {
  for (std::size_t i = 0; i < 10; ++i) m_bOrder[i] = m_checks[i]->isChecked();
  return true;
}

CBeilage::CBeilage(const QString& label, QWidget* parent)
    : CFieldDialog(215, tr("Dialog"), parent), m_strGiven(label) {
  auto* edit = AddEdit(154);
  edit->setMinimumWidth(260);
  // Every text is taken, an empty one too, since the message returned is always empty.
  Bind(edit, [this] { return m_strLabel; },
       [this](const std::string& text) {
         m_strLabel = Text(text);
         return std::string();
       });
}

bool CBeilage::onInitDialog() {
  // The edit opens with the plot's current label.
  m_strLabel = m_strGiven;
  return CFieldDialog::onInitDialog();
}

CDezibel::CDezibel(float constant, float base, QWidget* parent)
    : CFieldDialog(1550, tr("Definition für Dezibel-Darstellung"), parent),
      m_fConstant(constant), m_fBase(base) {
  // Taken in the order of the form: the base before the constant.
  auto* base_ = AddEdit(324, tr("Basis"));
  auto* constant_ = AddEdit(482, tr("Konstante"));
  // Both lower limits lie above zero, which rules out zero and negative values. The edits'
  // trailing underscores keep them apart from the constructor parameters.
  Bind(base_, [this] { return Text(FieldText(m_fBase, kFloatFieldDigits)); },
       TakeFloat(m_fBase, 1e-12f, 1e7f));
  Bind(constant_, [this] { return Text(FieldText(m_fConstant, kFloatFieldDigits)); },
       TakeFloat(m_fConstant, 0.1f, 1e7f));
}

CKeepparam::CKeepparam(QWidget* parent) : kvgui::DialogBase(210, parent) {
  setWindowTitle(tr("RPC-Parameter beibehalten"));
  m_check = new QCheckBox(tr("Parameter beibehalten"), this);
  m_check->setObjectName("504");
  body()->addWidget(m_check);
}

// The switch is read afresh from the profile at each opening and written back only on OK, so no
// member has to carry it.
bool CKeepparam::onInitDialog() {
  m_check->setChecked(ReadKeepParams(kv::Profile::user()));
  return true;
}

bool CKeepparam::onOK() {
  WriteKeepParams(kv::Profile::user(), m_check->isChecked());
  return true;
}

CMarkStatisch::CMarkStatisch(QWidget* parent)
    : CFieldDialog(261, tr("Markierung statischer Bereiche"), parent) {
  auto* amplitude = AddEdit(680, tr("Max. Amplitude"));
  auto* window = AddEdit(679, tr("Fenstergröße [s]"));
  // Neither value has a range: zero and negative numbers pass here, so a user of them has to cope
  // with that.
  Bind(amplitude, [this] { return Text(FieldText(m_dMaxAmplitude, kDoubleFieldDigits)); },
       TakeDouble(m_dMaxAmplitude));
  Bind(window, [this] { return Text(FieldText(m_dWindow, kDoubleFieldDigits)); },
       TakeDouble(m_dWindow));
}

CLine_Width::CLine_Width(QWidget* parent) : CFieldDialog(260, tr("Linienstärke"), parent) {
  auto* edit = AddEdit(678);
  Bind(edit, [this] { return QString::number(m_nWidth); }, TakeWhole<int>(m_nWidth, 1, 1000));
}

// Uses the plain dialog base instead of the field dialog, because its number is taken without
// messages. The OK button is renamed as it starts the watch.
CWatchIter::CWatchIter(QWidget* parent) : kvgui::DialogBase(406, parent) {
  setWindowTitle(tr("Automatische Iterationsüberwachung"));
  auto* form = new QFormLayout;
  m_edit = new QLineEdit(this);
  m_edit->setObjectName("324");
  form->addRow(new QLabel(tr("Anzahl der Response Dateien"), this), m_edit);
  body()->addLayout(form);
  buttons()->button(QDialogButtonBox::Ok)->setText(tr("Starte Überwachung"));
}

bool CWatchIter::onInitDialog() {
  m_edit->setText(QString::number(m_nFiles));
  return true;
}

bool CWatchIter::onOK() {
  // Any text is taken; one that is not a number counts as 0.
  m_nFiles = static_cast<int>(kv::parseInt(m_edit->text().toStdString()));
  return true;
}

CApproxpunkte::CApproxpunkte(QWidget* parent)
    : CFieldDialog(212, tr("Anzahl der Punkte"), parent) {
  auto* edit = AddEdit(365, tr("Anzahl der Punkte, welche gespeichert werden sollen"));
  // At least 2 points are asked for; the upper limit is simply the largest value of the type.
  Bind(edit, [this] { return QString::number(m_nPoints); },
       TakeWhole<std::uint32_t>(m_nPoints, 2, std::numeric_limits<std::uint32_t>::max()));
}

CZeit::CZeit(QWidget* parent) : CFieldDialog(207, tr("Zeitbasis Beginn - Ende"), parent) {
  AddEdit(496, tr("Beginn (sec)"));
  AddEdit(196, tr("Ende (sec)"));
}

CZeit_Unterschied::CZeit_Unterschied(QWidget* parent)
    : CFieldDialog(1566, tr("Zeitunterschied"), parent) {
  auto* edit = AddEdit(258, tr("Zeit [sec]"));
  // Negative differences are allowed as well, down to -1e10.
  Bind(edit, [this] { return Text(FieldText(m_fZeit, kFloatFieldDigits)); },
       TakeFloat(m_fZeit, -1e10f, 1e10f));
}

CWindType::CWindType(QWidget* parent) : kvgui::DialogBase(177, parent) {
  setWindowTitle(tr("k-Faktor"));
  auto* grid = new QGridLayout;
  m_offered = new QListWidget(this);
  m_offered->setObjectName("226");
  m_chosen = new QListWidget(this);
  m_chosen->setObjectName("225");
  auto* add = new QPushButton(tr("&Hinzufügen >>"), this);
  add->setObjectName("104");
  auto* remove = new QPushButton(tr("<< &Entfernen"), this);
  remove->setObjectName("105");
  auto* moves = new QVBoxLayout;
  moves->addStretch();
  moves->addWidget(add);
  moves->addWidget(remove);
  moves->addStretch();
  grid->addWidget(new QLabel(tr("Window-Typ"), this), 0, 0);
  grid->addWidget(new QLabel(tr("Selektierte Window"), this), 0, 2);
  grid->addWidget(m_offered, 1, 0);
  grid->addLayout(moves, 1, 1);
  grid->addWidget(m_chosen, 1, 2);
  body()->addLayout(grid);
  connect(add, &QPushButton::clicked, this, [this] { Move(m_offered, m_chosen); });
  connect(remove, &QPushButton::clicked, this, [this] { Move(m_chosen, m_offered); });
  // A double click moves the entry to the other list at once.
  connect(m_offered, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // Move works on the current row, so the clicked entry is made current first.
    m_offered->setCurrentItem(item);
    Move(m_offered, m_chosen);
  });
  connect(m_chosen, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    m_chosen->setCurrentItem(item);
    Move(m_chosen, m_offered);
  });
}

// Both lists are emptied, so a second opening offers all three entries again and forgets the
// earlier selection.
bool CWindType::onInitDialog() {
  m_offered->clear();
  m_chosen->clear();
  for (const char* entry : {"VDI2057 x", "VDI2057 y", "VDI2057 z"}) m_offered->addItem(entry);
  m_offered->setCurrentRow(0);
  return true;
}

// takeItem gives up the source list's ownership and addItem passes it to the target, so the same
// item moves and must not be deleted here. The selection stays at its place or falls back to the
// new last row: taking row 2 of 3 selects row 1. Without a current row nothing happens.
void CWindType::Move(QListWidget* from, QListWidget* to) {
  const int row = from->currentRow();
  if (row < 0) return;
  QListWidgetItem* item = from->takeItem(row);
  to->addItem(item);
  to->setCurrentItem(item);
  if (from->count() > 0) from->setCurrentRow(std::min(row, from->count() - 1));
}

bool CWindType::onOK() {
  if (m_chosen->count() == 0) {
    // Nothing chosen: the caller's array stays as it was, as after Cancel.
    reject();
    // The dialog is already closed by reject; false keeps it from being accepted as well.
    return false;
  }
  // Old contents of the caller's vector are replaced, in the order shown in the list. Without a
  // vector the selection is dropped and OK still succeeds.
  if (m_pSelected) {
    m_pSelected->clear();
    for (int i = 0; i < m_chosen->count(); ++i)
      m_pSelected->push_back(m_chosen->item(i)->text().toStdString());
  }
  return true;
}

CPropAchs::CPropAchs(QWidget* parent) : QWidget(parent) {
  setWindowTitle(tr("Probe"));
  setObjectName(QString::number(kResourceId));
}

// The table object exists from here on, but it is put on the placeholder only in onInitDialog.
CTestDlg::CTestDlg(QWidget* parent)
    : kvgui::DialogBase(297, parent), m_table(std::make_unique<kvgui::CGridDlg>()) {
  setWindowTitle(tr("Test Dialog"));
  m_placeholder = new QWidget(this);
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(560, 320);
  body()->addWidget(m_placeholder, 1);
}

// Defined here, where the grid's full type is known, as the unique_ptr needs it to delete the
// table.
CTestDlg::~CTestDlg() = default;

bool CTestDlg::onInitDialog() {
  m_table->CreateOnControl(m_placeholder, this);
  // The grid has 30 rows and 15 columns; row 0 and column 0 take the headings, so the products
  // start at cell 1, 1 and the corner gets no text.
  m_table->InitGrid(30, 15, 1, 1);
  for (int col = 1; col < 15; ++col)
    m_table->SetItemText(0, col, "Col " + std::to_string(col));
  for (int row = 1; row < 30; ++row) {
    m_table->SetItemText(row, 0, "Row " + std::to_string(row));
    for (int col = 1; col < 15; ++col)
      m_table->SetItemText(row, col, Product(row, col));
  }
  return true;
}

bool CTestDlg::onOK() {
  // The corner cells of the table, so a person sees that edits reach the grid's texts.
  std::string text;
  // If nothing was edited, the lines are "Col 1", "Row 1", "1.00" and "406.00".
  for (auto [row, col] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}, std::pair{29, 14}})
    text += m_table->GetItemText(row, col) + "\n";
  kv::userReport().show(text, "", kv::MsgIcon::None);
  return true;
}
