/*
 * Turns the picked request files into time-history files. The names come from a hook or the
 * open-file dialog, and one ConvertRequestFiles call takes them all, calling back into the choose
 * lambda for channels and format. What it lists as converted then goes to hooks.open.
 */
#include "gui/iteration/RequestConversion.h"

#include <QFileDialog>

#include "core/general/Abort.h"
#include "core/general/Globals.h"
#include "core/iteration/Responses.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/QtText.h"
#include "gui/grid/ChanSelReq.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

// Blue is in the high byte and red in the low one: 0x40 is blue 64, the two 0x80 are green and red
// 128.
constexpr std::uint32_t kConversionBarColour = 0x408080;  // red 128, green 128, blue 64

std::vector<std::string> pickRequestFiles(QWidget* parent) {
  const QStringList chosen = QFileDialog::getOpenFileNames(
      parent, QString(), QString(), kvgui::text::QtFileFilter(kv::LoadString(4170)));
  std::vector<std::string> files;
  for (const QString& f : chosen) {
    const std::string name = kv::trim(f.toStdString());
    // A cancelled dialog gives an empty list, which the caller takes as the cancel.
    if (!name.empty()) files.push_back(name);
  }
  return files;
}

}  // namespace

bool RunRequestConversionCommand(QWidget* parent, const RequestConversionHooks& hooks) {
  const std::vector<std::string> names = hooks.pickFiles ? hooks.pickFiles(parent) : pickRequestFiles(parent);
  if (names.empty()) return false;
  std::vector<CFilename> files(names.begin(), names.end());

  // Declared before progress, which is built on it, and so destroyed after it.
  kvgui::AbortWindow window;
  window.show();
  CAbort progress(window);
  progress.EnableCancel(false);
  progress.Restart(35733, kConversionBarColour);
  progress.SetTaskCount(static_cast<int>(files.size()));

  // One selection order for all files: a file with as many channels as the one before starts
  // with its choice.
  std::vector<unsigned> order;
  // records and format go in and out; on a cancel both stay untouched.
  auto choose = [&](const CFilename& file, std::vector<ViChannel>& records, int& format) {
    std::vector<std::string> labels;
    for (const ViChannel& r : records) labels.push_back("Request " + r.id);
    kvgui::CChanSelReq dialog(parent);
    dialog.Title = QString::fromStdString(file);
    dialog.Records = &labels;
    dialog.Columns = 6;
    dialog.SelectionOrder = &order;
    dialog.OutputFormat = format;
    const int answer = hooks.runDialog ? hooks.runDialog(dialog) : dialog.DoModal();
    if (answer != QDialog::Accepted) return false;
    std::vector<ViChannel> chosen;
    // Chosen() gives indices into records, and their order becomes the channel order: 2, 0 puts
    // the third record before the first.
    for (int i : dialog.Chosen())
      if (i >= 0 && static_cast<std::size_t>(i) < records.size()) chosen.push_back(records[static_cast<std::size_t>(i)]);
    records = std::move(chosen);
    format = dialog.OutputFormat;
    return true;
  };
  std::vector<CFilename> converted;
  const bool all = kv::vi::ConvertRequestFiles(files, 1, choose, kv::userReport(), GetProgramTitle(),
                                               converted, &progress);
  // Runs also when all is false, so files converted despite a failure or cancel elsewhere are
  // still shown.
  for (const CFilename& f : converted)
    if (hooks.open) hooks.open(f);
  return all;
}
