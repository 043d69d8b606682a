/*
 * The constructor builds the widgets and opens the document's first file for the labels of the
 * speed list, onInitDialog then fills in the defaults, and onOK checks the order and copies the
 * widgets into m_settings. The document is held by reference, so it has to outlive the dialog. The
 * speed list and m_speedChannels are filled in step, and onOK relies on their indexes matching.
 */
#include "gui/frequency/OrderCutDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "platform/Format.h"

namespace kvgui {

COrdget::COrdget(CKolvarDoc& doc, QWidget* parent) : DialogBase(1569, parent), m_doc(doc) {
  setWindowTitle("Ausschneiden von Ordnungen (Wavelet)");
  auto* form = new QFormLayout;
  m_name = new QLabel(this);
  form->addRow("Datname", m_name);
  m_output = new QLineEdit(this);
  m_output->setMaxLength(255);
  form->addRow("&Ausgabedatei:", m_output);
  m_speed = new QComboBox(this);
  form->addRow("Drehzahlkanal:", m_speed);
  m_block = new QComboBox(this);
  m_block->addItems({"256", "512", "1024", "2048", "4096", "8192", "16384"});
  form->addRow(QString::fromUtf8("Blockgröße:"), m_block);
  body()->addLayout(form);

  auto* row = new QHBoxLayout;
  auto* order = new QGroupBox("Ordnung", this);
  auto* orderLayout = new QVBoxLayout(order);
  m_order = new QLineEdit(order);
  orderLayout->addWidget(m_order);
  row->addWidget(order);
  auto* method = new QGroupBox("Methode", this);
  auto* methodLayout = new QVBoxLayout(method);
  m_only = new QRadioButton("nur Ordnung", method);
  m_removed = new QRadioButton("Ordung herausschneiden", method);
  methodLayout->addWidget(m_only);
  methodLayout->addWidget(m_removed);
  row->addWidget(method);
  body()->addLayout(row);
  setMinimumWidth(380);

  // The first file is read once for its channel names.
  if (!doc.m_files.empty()) {
    const CInputfileinfo& first = doc.m_files.front();
    m_name->setText(QString::fromStdString(first.FileName));
    std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(doc.m_folder + first.FileName), first.FormatCode));
    if (f) {
      m_valid = true;
      // Starts at 1, so the first entry of m_channels is not offered. With m_channels 1, 4, 7 the
      // list holds 4 and 7, and index 1 stands for channel 7.
      for (std::size_t k = 1; k < doc.m_channels.size(); ++k) {
        const int c = static_cast<int>(doc.m_channels[k]);
        m_speedChannels.push_back(c);
        m_speed->addItem(QString::fromStdString(kv::format("%02d", c) + "-" + f->GetChannelName(c)));
      }
    }
  }
}

OrderCutJob COrdget::job() const {
  OrderCutJob j;
  j.dataDirectory = m_doc.m_folder;
  j.files = m_doc.m_files;
  j.channels = m_doc.m_channels;
  return j;
}

bool COrdget::onInitDialog() {
  // m_valid is set only once the constructor has opened the first file; an empty file list leaves
  // it false too.
  if (!m_valid) return false;
  m_only->setChecked(true);
  m_speed->setCurrentIndex(0);
  // Index 2 is 1024.
  m_block->setCurrentIndex(2);
  m_order->setText("1");
  const std::string name = OrderCutDefaultName(job());
  m_output->setText(QString::fromStdString(name));
  // The name can be edited only when the document has exactly one file.
  m_output->setEnabled(m_doc.m_files.size() == 1);
  return true;
}

bool COrdget::onOK() {
  bool ok = false;
  const double order = m_order->text().toDouble(&ok);
  if (!ok || order < 0.01 || order > 100.0) {
    QMessageBox::warning(this, windowTitle(), "Bitte einen Wert zwischen 0.01 und 100 eingeben.");
    return false;
  }
  const int entry = m_speed->currentIndex();
  // With an empty speed list currentIndex is -1, and the channel becomes 0.
  m_settings.speedChannel = entry >= 0 && entry < static_cast<int>(m_speedChannels.size()) ? m_speedChannels[entry] : 0;
  m_settings.blockSize = m_block->currentText().toUInt();
  m_settings.method = m_removed->isChecked() ? 2 : 1;
  m_settings.order = static_cast<float>(order);
  m_settings.outputName = m_output->text().toStdString();
  return true;
}

}  // namespace kvgui
