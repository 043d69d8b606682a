/*
 * Takes the reduction factor, the point rule and the output name for a command. The factor follows
 * the typing into the record whenever the text is a whole number, whereas rule and name are read
 * in onOK(). That ends with AcceptFactor(), whose answer decides whether OK succeeds.
 */
#include "gui/processing/ReduktionDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "gui/framework/QtText.h"
#include "gui/processing/DialogParts.h"

namespace kvgui {

CReduktionDialog::CReduktionDialog(CReduktion& command, const QString& title, bool singleFile,
                                   QWidget* parent)
    : DialogBase(143, parent), m_cmd(command), m_single(singleFile) {
  setWindowTitle("Daten - Reduktion");
  auto* form = new QFormLayout;
  AddTitleAndOutput(this, form, title, m_title, m_output);
  m_frequency = new QLabel(this);
  SetControlId(m_frequency, 195);
  form->addRow("", m_frequency);
  m_factor = new QLineEdit(this);
  SetControlId(m_factor, 307);
  m_factor->setValidator(new QIntValidator(-999999, 99999, m_factor));
  form->addRow("Reduktionsfaktor:", m_factor);
  body()->addLayout(form);

  auto* rules = new QGroupBox("Reduktion", this);
  auto* rulesLayout = new QVBoxLayout(rules);
  m_group = new QButtonGroup(this);
  const char* texts[] = {"Maxima", "Minima", "Extrema", "Mittelwerte", "Stichprobe",
                         "Stichprobe (zufällig)"};
  for (int r = 0; r < 6; ++r) {
    m_rules[r] = new QRadioButton(texts[r], rules);
    SetControlId(m_rules[r], 308 + r);
    // The group id is the rule number that onOK() stores, so the order of the texts must match the
    // command's rules.
    m_group->addButton(m_rules[r], r);
    rulesLayout->addWidget(m_rules[r]);
  }
  body()->addWidget(rules);

  // Any rule takes the factor; choosing one shows the stored factor again.
  connect(m_group, &QButtonGroup::idClicked, this, [this](int) {
    m_factor->setEnabled(true);
    m_factor->setText(QString::number(m_cmd.m_factor));
  });
  connect(m_factor, &QLineEdit::textChanged, this, [this](const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    // Text that is no number keeps the last factor: erasing 10 key by key leaves 1, which a click
    // on a rule shows again.
    if (ok) m_cmd.m_factor = v;
  });
}

bool CReduktionDialog::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  // The proposal replaces the factor the record held, and the first rule is preset whatever rule
  // the record has.
  m_cmd.m_factor = m_cmd.ProposedFactor();
  m_rules[0]->setChecked(true);
  // The rate's caption (its first line) in the dialog's language, the rate as it is.
  const std::string frequency = m_cmd.FrequencyText();
  // Without a line break find() gives npos, for which the second substr() would throw; the size
  // makes the rest empty instead.
  const std::size_t lineEnd = std::min(frequency.find('\n'), frequency.size());
  m_frequency->setText(text::T(frequency.substr(0, lineEnd).c_str()) + Q(frequency.substr(lineEnd)));
  m_factor->setText(QString::number(m_cmd.m_factor));
  m_output->setText(Q(m_cmd.ProposedOutputName()));
  m_output->setEnabled(m_cmd.OutputNameEditable());
  return true;
}

bool CReduktionDialog::onOK() {
  bool ok = false;
  m_cmd.m_factor = m_factor->text().toInt(&ok);
  // Unlike during typing, unreadable text counts as 0 here and goes on to AcceptFactor().
  if (!ok) m_cmd.m_factor = 0;
  m_cmd.m_rule = std::max(0, m_group->checkedId());
  if (m_single && !m_cmd.AcceptOutputName(S(m_output->text()))) return false;
  return m_cmd.AcceptFactor();
}

}  // namespace kvgui
