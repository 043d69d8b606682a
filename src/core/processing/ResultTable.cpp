#include "core/processing/ResultTable.h"

#include "core/counting/ResultTextFile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

bool WriteResultTable(const CFilename& path, const std::string& text, kv::UserReport& report) {
  CResultTextFile file;
  bool ok = file.Open(path.ToPath()) == 0;
  if (ok) {
    file.Write(text);
    ok = file.Close();
  }
  if (!ok) report.show(path + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
  return ok;
}
