/*
 * Lets the user choose file, range, channels and scaling of a time plot and writes the answers
 * through the pointers the caller passed in. The constructor reads the channels and builds the
 * controls, onInitDialog fills them, and OnScaling and onOK write the results. Channels move
 * between the overview and the display list as plain entry texts, whose leading number is parsed
 * back whenever a channel is needed. m_range holds the range: ShowRange writes it to the edit
 * fields, ReadRange reads them back.
 */
#include "gui/timeplot/PlotDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "core/dataio/InputFactory.h"
#include "gui/timeplot/TPScaleN.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

QWidget* Panel(QLayout* layout) {
  auto* w = new QWidget;
  // setLayout makes the panel the parent of the controls in the layout; the splitter then takes
  // over the panel.
  w->setLayout(layout);
  return w;
}

// A label whose mnemonic leads to its control.
QLabel* Buddy(const QString& text, QWidget* control) {
  auto* label = new QLabel(text);
  label->setBuddy(control);
  return label;
}

// The channel number an entry starts with.
unsigned EntryChannel(const QString& entry) {
  // The reverse of EntryText: "03-Name" gives 3. The entry texts therefore have to begin with the
  // number.
  return static_cast<unsigned>(kv::parseInt(entry.toStdString()));
}

}  // namespace

// The pointers are kept and written through until the dialog closes, so what they point to must
// outlive it.
CPlotDialog::CPlotDialog(std::vector<std::unique_ptr<CScaleInfo>>* scales,
                         const std::vector<CInputfileinfo>* files, CFilename folder,
                         std::string* fileName, std::string* text1, std::string* text2,
                         std::string* text3, int* flag1, int* flag2, std::vector<unsigned>* selection,
                         int* ready, QWidget* parent)
    : DialogBase(122, parent), m_scales(scales), m_fileList(files), m_folder(std::move(folder)),
      m_fileName(fileName), m_text1(text1), m_text2(text2), m_text3(text3), m_flag1(flag1),
      m_flag2(flag2), m_selection(selection), m_ready(ready) {
  *m_ready = 0;
  for (const CInputfileinfo& r : *m_fileList) m_names.push_back(r.FileName);
  // Only the first two files are tried. *m_ready stays 0 if neither can be read, and the dialog
  // then opens without channels.
  bool read = !m_fileList->empty() && ReadChannels((*m_fileList)[0]);
  if (!read && m_fileList->size() > 1) read = ReadChannels((*m_fileList)[1]);
  if (read) *m_ready = 1;

  // Source, texts, range, scaling.
  m_files = new QComboBox(this);
  m_files->setObjectName("combo223");
  m_start = new QLineEdit(this);
  m_end = new QLineEdit(this);
  m_start->setObjectName("edit263");
  m_end->setObjectName("edit264");
  m_seconds = new QRadioButton(QStringLiteral("in Se&kunden"), this);
  m_points = new QRadioButton(QStringLiteral("in &Punkten"), this);
  m_beilage = new QLineEdit(this);
  m_objekt = new QLineEdit(this);
  m_section = new QLineEdit(this);
  const char* scaling[3] = {"&Autoskalierung", "&Fullscale", "Skalier&werte"};
  for (int k = 0; k < 3; ++k) m_scaling[k] = new QRadioButton(QString::fromUtf8(scaling[k]), this);
  m_scaleButton = new QPushButton(QStringLiteral("&Skalierung"), this);
  m_overview = new QListWidget(this);
  m_display = new QListWidget(this);
  m_overview->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_display->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_add = new QPushButton(QString::fromUtf8("&Hinzufügen >>"), this);
  m_remove = new QPushButton(QStringLiteral("<< &Entfernen"), this);
  m_up = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this);
  m_down = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
  // In a QDialog push buttons are auto-default, and Enter in a field could press one of these
  // instead of OK.
  for (QPushButton* b : {m_scaleButton, m_add, m_remove, m_up, m_down}) b->setAutoDefault(false);

  // Three split rows, each border movable by the user.
  auto* left1 = new QVBoxLayout;
  left1->addWidget(Buddy(QString::fromUtf8("&Kanalübersicht"), m_overview));
  left1->addWidget(m_overview, 1);
  left1->addWidget(m_add, 0, Qt::AlignRight);
  auto* right1 = new QGridLayout;
  right1->addWidget(Buddy(QString::fromUtf8("&Darzustellende Kanäle"), m_display), 0, 0, 1, 2);
  right1->addWidget(m_display, 1, 0, 1, 2);
  right1->addWidget(m_remove, 2, 0, Qt::AlignLeft);
  auto* arrows = new QHBoxLayout;
  arrows->addWidget(m_up);
  arrows->addWidget(m_down);
  right1->addLayout(arrows, 2, 1, Qt::AlignRight);
  auto* split1 = new QSplitter(Qt::Horizontal, this);
  split1->setObjectName("IDC_SplitContainer");
  split1->addWidget(Panel(left1));
  split1->addWidget(Panel(right1));

  auto* rangeBox = new QGroupBox(QStringLiteral("Beginn / &Ende"), this);
  auto* rangeLayout = new QGridLayout(rangeBox);
  rangeLayout->addWidget(Buddy(QStringLiteral("&Beginn"), m_start), 0, 0);
  rangeLayout->addWidget(m_start, 0, 1);
  rangeLayout->addWidget(m_seconds, 0, 2);
  rangeLayout->addWidget(Buddy(QStringLiteral("&Ende"), m_end), 1, 0);
  rangeLayout->addWidget(m_end, 1, 1);
  rangeLayout->addWidget(m_points, 1, 2);
  auto* scaleBox = new QGroupBox(QStringLiteral("Skaliermethode"), this);
  auto* scaleLayout = new QVBoxLayout(scaleBox);
  for (QRadioButton* r : m_scaling) scaleLayout->addWidget(r);
  scaleLayout->addWidget(m_scaleButton, 0, Qt::AlignLeft);
  auto* split2 = new QSplitter(Qt::Horizontal, this);
  split2->setObjectName("IDC_SplitContainer2");
  split2->addWidget(rangeBox);
  split2->addWidget(scaleBox);

  auto* left3 = new QFormLayout;
  left3->addRow(QStringLiteral("&Quelldatei:"), m_files);
  left3->addRow(QString::fromUtf8("&Meßabschnitt:"), m_section);
  auto* right3 = new QFormLayout;
  right3->addRow(QStringLiteral("&Beilage:"), m_beilage);
  right3->addRow(QStringLiteral("&Objekt:"), m_objekt);
  auto* split3 = new QSplitter(Qt::Horizontal, this);
  split3->setObjectName("IDC_SplitContainer3");
  split3->addWidget(Panel(left3));
  split3->addWidget(Panel(right3));

  body()->addWidget(split3);
  body()->addWidget(split2);
  // The stretch factor gives extra height to the channel lists rather than to the rows above.
  body()->addWidget(split1, 1);
  resize(640, 520);

  connect(m_add, &QPushButton::clicked, this, &CPlotDialog::OnAdd);
  connect(m_remove, &QPushButton::clicked, this, &CPlotDialog::OnRemove);
  connect(m_up, &QPushButton::clicked, this, [this] { MoveDisplayEntry(-1); });
  connect(m_down, &QPushButton::clicked, this, [this] { MoveDisplayEntry(+1); });
  connect(m_overview, &QListWidget::itemSelectionChanged, this, &CPlotDialog::OnOverviewSelChange);
  connect(m_display, &QListWidget::itemSelectionChanged, this,
          [this] { m_remove->setEnabled(!m_display->selectedItems().isEmpty()); });
  // Clears the other selections first, so that a double click moves just the entry under the
  // mouse. The display list does the same for removing.
  connect(m_overview, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    m_overview->clearSelection();
    item->setSelected(true);
    OnAdd();
  });
  connect(m_display, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    m_display->clearSelection();
    item->setSelected(true);
    OnRemove();
  });
  // clicked comes only from the user, not from setChecked. Setting the buttons in code therefore
  // never starts a conversion or a rebuild of the scales.
  connect(m_seconds, &QRadioButton::clicked, this, [this] { OnUnitChange(true); });
  connect(m_points, &QRadioButton::clicked, this, [this] { OnUnitChange(false); });
  connect(m_scaling[0], &QRadioButton::clicked, this, [this] { BuildScales(1); });
  connect(m_scaling[1], &QRadioButton::clicked, this, [this] { BuildScales(2); });
  // Builds nothing, unlike the other two methods: the scales come from the dialog behind the
  // button enabled here.
  connect(m_scaling[2], &QRadioButton::clicked, this, [this] {
    m_scalingMethod = 3;
    m_scaleButton->setEnabled(true);
  });
  connect(m_scaleButton, &QPushButton::clicked, this, &CPlotDialog::OnScaling);
}

CPlotDialog::~CPlotDialog() = default;

// The path is folder and file name simply joined, so the folder has to end with a separator. A
// file that opens but fails its check is dropped too, which leaves null as the one sign of
// failure.
std::unique_ptr<CInputfile> CPlotDialog::OpenRecord(const CInputfileinfo& r) const {
  std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(std::string(m_folder) + std::string(r.FileName)), r.FormatCode));
  if (f && !f->CheckDataFile()) f.reset();
  return f;
}

// Changes nothing when the file cannot be opened, so the previous channels remain.
bool CPlotDialog::ReadChannels(const CInputfileinfo& record) {
  const std::unique_ptr<CInputfile> f = OpenRecord(record);
  if (!f) return false;
  // With m_matrix set, onInitDialog disables the overview and onOK accepts an empty channel
  // choice.
  m_matrix = f->GetMatrixType() == 502 || f->GetMatrixType() == 503;
  m_channels.clear();
  // Channel numbers start at 1, so channel n lies at m_channels[n - 1]; BuildScales relies on
  // this.
  for (int i = 1; i <= f->GetChannelCount(); ++i) {
    CChannelInfo c;
    // Two digits at least: channel 3 becomes "03", channel 120 stays "120".
    c.numberText = kv::format("%02d", i);
    c.name = f->GetChannelName(i, 0);
    c.upper = f->GetPhysicalMax(i, true, true);
    c.lower = f->GetPhysicalMin(i, true, true);
    m_channels.push_back(c);
  }
  m_range.rate = f->GetSampleRate(1);
  return true;
}

QString CPlotDialog::EntryText(const CChannelInfo& c) const {
  return QString::fromStdString(c.numberText + "-" + c.name);
}

bool CPlotDialog::onInitDialog() {
  m_scaleButton->setEnabled(false);
  m_scaling[0]->setChecked(true);
  m_overview->setEnabled(!m_matrix);
  m_add->setEnabled(false);
  m_remove->setEnabled(false);
  for (const std::string& n : m_names) m_files->addItem(QString::fromStdString(n));
  // An index that does not fit the current files falls back to the first one.
  if (m_fileIndex < 0 || m_fileIndex >= static_cast<int>(m_names.size())) m_fileIndex = 0;
  m_files->setCurrentIndex(m_fileIndex);
  // Connected only after the box is filled. Otherwise adding the first name would already run
  // OnFileChange, before section and range are set.
  connect(m_files, &QComboBox::currentIndexChanged, this, &CPlotDialog::OnFileChange);

  // Each setSelected would otherwise run OnOverviewSelChange and alter the range while the list is
  // still being filled.
  m_overview->blockSignals(true);
  for (const CChannelInfo& c : m_channels) {
    auto* item = new QListWidgetItem(EntryText(c), m_overview);
    const unsigned n = EntryChannel(item->text());
    // Channels chosen before are only marked here; they reach the display list when the user adds
    // them.
    item->setSelected(std::find(m_selection->begin(), m_selection->end(), n) != m_selection->end());
  }
  m_overview->blockSignals(false);
  // With the signals blocked nobody has updated the button, so it is done by hand.
  m_add->setEnabled(!m_overview->selectedItems().isEmpty());

  m_beilage->setText(QString::fromStdString(*m_text1));
  m_objekt->setText(QString::fromStdString(*m_text2));
  if (!m_fileList->empty()) {
    const CInputfileinfo& r = (*m_fileList)[m_fileIndex];
    m_section->setText(QString::fromStdString(r.Description));
    m_range.seconds = true;
    m_range.start = r.StartSample;
    // The counts are indexed by channel number, so [1] is channel 1. Without an entry for it the
    // record's own end is taken.
    m_range.end = r.ChannelSampleCounts.size() > 1 ? r.ChannelSampleCounts[1] : r.EndSample;
  }
  ShowRange();
  m_seconds->setChecked(true);
  setWindowTitle(m_caption.isEmpty() ? QStringLiteral("Zeitplot Einstellungen") : m_caption);
  return true;
}

void CPlotDialog::ShowRange() {
  const auto [start, end] = FormatPlotRange(m_range);
  m_start->setText(QString::fromStdString(start));
  m_end->setText(QString::fromStdString(end));
}

bool CPlotDialog::ReadRange() {
  // The end of the file now chosen, handed to ReadPlotRange along with the texts; 0 without files.
  // The clamp turns a box without a current entry (-1) into the first file.
  const std::uint64_t recordEnd =
      m_fileList->empty() ? 0 : (*m_fileList)[std::clamp(m_files->currentIndex(), 0, static_cast<int>(m_fileList->size()) - 1)].EndSample;
  return ReadPlotRange(m_start->text().toStdString(), m_end->text().toStdString(), recordEnd, m_range,
                       kv::userReport());
}

void CPlotDialog::OnUnitChange(bool seconds) {
  // The fields still hold values in the old unit, so they must be read before m_range.seconds
  // changes. If they cannot be read, the old unit's button is checked again.
  if (ReadRange()) {
    m_range.seconds = seconds;
    ShowRange();
  } else {
    (m_range.seconds ? m_seconds : m_points)->setChecked(true);
  }
}

void CPlotDialog::OnAdd() {
  // The row advances only when nothing was taken, because takeItem moves the next entry up. With
  // rows 1 and 2 selected, taking row 1 puts the old row 2 in its place, and it is looked at next.
  for (int row = 0; row < m_overview->count();) {
    QListWidgetItem* item = m_overview->item(row);
    if (item->isSelected()) {
      m_display->addItem(item->text());
      // takeItem hands over the ownership of the entry, so it has to be deleted.
      delete m_overview->takeItem(row);
    } else {
      ++row;
    }
  }
  m_add->setEnabled(false);
}

void CPlotDialog::OnRemove() {
  // Goes from the bottom up, so that taking an entry does not shift the rows still to come.
  // Entries thus arrive at the end of the overview in reverse: removing 02 and 05 appends 05, then
  // 02. FillOverview restores channel order.
  for (int row = m_display->count() - 1; row >= 0; --row) {
    QListWidgetItem* item = m_display->item(row);
    if (!item->isSelected()) continue;
    m_overview->addItem(item->text());
    delete m_display->takeItem(row);
  }
  m_remove->setEnabled(false);
}

// Needs exactly one selected entry; otherwise the user is told and the selection is cleared. The
// order made here is the order in which DisplayedChannels returns the channels.
void CPlotDialog::MoveDisplayEntry(int delta) {
  const QList<QListWidgetItem*> selected = m_display->selectedItems();
  if (selected.size() != 1) {
    kv::userReport().show(kv::LoadString(4121), "", kv::MsgIcon::None);
    m_display->clearSelection();
    return;
  }
  const int row = m_display->row(selected[0]);
  const int to = row + delta;
  // The first entry cannot go up nor the last one down; such a click does nothing.
  if (to < 0 || to >= m_display->count()) return;
  QListWidgetItem* item = m_display->takeItem(row);
  m_display->insertItem(to, item);
  // Taking the item out lost its selection; with it restored, repeated clicks keep moving the same
  // entry.
  item->setSelected(true);
}

// Sets the end of the range to the longest selected channel and takes that channel's rate. With
// 1000 samples at rate 100 and 5000 at rate 500 selected, the end is 5000 and the rate 500.
// Between equal lengths the first one's rate stays.
void CPlotDialog::OnOverviewSelChange() {
  const QList<QListWidgetItem*> selected = m_overview->selectedItems();
  m_add->setEnabled(!selected.isEmpty());
  if (m_fileList->empty()) return;
  const CInputfileinfo& r = (*m_fileList)[std::clamp(m_files->currentIndex(), 0, static_cast<int>(m_fileList->size()) - 1)];
  std::uint64_t end = 0;
  bool first = true;
  for (QListWidgetItem* item : selected) {
    const unsigned c = EntryChannel(item->text());
    // Channels beyond the per-channel lists use the rate and count of the whole record.
    const double rate = c < r.ChannelRates.size() ? r.ChannelRates[c] : r.SampleRate;
    const std::uint64_t count = c < r.ChannelSampleCounts.size() ? r.ChannelSampleCounts[c] : r.SampleCount;
    // Taken from the first channel even if it has no samples, since the comparison below would
    // then never set a rate.
    if (first) m_range.rate = rate;
    first = false;
    if (count > end) {
      end = count;
      m_range.rate = rate;
    }
  }
  // An empty selection keeps the previous end instead of setting it to 0.
  if (!selected.isEmpty()) m_range.end = end;
  ShowRange();
}

void CPlotDialog::FillOverview() {
  const std::vector<unsigned> shown = DisplayedChannels();
  m_overview->blockSignals(true);
  m_overview->clear();
  for (const CChannelInfo& c : m_channels) {
    const QString text = EntryText(c);
    const unsigned n = EntryChannel(text);
    // A displayed channel is left out, so that no number appears in both lists.
    if (std::find(shown.begin(), shown.end(), n) != shown.end()) continue;
    auto* item = new QListWidgetItem(text, m_overview);
    item->setSelected(std::find(m_selection->begin(), m_selection->end(), n) != m_selection->end());
  }
  m_overview->blockSignals(false);
  m_add->setEnabled(!m_overview->selectedItems().isEmpty());
}

void CPlotDialog::OnFileChange() {
  const int index = m_files->currentIndex();
  // A combo box without a current entry reports -1.
  if (index < 0 || index >= static_cast<int>(m_fileList->size())) return;
  const CInputfileinfo& r = (*m_fileList)[index];
  m_section->setText(QString::fromStdString(r.Description));
  m_range.start = r.StartSample;
  m_range.end = r.EndSample;
  m_range.rate = r.SampleRate;
  // A file that cannot be read keeps the channels listed before.
  ReadChannels(r);
  // ReadChannels has set the rate to that of channel 1; the record's rate is put back.
  m_range.rate = r.SampleRate;
  m_add->setEnabled(false);
  // Must follow ReadChannels, whose m_channels it lists. The display list stays as it is, so its
  // channel numbers now apply to the new file.
  FillOverview();
  ShowRange();
}

std::vector<unsigned> CPlotDialog::DisplayedChannels() const {
  std::vector<unsigned> channels;
  for (int row = 0; row < m_display->count(); ++row) channels.push_back(EntryChannel(m_display->item(row)->text()));
  return channels;
}

void CPlotDialog::BuildScales(int method) {
  m_scalingMethod = method;
  m_scaleButton->setEnabled(false);
  if (m_fileList->empty()) return;
  // Until OK the selection passed in by the caller goes first; onOK replaces it with the displayed
  // channels before calling here.
  const std::vector<unsigned> channels = m_selection->empty() ? DisplayedChannels() : *m_selection;
  m_scales->resize(std::max(m_scales->size(), channels.size()));
  // Scales go by position, not by channel number: with channels 5 and 2 displayed, (*m_scales)[0]
  // belongs to channel 5.
  for (std::size_t j = 0; j < channels.size(); ++j) {
    auto s = std::make_unique<CScaleInfo>();
    const unsigned k = channels[j];
    // The display list may hold numbers that the file read last does not have. Such a channel gets
    // a default CScaleInfo, and k - 1 never leaves m_channels.
    if (k >= 1 && k <= m_channels.size()) {
      s->yFurther1 = m_channels[k - 1].upper;
      s->yFurther2 = m_channels[k - 1].lower;
      // Only method 2 makes the physical limits the axis ends: upper 100 and lower -20 give yMax
      // 100 and yMin -20. Method 1 leaves yMax and yMin at their defaults.
      if (method == 2) {
        s->yMax = s->yFurther1;
        s->yMin = s->yFurther2;
      }
    }
    (*m_scales)[j] = std::move(s);
  }
}

bool CPlotDialog::RunScaleDialog(const CInputfileinfo& file, const std::vector<CChannelInfo*>& channels,
                                 const std::vector<CScaleInfo*>& scales) {
  CTPScaleN dlg("", 0, file, channels, scales, this);
  return dlg.doModal() == QDialog::Accepted;
}

// Passes file name and texts to the caller ahead of the scale dialog, each text cut to 99
// characters as in onOK.
void CPlotDialog::OnScaling() {
  *m_fileName = m_files->currentText().toStdString();
  *m_text1 = m_beilage->text().left(99).toStdString();
  *m_text2 = m_objekt->text().left(99).toStdString();
  *m_text3 = m_section->text().left(99).toStdString();
  ReadRange();
  const std::vector<unsigned> shown = DisplayedChannels();
  if (shown.empty()) {
    kv::userReport().show(kv::LoadString(35459), kv::LoadString(35401), kv::MsgIcon::Error);
    return;
  }
  const int index = std::clamp(m_files->currentIndex(), 0, static_cast<int>(m_fileList->size()) - 1);
  const CInputfileinfo& record = (*m_fileList)[index];
  // Opened again because names and limits are to come from the file chosen now, while m_channels
  // may still be those of an earlier one.
  const std::unique_ptr<CInputfile> f = OpenRecord(record);
  if (!f) {
    *m_ready = 0;
    return;
  }
  std::vector<CChannelInfo> channels;
  // Replaces whatever BuildScales had made, so that the scales match the displayed channels one to
  // one.
  m_scales->clear();
  for (unsigned c : shown) {
    CChannelInfo info;
    info.numberText = kv::format("%02d", static_cast<int>(c));
    info.name = f->GetChannelName(static_cast<int>(c), 0);
    channels.push_back(info);
    auto s = std::make_unique<CScaleInfo>();
    s->yFurther1 = f->GetPhysicalMax(static_cast<int>(c), true, true);
    s->yFurther2 = f->GetPhysicalMin(static_cast<int>(c), true, true);
    m_scales->push_back(std::move(s));
  }
  std::vector<CChannelInfo*> channelPtrs;
  std::vector<CScaleInfo*> scalePtrs;
  // Addresses are taken only now that the vector is complete; a push_back could still have moved
  // its elements.
  for (auto& c : channels) channelPtrs.push_back(&c);
  for (auto& s : *m_scales) scalePtrs.push_back(s.get());
  if (RunScaleDialog(record, channelPtrs, scalePtrs)) {
    m_scaling[0]->setChecked(false);
    m_scaling[2]->setChecked(true);
    // Method 3 keeps onOK from rebuilding the scales, which would overwrite the values just
    // entered. After a cancel the method stays what it was.
    m_scalingMethod = 3;
  }
  *m_ready = 1;
}

bool CPlotDialog::onOK() {
  m_fileIndex = m_files->currentIndex();
  *m_fileName = m_files->currentText().toStdString();
  *m_text1 = m_beilage->text().left(99).toStdString();
  *m_text3 = m_section->text().left(99).toStdString();
  *m_text2 = m_objekt->text().left(99).toStdString();
  // The dialog has no option boxes; both come back cleared.
  *m_flag1 = 0;
  *m_flag2 = 0;
  // An unreadable range stops the OK before the selection is replaced.
  if (!ReadRange()) return false;
  *m_selection = DisplayedChannels();
  if (!m_selection->empty()) {
    // The channels are final only now, so automatic and full scale are built again for them;
    // entered scales (3) are kept.
    if (m_scalingMethod == 1 || m_scalingMethod == 2) BuildScales(m_scalingMethod);
    return true;
  }
  // A matrix file has its overview disabled, so an empty choice is accepted for it.
  if (m_matrix) return true;
  // OK without a channel counts as a cancel: the dialog closes as rejected, and false reports that
  // it was not accepted.
  QDialog::reject();
  return false;
}

}  // namespace kvgui
