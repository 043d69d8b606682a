/*
 * Keeps the macros of one file as a step tree, turns that tree into XML and back, and configures
 * or runs single steps of it on a document. Loading builds a separate tree that replaces Root only
 * when it was read completely. NameMap holds plain pointers into that tree, so it has to be
 * rebuilt with BuildNameMap after the top-level steps change and before the next lookup by name.
 * The entry points by name and for the root end in ConfigureMacroPart or RunMacro. Run data exists
 * only during one RunMacro call, and the steps reach it through SetData.
 */
#include "core/macro/Macro.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "core/documents/KolvarDoc.h"
#include "core/general/ConfigXml.h"
#include "core/general/Globals.h"
#include "core/macro/MacroHost.h"
#include "core/project/RecordRanges.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr const char* kComment = "KOLVAR-Lab Macro - v1.0";

// The cast to unsigned char is needed because tolower is undefined for a negative char, such as an
// umlaut in an 8-bit text.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The given element counts as level 1: a Macro element with a Sequence that holds a Counter gives
// 3. The walk ends at the first element beyond the limit, so a result above the limit only says
// "too deep" and is not the real depth.
int ElementDepth(CXXMLFile::CElement* element, int limit) {
  // Iterative, so that the check itself cannot run out of stack.
  int deepest = 0;
  std::vector<std::pair<CXXMLFile::CElement*, int>> open{{element, 1}};
  while (!open.empty()) {
    auto [e, depth] = open.back();
    open.pop_back();
    if (depth > deepest) deepest = depth;
    if (deepest > limit) return deepest;
    for (CXXMLFile::CElementPart* child : e->children)
      if (CXXMLFile::IsElement(child)) open.emplace_back(static_cast<CXXMLFile::CElement*>(child), depth + 1);
  }
  return deepest;
}

}  // namespace

// The map points into the tree, so both go together. FileName stays, and a later save with an
// empty name still writes to that file.
void CMacro::RemoveAll() {
  Root.reset();
  NameMap.clear();
}

CMacroSequence* CMacro::GetRoot() {
  if (!Root) Root = std::make_unique<CMacroSequence>(nullptr, "Macros");
  return Root.get();
}

CMacroSequence* CMacro::FindMacroByName(const std::string& name) const {
  const auto it = NameMap.find(name);
  return it == NameMap.end() ? nullptr : it->second;
}

// Only top-level sequences can be found by name. When two share a description, the later one
// replaces the earlier in the map.
bool CMacro::BuildNameMap() {
  NameMap.clear();
  if (!Root) return true;
  for (const auto& child : Root->Children)
    if (child->Type == kMacroSequence) NameMap[child->Description] = static_cast<CMacroSequence*>(child.get());
  return true;
}

void CMacro::WriteDocument(CXXMLFile& xml) const {
  xml.ClearEntities();
  xml.AddComment(xml.GetRoot(), kComment);
  CXXMLFile::CElement* macro = xml.FindElement("root\\Macro", true);
  // Only the children are written; the description and the initialized flag of Root itself do not
  // reach the file.
  if (Root)
    for (const auto& child : Root->Children) child->WriteXML(xml, macro);
}

bool CMacro::SaveMacroFile(const std::string& name, kv::UserReport& report) {
  const std::string target = name.empty() ? FileName : name;
  if (target.empty()) return false;
  CXXMLFile xml;
  WriteDocument(xml);
  if (!SaveConfigXml(&xml, CFilename(target), &report)) return false;
  // Taken over after the write succeeded, so that a failed save under a new name leaves the
  // earlier file as the current one.
  FileName = target;
  return true;
}

// A document without a Macro element is accepted and gives an empty tree.
bool CMacro::ReadDocument(CXXMLFile& xml) {
  auto root = std::make_unique<CMacroSequence>(nullptr, "Macros");
  if (CXXMLFile::CElement* macro = xml.FindElement("root\\Macro", false)) {
    // Has to come before the steps are read, because ReadMacroParts calls itself once per level.
    // The Macro element counts too: 200 levels pass, 201 are refused.
    if (ElementDepth(macro, kMaxDepth) > kMaxDepth) return false;
    CXXMLFile::PartList children;
    xml.GetChildElements(macro, children);
    for (CXXMLFile::CElementPart* child : children)
      ReadMacroParts(&xml, static_cast<CXXMLFile::CElement*>(child), root.get());
  }
  Root = std::move(root);
  // The assignment above destroyed the old tree, and until this call the map still points into it.
  BuildNameMap();
  return true;
}

bool CMacro::LoadMacroFile(const std::string& name, kv::UserReport& report) {
  CXXMLFile xml;
  if (!LoadConfigXml(&xml, CFilename(name), &report)) return false;
  if (!ReadDocument(xml)) {
    report.show(kv::LoadString(35655) + "\n\n" + kv::LoadString(39923) + "\n", kv::LoadString(35656),
                kv::MsgIcon::Error, kv::MsgButtons::Ok);
    return false;
  }
  FileName = name;
  return true;
}

// Steps with settings read them from the element in their own constructors; the others get only
// the description. The result tells only whether the three pointers were given, and the results of
// nested calls are not passed up.
bool CMacro::ReadMacroParts(CXXMLFile* xml, CXXMLFile::CElement* element, CMacroList* parent) {
  if (!xml || !element || !parent) return false;
  const std::string name = Lower(xml->GetName(element));
  std::string description;
  if (CXXMLFile::AttributeMap* attributes = xml->GetAttributes(element)) {
    const auto it = attributes->find("Description");
    if (it != attributes->end()) description = it->second;
  }
  std::unique_ptr<CMacroPart> part;
  CMacroList* list = nullptr;
  if (name == "counter") {
    part = std::make_unique<CMacroCounter>(parent, description);
  } else if (name == "savefilenames") {
    part = std::make_unique<CMacroSaveFilenames>(parent, description);
  } else if (name == "restorefilenames") {
    part = std::make_unique<CMacroRestoreFilenames>(parent, description);
  } else if (name == "filterfilename") {
    part = std::make_unique<CMacroFilterFilename>(parent, description, *xml, element);
  } else if (name == "filterdialog") {
    part = std::make_unique<CMacroFilterDialog>(parent, description, *xml, element);
  } else if (name == "klassierung") {
    part = std::make_unique<CMacroKlassierung>(parent, description, *xml, element);
  } else if (name == "statistik") {
    part = std::make_unique<CMacroStatistik>(parent, description, *xml, element);
  } else if (name == "timeplottoword") {
    part = std::make_unique<CMacroTimePlotToWord>(parent, description, *xml, element);
  } else {
    std::unique_ptr<CMacroList> l;
    if (name == "condition")
      l = std::make_unique<CMacroCondition>(parent, description);
    else if (name == "whileloop")
      l = std::make_unique<CMacroLoop>(parent, description);
    else
      l = std::make_unique<CMacroSequence>(parent, description);
    // The plain pointer outlives both moves of ownership, since the step itself stays at its
    // address when the unique_ptr is moved.
    list = l.get();
    part = std::move(l);
  }
  parent->Append(std::move(part));
  // Only list steps read their children as steps: the settings of a leaf step ("Condition" of
  // the time-plot step among them) are no steps.
  if (list) {
    CXXMLFile::PartList children;
    xml->GetChildElements(element, children);
    for (CXXMLFile::CElementPart* child : children)
      ReadMacroParts(xml, static_cast<CXXMLFile::CElement*>(child), list);
  }
  return true;
}

// For a list the flag goes down to the steps below it. False also when the save fails; the step
// then stays configured and marked.
bool CMacro::ConfigureMacroPart(CKolvarDoc* doc, CMacroPart* part, CMacroHost& host) {
  if (!part) return false;
  if (!part->Configure(doc, host)) return false;
  part->SetInitialized(true);
  return SaveMacroFile("", host.Report());
}

bool CMacro::ConfigureMacroByName(CKolvarDoc* doc, const std::string& name, CMacroHost& host) {
  CMacroSequence* part = FindMacroByName(name);
  return part && ConfigureMacroPart(doc, part, host);
}

bool CMacro::ConfigureRoot(CKolvarDoc* doc, CMacroHost& host) {
  return Root && ConfigureMacroPart(doc, Root.get(), host);
}

bool CMacro::RunMacro(CKolvarDoc* doc, CMacroPart* part, CMacroHost& host) {
  if (!part) return false;
  // One step below a list that is not initialized is enough to have the whole list configured
  // again.
  if (!part->IsInitialized() && !ConfigureMacroPart(doc, part, host)) return false;

  // Whatever way the run ends, the run data goes and the project's names come back.
  struct RunGuard {
    CKolvarDoc* doc;
    CMacroPart* part;
    std::vector<std::string> kept;
    CMacroData data;
    // The steps lose their pointer before the data is destroyed. Names go back by position,
    // limited to the shorter list: with 5 kept names and 3 files left, the first 3 are restored.
    ~RunGuard() {
      part->SetData(nullptr);
      data.RemoveAllItems();
      if (!doc) return;
      const std::size_t n = std::min(kept.size(), doc->m_files.size());
      for (std::size_t i = 0; i < n; ++i) doc->m_files[i].FileName = kept[i];
    }
  } guard{doc, part, {}, {}};
  if (doc)
    for (const CInputfileinfo& f : doc->m_files) guard.kept.push_back(f.FileName);
  // Every step reads each recording over the one range settled here, also while it grows.
  const CRunOverDocument ranges(doc);
  // Counters keep their value from the last run, so without Reset a counter that ran out would
  // answer false at once.
  part->Reset();
  part->SetData(&guard.data);
  const bool result = part->Execute(doc, host);
  // Asked while the run data still exists; the names are put back only when the function returns,
  // after the box was closed.
  if (guard.data.Stopped()) {
    // A stopped run did not do what the macro says; the user learns it from the run itself.
    host.Report().show(kv::LoadString(64600), GetProgramTitle(), kv::MsgIcon::Information, kv::MsgButtons::Ok);
    return false;
  }
  return result;
}

bool CMacro::RunMacroByName(CKolvarDoc* doc, const std::string& name, CMacroHost& host) {
  CMacroSequence* part = FindMacroByName(name);
  return part && RunMacro(doc, part, host);
}

bool CMacro::RunRoot(CKolvarDoc* doc, CMacroHost& host) { return Root && RunMacro(doc, Root.get(), host); }
