#pragma once
// The comparison of two measurements (each a data file or a project): the pairing of their file
// records, the channel choice, the keys a comparison report fills, and its statistics texts read
// from the statistics database. The dialog "Vergleich von Dateien" only shows and fills this.
#include <initializer_list>
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CMyWord;
class CSQLite3DB;
namespace kv {
class UserReport;
}

// The two measurements and the channels chosen. Record i of the second is compared with record
// i of the first.
class CFileCompareSelection {
 public:
  // Reads a data file (one record) or a project (one record per project file, in project order)
  // as the first measurement; every channel becomes chosen. False, with the earlier choice kept,
  // when the file gave no record (a file that does not open has been reported).
  bool ChooseFirst(const CFilename& path, kv::UserReport& report);
  // The second measurement; refused (false, the earlier second choice kept) when it gives no
  // record, when a project has another number of files than the first project, or when its
  // first record has another channel count than the first measurement's.
  bool ChooseSecond(const CFilename& path, kv::UserReport& report);
  // The channels as the channel text names them ("1-3,5"), against the first measurement's
  // channel count; false for an invalid text (reported).
  bool ChooseChannels(const std::string& text, kv::UserReport& report);

  const std::vector<CInputfileinfo>& First() const { return m_files1; }
  const std::vector<CInputfileinfo>& Second() const { return m_files2; }
  const CFilename& FirstPath() const { return m_file1Path; }
  const CFilename& SecondPath() const { return m_file2Path; }
  int ChannelCount() const { return m_channelCount; }
  // Entry 0 carries no channel; entries 1..n are the chosen channel numbers.
  const std::vector<unsigned>& Channels() const { return m_channels; }
  // "1-3,5".
  std::string ChannelText() const;

 private:
  std::vector<CInputfileinfo> m_files1, m_files2;
  CFilename m_file1Path, m_file2Path;
  int m_projectFileCount = -1;  // -1: the first measurement is no project
  int m_channelCount = 0;
  std::vector<unsigned> m_channels;
};

// The records of a measurement file: a project's files, or the one data file; empty when it gave
// none. `projectFiles` is set to the project's file count, or -1 for a data file.
std::vector<CInputfileinfo> ReadCompareMeasurement(const CFilename& path, int& projectFiles, kv::UserReport& report);

// A key counts as chosen from 6 characters on ("----" and "#+T+#" do not).
bool CompareKeyChosen(const std::string& key);
// The entry a key list preselects: the last key whose text in capitals holds one of the words,
// else 0 (the "----" entry that heads the list).
int PreselectedCompareKey(const std::vector<std::string>& keys, std::initializer_list<const char*> words);

// "run1_TIM" for run1.TIM: the statistics table of a data file.
std::string CompareTableName(const std::string& fileName);
// "run1_TIM.PSD" for run1.TIM and ".PSD": the result files of a data file, beside it.
std::string CompareResultName(const std::string& fileName, const std::string& extension);

// The statistics text of one channel of a pair: a fixed-width table of the two files' values
// (label 11 characters, then 15 each), as the database gives them.
std::string CompareStatisticsText(CSQLite3DB& db, const std::string& firstName, const std::string& secondName,
                                  int channel);

// Puts the statistics text of every chosen channel of every pair at the next occurrence of the
// key, from the database `dbPath`. A pair whose table is missing is named in a message and left
// out; the others go on. The number of texts written.
int WriteCompareStatistics(CMyWord& word, const std::string& dbPath, const CFileCompareSelection& selection,
                           const std::string& key, kv::UserReport& report);
