/*
 * Provides the steps that plot windows share for a Word report, and the dialog that picks template
 * and key. The dialog's LoadKeys reads the keys of a template into the combo box, and the chosen
 * key then yields the picture size and is what StartPlotReport repeats in the document. A report
 * runs from StartPlotReport through the caller's filling to FinishPlotReport, which saves and
 * closes it.
 */
#include "gui/reports/WordReport.h"

#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/general/Filename.h"
#include "gui/framework/QtText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

using kvgui::text::T;

std::pair<int, int> KeyPictureSizeMm(const std::string& key) {
  // The key's numbers are kept in the template's units, 2.5 to the millimetre.
  const kv::office::KeyPictureSize size = kv::office::parseKeyPictureSize(key);
  // One missing side makes the whole size 0 x 0, so callers never get half a size.
  if (size.width <= 0 || size.height <= 0) return {0, 0};
  // The cast cuts off fractions: 400 x 225 units give 160 x 90 mm, and 401 units still give 160.
  return {static_cast<int>(size.width / 2.5), static_cast<int>(size.height / 2.5)};
}

QString TemplateStartFolder() {
  const QString stored = QString::fromStdString(kv::Profile::user().getString("Last_used", "TemplatePath", "c:\\"));
  return QDir(stored).exists() ? stored : QDir::homePath();
}

std::unique_ptr<CMyWord> StartPlotReport(const std::string& templatePath, const std::string& key, int copies) {
  auto report = std::make_unique<CMyWord>();
  // Returning here destroys the report object, so the caller has nothing to close after a failed
  // start.
  if (!report->StartWord(templatePath, 0, "")) return nullptr;
  // The template already holds the key for one picture, so only a batch of two or more needs
  // copies.
  if (copies > 1) report->ReplicateTemplate(copies, key);
  return report;
}

// Closes the document whether or not saving worked, and only then returns the path; an empty
// result thus still means that the report is finished with.
std::string FinishPlotReport(CMyWord& report, const std::string& templatePath) {
  std::string saved = report.SaveDocument(templatePath, 1);
  report.CloseAndQuit();
  return saved;
}

CWordAusgabeDia::CWordAusgabeDia(QWidget* parent) : QDialog(parent) {
  setWindowTitle(T("Winword Ausgabe"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* row = new QHBoxLayout;
  m_template = new QLineEdit(this);
  m_template->setMinimumWidth(320);
  auto* browse = new QPushButton(QStringLiteral(".."), this);
  browse->setFixedWidth(32);
  row->addWidget(m_template);
  row->addWidget(browse);
  form->addRow(T("Vorlage-Datei"), row);
  m_keys = new QComboBox(this);
  form->addRow(T("Schlüsselwort"), m_keys);
  layout->addLayout(form);
  // The only way out with a result; Esc and the close box cancel.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  m_start = buttons->button(QDialogButtonBox::Ok);
  m_start->setText(T("Start Ausgabe"));
  m_start->setEnabled(false);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(m_template, &QLineEdit::editingFinished, this, &CWordAusgabeDia::LoadKeys);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, {}, TemplateStartFolder(),
                                                      T("Word-Dokumente (*.doc *.docx);;Alle Dateien (*.*)"));
    if (path.isEmpty()) return;
    // setText does not emit editingFinished, so the keys have to be loaded explicitly after
    // browsing.
    m_template->setText(path);
    LoadKeys();
  });
}

// Clears the old keys and disables the button first, so that the early returns for an empty path,
// a failed load or a template without keys cannot leave a key of another template selectable.
void CWordAusgabeDia::LoadKeys() {
  // A new template replaces the keys of the one before.
  m_keys->clear();
  m_start->setEnabled(false);
  if (m_template->text().isEmpty() || !m_choice.Load(m_template->text().toStdString(), kv::userReport())) return;
  for (const std::string& k : m_choice.KeyTexts()) m_keys->addItem(QString::fromStdString(k));
  if (m_keys->count() == 0) {
    kv::userReport().show(kv::LoadString(304), kv::LoadString(35401), kv::MsgIcon::Error);
    return;
  }
  m_keys->setCurrentIndex(0);
  m_start->setEnabled(true);
}

std::string CWordAusgabeDia::GetTemplatePath() const { return m_template->text().toStdString(); }

std::string CWordAusgabeDia::GetKey() const { return m_keys->currentText().toStdString(); }

std::pair<int, int> CWordAusgabeDia::GetPictureSize() const { return KeyPictureSizeMm(GetKey()); }

}  // namespace kvgui
