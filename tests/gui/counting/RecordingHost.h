#pragma once
// A result host that records the names of the files a dialog opens as documents.
#include <string>
#include <vector>

#include "core/project/BatchResultHost.h"

class RecordingHost : public CBatchResultHost {
 public:
  bool OpenResultDocument(const CFilename& path) override {
    opened.push_back(path.GetFileName());
    return true;
  }
  void OpenResultProject(CKolvarDoc&, const std::string&, const std::string&,
                         const std::vector<std::string>&) override {}
  std::vector<std::string> opened;
};
