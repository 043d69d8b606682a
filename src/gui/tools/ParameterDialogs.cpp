/*
 * Small dialogs that each edit a few parameters held as members or in the user profile. Those
 * built on CFieldDialog bind every edit to a pair of functions: one gives the text to show, the
 * other parses the typed text, stores it and returns a message, empty when the text is accepted.
 * The others fill their controls in onInitDialog and read them back in onOK.
 */
#include "gui/tools/ParameterDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>
#include <type_traits>

#include "core/general/DataExchange.h"
#include "core/general/KeepParams.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace {

QString tr(const char* text) { return QCoreApplication::translate("kolvar", text); }

// QString reads the bytes of the std::string as UTF-8.
QString Text(const std::string& s) { return QString::fromStdString(s); }

// The takers of the field kinds: read, check the range, store.
// Whole numbers, int or unsigned.
template <class T>
std::function<std::string(const std::string&)> TakeWhole(T& member, T lo, T hi) {
  // The member is captured by reference, the limits by value: the returned function must not
  // outlive the dialog that owns the member.
  return [&member, lo, hi](const std::string& text) {
    FieldValue<T> v;
    if constexpr (std::is_same_v<T, int>)
      v = ReadIntField(text);
    else
      v = ReadUIntField(text);
    if (!v) return v.message;
    // Stored before the range check, so a number out of range stays in the member while its
    // message goes back; text that cannot be read leaves the member as it was.
    member = *v.value;
    return CheckIntRange(member, lo, hi);
  };
}

std::function<std::string(const std::string&)> TakeFloat(float& member, float lo, float hi) {
  return [&member, lo, hi](const std::string& text) {
    auto v = ReadRealField(text);
    if (!v) return v.message;
    // Narrowed before the check, so value and limits are compared in the same precision: a typed
    // 0.1 becomes 0.1f and meets a lower limit of 0.1f exactly, where the unrounded double would
    // lie just below it.
    member = static_cast<float>(*v.value);
    return CheckRealRange(member, lo, hi, kFloatFieldDigits);
  };
}

// No range here: whatever number ReadRealField accepts is stored.
std::function<std::string(const std::string&)> TakeDouble(double& member) {
  return [&member](const std::string& text) {
    auto v = ReadRealField(text);
    if (!v) return v.message;
    member = *v.value;
    return std::string();
  };
}

}  // namespace

CAnfang::CAnfang(QWidget* parent)
    : CFieldDialog(254, tr("Anfang und Ende auf Null ziehen"), parent) {
  auto* edit = AddEdit(365, tr("Übergang in Punkten"));
  // The type is named explicitly because the plain 2 is an int and would clash with the unsigned
  // member when T is deduced. The upper limit is the type's own, so only 0 and 1 are refused among
  // readable values.
  Bind(edit, [this] { return QString::number(m_nPoints); },
       TakeWhole<std::uint32_t>(m_nPoints, 2, std::numeric_limits<std::uint32_t>::max()));
}

CApproxDia::CApproxDia(QWidget* parent) : kvgui::DialogBase(211, parent) {
  setWindowTitle(tr("Polynom-Approximation"));
  auto* grid = new QGridLayout;
  for (int i = 0; i < 10; ++i) {
    auto* box = new QCheckBox(tr("%1. Ordnung").arg(i), this);
    box->setObjectName(QString::number(507 + i));
    // Fills downwards, five to a column: order 7 lands in row 2, column 1. The object names run
    // from 507 to 516 in step with the order.
    grid->addWidget(box, i % 5, i / 5);
    m_checks[static_cast<std::size_t>(i)] = box;
  }
  body()->addLayout(grid);
}

// Reads the orders stored by the last onOK, not the boxes on screen. The loop stops before 0, so 0
// comes back both when only order 0 is chosen and when nothing is.
int CApproxDia::GetHighestOrder() const {
  for (int i = 9; i > 0; --i)
    if (m_bOrder[static_cast<std::size_t>(i)]) return i;
  return 0;
}

bool CApproxDia::onInitDialog() {
  for (std::size_t i = 0; i < 10; ++i) m_checks[i]->setChecked(m_bOrder[i]);
  return true;
}

bool CApproxDia::onOK() {
  for (std::size_t i = 0; i < 10; ++i) m_bOrder[i] = m_checks[i]->isChecked();
  return true;
}

CBeilage::CBeilage(const QString& label, QWidget* parent)
    : CFieldDialog(215, tr("Dialog"), parent), m_strGiven(label) {
  auto* edit = AddEdit(154);
  edit->setMinimumWidth(260);
  // Any text is accepted, an empty label included.
  Bind(edit, [this] { return m_strLabel; },
       [this](const std::string& text) {
         m_strLabel = Text(text);
         return std::string();
       });
}

// m_strGiven is never changed by typing, so opening the same dialog again starts from the given
// label and not from the last text entered.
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
  // Both lower limits lie above zero, so neither a zero nor a negative base or constant is within
  // range. The locals carry a trailing underscore because the constructor's parameters already use
  // the plain names.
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

// The choice has no member of its own: it is read from the user profile on every opening and
// written back by onOK, whether or not it changed.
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
  Bind(amplitude, [this] { return Text(FieldText(m_dMaxAmplitude, kDoubleFieldDigits)); },
       TakeDouble(m_dMaxAmplitude));
  Bind(window, [this] { return Text(FieldText(m_dWindow, kDoubleFieldDigits)); },
       TakeDouble(m_dWindow));
}

CLine_Width::CLine_Width(QWidget* parent) : CFieldDialog(260, tr("Linienstärke"), parent) {
  auto* edit = AddEdit(678);
  // Width from 1 to 1000, both included.
  Bind(edit, [this] { return QString::number(m_nWidth); }, TakeWhole<int>(m_nWidth, 1, 1000));
}

CWatchIter::CWatchIter(QWidget* parent) : kvgui::DialogBase(406, parent) {
  setWindowTitle(tr("Automatische Iterationsüberwachung"));
  auto* form = new QFormLayout;
  m_edit = new QLineEdit(this);
  m_edit->setObjectName("324");
  form->addRow(new QLabel(tr("Anzahl der Response Dateien"), this), m_edit);
  body()->addLayout(form);
  // Only the caption changes; the button keeps its OK role and still leads to onOK.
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
