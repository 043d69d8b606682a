#include "core/material/MaterialDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

std::string DefaultDatabasePath() {
  const char* home = std::getenv("HOME");
  return home && *home ? NormalizeDatabasePath(home) : std::string("/");
}

std::string StartDatabasePath(const std::string& stored, const std::string& exampleFolder) {
  std::error_code ec;
  if (!stored.empty() && std::filesystem::is_directory(stored, ec)) return NormalizeDatabasePath(stored);
  if (!exampleFolder.empty() && std::filesystem::is_directory(exampleFolder, ec))
    return NormalizeDatabasePath(exampleFolder);
  return DefaultDatabasePath();
}

std::string NormalizeDatabasePath(std::string_view folder) {
  std::string s(folder);
  if (s.size() > 1 && (s.back() == '\\' || s.back() == '/')) s.pop_back();
  return s;
}

std::string LimitExtension(std::string_view extension) {
  std::string out;
  std::size_t pos = 0;
  for (int n = 0; n < 3 && pos < extension.size(); ++n) kv::appendUtf8(out, kv::decodeUtf8(extension, pos));
  return out;
}

std::vector<std::string> ListMaterialFiles(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder.empty() ? "." : folder), ec);
  if (ec) return names;
  for (const fs::directory_entry& e : it) {
    std::error_code statEc;
    if (e.is_directory(statEc)) continue;
    const std::string name = e.path().filename().string();
    const std::string ext = e.path().extension().string();
    const bool matches = extension.empty() ? ext.empty() : kv::iequals(ext, "." + extension);
    if (matches) names.push_back(name);
  }
  // The list box sorts without regard to case; equal names keep a stable order by bytes.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int c = kv::icompare(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

std::string MaterialFilePath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + "/" + name;
}

std::string DataSetKindName(int kind) {
  // Numbered, so that the list and the messages name the kinds in the program's language; an
  // entry is read back by its number and slot only.
  switch (kind) {
    case kTitleSet: return kv::LoadString(39613);
    case kStrengthSet: return kv::LoadString(39614);
    case kSnCurveSet: return kv::LoadString(39615);
    default: return "";
  }
}

std::string DataSetEntryText(int kind, int slot) {
  return std::to_string(kind) + " (" + std::to_string(slot) + ") - " + DataSetKindName(kind);
}

bool ParseDataSetEntry(std::string_view entry, int& kind, int& slot) {
  // The kind is the first three characters, the slot the single digit at the sixth.
  if (entry.size() < 6) return false;
  kind = static_cast<int>(kv::parseInt(entry.substr(0, 3)));
  const char digit = entry[5];
  if (digit < '0' || digit > '9') return false;
  slot = digit - '0';
  return kind == kTitleSet || kind == kStrengthSet || kind == kSnCurveSet;
}

std::vector<std::string> DataSetEntries(const CWerkstoffFile& file) {
  std::vector<std::string> entries;
  for (int i = 0; i < kMaterialSlots; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (file.titles[s]) entries.push_back(DataSetEntryText(kTitleSet, i));
    if (file.strengths[s]) entries.push_back(DataSetEntryText(kStrengthSet, i));
    if (file.snSets[s]) entries.push_back(DataSetEntryText(kSnCurveSet, i));
  }
  return entries;
}

namespace {

template <class T>
AddSetResult put(std::array<std::unique_ptr<T>, kMaterialSlots>& slots, int& count, int number) {
  auto& slot = slots[static_cast<std::size_t>(number)];
  if (slot) return AddSetResult::Exists;
  slot = std::make_unique<T>();
  ++count;
  return AddSetResult::Added;
}

}  // namespace

AddSetResult AddDataSet(CWerkstoffFile& file, int kind, int number) {
  if (kind != kTitleSet && kind != kStrengthSet && kind != kSnCurveSet) return AddSetResult::NoKind;
  if (number < 0 || number >= kMaterialSlots) return AddSetResult::OutOfRange;
  switch (kind) {
    case kTitleSet: return put(file.titles, file.titleCount, number);
    case kStrengthSet: return put(file.strengths, file.strengthCount, number);
    default: {
      const AddSetResult r = put(file.snSets, file.snSetCount, number);
      if (r == AddSetResult::Added) {
        // A new S-N set comes with one blank curve, so that its fields can be filled in at once.
        DWoehlerlinien& set = *file.snSets[static_cast<std::size_t>(number)];
        set.curves[0] = std::make_unique<DWLDaten>();
        set.curveCount = 1;
      }
      return r;
    }
  }
}

std::string AddSetMessage(AddSetResult result) {
  switch (result) {
    case AddSetResult::Exists: return "Datensatz existiert bereits!!";
    case AddSetResult::OutOfRange:
      return kv::LoadString(39818);
    default: return {};
  }
}

void RemoveDataSet(CWerkstoffFile& file, int kind, int slot) {
  if (slot < 0 || slot >= kMaterialSlots) return;
  const auto s = static_cast<std::size_t>(slot);
  if (kind == kTitleSet) file.titles[s].reset();
  if (kind == kStrengthSet) file.strengths[s].reset();
  if (kind == kSnCurveSet) file.snSets[s].reset();
}

std::string SaveQuestion(std::string_view fileName) {
  return kv::format(kv::LoadString(39819).c_str(), std::string(fileName).c_str());
}

std::string SaveAsQuestion(std::string_view fileName) {
  return kv::format(kv::LoadString(39820).c_str(), std::string(fileName).c_str());
}

std::string RemoveQuestion(int kind, int slot) {
  return kv::format(kv::LoadString(39821).c_str(), DataSetKindName(kind).c_str(), slot);
}
