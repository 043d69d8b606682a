/*
 * Holds what the mixing pages share: the row of input fields, file choice with remembered folders,
 * loading and saving of target damages, and checks made before a calculation. Loading and saving
 * both go through ChooseFile, where a chooser passed in replaces the system dialog and an empty
 * path means cancelled. Problems are reported to the person here, so callers only act on the
 * returned value.
 */
#include "gui/mixing/MixingPageFiles.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFileDialog>
#include <QStringList>
#include <filesystem>

#include "core/mixing/MixingFiles.h"
#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvmixing {

using namespace kv::mixing;
using kvgui::text::T;

// Builds the fields with their starting values but gives nothing a parent. The caller has to add
// the layout to its page and place mainPlace and resultPlace itself, as neither is part of the
// row.
PageTopRow MakePageTopRow(int channels, bool minMax, QSize resultSize) {
  auto* top = new QHBoxLayout;
  auto field = [&](const char* label, int id, const QString& text) {
    top->addWidget(new QLabel(T(label)));
    auto* e = new QLineEdit(text);
    kvgui::SetControlId(e, id);
    e->setMaximumWidth(80);
    top->addWidget(e);
    return e;
  };
  // The values follow the member order of PageTopRow; the five null pointers are filled in below,
  // in the order the fields appear on screen.
  PageTopRow row{top, nullptr, nullptr, nullptr, nullptr, nullptr, new QWidget, new QWidget};
  kvgui::SetControlId(row.mainPlace, 683);
  row.mainPlace->setMinimumSize(500, 180);
  kvgui::SetControlId(row.resultPlace, 684);
  row.resultPlace->setMinimumSize(resultSize);
  row.channels = field("Kanalanzahl:", 1184, QString::number(channels));
  row.divisor = field("Gem Teiler:", 1186, "1");
  row.lower = field("Zielzeit min:", 1182, "0");
  row.upper = field("Zielzeit max:", 1183, "1000");
  row.minMax = new QCheckBox(T("Min-Max Abweichung optimieren"));
  kvgui::SetControlId(row.minMax, 439);
  row.minMax->setChecked(minMax);
  top->addWidget(row.minMax);
  top->addStretch(1);
  return row;
}

QString ChooseFile(QWidget* owner, const FileChooser& chooser, bool save, const QString& filter,
                   const QString& folder, const QString& name) {
  // The filters are spelt in German in the code; the dialog shows them in the program's language.
  const QString shown = QCoreApplication::translate("kolvar", filter.toUtf8().constData());
  if (chooser) return chooser(save, shown, folder, name);
  // The suggested name goes behind the folder; without a folder it stands alone, avoiding a path
  // that begins with "/".
  if (save) return QFileDialog::getSaveFileName(owner, {}, folder.isEmpty() ? name : folder + "/" + name, shown);
  return QFileDialog::getOpenFileName(owner, {}, folder, shown);
}

// A stored folder that has since been removed or cannot be examined falls back to the home folder;
// the error code keeps the check from throwing.
QString RememberedFolder(const char* key) {
  const std::string stored = kv::Profile::user().getString("Last_used", key, "");
  std::error_code ec;
  if (!stored.empty() && std::filesystem::is_directory(std::filesystem::path(stored), ec))
    return QString::fromStdString(stored);
  return QDir::homePath();
}

// Stores the folder of the file with a closing slash: "/data/a/x.EFA" leaves "/data/a/". A bare
// file name has no folder and stores an empty text, which RememberedFolder answers with the home
// folder.
void RememberFolder(const char* key, const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  kv::Profile::user().writeString("Last_used", key, folder);
}

QString EfaOpenFilter() { return "Schad. Dateien (*.EFA *.efa)"; }
QString EfaSaveFilter() { return "EFA-Datei (*.EFA)"; }

void ShowFileName(QLabel* label, const QString& path) {
  label->setText(QFileInfo(path).fileName());
  label->setToolTip(path);
}

void ShowPageError(const std::string& text, bool information) {
  kv::userReport().show(text, kv::LoadString(information ? 35478 : 35401), kv::MsgIcon::Error);
}

TargetLoad LoadTargetFile(QWidget* owner, const FileChooser& chooser, int channels, CFilename& file,
                          std::vector<double>& targets, std::vector<int>& useFlags) {
  const QString path = ChooseFile(owner, chooser, false, EfaOpenFilter(), RememberedFolder("TargetPath"), {});
  // Cancel leaves the page as it is.
  if (path.isEmpty()) return TargetLoad::Cancelled;
  // From here on the page's file and the remembered folder are the chosen ones, whatever the
  // reading brings.
  file = CFilename(path.toStdString());
  RememberFolder("TargetPath", file);
  // Reading goes into a copy, so the page's targets change only when the status is Read.
  std::vector<double> read = targets;
  const EfaRead status = ReadTargetDamageFile(file, channels, read, useFlags);
  // A file that cannot be opened passes without a message, and one of another format or unreadable
  // passes with one. Every status not listed is reported and refused.
  switch (status) {
    case EfaRead::NotOpened:
      return TargetLoad::Passed;
    case EfaRead::OtherFormat:
    case EfaRead::Unreadable:
      ShowPageError(EfaMessage(status, file), true);
      return TargetLoad::Passed;
    case EfaRead::Read:
      targets = read;
      return TargetLoad::Loaded;
    default:
      ShowPageError(EfaMessage(status, file));
      return TargetLoad::Refused;
  }
}

void SaveTargetFile(QWidget* owner, const FileChooser& chooser, const CFilename& project, CFilename& file,
                    const std::vector<double>& targets) {
  const QString path = ChooseFile(owner, chooser, true, EfaSaveFilter(), {},
                                  QString::fromStdString(DefaultTargetFileName(project)));
  if (path.isEmpty()) return;
  file = CFilename(path.toStdString());
  if (!WriteTextFile(file, TargetDamageText(targets))) ShowPageError(file + kv::LoadString(35402));
}

// Takes the number at the start and ignores the rest: "12,5" gives 12, "-3x" gives -3, and empty
// text or "abc" gives 0.
long LeadingInt(const QString& text) {
  const std::string s = text.toStdString();
  return std::strtol(s.c_str(), nullptr, 10);
}

// Stops at the first thing missing, so the person gets one message at a time, files before
// channels.
bool HasFilesAndChannels(const kv::mixing::CMixingModel& model) {
  if (model.ListedCount() == 0) {
    ShowPageError(kv::LoadString(64417), true);
    return false;
  }
  if (model.CountUsedChannels() == 0) {
    ShowPageError(kv::LoadString(64418), true);
    return false;
  }
  return true;
}

// True means the file was recognised as a results file and the person told, so the caller must not
// go on with it. The extension alone is enough; the content is examined only under another name.
bool RefuseResultsFile(const QString& path) {
  const std::filesystem::path p(path.toStdString());
  std::string extension = p.extension().string();
  // tolower is undefined for negative values, which a plain char can hold for letters such as
  // umlauts, hence the cast.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool results = extension == ".krs";
  if (!results) {
    // The HDF5 signature at the start of the file.
    std::ifstream in(p, std::ios::binary);
    char head[8] = {};
    results = in.read(head, sizeof head) && std::string(head, sizeof head) == std::string("\x89HDF\r\n\x1a\n", 8);
  }
  // A file that cannot be opened or is shorter than eight bytes fails the read above and is
  // therefore not refused.
  if (!results) return false;
  kv::userReport().show(kv::format(kv::LoadString(64420).c_str(), p.filename().string().c_str()), kv::LoadString(35478),
                        kv::MsgIcon::Information);
  return true;
}

}  // namespace kvmixing
