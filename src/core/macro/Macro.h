#pragma once
// CMacro: the macros of one macro file. The root list's children are the top-level steps; a
// top-level sequence is a macro named by its description. Loading and saving the file, the
// configuration of a macro and its run on a project document live here.
//
// The file: a comment "KOLVAR-Lab Macro - v1.0", then "root" > "Macro" > one element per
// top-level step. Step names are read without regard to case, an unknown one as a sequence.
#include <map>
#include <memory>
#include <string>

#include "core/macro/MacroPart.h"

namespace kv {
class UserReport;
}

class CMacro {
 public:
  // Nesting deeper than this is refused when a file is read (a crafted file must not exhaust
  // the stack).
  static constexpr int kMaxDepth = 200;

  void RemoveAll();
  CMacroSequence* GetRoot();
  bool HasRoot() const { return Root != nullptr; }
  CMacroSequence* FindMacroByName(const std::string& name) const;
  bool BuildNameMap();

  // With an empty name the current file. False without any name, or after the writer's box.
  bool SaveMacroFile(const std::string& name, kv::UserReport& report);
  // A file that cannot be read shows the reader's box and changes nothing here, not even the
  // current file name (a later save must not write these macros into the unreadable file).
  bool LoadMacroFile(const std::string& name, kv::UserReport& report);

  // The whole document of the file, and the tree from a parsed document (false when it nests
  // too deeply; the tree is unchanged then).
  void WriteDocument(CXXMLFile& xml) const;
  bool ReadDocument(CXXMLFile& xml);
  // One element as a step appended to `parent` (list steps with their children).
  static bool ReadMacroParts(CXXMLFile* xml, CXXMLFile::CElement* element, CMacroList* parent);

  bool ConfigureMacroPart(CKolvarDoc* doc, CMacroPart* part, CMacroHost& host);
  bool ConfigureMacroByName(CKolvarDoc* doc, const std::string& name, CMacroHost& host);
  bool ConfigureRoot(CKolvarDoc* doc, CMacroHost& host);
  // Configures first when needed, keeps the project's file names, runs with fresh run data and
  // puts the names back, also when a step throws or the user stopped the run.
  bool RunMacro(CKolvarDoc* doc, CMacroPart* part, CMacroHost& host);
  bool RunMacroByName(CKolvarDoc* doc, const std::string& name, CMacroHost& host);
  bool RunRoot(CKolvarDoc* doc, CMacroHost& host);

  std::unique_ptr<CMacroSequence> Root;
  std::map<std::string, CMacroSequence*> NameMap;
  std::string FileName;
};
