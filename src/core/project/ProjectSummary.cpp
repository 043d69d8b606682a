/*
 * Builds the German text lines that describe a loaded project: a head with its texts and counts,
 * then a table of the data files with their sample ranges. Lines are only appended, so the table
 * can also be added to a list that already holds text.
 */
#include "core/project/ProjectSummary.h"

#include <algorithm>

#include "core/documents/KolvarDoc.h"
#include "core/project/RecordRanges.h"
#include "platform/Format.h"

namespace {

// The width is the total line length at which the number should end, not the number's own width. A
// line already too long gets the number without padding.
void PadNumber(std::string& line, unsigned long long n, std::size_t width) {
  std::string num = kv::format("%llu", n);
  if (line.size() + num.size() < width) line.append(width - line.size() - num.size(), ' ');
  line += num;
}

}  // namespace

void AppendProjectFileTable(const CKolvarDoc& doc, std::vector<std::string>& lines) {
  if (doc.m_fullScaleMismatch)
    lines.push_back("Dateien im Projekt haben verschiedene KALIBRIERFAKTOREN!!!!!");
  // The column width follows the last file's name, as the header is laid out for it.
  std::size_t w = doc.m_files.empty() ? 30 : doc.m_files.back().FileName.size() + 1;
  // At least 30, or the w - 30 below would wrap around. A last name of 39 characters gives 40, and
  // the header gets 10 extra blanks.
  w = std::max<std::size_t>(w, 30);
  lines.push_back("Dateien im Projekt: ");
  std::string header = "Dateiname                               Startpkt       Endpkt       MaxEndpkt";
  header.insert(10, w - 30, ' ');
  lines.push_back(header);
  for (std::size_t i = 0; i < doc.m_files.size(); ++i) {
    const CInputfileinfo& f = doc.m_files[i];
    std::string line = f.FileName + " ";
    if (line.size() < w) line.append(w - line.size(), ' ');
    // With w = 30 the three numbers end at columns 46, 61 and 77.
    PadNumber(line, f.StartSample, w + 16);
    PadNumber(line, f.EndSample, w + 31);
    PadNumber(line, f.SampleCount, w + 47);
    while (line.size() < w + 48) line += "  ";
    if (doc.IsFileMissing(i)) line += " (fehlt)";
    lines.push_back(line);
  }
  // A recording longer or shorter than its record said, with the range every run reads of it.
  for (const CRangeNote& note : doc.m_rangeNotes) lines.push_back(RangeNoteText(note));
}

std::vector<std::string> ProjectSummaryLines(const CKolvarDoc& doc) {
  std::vector<std::string> lines;
  lines.push_back("Datei                : " + doc.m_folder + doc.m_title);
  lines.push_back("Objekt               : " + doc.m_objectText);
  lines.push_back(kv::format("Anzahl der Kanaele   : %d",
                             static_cast<int>(doc.m_channels.size()) - 1));
  lines.push_back(std::string("Standardwerte        : ") + (doc.m_standardValues ? "Ja" : "Nein"));
  lines.push_back(std::string("Reportdatei          : ") + (doc.m_reportFlags ? "Ja" : "Nein"));
  lines.push_back(kv::format("Anzahl Eingabefiles  : %d", static_cast<int>(doc.m_files.size())));
  AppendProjectFileTable(doc, lines);
  return lines;
}
