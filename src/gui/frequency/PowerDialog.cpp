/*
 * Gathers the spectrum settings and runs the computation on a worker thread while the dialog stays
 * open. onInitDialog fills the defaults, onOK starts the thread, the observer posts progress back
 * to the dialog's thread, and onWorkerEnded closes the dialog. m_thread doubles as the running
 * flag: it is non-null from the start until onWorkerEnded clears it. The worker writes m_result
 * and m_outputs, which the dialog reads only after waiting for the thread.
 */
#include "gui/frequency/PowerDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QMetaObject>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "platform/Format.h"
#include "gui/framework/QtText.h"

namespace kvgui {

namespace {
using kvgui::text::Q;
QString fixed3(double v) { return Q(kv::format("%.3f", v)); }
}  // namespace

// Progress of the run, called on the worker thread: handed to the dialog's thread.
class CPower::Observer : public PsdObserver {
 public:
  explicit Observer(CPower* dlg) : m_dlg(dlg) {}
  void statusLines(const std::string& upper, const std::string& lower) override {
    // Widgets may be touched only on their own thread, so the call is queued. The texts are
    // captured as copies because it runs after this method has returned.
    QMetaObject::invokeMethod(m_dlg, [d = m_dlg, u = Q(upper), l = Q(lower)] {
      d->m_upper->setText(u);
      d->m_lower->setText(l);
    }, Qt::QueuedConnection);
  }
  void progressRange(int maximum) override {
    QMetaObject::invokeMethod(m_dlg, [d = m_dlg, maximum] {
      d->m_progress->setRange(0, maximum);
      d->m_progress->setValue(0);
    }, Qt::QueuedConnection);
  }
  void progressPosition(int position) override {
    QMetaObject::invokeMethod(m_dlg, [d = m_dlg, position] { d->m_progress->setValue(position); },
                              Qt::QueuedConnection);
  }

 private:
  CPower* m_dlg;
};

CPower::CPower(CKolvarDoc& doc, QWidget* parent) : DialogBase(161, parent), m_doc(doc) {
  // onInitDialog takes the front of this list without a further check.
  if (doc.m_files.empty()) throw std::invalid_argument("power spectrum of a document without files");
  setWindowTitle(text::T("Leistungsdichtespektrum"));

  auto* info = new QGroupBox("Benutzer - Information", this);
  auto* infoForm = new QFormLayout(info);
  m_nyquist = new QLineEdit(info);
  m_nyquist->setEnabled(false);
  m_deltaF = new QLineEdit(info);
  m_deltaF->setEnabled(false);
  infoForm->addRow("Nyquist Frequenz", m_nyquist);
  infoForm->addRow("delta f", m_deltaF);
  // The table output is not offered by this dialog; its box exists, hidden, for the record.
  m_table = new QCheckBox("Ausgabe als Excel-File", info);
  m_table->setVisible(false);
  m_table->setEnabled(false);
  body()->addWidget(info);

  auto* form = new QFormLayout;
  m_output = new QLineEdit(this);
  form->addRow("Ausgabedatei", m_output);
  m_block = new QComboBox(this);
  m_block->addItems({"256", "512", "1024", "2048", "4096", "8192", "16384", "32768"});
  form->addRow("Blockgroesse", m_block);
  m_window = new QComboBox(this);
  // Each entry shows in the program's language and carries the value the run reads.
  const std::pair<const char*, const char*> windows[] = {{"Rechteck", "Rectangle"}, {"Hanning", "Hanning"}, {"Hamming", "Hamming"}};
  for (const auto& [shown, value] : windows) m_window->addItem(kvgui::text::T(shown), QString(value));
  form->addRow("Window-Typ", m_window);
  m_averaging = new QComboBox(this);
  m_averaging->addItem(kvgui::text::T("Mittelwert"), QStringLiteral("Mean"));
  m_averaging->addItem(kvgui::text::T("Peak Hold"), QStringLiteral("Peak Hold"));
  form->addRow(QString::fromUtf8("Mittelung"), m_averaging);
  m_overlap = new QLineEdit(this);
  form->addRow(QString::fromUtf8("Überlappung in %"), m_overlap);
  m_spectral = new QCheckBox(" Ausgabe für KOLVAR spectral", this);
  form->addRow(m_spectral);
  m_noise = new QLineEdit(this);
  m_noise->setVisible(false);
  m_noise->setEnabled(false);
  body()->addLayout(form);

  auto* work = new QGroupBox("Arbeitsfortschritt:", this);
  auto* workLayout = new QVBoxLayout(work);
  m_upper = new QLabel(work);
  m_lower = new QLabel(work);
  m_progress = new QProgressBar(work);
  workLayout->addWidget(m_upper);
  workLayout->addWidget(m_lower);
  workLayout->addWidget(m_progress);
  body()->addWidget(work);
  setMinimumWidth(380);
  buttons()->button(QDialogButtonBox::Cancel)->setText("Abbruch");

  connect(m_block, &QComboBox::currentIndexChanged, this, [this] { onBlockSizeChanged(); });
  connect(m_spectral, &QCheckBox::toggled, this, [this](bool on) { m_settings.writeCsv = on; });
}

CPower::~CPower() {
  // The worker uses members of this object, so they must not be destroyed before it has ended.
  // Setting the flag first asks the run to stop early; the wait blocks until it does.
  if (m_thread) {
    m_cancel = true;
    m_thread->wait();
  }
}

bool CPower::onInitDialog() {
  m_window->setCurrentIndex(0);
  // Index 2 is 1024. The change signal already calls onBlockSizeChanged here, with m_rate not yet
  // set from the file.
  m_block->setCurrentIndex(2);
  m_averaging->setCurrentIndex(0);
  m_overlap->setText("0");
  m_noise->setText("-72");
  const CInputfileinfo& first = m_doc.m_files.front();
  m_rate = first.SampleRate;
  m_nyquist->setText(fixed3(m_rate * 0.5));
  // Repeated now that m_rate holds the file's rate, otherwise the line spacing would still show
  // the value for the old rate.
  onBlockSizeChanged();
  if (m_doc.m_files.size() == 1) {
    m_settings.outputName =
        MakeOutputFileName(CFilename("test.PSD"), first.FormatCode, FT_RPC_MATRIX, first.FileName, "", 0, 0);
    m_output->setText(Q(m_settings.outputName));
    m_output->setEnabled(true);
  } else {
    // Only a display text for several files: onOK does not copy it into the settings.
    m_output->setText("*.PSD");
    m_output->setEnabled(false);
  }
  return true;
}

void CPower::onBlockSizeChanged() {
  m_settings.blockSize = m_block->currentText().toUInt();
  // The line spacing is rate over block size: a rate of 2048 with blocks of 1024 shows 2.000.
  if (m_settings.blockSize > 0) m_deltaF->setText(fixed3(m_rate / m_settings.blockSize));
}

bool CPower::onOK() {
  if (m_thread) return false;  // a run is going on
  // Takes the item data, not the caption, since the caption changes with the program's language.
  m_settings.window = m_window->currentData().toString().toStdString();
  m_settings.averaging = m_averaging->currentData().toString().toStdString();
  m_settings.blockSize = m_block->currentText().toUInt();
  bool ok = false;
  double p = m_overlap->text().toDouble(&ok);
  // An unreadable or out-of-range overlap does not stop the start; it is replaced by 50 percent,
  // and the field shows that.
  if (!ok || p < 0.0 || p > 99.0) {
    p = 50.0;
    m_overlap->setText("50");
  }
  // Percent becomes whole samples, rounded down: 33 percent of 1024 is 337.92, stored as 337.
  m_settings.overlap = static_cast<unsigned>(std::trunc(p * m_settings.blockSize / 100.0));
  // The field is hidden and keeps the "-72" from onInitDialog, which gives 7.2.
  m_settings.noiseDistance = std::abs(m_noise->text().toDouble()) / 10.0;
  m_settings.writeTable = false;
  m_settings.writeCsv = m_spectral->isChecked();
  if (m_doc.m_files.size() == 1) m_settings.outputName = m_output->text().toStdString();

  PsdJob job;
  job.dataDirectory = m_doc.m_folder;
  job.files = m_doc.m_files;
  job.channels = m_doc.m_channels;
  // Cleared before each start, because an earlier cancel leaves it set.
  m_cancel = false;
  m_observer = std::make_unique<Observer>(this);
  // The lambda shares ownership of the run, which therefore outlives this method. The observer is
  // passed as a bare pointer, and m_observer keeps it alive.
  auto run = std::make_shared<CPsdRun>(m_settings, std::move(job), m_cancel, m_observer.get());
  m_thread = QThread::create([this, run] {
    m_result = run->ComputePsd();
    m_outputs = run->Outputs();
  });
  // Connected before the start so that a very short run cannot finish unnoticed. The queued
  // connection brings onWorkerEnded to the dialog's thread.
  connect(m_thread, &QThread::finished, this, &CPower::onWorkerEnded, Qt::QueuedConnection);
  m_thread->start();
  return false;  // the dialog stays open while the worker runs
}

void CPower::onWorkerEnded() {
  // finished is emitted from the thread while it is still winding down, so wait for its real end
  // before releasing it.
  m_thread->wait();
  m_thread->deleteLater();
  m_thread = nullptr;
  // A cancel that arrives after the computation has completed still rejects. The qualified calls
  // go straight to QDialog and bypass the overrides, so this class's reject does not run again.
  if (m_cancel || m_result != 1) QDialog::reject();
  else QDialog::accept();
}

// During a run this only sets the flag and returns; onWorkerEnded does the closing later.
void CPower::reject() {
  m_cancel = true;
  // While the worker runs the dialog stays until it has noticed the flag.
  if (!m_thread) DialogBase::reject();
}

}  // namespace kvgui
