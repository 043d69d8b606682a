#pragma once
// Office outputs of the common services: a tab-separated result text as a workbook, and the
// user keys of a word-processing report template.
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Key_for_Word.h"

// The workbook name of a text result: the path without its extension, "_", the extension and
// ".XLSX" (C:\r\res.txt gives C:\r\res_txt.XLSX).
CFilename TextWorkbookName(const CFilename& textPath);

// Imports the tab-separated text file (Windows-1252) into a workbook with one sheet (named
// "EKO" when no name is given), makes cell A1 bold, vertically centred and framed by a thin
// line, fits column A to its contents (at most kTextWorkbookFirstColumnWidth characters, so a
// printed page holds more than the names) and writes the workbook beside the text file through
// the save road (WorkbookSave.h): an older workbook is replaced only by the complete new one,
// one held open or not writable is reported and Cancel writes nothing. Returns the workbook's
// path, or an empty name when nothing was written. Opening the workbook for the person (what
// the keep-open flag asked of a spreadsheet program) is the caller's.
constexpr double kTextWorkbookFirstColumnWidth = 30.0;
CFilename ConvertTextToExcel(const CFilename& textPath, std::string sheetName, int keepOpen);

// Appends to `keys` one record per user key of the template, in the order of first appearance
// (keys compared with case), leaving out the keys the reports fill themselves
// ("#+filename+#", "#+channelname+#", "#+testtrack+#", "#+channelunit+#" in any case). The
// template file is not changed. Returns the number of records in `keys`; 0 after a message when
// the template cannot be opened, -1 after one when it cannot be read as a document.
int CollectWordTemplateKeys(const CFilename& templatePath, std::vector<CKey_for_Word>& keys);
