#include "core/mixing/CollectiveProject.h"

#include <cctype>

#include "core/documents/OpenProject.h"
#include "core/mixing/MixingFiles.h"

namespace kv::mixing {

unsigned LeadingCount(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  unsigned long long v = 0;
  bool any = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    v = v * 10 + static_cast<unsigned>(text[i] - '0');
    if (v > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    any = true;
  }
  return any ? static_cast<unsigned>(v) : 0u;
}

std::vector<CInputfileinfo> CollectiveRecords(const std::vector<CInputfileinfo>& records,
                                              const std::vector<unsigned>& listed,
                                              const std::vector<unsigned>& repeats, bool repeatsAsFactor) {
  std::vector<CInputfileinfo> out;
  for (std::size_t i = 0; i < listed.size() && i < repeats.size(); ++i) {
    if (repeats[i] == 0 || listed[i] >= records.size()) continue;
    out.push_back(records[listed[i]]);
    if (repeatsAsFactor) out.back().Factor = static_cast<double>(repeats[i]);
  }
  return out;
}

CFilename WriteCollectiveProject(const std::vector<CInputfileinfo>& records, const std::vector<unsigned>& listed,
                                 const std::vector<unsigned>& repeats, bool repeatsAsFactor,
                                 const CFilename& project, kv::UserReport& report) {
  const std::vector<CInputfileinfo> chosen = CollectiveRecords(records, listed, repeats, repeatsAsFactor);
  if (chosen.empty()) return {};
  const CFilename path = CollectiveProjectName(project);
  return OpenProject(nullptr, chosen, "project", path, report) ? path : CFilename();
}

}  // namespace kv::mixing
