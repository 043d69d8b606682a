/*
 * Builds the dialog in which the user picks channels, the plot layout and the picture or Word
 * output, and turns the entries into one plain settings struct. The constructor creates the
 * widgets with this dialog as parent and ties the Word fields to the Word box. Settings() then
 * reads the widgets and changes nothing, so it can be called once the dialog has closed, as long
 * as the object still exists. A channel is identified by its row in the list, not by its name.
 */
#include "gui/plots/OneDimOutputDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/framework/QtText.h"
#include "office/TextDocument.h"

namespace kvgui {

using kvgui::text::T;

COneDimOutputDlg::COneDimOutputDlg(const std::vector<std::string>& channelNames, const QString& folder,
                                   QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(T("Auto-Plot"));
  auto* layout = new QVBoxLayout(this);
  m_channels = new QListWidget(this);
  int number = 1;
  for (const std::string& name : channelNames) {
    // The number is padded to two digits, so the first row starts with "01". The name goes in
    // last, so a "%1" inside a channel name is not replaced.
    auto* item = new QListWidgetItem(QStringLiteral("%1  %2").arg(number++, 2, 10, QLatin1Char('0')).arg(QString::fromStdString(name)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    m_channels->addItem(item);
  }
  layout->addWidget(m_channels);
  auto* form = new QFormLayout;
  m_perPlot = new QSpinBox(this);
  m_perPlot->setRange(1, 16);
  form->addRow(T("Kanäle je Plot"), m_perPlot);
  m_folder = new QLineEdit(folder, this);
  form->addRow(T("Verzeichnis"), m_folder);
  layout->addLayout(form);
  m_pictures = new QCheckBox(T("Ausgabe in Graphik-Datei"), this);
  m_pictures->setChecked(true);
  m_allPerFile = new QCheckBox(T("Alle ausgewählten Kanäle je Datei"), this);
  m_allPerFile->setChecked(true);
  m_word = new QCheckBox(T("Ausgabe in Winword"), this);
  m_severalWord = new QCheckBox(T("mehrere Worddateien anlegen"), this);
  layout->addWidget(m_pictures);
  layout->addWidget(m_word);
  layout->addWidget(m_severalWord);
  layout->addWidget(m_allPerFile);
  auto* wordForm = new QFormLayout;
  m_template = new QLineEdit(this);
  m_key = new QLineEdit(QStringLiteral("#+Bild+#"), this);
  wordForm->addRow(T("Word Vorlage"), m_template);
  wordForm->addRow(T("Schlüsselwort"), m_key);
  layout->addLayout(wordForm);
  const auto enableWord = [this] {
    m_template->setEnabled(m_word->isChecked());
    m_key->setEnabled(m_word->isChecked());
    m_severalWord->setEnabled(m_word->isChecked());
  };
  connect(m_word, &QCheckBox::toggled, this, enableWord);
  // toggled() is emitted on a change only, so the first state has to be set by hand. The Word box
  // starts unchecked, which greys its three dependent fields.
  enableWord();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

OneDimOutputSettings COneDimOutputDlg::Settings() const {
  OneDimOutputSettings s;
  // Rows count from 0 and channels from 1: with rows 0 and 2 checked the result is channels 1 and
  // 3, in list order.
  for (int i = 0; i < m_channels->count(); ++i)
    if (m_channels->item(i)->checkState() == Qt::Checked) s.channels.push_back(i + 1);
  s.perPlot = m_perPlot->value();
  s.allPerFile = m_allPerFile->isChecked();
  s.pictures = m_pictures->isChecked();
  s.folder = m_folder->text().toStdString();
  s.word = m_word->isChecked();
  s.severalWordFiles = m_severalWord->isChecked();
  s.wordTemplate = m_template->text().toStdString();
  s.wordKey = m_key->text().toStdString();
  // The key may carry the picture size ("#+Bild\\80x60+#", millimetres).
  const kv::office::KeyPictureSize size = kv::office::parseKeyPictureSize(s.wordKey);
  // Unless both numbers are positive, the picture size stays as the settings struct was created.
  if (size.width > 0 && size.height > 0) {
    s.pictureWidthMm = size.width / 2.5;
    s.pictureHeightMm = size.height / 2.5;
  }
  return s;
}

}  // namespace kvgui
