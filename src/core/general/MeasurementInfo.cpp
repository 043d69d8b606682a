#include "core/general/MeasurementInfo.h"

#include <unistd.h>

#include <fstream>

#include "core/general/FileUtilities.h"
#include "core/general/Standard.h"
#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

constexpr const char* kEndOfMeasurement = "Messung beendet am:";
constexpr const char* kCommentMarker = "---------------- Kommentar am Ende der Messung";
const std::string kTenBlanks(10, ' ');

// The text before the first run of three blanks.
std::string beforeThreeBlanks(const std::string& s) {
  std::size_t at = s.find("   ");
  return at == std::string::npos ? s : s.substr(0, at);
}

// Positions in these files count characters of their 8-bit form.
std::string safeSubstr(const std::string& s, std::size_t pos, std::size_t n = std::string::npos) {
  const std::string bytes = kv::utf8ToCp1252(s);
  return pos >= bytes.size() ? std::string() : kv::cp1252ToUtf8(bytes.substr(pos, n));
}

bool blankStart(const std::string& s) { return s.substr(0, 10) == kTenBlanks; }

std::string durationText(const CInputfileinfo& r) {
  const float rate = static_cast<float>(r.SampleRate);
  const float seconds = rate != 0.0f ? static_cast<float>(r.EndSample) / rate : 0.0f;
  return kv::format("%.2f sec", static_cast<double>(seconds));
}

std::string rateText(const CInputfileinfo& r) { return kv::format("%.1f Hz", r.SampleRate); }

void writeHeader(kv::TextFileWriter& out, const std::string& object, bool withColumns) {
  out.write(kv::LoadString(35651));
  out.write(safeSubstr(kv::LoadString(35652), 0, 15) + "\t" + object + "\n");
  if (withColumns) out.write(kv::LoadString(35653));
}

bool readableAndWritable(const CFilename& file) {
  return ::access(file.ToPath().c_str(), R_OK | W_OK) == 0;
}

}  // namespace

CFilename MeasurementInfoBase(const CFilename& dataPath) {
  // A dot in a folder name counts when the file name has none, as the files were always named.
  std::size_t dot = dataPath.rfind('.');
  return dot == std::string::npos ? dataPath : CFilename(dataPath.substr(0, dot));
}

int WriteMeasurementInfo(int summaryOpen, int withHeader, const CFilename& dataPath,
                         kv::TextFileWriter* summary, std::string* measuredObject,
                         CInputfileinfo* record) {
  const bool toSummary = summaryOpen != 0 && summary != nullptr;
  std::string object = measuredObject ? *measuredObject : std::string();
  std::string description = record ? record->Description : std::string();
  const CFilename base = MeasurementInfoBase(dataPath);

  CFilename infoFile = base + ".SSF";
  if (GetFileLength(infoFile) == 0) infoFile = base + ".INF";
  if (GetFileLength(infoFile) > 0 && readableAndWritable(infoFile)) {
    std::vector<std::string> lines;
    if (kv::readTextLines(infoFile.ToPath(), lines)) {
      if (object.empty() && !lines.empty()) object = lines[0];
      if (description.empty() && lines.size() > 1) description = lines[1];
    }
  }

  bool headerDone = false;
  const CFilename protocol = base + ".PRO";
  std::vector<std::string> pro;
  if (GetFileLength(protocol) > 0 && kv::readTextLines(protocol.ToPath(), pro)) {
    std::string date, time;
    for (std::size_t i = 0; i < pro.size(); ++i) {
      const std::string& line = pro[i];
      if (line.compare(0, 19, kEndOfMeasurement) == 0) {
        date = safeSubstr(line, 23, 10);
        time = safeSubstr(line, 36);
        continue;
      }
      if (line.compare(0, 46, kCommentMarker) != 0) continue;

      // The comment block: a line to skip, the measured object, the description and up to
      // nine further description lines.
      auto next = [&](std::size_t k) { return i + k < pro.size() ? pro[i + k] : std::string(); };
      std::string objectLine = next(2) + "   ";
      if (object.empty()) object = beforeThreeBlanks(objectLine);
      if (toSummary && withHeader) {
        writeHeader(*summary, object, true);
        headerDone = true;
      }
      std::string descriptionLine = beforeThreeBlanks(next(3) + "   ");
      if (description.empty()) description = descriptionLine;
      std::string fileLine;
      if (toSummary) {
        headerDone = true;
        fileLine = (record ? std::string(record->FileName) : std::string()) + "\t";
        if (!blankStart(description)) fileLine += description + " ";
      }
      for (std::size_t k = 4; k <= 12; ++k) {
        if (i + k >= pro.size()) break;
        const std::string& more = pro[i + k];
        if (more.empty() || blankStart(more) || more[0] == '\n') continue;
        if (toSummary) fileLine += TrimTrailingBlanks(more) + " ";
      }
      if (toSummary && record)
        summary->write(fileLine + "\t" + date + "\t" + time + "\t" + durationText(*record) + "\t" +
                       rateText(*record) + "\n");
      break;
    }

    std::string text;
    if (object.size() > 1 || description.size() > 1) text = object + "\r\n" + description;
    if (!kv::writeFileAtomically(infoFile.ToPath(), kv::utf8ToCp1252(text)))
      kv::userReport().show(kv::format(kv::LoadString(62141).c_str(), std::string(infoFile).c_str()),
                            kv::LoadString(35401), kv::MsgIcon::Error);
  }

  if (!headerDone) {
    if (toSummary && withHeader) writeHeader(*summary, object, false);
    if (toSummary && record && !blankStart(description)) {
      std::string name = record->FileName;
      if (kv::cp1252Length(name) < 30) name.append(30 - kv::cp1252Length(name), ' ');
      summary->write(name + "\t" + description + "\t" + durationText(*record) + "\t" +
                     rateText(*record) + "\n");
    }
  }

  if (measuredObject) *measuredObject = object;
  if (record) record->Description = description;
  return 1;
}

int WriteMeasurementInfo(CStandard& standard, int summaryOpen, int withHeader,
                         const CFilename& dataPath, kv::TextFileWriter* summary,
                         std::string* measuredObject, CInputfileinfo* record) {
  std::string object = measuredObject ? *measuredObject : std::string();
  WriteMeasurementInfo(summaryOpen, withHeader, dataPath, summary, &object, record);
  standard.m_text1 = object;
  standard.m_text2 = record ? record->Description : std::string();
  if (measuredObject) *measuredObject = object;
  return 1;
}

CProFile::CProFile(const CFilename& dataPath) {
  const CFilename base = MeasurementInfoBase(dataPath);
  m_protocolPath = base + ".PRO";
  m_infoPath = base + ".INF";
  std::vector<std::string> lines;
  if (GetFileLength(m_infoPath) > 0 && kv::readTextLines(m_infoPath.ToPath(), lines)) {
    if (!lines.empty()) m_measuredObject = lines[0].substr(0, 255);
    if (lines.size() > 1) m_description = lines[1].substr(0, 255);
    return;
  }
  lines.clear();
  if (GetFileLength(m_protocolPath) > 0 && kv::readTextLines(m_protocolPath.ToPath(), lines)) {
    for (std::size_t i = 0; i < lines.size() && i < 500; ++i) {
      if (lines[i].compare(0, 46, kCommentMarker) != 0) continue;
      if (i + 2 < lines.size()) m_measuredObject = beforeThreeBlanks(lines[i + 2] + "   ");
      if (i + 3 < lines.size()) m_description = beforeThreeBlanks(lines[i + 3] + "   ");
      break;
    }
  }
}
