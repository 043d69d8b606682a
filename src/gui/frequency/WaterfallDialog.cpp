/*
 * Collects the settings of a Campbell or waterfall analysis in a form and copies them into plain
 * members on OK. The constructor fills the boxes before it connects their signals, so no handler
 * runs until onInitDialog() has begun to preset the fields. The range is held in m_begin and m_end
 * as sample numbers that start at 1. showRange() writes them to the two edits and readRange()
 * parses them back, both in the unit that m_inSeconds names, so that flag has to match the text on
 * screen whenever either one runs.
 */
#include "gui/frequency/WaterfallDialog.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "gui/framework/QtText.h"

namespace kvgui {

namespace {
using kvgui::text::Q;
}  // namespace

CWATER::CWATER(std::vector<CInputfileinfo> files, CFilename directory, std::string beilage, std::string objekt,
               QWidget* parent)
    : DialogBase(1571, parent), m_files(std::move(files)), m_beilageText(std::move(beilage)),
      m_objektText(std::move(objekt)) {
  setWindowTitle("Campbell bzw. Waterfall-Darstellung");
  auto* form = new QFormLayout;
  m_file = new QComboBox(this);
  form->addRow("&Quelldatei:", m_file);
  auto* range = new QHBoxLayout;
  m_beginEdit = new QLineEdit(this);
  m_endEdit = new QLineEdit(this);
  m_seconds = new QRadioButton("in Se&kunden", this);
  m_points = new QRadioButton("in &Punkten", this);
  range->addWidget(m_beginEdit);
  range->addWidget(m_endEdit);
  range->addWidget(m_seconds);
  range->addWidget(m_points);
  // The range unit and the display mode are two separate choices.
  auto* unit = new QButtonGroup(this);
  // Radio buttons with one parent exclude one another by default. Without the two groups, choosing
  // Campbell would clear the choice between seconds and points.
  unit->addButton(m_seconds);
  unit->addButton(m_points);
  form->addRow("Beginn / Ende", range);
  m_beilage = new QLineEdit(this);
  m_objekt = new QLineEdit(this);
  m_section = new QLineEdit(this);
  for (QLineEdit* e : {m_beilage, m_objekt, m_section}) e->setMaxLength(99);
  form->addRow("&Beilage:", m_beilage);
  form->addRow("&Objekt:", m_objekt);
  form->addRow(QString::fromUtf8("&Meßabschnitt:"), m_section);
  m_channelBox = new QComboBox(this);
  form->addRow("&Kanal", m_channelBox);
  auto* speedRow = new QHBoxLayout;
  m_speed = new QComboBox(this);
  m_step = new QLineEdit(this);
  speedRow->addWidget(m_speed);
  speedRow->addWidget(m_step);
  form->addRow("Drehzahl/Zeitkanal, delta upm", speedRow);
  auto* blockRow = new QHBoxLayout;
  m_block = new QComboBox(this);
  m_block->addItems({"256", "512", "1024", "2048", "4096", "8192", "16384", "32768"});
  m_length = new QLineEdit(this);
  m_enter = new QPushButton("Enter", this);
  // Buttons in a dialog are auto-default in Qt; left on, Return in a field could press this one.
  m_enter->setAutoDefault(false);
  blockRow->addWidget(m_block);
  blockRow->addWidget(m_length);
  blockRow->addWidget(m_enter);
  form->addRow("Blockgrösse in Punkten / [sec]", blockRow);
  m_windowBox = new QComboBox(this);
  // Each entry shows in the program's language and carries the value the run reads.
  const std::pair<const char*, const char*> windows[] = {{"Rechteck", "Rectange"}, {"Hanning", "Hanning"}, {"Hamming", "Hamming"}};
  for (const auto& [shown, value] : windows) m_windowBox->addItem(kvgui::text::T(shown), QString(value));
  form->addRow("Window Type", m_windowBox);
  auto* mode = new QHBoxLayout;
  m_campbell = new QRadioButton("&Campbell", this);
  m_waterfall = new QRadioButton("Waterfall", this);
  mode->addWidget(m_campbell);
  mode->addWidget(m_waterfall);
  auto* modes = new QButtonGroup(this);
  modes->addButton(m_campbell);
  modes->addButton(m_waterfall);
  form->addRow("Darstellung", mode);
  body()->addLayout(form);
  setMinimumWidth(520);

  // The first file is read for its channels and rate.
  if (!m_files.empty()) {
    const CInputfileinfo& first = m_files.front();
    // The file is open only within this block. A null result leaves m_valid false, and
    // onInitDialog() then returns false.
    std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(directory + first.FileName), 0));
    if (f) {
      m_valid = true;
      // rate() falls back on this value for files whose own entry has no positive SampleRate.
      m_firstRate = f->GetSampleRate(-1);
      // The time entry takes index 0, so an index in m_speed equals the channel number.
      // m_channelBox has no such entry and its index is one lower.
      m_speed->addItem(Q(kv::format("%02d", 0) + "-Time"));
      for (int c = 1; c <= f->GetChannelCount(); ++c) {
        const QString entry = Q(kv::format("%02d", c) + "-" + f->GetChannelName(c));
        m_channelBox->addItem(entry);
        m_speed->addItem(entry);
      }
    }
    for (const CInputfileinfo& r : m_files) m_file->addItem(Q(r.FileName));
  }

  connect(m_file, &QComboBox::currentIndexChanged, this, [this] { fileChanged(); });
  connect(m_seconds, &QRadioButton::clicked, this, [this] {
    // The edits still hold points here, so they must be read before the flag changes; otherwise
    // sample 1001 would be parsed as 1001 seconds. When reading fails, the flag stays and
    // showRange() replaces the bad text with the last valid range.
    if (!m_inSeconds && readRange()) m_inSeconds = true;
    m_seconds->setChecked(m_inSeconds);
    showRange();
  });
  connect(m_points, &QRadioButton::clicked, this, [this] {
    if (m_inSeconds && readRange()) m_inSeconds = false;
    m_points->setChecked(!m_inSeconds);
    showRange();
  });
  connect(m_block, &QComboBox::currentIndexChanged, this, [this] {
    // Seconds are points divided by the rate: 1024 points at 512 per second show as 2.
    m_length->setText(QString::number(m_block->currentText().toDouble() / rate()));
  });
  connect(m_enter, &QPushButton::clicked, this, [this] {
    // Rounds to the nearest whole point and lifts an odd count to the next even one: 0.255 s at
    // rate 1000 gives 255, then 256.
    long points = static_cast<long>(std::floor(rate() * m_length->text().toDouble() + 0.5));
    if (points % 2 != 0) ++points;
    const QString text = QString::number(points);
    // setCurrentText() on a box that is not editable can only pick an existing entry, so an
    // unknown size is added first. If the selection changes, the m_block handler rewrites the
    // length from the even count.
    if (m_block->findText(text) < 0) m_block->addItem(text);
    m_block->setCurrentText(text);
  });
  connect(m_speed, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index 0 is time, which takes no step; the fixed text is then what onOK() stores.
    m_step->setEnabled(index > 0);
    if (index <= 0) m_step->setText("not defined");
  });
}

// Gives the selected file's own rate if it is positive, else the rate read from the first file.
// The index is -1 while the box is empty.
double CWATER::rate() const {
  const int i = m_file->currentIndex();
  return i >= 0 && i < static_cast<int>(m_files.size()) && m_files[i].SampleRate > 0 ? m_files[i].SampleRate : m_firstRate;
}

void CWATER::showRange() {
  if (m_inSeconds) {
    // Sample 1 lies at 0 seconds, hence the minus one: sample 1001 at rate 1000 shows as 1.00.
    m_beginEdit->setText(Q(kv::format("%.2f", static_cast<double>(m_begin - 1) / rate())));
    m_endEdit->setText(Q(kv::format("%.2f", static_cast<double>(m_end - 1) / rate())));
  } else {
    m_beginEdit->setText(Q(kv::format("%li", static_cast<long>(m_begin))));
    m_endEdit->setText(Q(kv::format("%li", static_cast<long>(m_end))));
  }
}

// Both texts are parsed before either member is written, so a bad entry leaves the stored range as
// it was.
bool CWATER::readRange() {
  bool okBegin = false, okEnd = false;
  const double b = m_beginEdit->text().trimmed().toDouble(&okBegin);
  const double e = m_endEdit->text().trimmed().toDouble(&okEnd);
  if (!okBegin || !okEnd) {
    QMessageBox::critical(this, Q(kv::LoadString(35401)), Q(kv::LoadString(35407)));
    return false;
  }
  if (m_inSeconds) {
    // The 1.5 is 0.5 for rounding plus 1 for counting from 1: 1.00 s at rate 1000 gives
    // floor(1001.5) = 1001.
    m_begin = static_cast<std::int64_t>(std::floor(b * rate() + 1.5));
    m_end = static_cast<std::int64_t>(std::floor(e * rate() + 1.5));
  } else {
    m_begin = static_cast<std::int64_t>(std::floor(b + 0.5));
    m_end = static_cast<std::int64_t>(std::floor(e + 0.5));
  }
  return true;
}

// Replaces the range and section text with those of the selected file and returns the unit to
// seconds, whatever was typed before.
void CWATER::fileChanged() {
  const int i = m_file->currentIndex();
  if (i < 0 || i >= static_cast<int>(m_files.size())) return;
  const CInputfileinfo& r = m_files[static_cast<std::size_t>(i)];
  m_section->setText(Q(r.Description));
  m_begin = static_cast<std::int64_t>(r.StartSample);
  m_end = static_cast<std::int64_t>(r.EndSample);
  m_inSeconds = true;
  // setChecked() emits no clicked(), so the handler that would read the old edits stays out of
  // this.
  m_seconds->setChecked(true);
  showRange();
}

bool CWATER::onInitDialog() {
  if (!m_valid) return false;
  m_file->setCurrentIndex(0);
  m_speed->setCurrentIndex(0);
  m_windowBox->setCurrentIndex(0);
  m_step->setEnabled(false);
  m_step->setText("not defined");
  m_channelBox->setCurrentIndex(0);
  m_beilage->setText(Q(m_beilageText));
  m_objekt->setText(Q(m_objektText));
  // Entry 2 is 1024, the same size m_blockSize starts with.
  m_block->setCurrentIndex(2);
  m_length->setText(QString::number(1024.0 / rate()));
  // Called directly because the first addItem() already made index 0 current, so
  // setCurrentIndex(0) above signals no change.
  fileChanged();
  m_campbell->setChecked(true);
  return true;
}

// A range that cannot be read returns false before the other results are touched.
bool CWATER::onOK() {
  if (!readRange()) return false;
  m_fileIndex = m_file->currentIndex();
  m_channel = m_channelBox->currentIndex() + 1;
  m_speedChannel = m_speed->currentIndex();
  m_blockSize = m_block->currentText().toUInt();
  // Takes the data value, not the shown text, which depends on the program's language.
  m_window = m_windowBox->currentData().toString().toStdString();
  m_displayMode = m_campbell->isChecked() ? 1 : 2;
  m_speedStep = m_step->text().toStdString();
  m_beilageText = m_beilage->text().toStdString();
  m_objektText = m_objekt->text().toStdString();
  m_sectionText = m_section->text().toStdString();
  return true;
}

}  // namespace kvgui
