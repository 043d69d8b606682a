/*
 * Offers two dialogs that choose GPS channels: one collects the settings of a KML export and runs
 * it, the other picks the position channels for a time plot. Both fill their channel combos with a
 * file's channel names followed by a "no selection" entry, so a combo index doubles as a 0-based
 * channel index, and channelOf turns the rest into -1. The export dialog reads the names once in
 * its constructor, selects the detected channels in onInitDialog, and gathers, checks and exports
 * in onOK. The plot dialog works on the caller's file object and writes through the caller's
 * pointers once OK has passed its check.
 */
#include "gui/filetools/GpsDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QUrl>

#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/documents/KolvarDoc.h"
#include "gui/filetools/FileChooser.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/grid/GridDlg.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;
QString S(int id) { return QString::fromStdString(kv::LoadString(id)); }

// Opens for reading without denying other users of the file their access, and as raw bytes with no
// text translation.
constexpr unsigned kRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
// The order must match kGpsMarkerIntervals, because Settings() looks up the seconds by combo
// index. A new entry here needs one in that table and a higher limit than the 10 used there.
constexpr const char* kIntervals[] = {"5 Sec.", "10 Sec.", "30 Sec.", "1 Min.", "5 Min.",
                                      "10 Min.", "15 Min.", "30 Min.", "1 h", "2 h"};

// Index k of a channel combo as the export takes it: -1 for "keine Auswahl" or no selection.
int channelOf(const QComboBox* c, int n) {
  // With n = 12 channels, indexes 0 to 11 pass unchanged; 12 ("no selection"), 13 (the extra entry
  // of the time combo) and Qt's -1 for an empty selection all become -1.
  const int k = c->currentIndex();
  return k < 0 || k >= n ? -1 : k;
}

// The heads and the two rows of position combos both dialogs show.
void addPositionRows(QGridLayout* grid, QWidget* owner, QComboBox* lonDeg, QComboBox* lonMin, QComboBox* latDeg,
                     QComboBox* latMin) {
  // The grid only places the combos, which the caller has already created and given their ids.
  // Rows 0 to 2 are taken here, so further rows start at 3, as in the export dialog.
  grid->addWidget(new QLabel(T("Grad"), owner), 0, 1);
  grid->addWidget(new QLabel(T("Minuten"), owner), 0, 2);
  grid->addWidget(new QLabel(T("geo. Länge (long)"), owner), 1, 0);
  grid->addWidget(lonDeg, 1, 1);
  grid->addWidget(lonMin, 1, 2);
  grid->addWidget(new QLabel(T("geo. Breite (latitude)"), owner), 2, 0);
  grid->addWidget(latDeg, 2, 1);
  grid->addWidget(latMin, 2, 2);
}

}  // namespace

// ---- export dialog --------------------------------------------------------------------------------

CGPS_CONVERT::CGPS_CONVERT(const CKolvarDoc& doc, QWidget* parent, kv::UserReport* report)
    : kvgui::DialogBase(362, parent), m_doc(doc), m_report(report) {
  setWindowTitle(T("GPS-Konvertieren"));
  chooseOutput = [](QWidget* owner) { return ChooseSaveFile(owner, T("GPS-Konvertieren"), kv::LoadString(4174), "kml"); };
  // The progress window exists just for the length of this call. m_doc is a reference, so the
  // document must outlive the dialog.
  runExport = [this](const CGpsExportSettings& s) {
    kvgui::AbortWindow progress;
    progress.setCaption(kv::LoadString(61212));
    progress.show();
    return ExportGpsTracks(m_doc, s, progress, m_report ? *m_report : kv::userReport());
  };
  // Opens the file with whichever program the desktop has registered for it.
  showInViewer = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

  // The channel choice rests on the first file alone. If it cannot be opened or its header cannot
  // be read, m_names stays empty and the dialog still opens, with combos that offer no channel.
  std::vector<std::string> units;
  if (!doc.m_files.empty()) {
    const CInputfileinfo& r = doc.m_files.front();
    // An entry without a directory of its own is looked up in the document's folder.
    const CFilename path = r.Directory.empty() ? CFilename(doc.m_folder + r.FileName) : r.GetPath();
    std::unique_ptr<CInputfile> f(CreateInputFile(path, r.FormatCode));
    if (f && f->Open(kRead, false) && f->ReadHeader(0)) {
      // Channels count from 1 but the vectors from 0, so m_names[k] belongs to channel k + 1.
      // Names and units are pushed in pairs to keep both lists parallel for the detection.
      for (int c = 1; c <= f->GetChannelCount(); ++c) {
        m_names.push_back(f->GetChannelName(c));
        units.push_back(f->GetChannelUnit(c));
      }
      f->Close();
    }
  }
  m_detected = DetectGpsChannels(m_names, units);

  // Entering the control in m_controls is what lets Control() find it by id; a control created
  // without this stays unreachable there.
  auto combo = [&](int id) {
    auto* c = new QComboBox(this);
    kvgui::SetControlId(c, id);
    m_controls.emplace_back(id, c);
    return c;
  };
  auto* grid = new QGridLayout;
  m_lonDeg = combo(1131);
  m_lonMin = combo(1132);
  m_latDeg = combo(1133);
  m_latMin = combo(1134);
  addPositionRows(grid, this, m_lonDeg, m_lonMin, m_latDeg, m_latMin);
  grid->addWidget(new QLabel(T("Höhe"), this), 3, 0);
  grid->addWidget(m_height = combo(1135), 3, 1);
  grid->addWidget(new QLabel(T("Zeit"), this), 4, 0);
  grid->addWidget(m_time = combo(1144), 4, 1);
  grid->addWidget(new QLabel(T("Datum"), this), 5, 0);
  grid->addWidget(m_date = combo(1145), 5, 1);
  grid->addWidget(m_interval = combo(1146), 4, 2);
  // Filled once here, unlike the channel combos, which onInitDialog clears and refills.
  for (const char* item : kIntervals) m_interval->addItem(T(item));
  grid->addWidget(new QLabel(T("Ausgabefile"), this), 6, 0);
  m_output = new QLineEdit(this);
  kvgui::SetControlId(m_output, 1143);
  m_controls.emplace_back(1143, m_output);
  grid->addWidget(m_output, 6, 1);
  auto* choose = kvgui::MakeDialogButton(this, 1136, T("Auswahl"));
  m_controls.emplace_back(1136, choose);
  grid->addWidget(choose, 6, 2);
  grid->addWidget(new QLabel(T("Ausgabefrequenz"), this), 7, 0);
  m_frequency = new QLineEdit(this);
  kvgui::SetControlId(m_frequency, 1142);
  m_controls.emplace_back(1142, m_frequency);
  grid->addWidget(m_frequency, 7, 1);
  body()->addLayout(grid);

  auto* colour = new QGroupBox(T("Ausgabe Farbe"), this);
  auto* cl = new QGridLayout(colour);
  auto slider = [&](int id, const QString& label, int row) {
    auto* s = new QSlider(Qt::Horizontal, colour);
    kvgui::SetControlId(s, id);
    m_controls.emplace_back(id, s);
    s->setRange(0, 255);
    cl->addWidget(new QLabel(label, colour), row, 0);
    cl->addWidget(s, row, 1);
    // The colour preview is painted by the dialog's own paintEvent, so a moved slider must repaint
    // the dialog.
    connect(s, &QSlider::valueChanged, this, [this] { update(); });
    return s;
  };
  m_red = slider(1137, T("Rot"), 0);
  m_green = slider(1138, T("Grün"), 1);
  m_blue = slider(1139, T("Blau"), 2);
  m_alpha = slider(1140, T("Alpha\n(Deckkraft)"), 3);
  // An empty widget that merely reserves the space; paintEvent fills its rectangle.
  m_swatch = new QWidget(colour);
  m_swatch->setFixedSize(60, 60);
  cl->addWidget(m_swatch, 0, 2, 4, 1);
  body()->addWidget(colour);
  m_viewer = new QCheckBox(T("Ausgabe in Google Earth"), this);
  kvgui::SetControlId(m_viewer, 1141);
  m_controls.emplace_back(1141, m_viewer);
  body()->addWidget(m_viewer);

  // Cancel gives an empty path, and the file name entered before then stays. chooseOutput is read
  // at click time, so a replacement set after construction takes effect.
  connect(choose, &QPushButton::clicked, this, [this] {
    const QString path = chooseOutput ? chooseOutput(this) : QString();
    if (!path.isEmpty()) m_output->setText(path);
  });
  connect(m_time, qOverload<int>(&QComboBox::currentIndexChanged), this, &CGPS_CONVERT::onTimeChanged);
}

QWidget* CGPS_CONVERT::Control(int id) const {
  for (const auto& [cid, w] : m_controls)
    if (cid == id) return w;
  return nullptr;
}

// With 12 channels, each combo gets the names at 0 to 11 and "no selection" at 12; the time combo
// alone gets a further entry at 13 for the file's own time. Settings() and onTimeChanged rely on
// exactly this layout.
bool CGPS_CONVERT::onInitDialog() {
  const int n = static_cast<int>(m_names.size());
  for (QComboBox* c : {m_lonDeg, m_lonMin, m_latDeg, m_latMin, m_height, m_time, m_date}) {
    c->clear();
    for (const std::string& name : m_names) c->addItem(QString::fromStdString(name));
    c->addItem(S(61205));
  }
  m_time->addItem(S(61207));
  m_lonDeg->setCurrentIndex(m_detected.lonDegrees);
  m_lonMin->setCurrentIndex(m_detected.lonMinutes);
  m_latDeg->setCurrentIndex(m_detected.latDegrees);
  m_latMin->setCurrentIndex(m_detected.latMinutes);
  // Height starts on "no selection" instead of a detected channel.
  m_height->setCurrentIndex(n);
  // Selecting the time can trigger onTimeChanged, which may move the date combo. The date is set
  // afterwards, so the detected one has the last word.
  m_time->setCurrentIndex(m_detected.time);
  m_date->setCurrentIndex(m_detected.date);
  // Index 3 is "1 Min.", the same entry Settings() falls back to.
  m_interval->setCurrentIndex(3);
  m_viewer->setEnabled(true);
  m_red->setValue(255);
  m_alpha->setValue(128);
  m_green->setValue(0);
  m_blue->setValue(0);
  m_frequency->setText("1.0");
  return true;
}

// Runs on index changes made by code as well as by the user. With 12 channels, time index 13 puts
// the date combo on 12, which Settings() reports as -1; going back to a time channel does not
// restore the earlier date.
void CGPS_CONVERT::onTimeChanged(int index) {
  // The file's own time needs no date channel.
  if (index == static_cast<int>(m_names.size()) + 1) m_date->setCurrentIndex(static_cast<int>(m_names.size()));
}

CGpsExportSettings CGPS_CONVERT::Settings() const {
  const int n = static_cast<int>(m_names.size());
  CGpsExportSettings s;
  s.output = m_output->text().trimmed().toStdString();
  s.frequencyText = m_frequency->text().toStdString();
  s.lonDegrees = channelOf(m_lonDeg, n);
  s.lonMinutes = channelOf(m_lonMin, n);
  s.latDegrees = channelOf(m_latDeg, n);
  s.latMinutes = channelOf(m_latMin, n);
  s.height = channelOf(m_height, n);
  const int t = m_time->currentIndex();
  // The file-time entry must be tested first, since channelOf would turn n + 1 into -1 and make it
  // look like no selection.
  s.time = t == n + 1 ? CGpsExportSettings::kFromFile : channelOf(m_time, n);
  s.date = channelOf(m_date, n);
  const int k = m_interval->currentIndex();
  // Without a valid selection, index 3 keeps the table access in range.
  s.intervalSeconds = kGpsMarkerIntervals[static_cast<std::size_t>(k >= 0 && k < 10 ? k : 3)];
  s.red = m_red->value();
  s.green = m_green->value();
  s.blue = m_blue->value();
  s.alpha = m_alpha->value();
  return s;
}

// The check yields the string id of its message, or 0 when it has no objection. The settings are
// taken once, so check, export and viewer work with the same output path.
bool CGPS_CONVERT::onOK() {
  const CGpsExportSettings s = Settings();
  if (const int message = CheckGpsSettings(s); message != 0) {
    (m_report ? *m_report : kv::userReport()).show(kv::LoadString(message), kv::LoadString(61212), kv::MsgIcon::Warning);
    return false;
  }
  // A cancelled or failed export keeps the dialog open with its entries.
  if (runExport(s) != CGpsOutcome::Written) return false;
  if (m_viewer->isChecked() && showInViewer) showInViewer(QString::fromStdString(s.output.string()));
  return true;
}

void CGPS_CONVERT::paintEvent(QPaintEvent* event) {
  kvgui::DialogBase::paintEvent(event);
  QPainter p(this);
  // The swatch sits inside the group box, so its origin has to be mapped into the dialog's
  // coordinates, in which the painter draws.
  const QRect r(m_swatch->mapTo(this, QPoint(0, 0)), m_swatch->size());
  // The preview shows the opaque colour; alpha goes only into the settings.
  p.fillRect(r, QColor(m_red->value(), m_green->value(), m_blue->value()));
}

// The result of doModal is not needed, because onOK has already run the export by the time the
// dialog closes.
void RunGpsExport(const CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return;
  CGPS_CONVERT dialog(doc, parent);
  dialog.doModal();
}

// ---- channel choice of the time plot ---------------------------------------------------------------

CTimeViewGPS::CTimeViewGPS(CInputfile& file, int* latDegrees, int* latMinutes, int* lonDegrees, int* lonMinutes,
                           QWidget* parent, kv::UserReport* report)
    : kvgui::DialogBase(368, parent), m_file(file), m_latDeg(latDegrees), m_latMin(latMinutes),
      m_lonDeg(lonDegrees), m_lonMin(lonMinutes), m_report(report) {
  // The file and the four pointers are kept for later use, so they must stay valid until the
  // dialog has closed. A null pointer is allowed and means that value is neither preset nor
  // returned.
  setWindowTitle(T("GPS Kanäle"));
  auto* grid = new QGridLayout;
  auto combo = [&](int id) {
    auto* c = new QComboBox(this);
    kvgui::SetControlId(c, id);
    return c;
  };
  // The ids run by unit, not by axis: 1157 and 1158 are the degrees, 1159 and 1160 the minutes.
  m_cLonDeg = combo(1157);
  m_cLonMin = combo(1159);
  m_cLatDeg = combo(1158);
  m_cLatMin = combo(1160);
  addPositionRows(grid, this, m_cLonDeg, m_cLonMin, m_cLatDeg, m_cLatMin);
  body()->addLayout(grid);
}

QComboBox* CTimeViewGPS::Combo(int id) const {
  for (QComboBox* c : {m_cLonDeg, m_cLonMin, m_cLatDeg, m_cLatMin})
    if (kvgui::ControlIdOf(c) == id) return c;
  return nullptr;
}

bool CTimeViewGPS::onInitDialog() {
  // The count is stored before the combos are filled, and onOK uses the same number to recognise
  // the "no selection" entry.
  m_n = m_file.GetChannelCount();
  auto fill = [&](QComboBox* c, const int* value) {
    c->clear();
    for (int ch = 1; ch <= m_n; ++ch) c->addItem(QString::fromStdString(m_file.GetChannelName(ch)));
    c->addItem(S(61205));
    // With 12 channels, a value of 4 selects the fifth channel, while -1, 40 or a null pointer
    // select entry 12, "no selection".
    const int v = value ? *value : m_n;
    c->setCurrentIndex(v >= 0 && v <= m_n ? v : m_n);
  };
  fill(m_cLonDeg, m_lonDeg);
  fill(m_cLonMin, m_lonMin);
  fill(m_cLatDeg, m_latDeg);
  fill(m_cLatMin, m_latMin);
  return true;
}

// Each axis needs at least one channel, degrees or minutes: latitude degrees with longitude
// minutes passes, two latitude channels alone do not. The caller's variables are written after
// this check, so a refused OK leaves them as they were.
bool CTimeViewGPS::onOK() {
  const int lonDeg = channelOf(m_cLonDeg, m_n), lonMin = channelOf(m_cLonMin, m_n);
  const int latDeg = channelOf(m_cLatDeg, m_n), latMin = channelOf(m_cLatMin, m_n);
  if ((latDeg < 0 && latMin < 0) || (lonDeg < 0 && lonMin < 0)) {
    (m_report ? *m_report : kv::userReport()).show(kv::LoadString(61206), "GPS-Konvertieren", kv::MsgIcon::Warning);
    return false;
  }
  if (m_latDeg) *m_latDeg = latDeg;
  if (m_latMin) *m_latMin = latMin;
  if (m_lonDeg) *m_lonDeg = lonDeg;
  if (m_lonMin) *m_lonMin = lonMin;
  return true;
}
