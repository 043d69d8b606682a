/*
 * Asks for two thresholds and ends with one of three action flags set, next to the values read
 * from the fields. Opening shows the current thresholds and enables the two correcting buttons
 * only when m_firstSearch is 0. The action handlers set their own flag, clear the other two and
 * call readValues before accepting. Because readValues also clears m_firstSearch, showing the same
 * object again offers the corrections.
 */
#include "gui/processing/Stoer.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <cstdlib>

#include "gui/grid/GridDlg.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"
#include "platform/CLocale.h"

namespace kvgui {

namespace {
using kvgui::text::Q;
// Parsing stops at the first character that is no part of a number, so the field text "95.000 %"
// reads as 95.0 and the percent sign need not be removed.
double read(const QLineEdit* e) { return kv::strtodC(e->text().toStdString().c_str(), nullptr); }
}  // namespace

CStoer::CStoer(double confidence, double allowedDifference, QWidget* parent)
    : DialogBase(208, parent), m_allowedDifference(allowedDifference), m_confidence(confidence) {
  setWindowTitle(Q("Störungsbehebung"));
  auto* form = new QFormLayout;
  m_differenceEdit = new QLineEdit(this);
  SetControlId(m_differenceEdit, 324);
  form->addRow(Q("erlaubte Differenz"), m_differenceEdit);
  m_confidenceEdit = new QLineEdit(this);
  SetControlId(m_confidenceEdit, 500);
  form->addRow(Q("Vertrauensbereich in %"), m_confidenceEdit);
  body()->addLayout(form);
  auto* row = new QHBoxLayout;
  m_nextButton = MakeDialogButton(this, 4, Q(kv::LoadString(35587)));
  m_correctButton = MakeDialogButton(this, 501, Q("Korrigieren"));
  m_correctAllButton = MakeDialogButton(this, 3, Q("Alle Korrigieren"));
  row->addWidget(m_nextButton);
  row->addWidget(m_correctButton);
  row->addWidget(m_correctAllButton);
  body()->addLayout(row);
  // The actions end the dialog; the only other way out is "Abbruch".
  buttons()->button(QDialogButtonBox::Ok)->hide();
  buttons()->button(QDialogButtonBox::Cancel)->setText(Q("Abbruch"));
  connect(m_correctButton, &QPushButton::clicked, this, &CStoer::OnCorrect);
  connect(m_correctAllButton, &QPushButton::clicked, this, &CStoer::OnCorrectAll);
  connect(m_nextButton, &QPushButton::clicked, this, &CStoer::OnNextFault);
}

bool CStoer::onInitDialog() {
  // The available geometry leaves out areas reserved by the desktop, such as a task bar, so the
  // title bar is not placed beneath one.
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().topLeft());
  m_confidenceEdit->setText(Q(kv::format("%5.3f", m_confidence) + " %"));
  m_differenceEdit->setText(Q(kv::format("%5.3f", m_allowedDifference)));
  const bool later = m_firstSearch == 0;
  m_correctButton->setEnabled(later);
  m_correctAllButton->setEnabled(later);
  // The same button starts the search and continues it, so its text follows m_firstSearch; the
  // constructor's text is only the starting one.
  m_nextButton->setText(Q(kv::LoadString(later ? 35588 : 35587)));
  return true;
}

void CStoer::readValues() {
  m_confidence = read(m_confidenceEdit);
  m_allowedDifference = read(m_differenceEdit);
  m_firstSearch = 0;
}

void CStoer::OnCorrect() {
  m_correct = 1, m_correctAll = 0, m_nextFault = 0;
  readValues();
  // The qualified call goes straight to QDialog::accept without virtual dispatch, so no override
  // in a derived class takes part.
  QDialog::accept();
}

void CStoer::OnCorrectAll() {
  m_correctAll = 1, m_correct = 0, m_nextFault = 0;
  readValues();
  QDialog::accept();
}

void CStoer::OnNextFault() {
  m_nextFault = 1, m_correct = 0, m_correctAll = 0;
  const double confidence = read(m_confidenceEdit);
  // Both limits are excluded: 0 and 100 are refused, 99.9 passes, and NaN fails the comparison
  // too. A refused entry keeps the dialog open and leaves both threshold members as they were,
  // because readValues runs only after this test.
  if (!(confidence > 0.0 && confidence < 100.0)) {
    kv::userReport().show(kv::LoadString(299), kv::LoadString(35401), kv::MsgIcon::Error);
    return;
  }
  readValues();
  QDialog::accept();
}

}  // namespace kvgui
