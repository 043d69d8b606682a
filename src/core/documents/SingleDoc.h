#pragma once
// CSingleDoc: one time-history file as a data document: its one file record, all its channels,
// and the same processing settings and batch analysis as a project.
#include "core/documents/ProjektDoc.h"

class CSingleDoc : public CProjektDoc {
 public:
  // Reads the file's header into the one record; false when the file does not open.
  bool OpenDataFile(const CFilename& path);
  bool OpenDataFile(const CFilename& path, kv::UserReport& report);
  // The data file's name with its extension turned into `infix`-free result base.
  bool GetResultBaseName(CFilename& name) override;
};
