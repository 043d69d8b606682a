#include "core/services/WorkbookSave.h"

#include <unistd.h>

#include <system_error>

#include "office/Workbook.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

std::string Filled(int id, const std::string& value) {
  // The text comes from the (translatable) string table: its "%s" is filled, never used as a format.
  std::string text = kv::LoadString(id);
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

std::filesystem::path SpreadsheetLockFile(const std::filesystem::path& target) {
  return target.parent_path() / (".~lock." + target.filename().string() + "#");
}

WorkbookTarget InspectWorkbookTarget(const std::filesystem::path& target) {
  std::error_code ec;
  const auto status = std::filesystem::status(target, ec);
  // A folder of that name is for the writer to fail on, with its own message.
  if (ec || !std::filesystem::is_regular_file(status)) return WorkbookTarget::Absent;
  if (std::filesystem::file_size(target, ec) == 0 && !ec) return WorkbookTarget::Absent;
  if (std::filesystem::exists(SpreadsheetLockFile(target), ec)) return WorkbookTarget::Open;
  // The rename would replace a file the user may not write, as long as the folder is writable.
  // A file marked read-only for everybody counts as such for an administrator too.
  if (::access(target.c_str(), W_OK) != 0 || (status.permissions() & (std::filesystem::perms::owner_write |
                                                                     std::filesystem::perms::group_write |
                                                                     std::filesystem::perms::others_write)) ==
                                                 std::filesystem::perms::none)
    return WorkbookTarget::NotWritable;
  return OpenExclusively(target.string()) ? WorkbookTarget::Free : WorkbookTarget::Open;
}

SaveWorkbookResult ConfirmWorkbookTarget(const std::filesystem::path& target, kv::UserReport& report,
                                         const WorkbookSaveOptions& options) {
  const std::string name = target.string();
  bool waited = false;
  for (;;) {
    const WorkbookTarget state = InspectWorkbookTarget(target);
    if (state == WorkbookTarget::Absent) return kWorkbookSaved;
    if (state == WorkbookTarget::Free) {
      if (!options.askBeforeReplacing) return kWorkbookSaved;
      const std::string caption = kv::LoadString(waited ? 35401 : 35478);
      return report.show(Filled(1624, target.filename().string()), caption, kv::MsgIcon::Question,
                         kv::MsgButtons::YesNo) == kv::MsgAnswer::Yes
                 ? kWorkbookSaved
                 : kWorkbookSaveDeclined;
    }
    std::string text;
    if (state == WorkbookTarget::NotWritable)
      text = Filled(64604, name);
    else if (std::error_code ec; std::filesystem::exists(SpreadsheetLockFile(target), ec))
      text = Filled(64605, name);
    else
      text = name + kv::LoadString(35402);
    waited = true;
    if (report.show(text, kv::LoadString(35401), kv::MsgIcon::Error, kv::MsgButtons::RetryCancel) ==
        kv::MsgAnswer::Retry)
      continue;
    // Cancel keeps the workbook the user has: neither one held open nor one they may not write
    // is replaced.
    return kWorkbookSaveDeclined;
  }
}

SaveWorkbookResult SaveWorkbookFile(const kv::office::Workbook& book, const std::filesystem::path& target,
                                    kv::UserReport& report, const WorkbookSaveOptions& options, std::string* error) {
  const SaveWorkbookResult go = ConfirmWorkbookTarget(target, report, options);
  if (go != kWorkbookSaved) {
    if (error) *error = kv::LoadString(64606);
    return go;
  }
  return book.save(target, error) ? kWorkbookSaved : kWorkbookSaveFailed;
}
