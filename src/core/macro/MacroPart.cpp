/*
 * Implements the steps a macro is made of: lists that run other steps, and leaf steps that count,
 * keep file names, filter, analyse or hand a plot to Word. A list owns its children and passes
 * configuring, resetting, run data, writing and cloning down to them. The bool from Execute is a
 * success flag in a sequence, but the answer of a test in a condition or loop. Before a run the
 * steps need Reset, which gives counters their start value, and SetData, which connects them to
 * the shared run data. Filter steps pass their output on by changing the file names in the
 * document, where the next step looks for its input.
 */
#include "core/macro/MacroPart.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "core/batch/BatchAnalysis.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/Filename.h"
#include "core/macro/MacroHost.h"
#include "platform/CLocale.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// The loop ends with the shorter text, so the last line checks that both ended: "TRUE" equals
// "true", while "true" against "tru" stops at index 3 with one character left and is unequal.
bool EqualsNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// A decimal integer as strtol reads it (0 when there is none), kept inside int.
long ReadLong(const std::string& text) {
  // strtol itself stops at the limits of long; the clamp matters where long is wider than int.
  // "99999999999" gives 2147483647 either way.
  const long v = std::strtol(text.c_str(), nullptr, 10);
  return std::clamp(v, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX));
}

double ReadDouble(const std::string& text) { return kv::strtodC(text.c_str(), nullptr); }

std::string Attribute(CXXMLFile& xml, CXXMLFile::CElement* element, const char* name) {
  CXXMLFile::AttributeMap* attributes = xml.GetAttributes(element);
  if (!attributes) return {};
  const auto it = attributes->find(name);
  return it == attributes->end() ? std::string() : it->second;
}

// Null for a null pointer and for a step of another class, so constructors can take whatever
// `from` they are given. A derived step passes as its base: that is how the CMacroViewToWord
// constructor copies the template name from a time-plot step.
template <class T>
const T* SameClass(const CMacroPart* from) {
  return dynamic_cast<const T*>(from);
}

}  // namespace

// ---- run data -------------------------------------------------------------------------------

const std::vector<std::string>* CMacroData::GetItem(const std::string& key) const {
  // Looks up with find, so that asking for an unknown key adds no empty entry. The pointer refers
  // to the stored list itself, which the run data owns.
  const auto it = m_items.find(key);
  return it == m_items.end() ? nullptr : &it->second;
}

// The count of confirmed cancels goes on across runs, so its value at the start is kept. With 2
// earlier cancels the run counts as stopped once the count is 3. Each run therefore needs a new
// object.
CMacroData::CMacroData() : m_cancelsAtStart(CAbort::ConfirmedCancels()) {}

bool CMacroData::Stopped() const { return m_stopped || CAbort::ConfirmedCancels() != m_cancelsAtStart; }

// Once stopped, no more events are processed, and m_stopped keeps the answer for later calls.
// Stopped is asked again at the end because a cancel may have been confirmed while the events were
// processed.
bool CMacroData::StopRequested(CMacroHost& host) {
  if (!Stopped() && host.Progress().processEvents()) m_stopped = true;
  return Stopped();
}

// ---- the step base --------------------------------------------------------------------------

CXXMLFile::CElement* CMacroPart::WriteCommonAttributes(CXXMLFile& xml, CXXMLFile::CElement* parent,
                                                       const char* name) const {
  // Null when no element could be added; the WriteXML methods turn that into false. An empty
  // description is left out, and a missing attribute is read as an empty description again.
  CXXMLFile::CElement* element = xml.AddElement(parent, name);
  if (!element) return nullptr;
  if (!Description.empty()) element->attributes["Description"] = Description;
  element->attributes["Initialized"] = Initialized ? "true" : "false";
  return element;
}

// A missing attribute reads as an empty text and so counts as not initialized.
void CMacroPart::ReadCommonAttributes(CXXMLFile& xml, CXXMLFile::CElement* element) {
  Initialized = EqualsNoCase(Attribute(xml, element, "Initialized"), "true");
}

// Replaces the description given to the constructor, which is why the clones can pass "". Parent
// is not copied, since the copy belongs to another list.
void CMacroPart::CopyCommon(const CMacroPart* from) {
  if (!from) return;
  Initialized = from->Initialized;
  Description = from->Description;
}

// ---- lists ----------------------------------------------------------------------------------

bool CMacroList::IsInitialized() const {
  // The list's own flag is not enough: an unconfigured step added to a configured list makes the
  // whole list count as not initialized.
  bool all = true;
  for (const auto& child : Children) all = child->IsInitialized() && all;
  return all && Initialized;
}

void CMacroList::SetInitialized(bool initialized) {
  Initialized = initialized;
  for (const auto& child : Children) child->SetInitialized(initialized);
}

bool CMacroList::Configure(CKolvarDoc* doc, CMacroHost& host) {
  bool all = true;
  // The call stands to the left of && so that each child is configured even after an earlier one
  // was cancelled; the other way round, the first false would skip the rest.
  for (const auto& child : Children) all = child->Configure(doc, host) && all;
  return all;
}

void CMacroList::Reset() {
  for (const auto& child : Children) child->Reset();
}

// The data is only borrowed. RunMacro passes null through here at the end of a run, before the
// data goes.
void CMacroList::SetData(CMacroData* data) {
  Data = data;
  for (const auto& child : Children) child->SetData(data);
}

// Takes ownership and sets Parent, whatever parent the step was built with. The returned pointer
// stays valid when Children grows, because only the unique_ptrs move.
CMacroPart* CMacroList::Append(std::unique_ptr<CMacroPart> part) {
  if (!part) return nullptr;
  part->Parent = this;
  Children.push_back(std::move(part));
  return Children.back().get();
}

// Only a direct child can be detached. The caller becomes the owner, and a result that is not kept
// destroys the step with its children.
std::unique_ptr<CMacroPart> CMacroList::Detach(const CMacroPart* part) {
  const int i = IndexOf(part);
  if (i < 0) return nullptr;
  std::unique_ptr<CMacroPart> out = std::move(Children[static_cast<std::size_t>(i)]);
  Children.erase(Children.begin() + i);
  out->Parent = nullptr;
  return out;
}

int CMacroList::IndexOf(const CMacroPart* part) const {
  for (std::size_t i = 0; i < Children.size(); ++i)
    if (Children[i].get() == part) return static_cast<int>(i);
  return -1;
}

// Accepts the null that WriteCommonAttributes may return, so the list steps can pass its result
// straight in. The results of the children are not passed up.
bool CMacroList::WriteChildren(CXXMLFile& xml, CXXMLFile::CElement* element) const {
  if (!element) return false;
  for (const auto& child : Children) child->WriteXML(xml, element);
  return true;
}

// The list clones are built without a source step, so flag and description are copied here. Each
// child then appends its own copy to `into`, and lists below do the same for their children.
void CMacroList::CloneChildren(CMacroList& into) const {
  into.Initialized = Initialized;
  into.Description = Description;
  for (const auto& child : Children) child->CloneInto(into);
}

// A failed step does not end the sequence. With the results true, false, true all three steps run
// and the sequence gives false; an empty one gives true. Only a stop leaves the remaining steps
// out.
bool CMacroSequence::Execute(CKolvarDoc* doc, CMacroHost& host) {
  bool all = true;
  for (const auto& child : Children) {
    if (Stopping(host)) return false;
    all = child->Execute(doc, host) && all;
  }
  return all;
}

bool CMacroSequence::WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const {
  return WriteChildren(xml, WriteCommonAttributes(xml, parent, "Sequence"));
}

CMacroPart* CMacroSequence::CloneInto(CMacroList& parent) const {
  // The copy is appended first and filled afterwards. `parent` must therefore not be this list or
  // one below it, or CloneChildren would walk a list that is still growing.
  auto* copy = static_cast<CMacroList*>(parent.Append(std::make_unique<CMacroSequence>(&parent, "")));
  CloneChildren(*copy);
  return copy;
}

// With test, action, test, action and only the second test true, just the child at index 3 runs as
// an action. A last test without an action is still executed. The result is true in every case, so
// a failed action does not reach the list above, and a condition used as a loop's test does not
// end the loop.
bool CMacroCondition::Execute(CKolvarDoc* doc, CMacroHost& host) {
  // Tests at even positions, each followed by its action; the first test that holds runs its
  // action and ends the chain.
  for (std::size_t i = 0; i < Children.size(); i += 2) {
    if (Stopping(host)) break;
    if (Children[i]->Execute(doc, host)) {
      if (i + 1 < Children.size() && !Stopping(host)) Children[i + 1]->Execute(doc, host);
      break;
    }
  }
  return true;
}

bool CMacroCondition::WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const {
  return WriteChildren(xml, WriteCommonAttributes(xml, parent, "Condition"));
}

CMacroPart* CMacroCondition::CloneInto(CMacroList& parent) const {
  auto* copy = static_cast<CMacroList*>(parent.Append(std::make_unique<CMacroCondition>(&parent, "")));
  CloneChildren(*copy);
  return copy;
}

// The first child is the test, asked before each round, and the others are the body. With a
// counter "3" in front the body runs three times and the fourth question ends the loop. A failed
// body step only turns the result to false, and the rounds go on. An empty loop gives true at
// once.
bool CMacroLoop::Execute(CKolvarDoc* doc, CMacroHost& host) {
  bool result = true;
  // A test that never fails would run for ever: the user's stop ends the loop between steps.
  while (!Children.empty()) {
    if (Stopping(host)) return false;
    if (!Children.front()->Execute(doc, host)) return result;
    for (std::size_t i = 1; i < Children.size(); ++i) {
      if (Stopping(host)) return false;
      result = Children[i]->Execute(doc, host) && result;
    }
  }
  return result;
}

bool CMacroLoop::WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const {
  return WriteChildren(xml, WriteCommonAttributes(xml, parent, "WhileLoop"));
}

CMacroPart* CMacroLoop::CloneInto(CMacroList& parent) const {
  auto* copy = static_cast<CMacroList*>(parent.Append(std::make_unique<CMacroLoop>(&parent, "")));
  CloneChildren(*copy);
  return copy;
}

// ---- counter and file names -----------------------------------------------------------------

CMacroCounter::CMacroCounter(CMacroList* parent, std::string description, const CMacroPart* from)
    : CMacroPart(parent, std::move(description), kMacroCounter) {
  // There is nothing to ask the user for, so the step counts as configured from the start. A
  // source step then brings its own flag and its description, which for a counter is the number of
  // rounds.
  Initialized = true;
  CopyCommon(from);
}

// The description is the count: "3" gives 3, and a text without a leading number gives 0, so that
// the first question is already answered with false.
void CMacroCounter::Reset() { Remaining = static_cast<int>(ReadLong(Description)); }

bool CMacroCounter::Execute(CKolvarDoc* /*doc*/, CMacroHost& /*host*/) {
  // The value is tested before it is lowered: a count of 2 answers true, true, false and then
  // stands at -1. It goes on falling with later questions, and the check against INT_MIN keeps it
  // from overflowing.
  const bool answer = Remaining >= 1;
  if (Remaining > INT_MIN) --Remaining;
  return answer;
}

bool CMacroCounter::WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const {
  return WriteCommonAttributes(xml, parent, "Counter") != nullptr;
}

CMacroPart* CMacroCounter::CloneInto(CMacroList& parent) const {
  return parent.Append(std::make_unique<CMacroCounter>(&parent, "", this));
}

CMacroSaveFilenames::CMacroSaveFilenames(CMacroList* parent, std::string description, const CMacroPart* from)
    : CMacroPart(parent, std::move(description), kMacroSaveFilenames) {
  Initialized = true;
  CopyCommon(from);
}

// The description is the key under which the names are kept; a restore step finds them only with
// the same text. Without a document an empty list is stored, and without run data the step does
// nothing and still succeeds.
bool CMacroSaveFilenames::Execute(CKolvarDoc* doc, CMacroHost& /*host*/) {
  if (!Data) return true;
  std::vector<std::string> names;
  if (doc)
    for (const CInputfileinfo& f : doc->m_files) names.push_back(f.FileName);
  Data->SetItem(Description, std::move(names));
  return true;
}

bool CMacroSaveFilenames::WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const {
  return WriteCommonAttributes(xml, parent, "SaveFilenames") != nullptr;
}

CMacroPart* CMacroSaveFilenames::CloneInto(CMacroList& parent) const {
  return parent.Append(std::make_unique<CMacroSaveFilenames>(&parent, "", this));
}

CMacroRestoreFilenames::CMacroRestoreFilenames(CMacroList* parent, std::string description,
                                               const CMacroPart* from)
    : CMacroPart(parent, std::move(description), kMacroRestoreFilenames) {
  Initialized = true;
  CopyCommon(from);
}

// An unknown key is no failure. The kept names stay in the run data, so a loop can restore them in
// each round, for example to let the next filter start from the names without the "F" suffix.
bool CMacroRestoreFilenames::Execute(CKolvarDoc* doc, CMacroHost& /*host*/) {
  const std::vector<std::string>* kept = Data ? Data->GetItem(Description) : nullptr;
  if (!kept || !doc) return true;
  // Only the entries that have a kept name are put back.
  const std::size_t n = std::min(kept->size(), doc->m_files.size());
  for (std::size_t i = 0; i < n; ++i) doc->m_files[i].FileName = (*kept)[i];
  return true;
}

bool CMacroRestoreFilenames::WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const {
  return WriteCommonAttributes(xml, parent, "RestoreFilenames") != nullptr;
}

CMacroPart* CMacroRestoreFilenames::CloneInto(CMacroList& parent) const {
  return parent.Append(std::make_unique<CMacroRestoreFilenames>(&parent, "", this));
}

// ---- filters --------------------------------------------------------------------------------

CMacroFilterFilename::CMacroFilterFilename(CMacroList* parent, std::string description, const CMacroPart* from)
    : CMacroPart(parent, std::move(description), kMacroFilterFilename) {
  // A source step of another class is ignored, and the new step then starts with the defaults and
  // without the source's description.
  if (const auto* other = SameClass<CMacroFilterFilename>(from)) {
    CopyCommon(other);
    FILFilename = other->FILFilename;
    DELFilename = other->DELFilename;
  }
}

CMacroFilterFilename::CMacroFilterFilename(CMacroList* parent, std::string description, CXXMLFile& xml,
                                           CXXMLFile::CElement* element)
    : CMacroPart(parent, std::move(description), kMacroFilterFilename) {
  ReadCommonAttributes(xml, element);
  FILFilename = xml.GetChildText(element, "FILFilename");
  DELFilename = xml.GetChildText(element, "DELFilename");
}

bool CMacroFilterFilename::Configure(CKolvarDoc* /*doc*/, CMacroHost& host) {
  // The dialog works on a copy, so cancelling the choice of the filter file leaves both stored
  // names as they were.
  std::string fil = FILFilename;
  if (!host.ChooseOpenFile(kv::LoadString(35435), "*.FIL", fil)) return false;
  FILFilename = fil;
  std::string del = DELFilename;
  // The range file is optional: cancelling it means none.
  DELFilename = host.ChooseOpenFile(kv::LoadString(35497), "*.DEL", del) ? del : std::string();
  return true;
}

bool CMacroFilterFilename::Execute(CKolvarDoc* doc, CMacroHost& host) {
  if (!doc || FILFilename.empty() || doc->m_files.empty()) return false;
  // The dialog's Cancel is the user's choice for this step, no failure: the names get their
  // "F" all the same and the macro goes on (a cancel confirmed inside the filter's run stops the
  // whole macro through the run data).
  // A name without folder or with a relative one lies in the project's folder, so that a macro
  // file copied with its project and filter file uses the copies. A name that says where it lies
  // (a drive letter, a network name, from another installation) is looked for as written.
  const auto inProject = [doc](const std::string& name) {
    // An empty name stays empty and does not turn into the bare folder. No separator is added
    // between the two parts, so m_folder has to end with one.
    return name.empty() || NamesItsOwnPlace(name) ? name : doc->m_folder + name;
  };
  host.RunFilterDialog(*doc, inProject(FILFilename), inProject(DELFilename));
  doc->AddSuffixToFileNames("F");
  return true;
}

bool CMacroFilterFilename::WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const {
  CXXMLFile::CElement* e = WriteCommonAttributes(xml, parent, "FilterFilename");
  if (!e) return false;
  xml.AddTextElement(e, "FILFilename", FILFilename);
  xml.AddTextElement(e, "DELFilename", DELFilename);
  return true;
}

CMacroPart* CMacroFilterFilename::CloneInto(CMacroList& parent) const {
  return parent.Append(std::make_unique<CMacroFilterFilename>(&parent, "", this));
}

CMacroFilterDialog::CMacroFilterDialog(CMacroList* parent, std::string description, const CMacroPart* from)
    : CMacroPart(parent, std::move(description), kMacroFilterDialog) {
  if (const auto* other = SameClass<CMacroFilterDialog>(from)) {
    CopyCommon(other);
    BlockSize = other->BlockSize;
    FilterInfos = other->FilterInfos;
  }
}

CMacroFilterDialog::CMacroFilterDialog(CMacroList* parent, std::string description, CXXMLFile& xml,
                                       CXXMLFile::CElement* element)
    : CMacroPart(parent, std::move(description), kMacroFilterDialog) {
  ReadCommonAttributes(xml, element);
  // The order of the Channel elements decides which channel a record belongs to; the "nr"
  // attribute that WriteXML adds is not read.
  const int n = xml.CountChildren(element, "Channel");
  for (int i = 0; i < n; ++i) {
    CXXMLFile::CElement* channel = xml.FindChild(element, "Channel", i);
    if (!channel) break;
    CFilterInfo record;
    // A record has fifteen ranges; further "Filterfreq" elements are not read.
    const int ranges = std::min(xml.CountChildren(channel, "Filterfreq"), CFilterInfo::kBands);
    for (int j = 0; j < ranges; ++j) {
      CXXMLFile::CElement* range = xml.FindChild(channel, "Filterfreq", j);
      if (!range) break;
      record.lower[static_cast<std::size_t>(j)] = ReadDouble(Attribute(xml, range, "from"));
      record.upper[static_cast<std::size_t>(j)] = ReadDouble(Attribute(xml, range, "to"));
    }
    FilterInfos.push_back(record);
  }
  // Read as a floating-point number and limited before the conversion, because converting a number
  // outside the range of int is undefined: 1e12 becomes INT_MAX.
  const double block = ReadDouble(xml.GetChildText(element, "BlockSize"));
  BlockSize = block >= INT_MAX ? INT_MAX : block <= INT_MIN ? INT_MIN : static_cast<int>(block);
}

void CMacroFilterDialog::PresetFilter(CFiltersi& filter) const {
  filter.m_blockSize = static_cast<unsigned>(BlockSize);
  // The filter's records start at 1 (record 0 is unused).
  const std::size_t n = std::min(FilterInfos.size(), filter.m_records.empty() ? 0 : filter.m_records.size() - 1);
  // Stored record 0 goes to filter record 1. With 4 stored records and a filter of 3 (0 to 2), two
  // are copied and the rest are left out. Filter records beyond the stored ones keep their values.
  // The check for an empty list prevents size() - 1 from wrapping around.
  for (std::size_t i = 0; i < n; ++i) filter.m_records[i + 1].CopyFilterRecord(FilterInfos[i]);
}

bool CMacroFilterDialog::Configure(CKolvarDoc* doc, CMacroHost& host) {
  if (!doc) return false;
  CFiltersi filter(*doc, host.Report());
  // Before the first configuration there are no settings worth showing, so the dialog starts with
  // the values CFiltersi was built with.
  if (Initialized) PresetFilter(filter);
  if (!host.EditFilterSettings(filter)) return false;
  BlockSize = static_cast<int>(filter.m_blockSize);
  // Rebuilt only after OK, from record 1 on, which is the reverse of the shift in PresetFilter.
  FilterInfos.clear();
  for (std::size_t i = 1; i < filter.m_records.size(); ++i) {
    CFilterInfo record;
    record.CopyFilterRecord(filter.m_records[i]);
    FilterInfos.push_back(record);
  }
  return true;
}

bool CMacroFilterDialog::Execute(CKolvarDoc* doc, CMacroHost& host) {
  if (!doc || doc->m_files.empty()) return false;
  CFiltersi filter(*doc, host.Report());
  PresetFilter(filter);
  filter.m_openResults = false;
  if (!filter.CheckSettings()) return false;
  CAbort progress(host.Progress(), host.Report());
  // A run that failed or was cancelled left no complete filtered files to go on with.
  if (!filter.RunFftFilter(progress)) return false;
  // Comes last, so that after a failure the names still point to the unfiltered files. Here a
  // cancel makes the step fail, unlike in CMacroFilterFilename.
  doc->AddSuffixToFileNames("F");
  return true;
}

bool CMacroFilterDialog::WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const {
  CXXMLFile::CElement* e = WriteCommonAttributes(xml, parent, "FilterDialog");
  if (!e) return false;
  for (std::size_t i = 0; i < FilterInfos.size(); ++i) {
    CXXMLFile::CElement* channel = xml.AddElement(e, "Channel");
    channel->attributes["nr"] = kv::format("%d", static_cast<int>(i));
    for (int j = 0; j < CFilterInfo::kBands; ++j) {
      CXXMLFile::CElement* range = xml.AddElement(channel, "Filterfreq");
      // 17 significant digits bring a double back exactly: 0.1 is written as 0.10000000000000001
      // and reads as the same value.
      range->attributes["from"] = kv::format("%.17g", FilterInfos[i].lower[static_cast<std::size_t>(j)]);
      range->attributes["to"] = kv::format("%.17g", FilterInfos[i].upper[static_cast<std::size_t>(j)]);
    }
  }
  xml.AddTextElement(e, "BlockSize", kv::format("%d", BlockSize));
  return true;
}

CMacroPart* CMacroFilterDialog::CloneInto(CMacroList& parent) const {
  return parent.Append(std::make_unique<CMacroFilterDialog>(&parent, "", this));
}

// ---- counting and statistics ----------------------------------------------------------------

CMacroAnalysis::CMacroAnalysis(CMacroList* parent, std::string description, int type, const CMacroPart* from)
    : CMacroPart(parent, std::move(description), type) {
  // Compares Type and not the class, because counting and statistics share this base and a class
  // test against it would accept either.
  if (from && from->Type == type) CopyCommon(from);
}

CMacroAnalysis::CMacroAnalysis(CMacroList* parent, std::string description, int type, CXXMLFile& xml,
                               CXXMLFile::CElement* element)
    : CMacroPart(parent, std::move(description), type) {
  ReadCommonAttributes(xml, element);
}

bool CMacroAnalysis::Execute(CKolvarDoc* doc, CMacroHost& host) {
  if (!doc) return false;
  // RunDataProcessing has no parameter for the kind of analysis; it is set in each file record
  // beforehand, and the value stays there after the step. The result is true whatever the analysis
  // did, and a confirmed cancel reaches the macro through the run data.
  const int selection = Type == kMacroKlassierung ? 10 : 1;
  for (CInputfileinfo& f : doc->m_files) f.FileKind = selection;
  RunDataProcessing(*doc, host.Progress(), host.Report(), host.ResultHost());
  return true;
}

bool CMacroAnalysis::WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const {
  return WriteCommonAttributes(xml, parent, Type == kMacroKlassierung ? "Klassierung" : "Statistik") != nullptr;
}

CMacroPart* CMacroKlassierung::CloneInto(CMacroList& parent) const {
  return parent.Append(std::make_unique<CMacroKlassierung>(&parent, "", this));
}

CMacroPart* CMacroStatistik::CloneInto(CMacroList& parent) const {
  return parent.Append(std::make_unique<CMacroStatistik>(&parent, "", this));
}

// ---- Word output ----------------------------------------------------------------------------

CMacroViewToWord::CMacroViewToWord(CMacroList* parent, std::string description, const CMacroPart* from, int type)
    : CMacroPart(parent, std::move(description), type) {
  if (const auto* other = SameClass<CMacroViewToWord>(from)) {
    CopyCommon(other);
    WordVorlage = other->WordVorlage;
  }
}

CMacroViewToWord::CMacroViewToWord(CMacroList* parent, std::string description, CXXMLFile& xml,
                                   CXXMLFile::CElement* element, int type)
    : CMacroPart(parent, std::move(description), type) {
  ReadCommonAttributes(xml, element);
  WordVorlage = xml.GetChildText(element, "WordVorlage");
}

bool CMacroViewToWord::Execute(CKolvarDoc* doc, CMacroHost& /*host*/) { return doc != nullptr; }

bool CMacroViewToWord::WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const {
  CXXMLFile::CElement* e = WriteCommonAttributes(xml, parent, "ViewToWord");
  if (!e) return false;
  xml.AddTextElement(e, "WordVorlage", WordVorlage);
  return true;
}

CMacroPart* CMacroViewToWord::CloneInto(CMacroList& parent) const {
  return parent.Append(std::make_unique<CMacroViewToWord>(&parent, "", this));
}

CMacroTimePlotToWord::CMacroTimePlotToWord(CMacroList* parent, std::string description, const CMacroPart* from)
    : CMacroViewToWord(parent, std::move(description), from, kMacroTimePlotToWord) {
  // The base constructor has already copied the common fields and WordVorlage, so only the fields
  // of this class are left.
  if (const auto* other = SameClass<CMacroTimePlotToWord>(from)) {
    FileNr = other->FileNr;
    Appendix = other->Appendix;
    Object = other->Object;
    Condition = other->Condition;
    Begin = other->Begin;
    End = other->End;
    Channels = other->Channels;
  }
}

CMacroTimePlotToWord::CMacroTimePlotToWord(CMacroList* parent, std::string description, CXXMLFile& xml,
                                           CXXMLFile::CElement* element)
    : CMacroViewToWord(parent, std::move(description), xml, element, kMacroTimePlotToWord) {
  FileNr = static_cast<int>(ReadLong(xml.GetChildText(element, "FileNr")));
  Begin = static_cast<unsigned>(ReadLong(xml.GetChildText(element, "Begin")));
  End = static_cast<unsigned>(ReadLong(xml.GetChildText(element, "End")));
  Appendix = xml.GetChildText(element, "Appendix");
  Object = xml.GetChildText(element, "Object");
  Condition = xml.GetChildText(element, "Condition");
  Channels.LoadXml(xml, element, "Channels");
}

bool CMacroTimePlotToWord::Execute(CKolvarDoc* doc, CMacroHost& host) {
  if (!doc) return false;
  const int count = static_cast<int>(doc->m_files.size());
  // FileNr counts from 0: with 3 files, 0 to 2 are accepted and 3 shows the message. It is checked
  // at each run because the project may hold another number of files than at configuration. A
  // missing FileNr element reads as 0, the first file.
  if (FileNr < 0 || FileNr >= count) {
    host.Report().show(kv::format(kv::LoadString(39922).c_str(), FileNr, count), kv::LoadString(35772),
                       kv::MsgIcon::Error, kv::MsgButtons::Ok);
    return false;
  }
  host.TimePlotToWord(*doc, *this);
  return true;
}

bool CMacroTimePlotToWord::WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const {
  // The base version is not called, since it would write a "ViewToWord" element; WordVorlage is
  // therefore written here as well. The child names must match those read in the constructor.
  CXXMLFile::CElement* e = WriteCommonAttributes(xml, parent, "TimePlotToWord");
  if (!e) return false;
  xml.AddTextElement(e, "WordVorlage", WordVorlage);
  xml.AddTextElement(e, "FileNr", kv::format("%i", FileNr));
  xml.AddTextElement(e, "Appendix", Appendix);
  xml.AddTextElement(e, "Object", Object);
  xml.AddTextElement(e, "Condition", Condition);
  xml.AddTextElement(e, "Begin", kv::format("%u", Begin));
  xml.AddTextElement(e, "End", kv::format("%u", End));
  Channels.SaveXml(xml, e, "Channels");
  return true;
}

CMacroPart* CMacroTimePlotToWord::CloneInto(CMacroList& parent) const {
  return parent.Append(std::make_unique<CMacroTimePlotToWord>(&parent, "", this));
}

// ---- factory --------------------------------------------------------------------------------

CMacroPart* CreateMacroPart(CMacroList* parent, int type, const CMacroPart* from) {
  // The parent owns the new step, and the result is only a reference to it. Lists start empty and
  // ignore `from`. The default texts make new steps usable at once: a counter "1" answers true
  // once, and save and restore share the key "A". An unknown type gives null and leaves the parent
  // unchanged.
  if (!parent) return nullptr;
  std::unique_ptr<CMacroPart> part;
  switch (type) {
    case kMacroSequence: part = std::make_unique<CMacroSequence>(parent, ""); break;
    case kMacroCondition: part = std::make_unique<CMacroCondition>(parent, ""); break;
    case kMacroLoop: part = std::make_unique<CMacroLoop>(parent, ""); break;
    case kMacroCounter: part = std::make_unique<CMacroCounter>(parent, "1"); break;
    case kMacroSaveFilenames: part = std::make_unique<CMacroSaveFilenames>(parent, "A"); break;
    case kMacroRestoreFilenames: part = std::make_unique<CMacroRestoreFilenames>(parent, "A"); break;
    case kMacroFilterFilename: part = std::make_unique<CMacroFilterFilename>(parent, "", from); break;
    case kMacroFilterDialog: part = std::make_unique<CMacroFilterDialog>(parent, "", from); break;
    case kMacroKlassierung: part = std::make_unique<CMacroKlassierung>(parent, "", from); break;
    case kMacroStatistik: part = std::make_unique<CMacroStatistik>(parent, "", from); break;
    case kMacroTimePlotToWord: part = std::make_unique<CMacroTimePlotToWord>(parent, "", from); break;
    default: return nullptr;
  }
  return parent->Append(std::move(part));
}

std::string MacroTypeText(int type) {
  // Indexed by the step type, so the order must follow the kMacro constants. Entry 0 only fills
  // the place below the first type. A new type without an entry here would get 0 as its text
  // number.
  static const int ids[kMacroTypeCount] = {0,     35741, 35742, 35753, 35755, 35757,
                                           35758, 35743, 35747, 35752, 35756, 35772};
  if (type < 1 || type >= kMacroTypeCount) return {};
  return kv::LoadString(ids[type]);
}
