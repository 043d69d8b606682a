/*
 * Builds the calibration dialog, checks the chosen template and hands the entered texts over.
 * Typed and browsed paths both end in TakeTemplate, which alone decides whether the output button
 * is enabled. Accept copies the edit fields into m_texts and into the profile, from which the
 * constructor fills them next time. The texts are therefore only valid after the dialog was
 * accepted, while the template path changes as soon as a template is taken.
 */
#include "gui/reports/WordKalib.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <fstream>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Key_for_Word.h"
#include "core/services/OfficeConversions.h"
#include "gui/framework/QtText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

using kvgui::text::Q;
using kvgui::text::T;

namespace {

// The profile keys of the four texts, in the order of the sheet's texts.
constexpr std::array<const char*, 4> kWordKalibKeys{"KMDSnr", "Lever", "M-System", "Techniker"};

}  // namespace

CWordKalib::CWordKalib(kv::Profile& profile, QWidget* parent) : QDialog(parent), m_profile(profile) {
  setWindowTitle(T("Kalibrierung in WinWord"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* browse = new QPushButton(T("Document Vorlage:"), this);
  m_template = new QLineEdit(this);
  m_template->setMinimumWidth(300);
  row->addWidget(browse);
  row->addWidget(m_template);
  layout->addLayout(row);
  m_fileName = new QLabel(QStringLiteral("-> "), this);
  layout->addWidget(m_fileName);
  auto* settings = new QGroupBox(T("Einstellungen"), this);
  auto* form = new QFormLayout(settings);
  const std::array<const char*, 4> labels{"KMD Snr:", "Hebelarmlänge:", "Messsystem:", "Techniker:"};
  // The label, the edit field, the profile key and the entry in m_texts share the index i, so a
  // reordering has to be made in all of them: index 1 is "Hebelarmlänge:" and the key "Lever".
  for (std::size_t i = 0; i < m_edits.size(); ++i) {
    m_edits[i] = new QLineEdit(Q(m_profile.getString("Wordausgabe", kWordKalibKeys[i], "")), settings);
    form->addRow(T(labels[i]), m_edits[i]);
  }
  layout->addWidget(settings);
  auto* buttons = new QHBoxLayout;
  m_output = new QPushButton(T("Ausgabe"), this);
  m_output->setEnabled(false);
  m_output->setDefault(true);
  auto* cancel = new QPushButton(T("Abbrechen"), this);
  buttons->addStretch();
  buttons->addWidget(m_output);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  // editingFinished comes on Enter or when the field loses the focus, not per keystroke, so a
  // half-typed path is not tested against the disk.
  connect(m_template, &QLineEdit::editingFinished, this, [this] { TakeTemplate(m_template->text().toStdString()); });
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, {}, {}, T("Word-Dokumente (*.doc *.docx);;Alle Dateien (*.*)"));
    // Cancel keeps the template chosen before.
    TakeTemplate(path.isEmpty() ? m_templatePath : path.toStdString());
  });
  connect(m_output, &QPushButton::clicked, this, &CWordKalib::Accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts from the state without a template: the button is off and the label is bare until the new
// path has passed. An empty path ends there without a message; a path that cannot be opened is
// reported and cleared, so GetTemplatePath does not return it.
void CWordKalib::TakeTemplate(const std::string& path) {
  m_templatePath = path;
  m_output->setEnabled(false);
  m_fileName->setText(QStringLiteral("-> "));
  if (m_templatePath.empty()) return;
  if (!std::ifstream(m_templatePath, std::ios::binary)) {
    kv::userReport().show(m_templatePath + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    m_templatePath.clear();
    return;
  }
  // The name is cut at both separators, so "c:\docs/a.docx" and "c:\docs\a.docx" both show as "->
  // a.docx".
  m_fileName->setText(QStringLiteral("-> ") + Q(std::string(CFilename(m_templatePath).GetFileName('/').GetFileName('\\'))));
  // The template is read once here, so a document that is none is told before the output.
  std::vector<CKey_for_Word> keys;
  CollectWordTemplateKeys(CFilename(m_templatePath), keys);
  m_output->setEnabled(true);
}

// Cancel goes to reject instead, which leaves the profile and m_texts as they were.
void CWordKalib::Accept() {
  for (std::size_t i = 0; i < m_edits.size(); ++i) {
    m_texts[i] = m_edits[i]->text().toStdString();
    m_profile.writeString("Wordausgabe", kWordKalibKeys[i], m_texts[i]);
  }
  accept();
}

}  // namespace kvgui
