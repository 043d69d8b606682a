/*
 * Turns a set of check boxes into a word of bits and an optional template path. onInitDialog
 * spreads the incoming bits over the boxes, boxClicked keeps dependent boxes consistent after a
 * click, and onOK reads the boxes back and stores the word in the user profile. The template
 * controls follow the Excel box: hiding them also forgets the template.
 */
#include "gui/frequency/StatisticsChoiceDialog.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/Profile.h"
#include "platform/StringTable.h"

namespace kvgui {

namespace {
// The button's caption changes after the window is up, when the window's own texts were
// translated already: it comes from the numbered texts, which follow the language chosen.
QString setAllCaption(bool clears) { return QString::fromStdString(kv::LoadString(clears ? 35576 : 35575)); }
}  // namespace

CSubStatistik::CSubStatistik(int bits, QWidget* parent) : DialogBase(1620, parent), m_bits(bits) {
  setWindowTitle("Statistik");
  auto* group = new QGroupBox("Einstellungen", this);
  auto* col = new QVBoxLayout(group);
  auto box = [&](int id, const char* caption) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), this);
    b->setObjectName(QString::number(id));
    col->addWidget(b);
    return b;
  };
  m_text = box(118, "&Textfile");
  m_monitor = box(121, "Textfile auf &Monitor");
  m_printer = box(122, "Textfile auf &Drucker");
  m_excel = box(1044, "Excel-Ausgabe");
  m_dbase = box(119, "dBase-Ausgabe &hoch");
  m_dbase->setVisible(false);  // stands for no output any more
  m_setAll = new QPushButton(setAllCaption(false), this);
  // Keeps Enter from pressing this button in place of the dialog's default one.
  m_setAll->setAutoDefault(false);
  col->addWidget(m_setAll);
  m_templateLabel = new QLabel("Excelvorlage (optional):", this);
  col->addWidget(m_templateLabel);
  auto* row = new QHBoxLayout;
  m_templateEdit = new QLineEdit(this);
  m_templateEdit->setEnabled(false);
  m_templateEdit->setMinimumWidth(260);
  m_browse = new QPushButton("...", this);
  m_browse->setAutoDefault(false);
  row->addWidget(m_templateEdit);
  row->addWidget(m_browse);
  col->addLayout(row);
  body()->addWidget(group);
  // Uses clicked, which setChecked does not emit, so boxClicked and setAllClicked can change other
  // boxes without coming back here.
  for (QCheckBox* b : {m_text, m_monitor, m_printer, m_excel})
    connect(b, &QCheckBox::clicked, this, [this, b] { boxClicked(b); });
  connect(m_setAll, &QPushButton::clicked, this, [this] { setAllClicked(); });
  connect(m_browse, &QPushButton::clicked, this, [this] { browse(); });
}

bool CSubStatistik::onInitDialog() {
  m_text->setChecked(m_bits & 1);
  m_excel->setChecked(m_bits & 4);
  m_monitor->setChecked(m_bits & 2);
  m_printer->setChecked(m_bits & 8);
  // Bit 16 selects only the button's state and caption; the boxes are set from the other bits
  // alone.
  m_setAllToggle = (m_bits & 16) ? 1 : 0;
  m_setAll->setText(setAllCaption(m_setAllToggle));
  showTemplate(m_excel->isChecked());
  return true;
}

// Rebuilds the word from nothing, so bit 16 is lost and the hidden dBase box does not count. Text
// and Excel give 1 + 4 = 5.
void CSubStatistik::readChecks() {
  m_bits = (m_text->isChecked() ? 1 : 0) + (m_monitor->isChecked() ? 2 : 0) + (m_excel->isChecked() ? 4 : 0) +
           (m_printer->isChecked() ? 8 : 0);
}

void CSubStatistik::updateSetAllButton() {
  readChecks();
  m_setAllToggle = 0;
  m_setAll->setText(setAllCaption(false));
}

void CSubStatistik::showTemplate(bool shown) {
  for (QWidget* w : {static_cast<QWidget*>(m_templateEdit), static_cast<QWidget*>(m_browse),
                     static_cast<QWidget*>(m_templateLabel)})
    w->setVisible(shown);
  // Unchecking Excel discards the chosen path; checking it again starts with an empty field.
  if (!shown) {
    m_templateFlag = 0;
    m_template.clear();
    m_templateEdit->clear();
  }
}

// Applies the dependencies in both directions. Checking the printer on an empty form also checks
// text and monitor, giving 1 + 2 + 8 = 11; unchecking text then clears all three, while unchecking
// the monitor clears the printer but leaves text.
void CSubStatistik::boxClicked(QCheckBox* box) {
  const bool on = box->isChecked();
  if (box == m_text && !on) {
    m_monitor->setChecked(false);
    m_printer->setChecked(false);
  } else if (box == m_monitor) {
    if (on) m_text->setChecked(true);
    else m_printer->setChecked(false);
  } else if (box == m_printer && on) {
    m_text->setChecked(true);
    m_monitor->setChecked(true);
  } else if (box == m_excel) {
    showTemplate(on);
  }
  // A click on a single box resets the button to its set-all state, even when every box is now
  // checked.
  updateSetAllButton();
}

void CSubStatistik::setAllClicked() {
  m_setAllToggle = !m_setAllToggle;
  for (QCheckBox* b : {m_text, m_dbase, m_excel, m_monitor, m_printer}) b->setChecked(m_setAllToggle);
  m_setAll->setText(setAllCaption(m_setAllToggle));
  // Needed explicitly, as setChecked above does not trigger boxClicked for the Excel box.
  showTemplate(m_excel->isChecked());
}

std::string CSubStatistik::ChooseTemplate() {
  QFileDialog dlg(this, QString(), QString(), kvgui::text::T("Excel-Datei (*.xls *.xlsx);;Alle Dateien (*.*)"));
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setDefaultSuffix("xls");
  dlg.setOption(QFileDialog::ReadOnly, false);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().front().toStdString();
}

void CSubStatistik::browse() {
  const std::string path = ChooseTemplate();
  // A cancelled choice keeps the template picked before.
  if (path.empty()) return;
  m_templateFlag = 1;
  m_template = path;
  m_templateEdit->setText(QString::fromStdString(path));
}

bool CSubStatistik::onOK() {
  // setAllClicked leaves m_bits alone, so the boxes have to be read again here before the word is
  // stored.
  readChecks();
  kv::Profile::user().writeInt("Standard", "Standard_Stat", m_bits);
  return true;
}

void CSubStatistik::GetSelection(int* bits) const {
  if (bits) *bits = m_bits;
}

// The flag is 1 only while a browsed template is held, and path may be null when just the flag is
// wanted.
int CSubStatistik::GetExcelTemplate(std::string* path) const {
  if (path) *path = m_template;
  return m_templateFlag;
}

}  // namespace kvgui
