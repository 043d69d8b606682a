#pragma once
// CRpcHeaderDump: the parameter records at the start of an RPC III file (128 bytes each, a
// 32-byte key and a 96-byte value) as two text lists, written back in place or listed in a text
// file. The file stays open, exclusively, from construction to Save or destruction.
#include <memory>
#include <string>
#include <vector>

#include "core/general/Filename.h"

class CRPCFile;
namespace kv {
class UserReport;
}

class CRpcHeaderDump {
 public:
  static constexpr int kRecordSize = 128;
  static constexpr int kKeySize = 32;
  static constexpr int kValueSize = 96;

  // Opens the file for reading and writing and reads its header; the file is unsuitable when
  // that fails or when it is not an RPC III time history or counting result (codes 0, 100, 310
  // and 500 are refused). Open errors go to `report` (the process-wide one when null).
  explicit CRpcHeaderDump(const CFilename& path, kv::UserReport* report = nullptr);
  ~CRpcHeaderDump();
  CRpcHeaderDump(const CRpcHeaderDump&) = delete;
  CRpcHeaderDump& operator=(const CRpcHeaderDump&) = delete;

  bool IsUnsuitable() const { return m_unsuitable; }
  int FileType() const { return m_fileType; }
  const CFilename& Path() const { return m_path; }

  // Reads the first NUM_PARAMS records into the lists. False (lists empty) when the count is
  // not a number or claims more records than the file's header blocks hold.
  bool LoadParams();
  int ParamCount() const { return static_cast<int>(m_keys.size()); }
  const std::vector<std::string>& Keys() const { return m_keys; }
  const std::vector<std::string>& Values() const { return m_values; }

  // The list's path: the file's path with the extension of its file part replaced by ".TXT"
  // (a dot in a folder name is not an extension).
  CFilename TextFilePath() const;
  // One line per record as read: "%i\t\t<key>\t<value>", CR LF ended. False when the text file
  // cannot be written.
  bool WriteTextFile() const;

  // Why the edited records cannot be saved, or empty when they can: every key (cut to its
  // field) unique and without blanks, none missing where a value stands, and the layout keys NUM_PARAMS and NUM_HEADER_BLOCKS still
  // there with the values the file has, since an edit of the record list cannot change where
  // the samples start or how many records there are.
  std::string CheckParams(const std::vector<std::string>& keys,
                          const std::vector<std::string>& values) const;
  // Writes the records in place at offset 0 (texts cut to their fields and padded with zero
  // bytes) and closes the file. False, with the reason reported and nothing written, when
  // CheckParams refuses them or the count differs from the loaded one; false too when the write
  // fails.
  bool SaveParams(const std::vector<std::string>& keys, const std::vector<std::string>& values);

  // Closes and drops the file object (also done by the destructor).
  void Close();

 private:
  CFilename m_path;
  std::unique_ptr<CRPCFile> m_file;
  kv::UserReport* m_report;
  bool m_unsuitable = false;
  int m_fileType = 0;
  std::vector<std::string> m_keys, m_values;
};
