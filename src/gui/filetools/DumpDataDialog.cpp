/*
 * Shows a measuring file's samples block by block in a table and collects cell edits until OK
 * writes them. The table model holds no data: it asks the dialog for the loaded block, the display
 * mode and the file, so a change of block or mode must be followed by a model reset. The go-to
 * button, the slider and a step onto a block's edge row meet in GoToPoint, which loads another
 * block where needed and selects the row. Edits pass from setData through TakeEdit into CDumpFile,
 * and onOK writes them back.
 */
#include "gui/filetools/DumpDataDialog.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QVBoxLayout>

#include "core/documents/KolvarDoc.h"
#include "gui/grid/GridDlg.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"
#include "platform/CLocale.h"

namespace {
using kvgui::text::T;
QString S(int id) { return QString::fromStdString(kv::LoadString(id)); }
// Points per slider step. The range, the jump on release and the position set by GoToPoint must
// share this value, or the handle and the table drift apart.
constexpr int kSliderStep = 20;
}  // namespace

// The loaded block as a table: one row per point, one column per channel (at most 300); the
// headers carry the point numbers and the channels' names and units.
class CDumpTableModel : public QAbstractTableModel {
 public:
  explicit CDumpTableModel(CDumpData& dialog) : m_dialog(dialog) {}
  // The begin and end calls are protected in Qt's model class, so the dialog resets through here.
  // A reset also makes the view drop its current cell.
  void reset() {
    beginResetModel();
    endResetModel();
  }
  // The model is attached before the constructor opens the file and stays attached after Close, so
  // a file that is not open must give 0 rows. A valid parent gives 0 because the table has no
  // child rows.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !m_dialog.File().IsOpen() ? 0
                                                        : static_cast<int>(m_dialog.File().BlockRows(m_dialog.LoadedBlock()));
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : m_dialog.File().ShownChannels();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const std::uint64_t point = m_dialog.PointOfRow(index.row());
    // Table columns count from 0, the file's channels from 1. The edit role gets the same text as
    // the display, so an editor starts with what the cell showed.
    const int c = index.column() + 1;
    CDumpFile& f = m_dialog.File();
    const double v = m_dialog.RawMode() ? f.Raw(point, c) : f.Physical(point, c);
    return QString::fromStdString(kv::format("%f", v));
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    // Row headers carry the point's number in the whole file, not the row within the block.
    if (o == Qt::Vertical) return QString::number(m_dialog.PointOfRow(section));
    const int c = section + 1;
    std::string unit = m_dialog.RawMode() ? "[-]" : m_dialog.File().ChannelUnit(c);
    if (unit.empty()) unit = "[?]";
    return QString::fromStdString(m_dialog.File().ChannelName(c) + "\n" + unit);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
  }
  // TakeEdit checks the text and reports a refusal itself; false then leaves the cell as it was.
  // After a success dataChanged makes the view fetch the cell again through data().
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !m_dialog.TakeEdit(index.row(), index.column(), value.toString())) return false;
    emit dataChanged(index, index);
    return true;
  }

 private:
  CDumpData& m_dialog;
};

CDumpData::CDumpData(const CKolvarDoc& doc, QWidget* parent, kv::UserReport* report)
    : kvgui::DialogBase(262, parent), m_doc(doc), m_report(report) {
  setWindowTitle(T("Dump Data"));
  // Gives a control its id and lists it, so that Control(id) can find it later, as onInitDialog
  // does for the number type buttons.
  auto keep = [this](int id, QWidget* w) {
    kvgui::SetControlId(w, id);
    m_controls.emplace_back(id, w);
    return w;
  };
  auto* top = new QHBoxLayout;
  top->addWidget(keep(708, new QLabel(T("Messung aus: "), this)));
  m_title = static_cast<QLabel*>(keep(110, new QLabel("<FILE>", this)));
  top->addWidget(m_title, 1);
  body()->addLayout(top);

  auto* middle = new QHBoxLayout;
  // Owned by the unique_ptr and therefore created without a QObject parent.
  m_model = std::make_unique<CDumpTableModel>(*this);
  m_table = new QTableView(this);
  kvgui::SetControlId(m_table, 683);
  m_table->setModel(m_model.get());
  m_table->setMinimumSize(640, 420);
  m_table->horizontalHeader()->setDefaultSectionSize(100);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  middle->addWidget(m_table, 1);
  m_slider = static_cast<QSlider*>(keep(703, new QSlider(Qt::Vertical, this)));
  m_slider->setTickPosition(QSlider::TicksRight);
  // A vertical QSlider has its minimum at the bottom; inverted, it starts at the top and runs
  // downwards with the point numbers, like the table.
  m_slider->setInvertedAppearance(true);
  middle->addWidget(m_slider);

  auto* side = new QVBoxLayout;
  auto* display = new QGroupBox(T("Darstellung der Messwerte"), this);
  keep(686, display);
  auto* dl = new QVBoxLayout(display);
  m_rawButton = static_cast<QRadioButton*>(keep(687, new QRadioButton(T("Integerdaten (2 Byte)"), display)));
  m_technical = static_cast<QRadioButton*>(keep(688, new QRadioButton(T("Technische Einheiten"), display)));
  dl->addWidget(m_rawButton);
  dl->addWidget(m_technical);
  side->addWidget(display);
  auto* types = new QGroupBox(T("Zahlentyp in Datei"), this);
  auto* tl = new QVBoxLayout(types);
  const std::pair<int, const char*> typeButtons[] = {
      {699, "Short (0-65535)"}, {700, "Short (-32768-+32767)"}, {701, "Long-Zahlen"}, {702, "Real-Zahlen"}};
  for (const auto& [id, text] : typeButtons) {
    auto* b = new QRadioButton(T(text), types);
    // Radio buttons with the same parent normally exclude each other. Here each is set on its own,
    // and all four stay unchecked when the number type has no button.
    b->setAutoExclusive(false);
    tl->addWidget(keep(id, b));
  }
  side->addWidget(types);
  m_blockLabel = static_cast<QLabel*>(keep(706, new QLabel(this)));
  m_pointLabel = static_cast<QLabel*>(keep(707, new QLabel(this)));
  side->addWidget(m_blockLabel);
  side->addWidget(m_pointLabel);
  auto* go = new QHBoxLayout;
  go->addWidget(keep(710, new QLabel(T("Messpunkt Nr.:"), this)));
  m_pointEdit = static_cast<QLineEdit*>(keep(711, new QLineEdit(this)));
  m_pointEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_pointEdit));
  go->addWidget(m_pointEdit);
  side->addLayout(go);
  auto* goButton = kvgui::MakeDialogButton(this, 709, T("Gehe zu"));
  m_controls.emplace_back(709, goButton);
  side->addWidget(goButton);
  side->addStretch();
  middle->addLayout(side);
  body()->addLayout(middle, 1);
  m_message = static_cast<QLabel*>(keep(689, new QLabel(this)));
  m_message->setAlignment(Qt::AlignCenter);
  body()->addWidget(m_message);

  // Empty text, 0 and a number too large for 64 bits all convert to 0 and are ignored. The field
  // is cleared because onOK takes a number left in it as another jump.
  connect(goButton, &QPushButton::clicked, this, [this] {
    const std::uint64_t p = m_pointEdit->text().toULongLong();
    m_pointEdit->clear();
    if (p > 0) GoToPoint(p);
  });
  // Value 3 leads to point (3 - 1) * 20 + 1 = 41. The cast comes before the multiplication, so a
  // high slider value cannot overflow int.
  connect(m_slider, &QSlider::sliderReleased, this,
          [this] { GoToPoint(static_cast<std::uint64_t>(m_slider->value() - 1) * kSliderStep + 1); });
  connect(m_rawButton, &QRadioButton::clicked, this, [this] { setRawMode(true); });
  connect(m_technical, &QRadioButton::clicked, this, [this] { setRawMode(false); });
  m_file.Open(doc);
}

// Defined here, where CDumpTableModel is a complete type; the unique_ptr needs that to delete it.
CDumpData::~CDumpData() = default;

QWidget* CDumpData::Control(int id) const {
  for (const auto& [cid, w] : m_controls)
    if (cid == id) return w;
  return nullptr;
}

std::uint64_t CDumpData::PointOfRow(int row) const {
  return m_file.BlockFirstPoint(m_block) + static_cast<std::uint64_t>(row < 0 ? 0 : row);
}

// Returns false when the constructor could not open the file. An unknown number type is reported
// but does not stop the dialog.
bool CDumpData::onInitDialog() {
  if (!m_file.IsOpen()) return false;
  m_title->setText(QString::fromStdString(m_file.Title()));
  m_technical->setChecked(true);
  const int type = m_file.DataType();
  // Picks the button id for the file's type code, with channel 1 deciding the sign for code 1: a
  // signed channel gives 700, an unsigned one 699. Code 32 gives 701. Code 7 would give 0, which
  // leaves all four unchecked and brings the error with "(Code=7)"; code 256 also gives 0, but
  // disables the raw display instead of reporting.
  const int checked = type == 1 ? (m_file.ChannelSigned(1) ? 700 : 699) : type == 2 ? 702 : (type == 16 || type == 32) ? 701 : 0;
  if (type == 256) m_rawButton->setEnabled(false);
  if (checked == 0 && type != 256)
    (m_report ? *m_report : kv::userReport())
        .show(kv::LoadString(35619) + kv::format("\n(Code=%d)", type), kv::LoadString(35401), kv::MsgIcon::Error);
  for (int id = 699; id <= 702; ++id) {
    auto* b = static_cast<QRadioButton*>(Control(id));
    b->setChecked(id == checked);
    b->setEnabled(id == checked);  // the buttons only show the file's number type
  }
  // With 1000 samples the range is 1 to 1000 / 20 + 1 = 51. Value 51 asks for point 1001, which
  // GoToPoint clamps to 1000. The upper limit is there because QSlider counts in int.
  m_slider->setRange(1, static_cast<int>(std::min<std::uint64_t>(m_file.Samples() / kSliderStep + 1, INT32_MAX)));
  m_slider->setTickInterval(50);
  m_slider->setSingleStep(5);
  m_slider->setPageStep(50);
  m_slider->setValue(1);
  m_slider->setVisible(m_file.BlockCount() > 1);
  connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { onCurrentRowChanged(current.row()); });
  loadBlock(1);
  return true;
}

// m_block has to change before the reset, since the model takes its rows and point numbers from
// it. The reset clears the current cell without a signal, so the labels are refreshed explicitly.
void CDumpData::loadBlock(std::uint64_t block) {
  m_block = block;
  m_model->reset();
  updateLabels();
}

// Without a current cell the block's first point is shown, and the message line gets its text;
// once a cell is current the message disappears.
void CDumpData::updateLabels() {
  const QModelIndex current = m_table->currentIndex();
  const std::uint64_t point = current.isValid() ? PointOfRow(current.row()) : PointOfRow(0);
  m_blockLabel->setText(QString("%1  %2 / %3").arg(S(35621)).arg(m_block).arg(m_file.BlockCount()));
  m_pointLabel->setText(QString("%1  %2 / %3").arg(S(35622)).arg(point).arg(m_file.Samples()));
  m_message->setText(current.isValid() ? QString() : S(35612));
}

// Points outside the file are clamped to the first or last one. m_moving covers the whole move,
// because setCurrentIndex triggers onCurrentRowChanged, which would otherwise call back into here
// from an edge row.
void CDumpData::GoToPoint(std::uint64_t point) {
  if (!m_file.IsOpen() || m_file.Samples() == 0) return;
  point = std::clamp<std::uint64_t>(point, 1, m_file.Samples());
  const std::uint64_t first = PointOfRow(0);
  const std::uint64_t last = first + m_file.BlockRows(m_block) - 1;
  m_moving = true;
  // A point at either end of the loaded block is shown in the block that holds it inside.
  const bool inside = point > first && point < last;
  if (!inside && !(point == first && m_block == 1) && !(point == last && m_block == m_file.BlockCount()))
    loadBlock(m_file.BlockOfPoint(point));
  // PointOfRow(0) is asked again because loadBlock may have changed the block, which makes the
  // earlier first point stale. After a reload the current column is -1, and the selection falls
  // back to column 0.
  const int row = static_cast<int>(point - PointOfRow(0));
  const QModelIndex index = m_model->index(row, std::max(0, m_table->currentIndex().column()));
  m_table->setCurrentIndex(index);
  m_table->scrollTo(index, QAbstractItemView::PositionAtTop);
  if (m_slider->isVisible() || m_file.BlockCount() > 1)
    m_slider->setValue(static_cast<int>(point / kSliderStep + 1));
  m_moving = false;
  updateLabels();
}

void CDumpData::onCurrentRowChanged(int row) {
  updateLabels();
  if (m_moving || row < 0) return;
  // Reaching the first or last row moves into the neighbouring block.
  const std::uint64_t point = PointOfRow(row);
  // The file's own first and last points are left out, as no block lies beyond them. With 1000
  // rows loaded, row 999 calls GoToPoint unless its point is the last sample.
  const int rows = static_cast<int>(m_file.BlockRows(m_block));
  if ((row == 0 && point > 1) || (row == rows - 1 && point < m_file.Samples())) GoToPoint(point);
}

// Checks the text for the current mode, and records a change only when no objection came back. The
// change is kept as a raw value under the point's number, so it does not depend on the loaded
// block.
bool CDumpData::TakeEdit(int row, int column, const QString& text) {
  const int c = column + 1;
  const std::string t = text.trimmed().toStdString();
  std::string why;
  if (m_raw) {
    why = m_file.CheckRawText(c, t);
  } else {
    char* end = nullptr;
    // A decimal comma is accepted: "1,5" is read as 1.5. The number must use up the whole text, so
    // "1,5x" and "1.234,5" (which becomes "1.234.5") are refused, as is an empty cell.
    const std::string dotted = kv::replaceAll(t, ",", ".");
    const double x = kv::strtodC(dotted.c_str(), &end);
    why = dotted.empty() || end != dotted.c_str() + dotted.size() ? kv::LoadString(62160) : m_file.CheckTechnicalValue(c, x);
  }
  if (!why.empty()) {
    (m_report ? *m_report : kv::userReport()).show(why, kv::LoadString(35613), kv::MsgIcon::Information);
    return false;
  }
  m_file.RecordChange(PointOfRow(row), c, m_file.RawFromText(c, t, m_raw));
  return true;
}

void CDumpData::setRawMode(bool raw) {
  if (raw == m_raw) return;
  // The edits stay pending: they are raw steps, whatever the display shows.
  const QModelIndex current = m_table->currentIndex();
  m_raw = raw;
  m_model->reset();
  if (current.isValid()) m_table->setCurrentIndex(m_model->index(current.row(), current.column()));
  emit m_model->headerDataChanged(Qt::Horizontal, 0, m_model->columnCount() - 1);
}

bool CDumpData::onOK() {
  // A point number typed in is gone to; only a plain OK writes and closes.
  if (const std::uint64_t p = m_pointEdit->text().toULongLong(); p > 0) {
    m_pointEdit->clear();
    GoToPoint(p);
    return false;
  }
  // On failure the file is not closed and the dialog stays, so the person can try again or cancel.
  if (!m_file.WriteBack()) {
    (m_report ? *m_report : kv::userReport())
        .show(kv::format(kv::LoadString(62141).c_str(), m_file.Title().c_str()), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  m_file.Close();
  return true;
}

// Closes without WriteBack, which drops the recorded edits.
void CDumpData::onCancel() { m_file.Close(); }

void RunDataDump(const CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return;
  CSingleDumpData dialog(doc, parent);
  dialog.doModal();
}
