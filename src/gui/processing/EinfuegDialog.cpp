/*
 * Takes the point count, the insertion method and the output name for a CEinfueg record. m_single
 * separates the two uses: a single file has an editable output name and ranges, a project shows a
 * name pattern and hides the range button. Ranges go straight into the record when they are
 * defined, whereas the other inputs are stored by onOK once all checks have passed.
 */
#include "gui/processing/EinfuegDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "core/documents/KolvarDoc.h"
#include "core/general/DataExchange.h"
#include "gui/grid/GridDlg.h"
#include "gui/processing/Bereich.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace kvgui {

namespace {
using kvgui::text::Q;
}  // namespace

CEinfuegDialog::CEinfuegDialog(CEinfueg& command, const QString& title, bool singleFile, QWidget* parent)
    : DialogBase(1545, parent), m_cmd(command), m_single(singleFile) {
  setWindowTitle("Datenpunkte Einfuegen");
  // The limits are taken from the document's first file at the moment of the click, so the
  // document must hold at least one file by then.
  m_defineRanges = [this](CutList& ranges) {
    const CKolvarDoc& doc = m_cmd.Document();
    const CInputfileinfo& r = doc.m_files.front();
    CBereich dlg(ranges, doc.m_folder + r.FileName, r.StartSample, r.EndSample, static_cast<float>(r.SampleRate), this);
    return dlg.doModal();
  };
  auto* form = new QFormLayout;
  m_title = new QLabel(title, this);
  SetControlId(m_title, 141);
  form->addRow("Dateiname:", m_title);
  m_rate = new QLabel(this);
  SetControlId(m_rate, 195);
  form->addRow("Frequenz:", m_rate);
  m_output = new QLineEdit(this);
  SetControlId(m_output, 161);
  form->addRow("&Ausgabedatei:", m_output);
  m_count = new QLineEdit(this);
  SetControlId(m_count, 307);
  form->addRow("Punkteanzahl", m_count);
  body()->addLayout(form);
  auto* method = new QGroupBox("Methode", this);
  auto* ml = new QVBoxLayout(method);
  m_every = new QRadioButton("Einfügen eines Punktes nach x Punkten", method);
  m_each = new QRadioButton("Einfügen mehrerer Punkte nach jedem Punkt", method);
  SetControlId(m_every, 483);
  SetControlId(m_each, 484);
  ml->addWidget(m_every);
  ml->addWidget(m_each);
  body()->addWidget(method);
  m_ranges = MakeDialogButton(this, 583, "Bereiche def.");
  body()->addWidget(m_ranges);
  connect(m_ranges, &QPushButton::clicked, this, &CEinfuegDialog::OnDefineRanges);
}

bool CEinfuegDialog::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  m_rate->setText(Q(m_cmd.RateText()));
  // Record and controls start from the same defaults, whatever the record held before: one point,
  // first method.
  m_every->setChecked(true);
  m_cmd.m_method = 0;
  m_cmd.m_pointCount = 1;
  m_count->setText("1");
  if (m_single) {
    m_output->setText(Q(m_cmd.OutputName()));
  } else {
    m_output->setText(Q(m_cmd.ProjectPattern()));
    // The pattern is for display only, and onOK accordingly does not read this field for a
    // project.
    m_output->setEnabled(false);
    m_ranges->hide();
  }
  return true;
}

void CEinfuegDialog::OnDefineRanges() {
  // Leaving the range dialog without accepting drops all ranges, including those defined earlier.
  // CBereich also ends this way when its list is empty.
  if (m_defineRanges(m_cmd.m_ranges) != QDialog::Accepted) m_cmd.m_ranges.clear();
}

bool CEinfuegDialog::onOK() {
  const FieldValue<int> v = ReadIntField(m_count->text().toStdString());
  // The value is dereferenced only if the text could be read; otherwise the reader's own message
  // is used. 0 is read but fails the range check, so both kinds of failure end in the one message
  // below, before *v.value is needed again.
  std::string message = v ? CheckIntRange(*v.value, 1, 9999999) : v.message;
  if (!message.empty()) {
    kv::userReport().show(message, "", kv::MsgIcon::Error);
    return false;
  }
  // The name is checked after the count, so a wrong count is reported first. A refused name leaves
  // count and method in the record unchanged.
  if (m_single && !m_cmd.AcceptOutputName(m_output->text().toStdString())) return false;
  m_cmd.m_pointCount = *v.value;
  m_cmd.m_method = m_each->isChecked() ? 1 : 0;
  return true;
}

}  // namespace kvgui
