// What the time plot writes besides the screen: the picture under its proposed name, the
// approximation table of an XY plot, the GPS placemark of a double click and the supplement
// label.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMouseEvent>
#include <QUrl>

#include <filesystem>
#include <string>

#include "core/dataio/Inputfile.h"
#include "gui/filetools/GpsDialogs.h"
#include "gui/framework/QtText.h"
#include "core/timeplot/TPlotOutputs.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "platform/AtomicFile.h"
#include "platform/StringTable.h"
#include "platform/TempFolder.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

// The folder of this run's placemark file. The viewer it is handed to reads it while the
// program runs; it goes, with the file, when the program ends, so no run leaves one behind. It
// is made on first use under a name nobody could have prepared: a name made of the process id
// alone was one another user could take first, as a folder of theirs or a link, and the
// placemark went where they chose. Empty when no folder can be made.
const std::filesystem::path& GpsPlacemarkFolder() {
  struct Folder {
    std::filesystem::path path = kv::makePrivateTempFolder("kolvar-gps-");
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

}  // namespace

void CTPlotView::OnSavePicture() {
  CTPlotDoc& doc = GetDocument();
  doc.m_pictureFile = CFilename();
  doc.m_unattendedOutput = 1;
  SaveGraphicAs();
  doc.m_unattendedOutput = 0;
  redrawAll();
}

std::optional<std::string> CTPlotView::AskApproximationPath(const std::string& proposed) {
  const QString path = QFileDialog::getSaveFileName(
      this, QString(), QString::fromStdString(proposed),
      QCoreApplication::translate("kolvar", "Approximations Datei (*.APX);;Alle Dateien (*.*)"));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

void CTPlotView::OnSaveApproximation() {
  CTPlotDoc& doc = GetDocument();
  if (doc.GetCurveCount() == 0 || doc.m_fileNames.empty()) return;
  const int file = doc.GetCurveFileNumber(0);
  const std::string current = file >= 1 && file <= doc.GetFileCount() ? doc.m_fileNames[static_cast<std::size_t>(file - 1)]
                                                                      : doc.m_fileNames[0];
  const std::optional<std::string> path = AskApproximationPath(ApproximationFileName(current));
  if (!path) return;
  // Through a temporary file: a table that cannot be written whole leaves the file as it was.
  if (!kv::writeFileAtomically(*path, ApproximationTable(doc)))
    Message(kvgui::text::T("%1\n konnte nicht geöffnet werden!!").arg(QString::fromStdString(*path)).toStdString(), "WARNING", static_cast<int>(kv::MsgIcon::Warning));
}

void CTPlotView::OnSaveApproxParameters() {
  CTPlotDoc& doc = GetDocument();
  const std::string path = ApproximationWorkbookName(doc);
  if (path.empty()) return;
  std::string error;
  if (!WriteApproximationWorkbook(doc, path, &error))
    Message(path + "\n" + error, "Error", static_cast<int>(kv::MsgIcon::Error));
}

bool CTPlotView::OpenWithShell(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool CTPlotView::AskGpsChannels(CInputfile& file) {
  CTimeViewGPS dialog(file, &m_aGpsChannels[0], &m_aGpsChannels[1], &m_aGpsChannels[2], &m_aGpsChannels[3], this);
  return dialog.doModal() == QDialog::Accepted;
}

void CTPlotView::WriteGpsPlacemark(QPoint at) {
  CTPlotDoc& doc = GetDocument();
  const Readout r = GetValuesAtPoint(at.x(), at.y(), true);
  CInputfile* f = doc.m_currentFile ? doc.m_currentFile : (doc.GetOpenFileCount() > 0 ? doc.GetOpenFile(0) : nullptr);
  if (!f) return;
  const int n = f->GetChannelCount();
  if (m_bGpsChannelsUnknown) {
    std::vector<std::string> names, units;
    for (int j = 1; j <= n; ++j) {
      names.push_back(f->GetChannelName(j));
      units.push_back(f->GetChannelUnit(j));
    }
    const std::array<int, 4> found = FindGpsChannels(names, units);
    for (int k = 0; k < 4; ++k) m_aGpsChannels[k] = found[static_cast<std::size_t>(k)];
    m_bGpsChannelsUnknown = false;
  }
  // Asked once: after OK the channels chosen serve every later double click; Cancel keeps the
  // ones found by name for this one.
  if (m_bGpsArmed && AskGpsChannels(*f)) m_bGpsArmed = false;
  // One placemark file per run of the program, in its own temporary folder.
  const std::filesystem::path& folder = GpsPlacemarkFolder();
  if (folder.empty()) return;
  m_gpsPlacemarkPath = (folder / "GPS_Placemark.kml").string();
  std::vector<double> values(static_cast<std::size_t>(n), 0.0);
  f->AllocateBuffers(nullptr, 0, 0);
  const double rate = f->GetSampleRate(-1);
  const auto step = static_cast<std::uint64_t>(std::max(0.0, rate * r.time));
  std::vector<double> physical(static_cast<std::size_t>(n) + 1, 0.0);
  f->ReadStepPhysical(std::max<std::uint64_t>(step, 1), physical.data());
  f->FreeBuffers();
  for (int k = 0; k < n; ++k) values[static_cast<std::size_t>(k)] = physical[static_cast<std::size_t>(k) + 1];
  const auto [latitude, longitude] =
      GpsPosition(values, {m_aGpsChannels[0], m_aGpsChannels[1], m_aGpsChannels[2], m_aGpsChannels[3]});
  const int file = doc.GetCurveCount() > 0 ? doc.GetCurveFileNumber(0) : 1;
  const std::string name = file >= 1 && file <= doc.GetFileCount() ? doc.m_fileNames[static_cast<std::size_t>(file - 1)] : "";
  // A placemark the disk did not take is told and not shown: Google Earth would show the one
  // of an earlier click, or none.
  if (!kv::writeFileAtomically(m_gpsPlacemarkPath, PlacemarkKml(name, r.time, longitude, latitude))) {
    Message(m_gpsPlacemarkPath + kv::LoadString(35402), kv::LoadString(35401), static_cast<int>(kv::MsgIcon::Error));
    return;
  }
  if (!OpenWithShell(m_gpsPlacemarkPath)) {
    Message("Google Earth ist nicht installiert!", "GPS-Point", static_cast<int>(kv::MsgIcon::Information));
    doc.m_flags &= ~kModeGps;
  }
}

void CTPlotView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    CMyPlotView::mouseDoubleClickEvent(event);
    return;
  }
  CTPlotDoc& doc = GetDocument();
  const QPoint at = event->position().toPoint();
  // The tools as they were at the click: the GPS output may switch itself off.
  const std::uint32_t tools = doc.m_flags & (kModeText | kModeGps);
  if (doc.m_flags & kModeGps) WriteGpsPlacemark(at);
  if (doc.m_flags & kModeText) {
    AddTextAnnotation(at);
    redrawAll();
  }
  if (tools == 0) {
    ChooseCurveColourAt(doc.m_flags, at.x(), at.y());
    redrawAll();
  }
  event->accept();
}

std::optional<std::string> CTPlotView::AskSupplementLabel(const std::string& label) {
  CBeilage dlg(QString::fromStdString(label), this);
  dlg.m_strGiven = QString::fromStdString(label);
  if (dlg.doModal() != QDialog::Accepted) return std::nullopt;
  return dlg.m_strLabel.toStdString();
}

void CTPlotView::OnEditSupplementLabel() {
  CTPlotDoc& doc = GetDocument();
  if (const std::optional<std::string> label = AskSupplementLabel(doc.m_header1)) doc.m_header1 = *label;
  redrawAll();
}

}  // namespace kvgui
