/*
 * Turns the program's bar-separated filter texts into Qt name filters and runs one shared file
 * dialog for opening and saving.
 */
#include "gui/filetools/FileChooser.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/Text.h"

QStringList NameFiltersFromBars(const std::string& bars) {
  QStringList out;
  const std::vector<std::string> parts = kv::split(bars, '|');
  // Takes the parts in pairs. "Text|*.TXT|" may leave an empty third part after the last bar; it
  // has no partner and is skipped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    QString description = QString::fromStdString(parts[i]).trimmed();
    QString pattern = QString::fromStdString(parts[i + 1]).trimmed();
    if (description.isEmpty()) continue;
    // Qt would match "*.*" only against names with a dot; "*" also finds files without an
    // extension.
    if (pattern == "*.*") pattern = "*";
    description.replace("(*.*)", "(*)");
    // Qt reads the patterns from the brackets, so a description that has them is used as it stands
    // and the separate pattern is ignored; "Text" with "*.TXT" becomes "Text (*.TXT)".
    const QString filter = description.contains('(') ? description : description + " (" + pattern + ")";
    // A filter spelt out in German in the code reads in the program's language.
    out << QCoreApplication::translate("kolvar", filter.toUtf8().constData());
  }
  return out;
}

namespace {

QString run(QWidget* parent, const QString& title, const std::string& bars, const QString& suffix,
            const QString& initial, bool save) {
  QFileDialog dialog(parent, title);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(suffix);
  dialog.setNameFilters(NameFiltersFromBars(bars));
  if (!initial.isEmpty()) {
    const QFileInfo info(initial);
    if (info.isDir()) {
      dialog.setDirectory(initial);
    } else {
      // For a file the dialog opens in its folder with the name preselected.
      dialog.setDirectory(info.absolutePath());
      dialog.selectFile(info.fileName());
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

QString ChooseOpenFile(QWidget* parent, const QString& title, const std::string& bars,
                       const QString& defaultSuffix, const QString& initial) {
  return run(parent, title, bars, defaultSuffix, initial, false);
}

QString ChooseSaveFile(QWidget* parent, const QString& title, const std::string& bars,
                       const QString& defaultSuffix, const QString& initial) {
  return run(parent, title, bars, defaultSuffix, initial, true);
}
