/*
 * Writes, checks, loads and saves the program's XML settings documents. A new document gets its
 * declaration, a starred comment block, an application instruction and the root element under
 * which modules are stored; the check walks through the same items, comment block aside, in that
 * order and stops at the first mismatch. Loading only parses, so the header check is a separate
 * call to make afterwards. Failures come back as null or false, with a message box where a report
 * target is available.
 */
#include "core/general/ConfigXml.h"

#include "core/general/Globals.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {
constexpr const char* kStars = "****************************************";
constexpr const char* kProgramName = "KOLVAR-Lab";

// Returns null so that a check can report and leave in a single return statement. Without a report
// the check fails silently.
CXXMLFile::CElement* Fault(kv::UserReport* report, const std::string& text) {
  if (report) report->show(text, kProgramName, kv::MsgIcon::None, kv::MsgButtons::Ok);
  return nullptr;
}
}  // namespace

CXXMLFile::CElement* WriteConfigXmlHeader(CXXMLFile* document) {
  return WriteConfigXmlHeader(document, kv::clock().now());
}

CXXMLFile::CElement* WriteConfigXmlHeader(CXXMLFile* document, long long now) {
  document->ClearEntities();
  CXXMLFile::CElement* root = document->GetRoot();
  // The writer puts the declaration's version before its encoding.
  CXXMLFile::CProcInstr* declaration = document->AddProcInstr(root, "xml");
  auto& declared = *document->GetAttributes(declaration);
  declared["version"] = "1.0";
  declared["encoding"] = "UTF-8";
  document->AddComment(root, kStars);
  document->AddComment(root, "* KOLVAR-Lab Configuration File - v3.0 *");
  // The width 26 pads the 19-character time on the left so that this line is 40 characters wide,
  // like the title line above it.
  std::string when = kv::formatLocalTime(now, "%d.%m.%Y %H:%M:%S");
  document->AddComment(root, kv::format("* erstellt: %26s *", when.c_str()));
  document->AddComment(root, kStars);
  CXXMLFile::CProcInstr* application = document->AddProcInstr(root, "application");
  auto& attributes = *document->GetAttributes(application);
  attributes["name"] = kProgramName;
  attributes["version"] = GetProgramTitle();
  // CheckConfigXmlHeader looks for this element by the same constant, so writer and reader must
  // keep sharing it.
  return document->AddElement(root, kProgramName);
}

CXXMLFile::CElement* CheckConfigXmlHeader(CXXMLFile* document, std::string_view module,
                                          kv::UserReport* report) {
  CXXMLFile::CElement* root = document->GetRoot();
  CXXMLFile::CProcInstr* declaration = document->FindProcInstr(root, "xml", 0);
  if (!declaration) return Fault(report, "in XML: <?xml ...?> missing");
  auto version = declaration->attributes.find("version");
  // The version is compared as text, not as a number: "1.00" is rejected.
  if (version == declaration->attributes.end() || !kv::iequals(version->second, "1.0"))
    return Fault(report, "in XML: <?xml ...?> wrong xml-Version");
  CXXMLFile::CProcInstr* application = document->FindProcInstr(root, "application", 0);
  if (!application) return Fault(report, "in XML: <?application ...?> missing");
  auto name = application->attributes.find("name");
  if (name == application->attributes.end() || !kv::iequals(name->second, kProgramName))
    return Fault(report, "in XML: <?app ...?> wrong application");
  CXXMLFile::CElement* settings = document->FindChild(root, kProgramName, 0);
  if (!settings) return Fault(report, "in XML: Root <KOLVAR-Lab> missing");
  // With an empty module name the check ends here and yields the program's root element instead of
  // a module element.
  if (module.empty()) return settings;
  CXXMLFile::CElement* element = document->FindChild(settings, module, 0);
  if (!element) return Fault(report, "in XML: Modul \"" + std::string(module) + "\" missing");
  return element;
}

bool LoadConfigXml(CXXMLFile* document, CFilename fileName, kv::UserReport* report) {
  document->ClearEntities();
  // An empty name keeps the file name the document already has.
  if (!fileName.empty()) document->SetFileName(fileName);
  if (document->Parse()) return true;
  // The text ends with its colon: the file it could not read follows it.
  std::string text = kv::LoadString(35655) + document->GetFileName() + "\n\n";
  for (const std::string& m : document->messages) text += m + "\n";
  // Without an owner window the box is still shown: a settings file that cannot be read must
  // not go unnoticed.
  kv::UserReport& target = report ? *report : kv::userReport();
  target.show(text, kv::LoadString(35656), kv::MsgIcon::Error, kv::MsgButtons::Ok);
  return false;
}

bool SaveConfigXml(CXXMLFile* document, CFilename fileName, kv::UserReport* report) {
  document->ClearEntities();
  if (!fileName.empty()) document->SetFileName(fileName);
  if (document->Save()) return true;
  // Unlike loading, a failed save without a report shows nothing, so the caller must act on the
  // returned false.
  if (report) {
    std::string text = kv::LoadString(35663);
    for (const std::string& m : document->messages) text += m + "\n";
    report->show(text, kv::LoadString(35656), kv::MsgIcon::Error, kv::MsgButtons::Ok);
  }
  return false;
}
