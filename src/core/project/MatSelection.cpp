/*
 * Collects file names of one folder into a selection, derives a project name and texts from them,
 * and finally yields those that hold a usable matrix. Add and Remove edit the selection, Confirm
 * copies it and stores the settings for the next time, and GetMatrixFiles opens the copied names
 * and empties both lists. It therefore returns nothing unless Confirm has succeeded since its last
 * call.
 */
#include "core/project/MatSelection.h"

#include <algorithm>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/general/FileFilter.h"
#include "core/general/MeasurementInfo.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

class SilentMatReport final : public kv::UserReport {
 public:
  kv::MsgAnswer ask(const kv::MessageRequest& r) override { return r.defaultAnswer; }
};

constexpr int kRpcFormat = 300;

}  // namespace

std::string CMatSelection::Filter() {
  const std::string last = kv::Profile::user().getString("Last_used", "Matrix", "*.TRN");
  return PutFilterFirst(kv::LoadString(35467), last);
}

std::vector<std::string> CMatSelection::Add(const CFilename& folder, const std::vector<std::string>& names,
                                            kv::UserReport& report) {
  std::vector<std::string> added;
  for (const std::string& name : names) {
    // This guarantees the four characters that ProjectName takes from the first entry.
    if (name.size() < 4) {
      report.show(name + kv::LoadString(35432), kv::LoadString(35401), kv::MsgIcon::Error);
      continue;
    }
    // The same file twice, however its name is spelt; a name that merely begins like a chosen
    // one is another file.
    const bool listed = std::any_of(m_selection.begin(), m_selection.end(),
                                    [&](const std::string& s) { return kv::iequals(s, name); });
    if (listed) {
      report.show(name + kv::LoadString(35414), kv::LoadString(35401), kv::MsgIcon::Error);
      continue;
    }
    // The name joins the selection at once, so a repetition within the same call is refused as
    // well.
    m_selection.push_back(name);
    added.push_back(name);
  }
  if (!added.empty()) {
    // When every name was refused, folder and texts stay as they were. Trailing separators are cut
    // because paths are joined with "/" later; a lone "/" is kept as the root.
    m_folder = folder;
    while (m_folder.size() > 1 && (m_folder.back() == '/' || m_folder.back() == '\\')) m_folder.pop_back();
    const CProFile info(CFilename(m_folder + "/" + added.back()));
    // Just the last added file is read for the texts. Its description replaces the object text,
    // while its measured object is appended: "Left" followed by "Right" gives "Left - Right".
    m_objectText = info.GetDescription();
    m_sectionText = m_sectionText.empty() ? info.GetMeasuredObject() : m_sectionText + " - " + info.GetMeasuredObject();
  }
  if (!m_selection.empty()) m_projectName = ProjectName();
  return added;
}

void CMatSelection::Remove(std::vector<int> positions) {
  // Erasing from the highest position down keeps the remaining positions valid, and sorting brings
  // duplicates together for unique: {1, 3, 3} erases 3, then 1. Without this a repeated position
  // would remove a neighbour too.
  std::sort(positions.rbegin(), positions.rend());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  for (int p : positions)
    if (p >= 0 && p < static_cast<int>(m_selection.size())) m_selection.erase(m_selection.begin() + p);
}

std::string CMatSelection::ProjectName() const {
  return m_selection.empty() ? std::string() : m_selection.front().substr(0, 4) + ".PRJ";
}

bool CMatSelection::Confirm(std::string& nameBox, kv::UserReport& report) {
  // The check comes first, so a refused name changes neither the members nor the profile.
  if (nameBox.find_first_of("\\/:") != std::string::npos) {
    report.show(kv::LoadString(m_selection.empty() ? 35418 : 35419), kv::LoadString(35411),
                kv::MsgIcon::Error);
    return false;
  }
  // A typed name wins; an empty box takes the name derived from the first entry. With nothing
  // typed and nothing selected the dialog stays open without a message.
  m_projectName = !nameBox.empty() || m_selection.empty() ? nameBox : ProjectName();
  if (nameBox.empty()) {
    if (m_selection.empty()) return false;
    // The box must be filled before the profile is written, since the stored pattern takes its
    // extension from it.
    nameBox = m_selection.front();
  }
  m_confirmed = m_selection;
  kv::Profile& p = kv::Profile::user();
  p.writeString("Last_used", "Appendix", m_appendixText);
  p.writeString("Last_used", "Matrix", "*" + CFilename(nameBox).GetExtension(true));
  p.writeString("Last_used", "Path", m_folder);
  return true;
}

std::vector<CFilename> CMatSelection::GetMatrixFiles() {
  std::vector<CFilename> out;
  SilentMatReport quiet;
  for (const std::string& name : m_confirmed) {
    const CFilename path(m_folder + "/" + name);
    std::unique_ptr<CInputfile> f(OpenInputFile(path, kRpcFormat, quiet));
    // Files that cannot be opened are left out without a message.
    if (!f) continue;
    const int type = f->GetMatrixType();
    if (type >= 2 && type <= 14) out.push_back(path);
  }
  m_confirmed.clear();
  m_selection.clear();
  return out;
}
