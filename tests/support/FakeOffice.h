#pragma once
// A stand-in for LibreOffice put first on the search path while it lives: it counts its starts
// in "starts" beside it and either writes the prepared "made.docx" as the converted file or,
// while a file "hang" lies beside it, waits with a child of its own (in its own folder, where a
// test looks for what is left of it).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace kvtest {

struct FakeOffice {
  TempDir bin;
  std::string path;
  explicit FakeOffice(const std::filesystem::path& made) {
    std::filesystem::copy_file(made, bin / "made.docx");
    writeBytes(bin / "soffice", "#!/bin/sh\n"
                                "cd \"$(dirname \"$0\")\" || exit 9\n"
                                "echo x >> starts\n"
                                "if [ -e hang ]; then sleep 30 & sleep 30; exit 0; fi\n"
                                "while [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=$2; shift; done\n"
                                "mkdir -p \"$out\" && n=$(basename \"$1\") && cp made.docx \"$out/${n%.*}.docx\"\n");
    std::filesystem::permissions(bin / "soffice", std::filesystem::perms::owner_all);
    path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.path().string() + ":" + path).c_str(), 1);
  }
  ~FakeOffice() { ::setenv("PATH", path.c_str(), 1); }
  FakeOffice(const FakeOffice&) = delete;
  FakeOffice& operator=(const FakeOffice&) = delete;
  void hang() { writeBytes(bin / "hang", ""); }
  int starts() const {
    std::ifstream in(bin / "starts");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
};

}  // namespace kvtest
