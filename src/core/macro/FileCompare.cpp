/*
 * Picks two measurements to compare and puts their channel statistics into a report through
 * CMyWord. ReadCompareMeasurement turns a project or a single data file into records. ChooseFirst
 * sets the size and channels that ChooseSecond then holds the other side to, so the first side has
 * to be chosen before the second and before the channels. WriteCompareStatistics pairs the records
 * by position and, for each chosen channel, looks up the values in an SQLite database under table
 * names made from the file names.
 */
#include "core/macro/FileCompare.h"

#include <algorithm>
#include <fstream>

#include "core/dataio/Inputfile.h"
#include "core/dataio/TestInputFormat.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProjectFile.h"
#include "core/general/ChannelSelection.h"
#include "core/general/SQLite3DB.h"
#include "core/services/MyWord.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/StringTable.h"
#include "platform/Format.h"

namespace {

// The version bytes a project file starts with.
bool isProject(const CFilename& path) {
  std::ifstream in(path.ToPath(), std::ios::binary);
  // The zeros stay when the file does not open or is empty, so such a file counts as no project.
  // Only the first byte decides.
  unsigned char head[5] = {0, 0, 0, 0, 0};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  return head[0] == 0xA4 || head[0] == 0xA5 || head[0] == 0xA6;
}

// The last n characters (not bytes) of a UTF-8 text.
std::string lastChars(const std::string& s, std::size_t n) {
  std::size_t i = s.size();
  for (std::size_t chars = 0; i > 0 && chars < n;) {
    --i;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls on a
    // character's first byte. For "xä" and n = 1 the loop passes the second byte of "ä", counts
    // the first and returns "ä" whole.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++chars;
  }
  return s.substr(i);
}

// Put in front of a text before lastChars, it right-aligns the text in its column. It has to be at
// least as long as the widest column, 26, or short texts would come out too narrow.
const std::string kPad(45, ' ');

// The text after the last separator of either kind.
std::string namePart(const std::string& path) {
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

std::vector<CInputfileinfo> ReadCompareMeasurement(const CFilename& path, int& projectFiles, kv::UserReport& report) {
  // Stays -1 for a single data file and becomes the number of files for a project. ChooseSecond
  // compares this value to tell the two kinds apart.
  projectFiles = -1;
  if (isProject(path)) {
    CKolvarDoc doc;
    doc.m_folder = path.GetDirectory(true, '/');
    if (doc.m_folder.empty()) doc.m_folder = path.GetDirectory(true, '\\');
    if (!ReadProjectFile(doc, path, ProjectKind::TimeData, DefaultFileProbe(), report)) return {};
    projectFiles = static_cast<int>(doc.m_files.size());
    std::vector<CInputfileinfo> records;
    for (const CInputfileinfo& f : doc.m_files) {
      // The record's values without its per-channel lists.
      CInputfileinfo r = f;
      r.ChannelNames.clear();
      r.ChannelRates = {0.0};
      r.ChannelSampleCounts = {0};
      records.push_back(std::move(r));
    }
    return records;
  }
  CTestInputFormat probe;
  if (!probe.CheckOpen(path)) return {};
  const std::uint16_t code = probe.TestFormat(true);
  if (code == 0) return {};
  CInputfileinfo r;
  r.FormatCode = static_cast<std::int16_t>(code);
  if (code == 600 && r.Description.empty()) r.Description = probe.GetDescription();
  // The directory keeps its closing separator: "D:/data/a.dat" is split into "D:/data/" and
  // "a.dat". A bare file name gives an empty directory.
  const std::size_t cut = path.find_last_of("\\/");
  r.Directory = cut == std::string::npos ? CFilename() : CFilename(path.substr(0, cut + 1));
  r.FileName = namePart(path);
  // Samples count from 1 and the end is included, so a file of 1000 samples is covered by 1 to
  // 1000.
  r.StartSample = 1;
  r.EndSample = r.SampleCount = probe.GetSampleCount(0);
  r.ChannelCount = probe.GetChannelCount();
  r.SampleRate = probe.GetSampleRate(0);
  r.FileKind = 1;
  return {r};
}

bool CFileCompareSelection::ChooseFirst(const CFilename& path, kv::UserReport& report) {
  int projectFiles = -1;
  std::vector<CInputfileinfo> records = ReadCompareMeasurement(path, projectFiles, report);
  // Nothing read: the earlier choice stays as it was, with its channels.
  if (records.empty()) return false;
  m_files1 = std::move(records);
  m_projectFileCount = projectFiles;
  m_file1Path = path;
  m_channelCount = m_files1.front().ChannelCount;
  // The list starts with a 0 that stands for no chosen channel; three channels give 0, 1, 2, 3.
  // WriteCompareStatistics therefore begins at index 1.
  m_channels.assign(1, 0);
  for (int c = 1; c <= m_channelCount; ++c) m_channels.push_back(static_cast<unsigned>(c));
  return true;
}

bool CFileCompareSelection::ChooseSecond(const CFilename& path, kv::UserReport& report) {
  if (m_files1.empty()) return false;
  int projectFiles = -1;
  std::vector<CInputfileinfo> records = ReadCompareMeasurement(path, projectFiles, report);
  if (records.empty()) return false;
  // Pairs need as many records on both sides: a project against a project of the same size,
  // or a data file against a data file.
  if (projectFiles != m_projectFileCount) return false;
  // Compares the first record of each side only. With equal counts, the channels chosen for the
  // first side are also in range for the second.
  if (records.front().ChannelCount != m_channelCount) return false;
  m_files2 = std::move(records);
  m_file2Path = path;
  return true;
}

bool CFileCompareSelection::ChooseChannels(const std::string& text, kv::UserReport& report) {
  if (m_channelCount < 1) return false;
  // Parsed into a local list, so a text that is refused leaves the earlier channels in place.
  ChannelList list;
  if (!ParseChannelSelection(text, m_channelCount, &list, report)) return false;
  m_channels = std::move(list);
  return true;
}

std::string CFileCompareSelection::ChannelText() const { return FormatChannelList(&m_channels); }

bool CompareKeyChosen(const std::string& key) { return key.size() >= 6; }

int PreselectedCompareKey(const std::vector<std::string>& keys, std::initializer_list<const char*> words) {
  // The search does not stop at a hit, so the last matching key wins: for "A", "STAT1", "STAT2"
  // and the word "STAT" the result is 2. Without a match it is 0, the same as for a match at the
  // first key. The words have to be given in upper case, as only the keys are converted.
  int chosen = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string upper = kv::toUpper(keys[i]);
    for (const char* w : words)
      if (upper.find(w) != std::string::npos) chosen = static_cast<int>(i);
  }
  return chosen;
}

// Every dot is replaced, not just the last: "run.1.dat" becomes "run_1_dat". The tables in the
// database have to be named by the same rule to be found.
std::string CompareTableName(const std::string& fileName) {
  std::string name = namePart(fileName);
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

// The old extension stays in the name, so results for "a.dat" and "a.asc" do not collide.
std::string CompareResultName(const std::string& fileName, const std::string& extension) {
  const CFilename name(namePart(fileName));
  return std::string(name.RemoveExtension()) + "_" + std::string(name.GetExtension()) + extension;
}

std::string CompareStatisticsText(CSQLite3DB& db, const std::string& firstName, const std::string& secondName,
                                  int channel) {
  // Each pair is a printed label and the table column read for it. The labels are all 11
  // characters wide; a new one has to match or its values shift.
  static const char* const kRows[][2] = {{"Channel   :", "Channel"}, {"Minimum   :", "min"},  {"Maximum   :", "max"},
                                         {"Mittelwert:", "mean"},    {"RMS       :", "rms"},  {"Crest     :", "crest"},
                                         {"Schädigung:", "damage"}};
  const std::string first = CompareTableName(firstName), second = CompareTableName(secondName);
  std::string text = "Statistikwerte:\n\n";
  // 26 is the label's 11 characters plus the first value column of 15, so the names end above
  // their values. A longer name loses its beginning.
  text += lastChars(kPad + firstName + " ", 26) + lastChars(kPad + secondName, 15) + "\n";
  for (const auto& row : kRows)
    text += std::string(row[0]) + lastChars(kPad + db.GetTableValue(first, channel, row[1]), 15) +
            lastChars(kPad + db.GetTableValue(second, channel, row[1]), 15) + "\n";
  return text;
}

int WriteCompareStatistics(CMyWord& word, const std::string& dbPath, const CFileCompareSelection& selection,
                           const std::string& key, kv::UserReport& report) {
  CSQLite3DB db;
  try {
    db.Open(dbPath);
    // With this setting SQLite does not wait for the disk to confirm writes. It holds for this
    // connection only.
    db.ExecDML("PRAGMA synchronous =  0");
  } catch (const CSQLite3Exception& e) {
    report.show(dbPath + "\n" + e.GetErrorMessage(), "Error", kv::MsgIcon::Error);
    return 0;
  }
  int written = 0;
  const std::size_t pairs = std::min(selection.First().size(), selection.Second().size());
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::string first = selection.First()[i].FileName, second = selection.Second()[i].FileName;
    for (std::size_t k = 1; k < selection.Channels().size(); ++k) {
      try {
        // The text is complete before ReplaceKey is called, so a failed lookup puts no half-filled
        // block into the report.
        word.ReplaceKey(key, CompareStatisticsText(db, first, second, static_cast<int>(selection.Channels()[k])));
        ++written;
      } catch (const CSQLite3Exception& e) {
        // A pair without statistics is named and left out; the rest of the report goes on.
        report.show(kv::format(kv::LoadString(64819).c_str(), std::string(first).c_str(), std::string(second).c_str(), std::string(e.GetErrorMessage()).c_str()), "Error",
                    kv::MsgIcon::Error);
        // Leaves only the channel loop. With two pairs of three channels and a failure at the
        // second channel of the second pair, 3 + 1 = 4 blocks are written and returned.
        break;
      }
    }
  }
  db.Close();
  return written;
}
