#include "core/services/OfficeConversions.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "core/general/FileUtilities.h"
#include "core/services/MyWord.h"
#include "core/services/WorkbookSave.h"
#include "office/Workbook.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"

CFilename TextWorkbookName(const CFilename& textPath) {
  return textPath.RemoveExtension() + "_" + textPath.GetExtension() + ".XLSX";
}

CFilename ConvertTextToExcel(const CFilename& textPath, std::string sheetName, int keepOpen) {
  (void)keepOpen;
  if (textPath.empty()) return {};
  if (sheetName.empty()) sheetName = "EKO";
  const CFilename workbook = TextWorkbookName(textPath);

  std::vector<std::string> lines;
  if (!kv::readTextLines(textPath.ToPath(), lines)) {
    // The old text, and the file it could not read.
    kv::userReport().show("Could not open workbook Methode ::Open_Text\n" + std::string(textPath), "Error",
                          kv::MsgIcon::Error);
    return {};
  }
  kv::office::Workbook book;
  kv::office::Worksheet& sheet = book.addSheet(sheetName);
  sheet.importDelimited(lines, '\t');
  kv::office::CellFormat& a1 = sheet.format(0, 0);
  a1.bold = true;
  a1.vAlign = kv::office::VAlign::Center;
  a1.border = kv::office::BorderWeight::Thin;
  sheet.autoFitColumn(0);
  // Column A holds the file names of a result table; fitted to a long path it would take the
  // whole printed page. A name beyond the limit runs into the next cell only where that is empty.
  if (const std::optional<double> w = sheet.columnWidth(0); w && *w > kTextWorkbookFirstColumnWidth)
    sheet.setColumnWidth(0, kTextWorkbookFirstColumnWidth);

  // The old workbook stays until the new one replaces it; one held open or not writable is
  // reported by the save road, and Cancel there writes nothing.
  std::string error;
  const SaveWorkbookResult saved = SaveWorkbookFile(book, workbook.ToPath(), kv::userReport(), {}, &error);
  if (saved == kWorkbookSaveDeclined) return {};
  if (saved != kWorkbookSaved) {
    kv::userReport().show(workbook + kv::LoadString(35402) + "\n" + error, kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return {};
  }
  return workbook;
}

int CollectWordTemplateKeys(const CFilename& templatePath, std::vector<CKey_for_Word>& keys) {
  auto cannotOpen = [&] {
    kv::userReport().show(templatePath + kv::LoadString(35402), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return 0;
  };
  if (!std::ifstream(templatePath.ToPath(), std::ios::binary)) return cannotOpen();
  CMyWord word;
  if (!word.StartWord(templatePath, 1, "")) return -1;  // said by the start

  // The keys are taken out of the copy in memory only; the template stays as it is.
  std::set<std::string> seen;
  for (std::string key; !(key = word.FindNextKey()).empty();) {
    if (!seen.insert(key).second) continue;
    keys.emplace_back(key, word.PictureWidth, word.PictureHeight);
  }
  word.CloseAndQuit();
  for (std::size_t i = keys.size(); i-- > 0;) {
    const std::string lower = kv::toLower(keys[i].GetKey());
    if (lower == "#+filename+#" || lower == "#+channelname+#" || lower == "#+testtrack+#" ||
        lower == "#+channelunit+#")
      keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return static_cast<int>(keys.size());
}
