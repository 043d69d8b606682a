/*
 * Lets the user edit the scale limits of a waterfall display and choose an order number. Both
 * dialogs follow the same path: onInitDialog turns stored values into text, and onOK reads the
 * text back and decides by its return value whether the dialog may close. The scale dialog writes
 * straight into the caller's display, while the order dialog keeps its result for the caller to
 * fetch.
 */
#include "gui/plots/WaterScaleDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <cmath>
#include <cstdlib>

#include "core/general/DataExchange.h"
#include "gui/dialogs/FieldDialog.h"
#include "platform/Format.h"
#include "platform/CLocale.h"

namespace kvgui {

namespace {

// Five significant digits: 1234.567 appears as 1234.6. As onOK reads the text again, a value the
// user left alone comes back rounded in this way.
QString WaterG5(double v) { return QString::fromStdString(kv::format("%.5G", v)); }

// A scale value as typed: text that is no number counts as 0 (and is clamped as any value).
double WaterDecimal(const QLineEdit* e) {
  // A decimal comma is accepted, and reading stops at the first character that does not fit: "12,5
  // Hz" gives 12.5, but "1.234,5" becomes "1.234.5" and gives 1.234. Infinity and NaN count as 0.
  const std::string t = e->text().trimmed().replace(',', '.').toStdString();
  char* end = nullptr;
  const double v = kv::strtodC(t.c_str(), &end);
  return end && end != t.c_str() && std::isfinite(v) ? v : 0.0;
}

QLineEdit* WaterEdit(QWidget* parent, int id) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::number(id));
  return e;
}

}  // namespace

// The display is held by reference and changed in onOK, so it has to outlive the dialog.
CWaterScale::CWaterScale(WaterfallDisplay& display, double df, unsigned blockSize, bool speedUsed,
                         QWidget* parent)
    : DialogBase(173, parent), m_display(display), m_df(df), m_blockSize(blockSize), m_speedUsed(speedUsed) {
  setWindowTitle("Skalierung X, Y u. Z-Achse ");
  auto group = [&](const char* title, QLineEdit*& a, int ida, const char* la, QLineEdit*& b, int idb,
                   const char* lb) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* form = new QFormLayout(box);
    a = WaterEdit(this, ida);
    form->addRow(la, a);
    // An id of 0 means a group with one field; b is then left untouched, which is why the depth
    // group passes a dummy pointer.
    if (idb) {
      b = WaterEdit(this, idb);
      form->addRow(lb, b);
    }
    body()->addWidget(box);
  };
  QLineEdit* none = nullptr;
  group("Frequenz-Achse", m_fmin, 358, "Minimum [Hz]", m_fmax, 324, "Maximum [Hz]");
  group("Z-Achse (Amplitude)", m_ampMax, 325, "Maximum", m_ampMin, 359, "Minimum");
  group("Zeit- bzw. Drehzahl", m_xMax, 326, "Maximum", m_xMin, 360, "Minimum");
  group("Darstellungstiefe-Campbell", m_depth, 361, "[dB]", none, 0, "");
  m_keep = new QCheckBox("Skalierwerte beibehalten", this);
  m_keep->setObjectName("280");
  body()->addWidget(m_keep);
}

bool CWaterScale::onInitDialog() {
  const WaterfallDisplay& d = m_display;
  m_fmin->setText(WaterG5(d.fmin));
  m_fmax->setText(WaterG5(d.fmax));
  m_xMax->setText(WaterG5(d.xMax));
  m_xMin->setText(WaterG5(d.xMin));
  // The one pair of amplitude fields shows the logarithmic or the linear limits, whichever the
  // display uses at present.
  m_ampMax->setText(WaterG5(d.logarithmic ? d.logMax : d.ampMax));
  m_ampMin->setText(WaterG5(d.logarithmic ? d.logMin : d.ampMin));
  // The depth is stored as a ratio and shown in decibels: 100 appears as 40.
  m_depth->setText(WaterG5(20.0 * std::log10(d.depth)));
  // Keeping the values is the opposite of automatic scaling, hence the negation.
  m_keep->setChecked(!d.autoScale);
  const bool xUsed = d.mode == 1 && m_speedUsed;
  m_xMax->setEnabled(xUsed);
  m_xMin->setEnabled(xUsed);
  return true;
}

bool CWaterScale::onOK() {
  // The fields are collected without a check of their own, the disabled x fields included;
  // ApplyWaterfallScale receives them together with the line spacing and block size. The dialog
  // closes in every case.
  WaterfallScaleInput in;
  in.fmin = WaterDecimal(m_fmin);
  in.fmax = WaterDecimal(m_fmax);
  in.xMax = WaterDecimal(m_xMax);
  in.xMin = WaterDecimal(m_xMin);
  in.ampMax = WaterDecimal(m_ampMax);
  in.ampMin = WaterDecimal(m_ampMin);
  in.depthDb = WaterDecimal(m_depth);
  in.keep = m_keep->isChecked();
  ApplyWaterfallScale(m_display, in, m_df, m_blockSize);
  return true;
}

COrdnungDia::COrdnungDia(float order, QWidget* parent) : DialogBase(199, parent), m_order(order) {
  setWindowTitle("Anzeigen v. Ordnungen");
  auto* form = new QFormLayout;
  m_edit = WaterEdit(this, 453);
  form->addRow("zeichne Ord.", m_edit);
  auto* units = new QHBoxLayout;
  m_rpm = new QRadioButton("Upm", this);
  m_hz = new QRadioButton("Hz", this);
  units->addWidget(m_rpm);
  units->addWidget(m_hz);
  form->addRow("", units);
  body()->addLayout(form);
  // The captions fit the caller's loop: OK assigns one order and the dialog comes up again, Cancel
  // ends the series.
  buttons()->button(QDialogButtonBox::Ok)->setText("Zuweisen");
  buttons()->button(QDialogButtonBox::Cancel)->setText("Ende");
}

bool COrdnungDia::onInitDialog() {
  m_edit->setText(QString::fromStdString(FieldText(m_order, kFloatFieldDigits)));
  m_rpm->setChecked(true);
  return true;
}

bool COrdnungDia::onOK() {
  const FieldValue<double> v = ReadRealField(m_edit->text().toStdString());
  // Either the parse error or the range error ends up in message; an empty one means a number from
  // 0.001 to 1000. On an error the dialog stays open with the text selected for retyping, and
  // m_order keeps its old value.
  std::string message = v ? CheckRealRange(*v.value, 0.001, 1000.0, kFloatFieldDigits) : v.message;
  if (!message.empty()) {
    ShowFieldMessage(message);
    m_edit->setFocus();
    m_edit->selectAll();
    return false;
  }
  m_order = static_cast<float>(*v.value);
  return true;
}

}  // namespace kvgui
