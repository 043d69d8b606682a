#pragma once
// The macro steps: a macro is a tree of steps. List steps hold their children (sequence,
// condition, loop); the counter answers true a given number of times; the file-name steps keep
// and put back the project's file names; the processing and report steps run the same core runs
// their commands use (filters, batch analysis, time plot to Word).
//
// Every step writes itself as one XML element; the reading constructors take it back.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/general/XXMLFile.h"
#include "core/processing/Filtersi.h"

class CKolvarDoc;
class CMacroHost;
class CMacroList;

// The data the steps of one run share, keyed by a step's description: the file names kept by
// the save steps. It also latches the user's request to stop the run.
class CMacroData {
 public:
  void SetItem(const std::string& key, std::vector<std::string> names) { m_items[key] = std::move(names); }
  const std::vector<std::string>* GetItem(const std::string& key) const;
  void RemoveAllItems() { m_items.clear(); }

  CMacroData();
  // Asks the run's progress window whether the user wants to stop; once asked, stays stopped.
  // A cancel the user confirmed inside a step's own run (the batch analysis, the filter) since
  // the run data was made stops the run as well.
  bool StopRequested(CMacroHost& host);
  bool Stopped() const;

 private:
  std::map<std::string, std::vector<std::string>> m_items;
  bool m_stopped = false;
  std::uint64_t m_cancelsAtStart;
};

enum MacroPartType {
  kMacroViewToWord = 0,
  kMacroSequence = 1,
  kMacroCondition,
  kMacroLoop,
  kMacroCounter,
  kMacroSaveFilenames,
  kMacroRestoreFilenames,
  kMacroFilterFilename,
  kMacroFilterDialog,
  kMacroKlassierung,
  kMacroStatistik,
  kMacroTimePlotToWord,
  kMacroTypeCount
};

class CMacroPart {
 public:
  CMacroPart(CMacroList* parent, std::string description, int type)
      : Type(type), Description(std::move(description)), Parent(parent) {}
  virtual ~CMacroPart() = default;
  CMacroPart(const CMacroPart&) = delete;
  CMacroPart& operator=(const CMacroPart&) = delete;

  virtual bool IsInitialized() const { return Initialized; }
  virtual void SetInitialized(bool initialized) { Initialized = initialized; }
  // Asks the user for the step's settings; false when a dialog was cancelled.
  virtual bool Configure(CKolvarDoc* /*doc*/, CMacroHost& /*host*/) { return true; }
  virtual void Reset() {}
  virtual bool Execute(CKolvarDoc* doc, CMacroHost& host) = 0;
  virtual bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const = 0;
  virtual void SetData(CMacroData* data) { Data = data; }
  virtual bool IsList() const { return false; }
  // A deep copy under `parent` (appended there), settings, state and children included.
  virtual CMacroPart* CloneInto(CMacroList& parent) const = 0;

  const std::string& GetDescription() const { return Description; }

  int Type;
  std::string Description;
  bool Initialized = false;
  CMacroList* Parent;
  CMacroData* Data = nullptr;

 protected:
  CXXMLFile::CElement* WriteCommonAttributes(CXXMLFile& xml, CXXMLFile::CElement* parent,
                                             const char* name) const;
  // Description and state of the reading constructors and copies.
  void ReadCommonAttributes(CXXMLFile& xml, CXXMLFile::CElement* element);
  void CopyCommon(const CMacroPart* from);
};

class CMacroList : public CMacroPart {
 public:
  using CMacroPart::CMacroPart;

  bool IsInitialized() const override;
  void SetInitialized(bool initialized) override;
  bool Configure(CKolvarDoc* doc, CMacroHost& host) override;
  void Reset() override;
  void SetData(CMacroData* data) override;
  bool IsList() const override { return true; }

  // Appends a step the list then owns.
  CMacroPart* Append(std::unique_ptr<CMacroPart> part);
  // Takes a child out of the list (the caller owns it then); none when it is no child.
  std::unique_ptr<CMacroPart> Detach(const CMacroPart* part);
  int IndexOf(const CMacroPart* part) const;

  std::vector<std::unique_ptr<CMacroPart>> Children;

 protected:
  bool WriteChildren(CXXMLFile& xml, CXXMLFile::CElement* element) const;
  void CloneChildren(CMacroList& into) const;
  // Whether the run is to stop before the next child or pass.
  bool Stopping(CMacroHost& host) const { return Data && Data->StopRequested(host); }
};

class CMacroSequence : public CMacroList {
 public:
  CMacroSequence(CMacroList* parent, std::string description)
      : CMacroList(parent, std::move(description), kMacroSequence) { Initialized = true; }
  bool Execute(CKolvarDoc* doc, CMacroHost& host) override;
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override;
  CMacroPart* CloneInto(CMacroList& parent) const override;
};

class CMacroCondition : public CMacroList {
 public:
  CMacroCondition(CMacroList* parent, std::string description)
      : CMacroList(parent, std::move(description), kMacroCondition) { Initialized = true; }
  bool Execute(CKolvarDoc* doc, CMacroHost& host) override;
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override;
  CMacroPart* CloneInto(CMacroList& parent) const override;
};

class CMacroLoop : public CMacroList {
 public:
  CMacroLoop(CMacroList* parent, std::string description)
      : CMacroList(parent, std::move(description), kMacroLoop) { Initialized = true; }
  bool Execute(CKolvarDoc* doc, CMacroHost& host) override;
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override;
  CMacroPart* CloneInto(CMacroList& parent) const override;
};

class CMacroCounter : public CMacroPart {
 public:
  CMacroCounter(CMacroList* parent, std::string description, const CMacroPart* from = nullptr);
  void Reset() override;
  bool Execute(CKolvarDoc* doc, CMacroHost& host) override;
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override;
  CMacroPart* CloneInto(CMacroList& parent) const override;
  int Remaining = 0;
};

class CMacroSaveFilenames : public CMacroPart {
 public:
  CMacroSaveFilenames(CMacroList* parent, std::string description, const CMacroPart* from = nullptr);
  bool Execute(CKolvarDoc* doc, CMacroHost& host) override;
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override;
  CMacroPart* CloneInto(CMacroList& parent) const override;
};

class CMacroRestoreFilenames : public CMacroPart {
 public:
  CMacroRestoreFilenames(CMacroList* parent, std::string description, const CMacroPart* from = nullptr);
  bool Execute(CKolvarDoc* doc, CMacroHost& host) override;
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override;
  CMacroPart* CloneInto(CMacroList& parent) const override;
};

class CMacroFilterFilename : public CMacroPart {
 public:
  CMacroFilterFilename(CMacroList* parent, std::string description, const CMacroPart* from = nullptr);
  CMacroFilterFilename(CMacroList* parent, std::string description, CXXMLFile& xml,
                       CXXMLFile::CElement* element);
  bool Configure(CKolvarDoc* doc, CMacroHost& host) override;
  bool Execute(CKolvarDoc* doc, CMacroHost& host) override;
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override;
  CMacroPart* CloneInto(CMacroList& parent) const override;
  std::string FILFilename;
  std::string DELFilename;
};

class CMacroFilterDialog : public CMacroPart {
 public:
  CMacroFilterDialog(CMacroList* parent, std::string description, const CMacroPart* from = nullptr);
  CMacroFilterDialog(CMacroList* parent, std::string description, CXXMLFile& xml,
                     CXXMLFile::CElement* element);
  bool Configure(CKolvarDoc* doc, CMacroHost& host) override;
  bool Execute(CKolvarDoc* doc, CMacroHost& host) override;
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override;
  CMacroPart* CloneInto(CMacroList& parent) const override;
  // Copies the stored records into the filter's records of the first channels.
  void PresetFilter(CFiltersi& filter) const;
  std::vector<CFilterInfo> FilterInfos;  // one per channel, in channel order
  int BlockSize = 0;
};

// Counting (selection 10) or statistics (selection 1) of every file of the project.
class CMacroAnalysis : public CMacroPart {
 public:
  CMacroAnalysis(CMacroList* parent, std::string description, int type, const CMacroPart* from);
  CMacroAnalysis(CMacroList* parent, std::string description, int type, CXXMLFile& xml,
                 CXXMLFile::CElement* element);
  bool Execute(CKolvarDoc* doc, CMacroHost& host) override;
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override;
};

class CMacroKlassierung : public CMacroAnalysis {
 public:
  CMacroKlassierung(CMacroList* parent, std::string description, const CMacroPart* from = nullptr)
      : CMacroAnalysis(parent, std::move(description), kMacroKlassierung, from) {}
  CMacroKlassierung(CMacroList* parent, std::string description, CXXMLFile& xml, CXXMLFile::CElement* element)
      : CMacroAnalysis(parent, std::move(description), kMacroKlassierung, xml, element) {}
  CMacroPart* CloneInto(CMacroList& parent) const override;
};

class CMacroStatistik : public CMacroAnalysis {
 public:
  CMacroStatistik(CMacroList* parent, std::string description, const CMacroPart* from = nullptr)
      : CMacroAnalysis(parent, std::move(description), kMacroStatistik, from) {}
  CMacroStatistik(CMacroList* parent, std::string description, CXXMLFile& xml, CXXMLFile::CElement* element)
      : CMacroAnalysis(parent, std::move(description), kMacroStatistik, xml, element) {}
  CMacroPart* CloneInto(CMacroList& parent) const override;
};

// The base of the Word-output steps; created on its own only by a copy.
class CMacroViewToWord : public CMacroPart {
 public:
  CMacroViewToWord(CMacroList* parent, std::string description, const CMacroPart* from = nullptr,
                   int type = kMacroViewToWord);
  CMacroViewToWord(CMacroList* parent, std::string description, CXXMLFile& xml,
                   CXXMLFile::CElement* element, int type = kMacroViewToWord);
  bool Execute(CKolvarDoc* doc, CMacroHost& host) override;
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override;
  CMacroPart* CloneInto(CMacroList& parent) const override;
  std::string WordVorlage;
};

class CMacroTimePlotToWord : public CMacroViewToWord {
 public:
  CMacroTimePlotToWord(CMacroList* parent, std::string description, const CMacroPart* from = nullptr);
  CMacroTimePlotToWord(CMacroList* parent, std::string description, CXXMLFile& xml,
                       CXXMLFile::CElement* element);
  bool Execute(CKolvarDoc* doc, CMacroHost& host) override;
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override;
  CMacroPart* CloneInto(CMacroList& parent) const override;
  int FileNr = 0;
  std::string Appendix, Object, Condition;
  unsigned Begin = 0, End = 0;
  CXUIntArray Channels;
};

// Creates a step of `type` (1..11) appended to `parent`; none for another type or no parent.
// Types 4 to 6 start from their defaults; types 7 to 11 copy `from` when it is of their class.
CMacroPart* CreateMacroPart(CMacroList* parent, int type, const CMacroPart* from = nullptr);

// The step type's text as the editor shows it (string table); empty for another type.
std::string MacroTypeText(int type);
