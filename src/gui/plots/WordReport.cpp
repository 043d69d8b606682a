/*
 * Fills a template report and lets the user choose its template and key. Start hands out a report
 * object only once its template is open; ReplaceKey and InsertPicture then work on that one report
 * until Finish ends it, at the latest in the destructor. In the dialog, LoadKeys refills the key
 * box from the template path, and GetKey and GetPictureSize read whatever that box shows.
 */
#include "gui/plots/WordReport.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/general/Filename.h"
#include "gui/framework/QtText.h"
#include "platform/UserReport.h"

namespace kvgui {

using kvgui::text::T;

// The private constructor is out of reach of std::make_unique, hence the plain new. An empty path
// fails before start is tried. On failure the object is destroyed on return, so Finish also runs
// for a report that did not start.
std::unique_ptr<CWordReport> CWordReport::Start(const std::string& templatePath, int number) {
  std::unique_ptr<CWordReport> word(new CWordReport);
  if (templatePath.empty() || !word->m_report.start(CFilename(templatePath).ToPath(), number)) {
    kv::userReport().show("Could not start Winword", "Word", kv::MsgIcon::Error);
    return nullptr;
  }
  return word;
}

CWordReport::~CWordReport() { Finish(); }

int CWordReport::ReplaceKey(const std::string& key, const std::string& text) { return m_report.replaceKey(key, text); }

// An unreadable picture or a failed PNG conversion returns false before the report is touched. The
// view passed on points into png, which lives only until this function returns.
bool CWordReport::InsertPicture(const std::string& key, const CFilename& picture) {
  QImage image;
  if (!image.load(QString::fromStdString(std::string(picture)))) return false;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return false;
  // Qt gives an image without a stated resolution its default of 96 pixels per inch.
  const double mmPerPixelX = image.dotsPerMeterX() > 0 ? 1000.0 / image.dotsPerMeterX() : 25.4 / 96;
  // Millimetres per pixel come from dots per metre, separately for each axis: at 4000 dots per
  // metre a pixel is 0.25 mm, so 640 pixels give 160 mm. The test also avoids a division by zero.
  const double mmPerPixelY = image.dotsPerMeterY() > 0 ? 1000.0 / image.dotsPerMeterY() : 25.4 / 96;
  return m_report.addPicture(key, std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                             image.width() * mmPerPixelX, image.height() * mmPerPixelY);
}

std::string CWordReport::Finish() { return m_report.finish().string(); }

CWordAusgabeDia::CWordAusgabeDia(QWidget* parent) : QDialog(parent) {
  setWindowTitle(T("Word-Ausgabe"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* row = new QHBoxLayout;
  m_template = new QLineEdit(this);
  m_template->setMinimumWidth(320);
  auto* browse = new QPushButton(QStringLiteral("..."), this);
  browse->setFixedWidth(32);
  row->addWidget(m_template);
  row->addWidget(browse);
  form->addRow(T("Word Vorlage"), row);
  m_keys = new QComboBox(this);
  form->addRow(T("Schlüsselwort"), m_keys);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_template, &QLineEdit::editingFinished, this, &CWordAusgabeDia::LoadKeys);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, {}, m_template->text(), QStringLiteral("Word (*.docx)"));
    if (path.isEmpty()) return;
    // setText does not emit editingFinished, so the keys must be loaded by hand here.
    m_template->setText(path);
    LoadKeys();
  });
}

// Clearing first means an empty path or a failed load leaves no keys of the previous template
// behind; GetKey then returns an empty string. A reload also drops the earlier selection, and the
// first key becomes current.
void CWordAusgabeDia::LoadKeys() {
  m_keys->clear();
  if (m_template->text().isEmpty() || !m_choice.Load(m_template->text().toStdString(), kv::userReport())) return;
  for (const std::string& k : m_choice.KeyTexts()) m_keys->addItem(QString::fromStdString(k));
}

std::string CWordAusgabeDia::GetTemplatePath() const { return m_template->text().toStdString(); }

std::string CWordAusgabeDia::GetKey() const { return m_keys->currentText().toStdString(); }

// Both sides must be positive, otherwise the pair is 0, 0. The casts cut off fractions.
std::pair<int, int> CWordAusgabeDia::GetPictureSize() const {
  const kv::office::KeyPictureSize size = kv::office::parseKeyPictureSize(GetKey());
  if (size.width <= 0 || size.height <= 0) return {0, 0};
  return {static_cast<int>(size.width / 2.5), static_cast<int>(size.height / 2.5)};
}

}  // namespace kvgui
