// The step tree: what the list steps run and answer, the counter, the kept file names and the
// factory's copy rules.
#include <gtest/gtest.h>

#include "MacroTestHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/macro/MacroPart.h"

using kvtest::AddProbe;
using kvtest::MacroTestHost;
using kvtest::Names;

namespace {

// One row of the table: the list kind under test, its scripted children, and what a single Execute
// has to run and answer.
struct ListCase {
  const char* name;
  int type;
  // Children as name:answers ("t" true, "f" false, repeated per call; the last repeats).
  std::vector<std::pair<std::string, std::string>> children;
  // Child names in the order of their runs, one entry per run, so a loop's test and body appear
  // several times.
  std::vector<std::string> ran;
  bool result;
};

// Turns a script into answers, one per character; whatever is not 't' counts as false. "ttf" gives
// true, true, false, and the probe repeats its last answer when it is called more often than that.
std::vector<bool> Answers(const std::string& s) {
  std::vector<bool> out;
  for (char c : s) out.push_back(c == 't');
  return out;
}

class ListSteps : public ::testing::TestWithParam<ListCase> {};

// Builds one list of the given kind below a root, fills it with probes and runs the list itself.
// The probes log their names, so the log shows both which children ran and in which order.
TEST_P(ListSteps, RunTheirChildrenAsTheirKindSays) {
  const ListCase& c = GetParam();
  CMacroSequence root(nullptr, "Macros");
  // The factory hangs the new part below the root, which keeps it. The cast to a list holds
  // because the table names only the sequence, condition and loop kinds.
  auto* list = static_cast<CMacroList*>(CreateMacroPart(&root, c.type));
  ASSERT_NE(list, nullptr);
  std::vector<std::string> log;
  // The probes keep a reference to the log, so it is declared before they are made.
  for (const auto& [name, answers] : c.children) AddProbe(*list, name, log, Answers(answers));
  CMacroData data;
  root.SetData(&data);
  MacroTestHost host;
  // A null document will do here, since the probes never look at it.
  EXPECT_EQ(list->Execute(nullptr, host), c.result);
  EXPECT_EQ(log, c.ran);
}

// In a condition the children are pairs of test and action: t1 false skips a1, t2 true runs a2,
// and the first test that holds ends the search. In a loop the first child is the test and false
// from it ends the loop without spoiling the result; "ttf" gives two bodies and three tests. A
// false body lowers the result but does not stop the loop. The names become test names, so they
// have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListSteps,
    ::testing::Values(
        ListCase{"EmptySequence", kMacroSequence, {}, {}, true},
        ListCase{"EmptyCondition", kMacroCondition, {}, {}, true},
        ListCase{"EmptyLoop", kMacroLoop, {}, {}, true},
        ListCase{"SequenceGoesOnAfterFalse", kMacroSequence, {{"a", "f"}, {"b", "t"}}, {"a", "b"}, false},
        ListCase{"ConditionSecondTestHolds", kMacroCondition,
                 {{"t1", "f"}, {"a1", "t"}, {"t2", "t"}, {"a2", "t"}}, {"t1", "t2", "a2"}, true},
        ListCase{"ConditionFirstTestHolds", kMacroCondition,
                 {{"t1", "t"}, {"a1", "t"}, {"t2", "t"}, {"a2", "t"}}, {"t1", "a1"}, true},
        ListCase{"ConditionFalseActionStillTrue", kMacroCondition, {{"t1", "t"}, {"a1", "f"}}, {"t1", "a1"}, true},
        ListCase{"ConditionLastTestWithoutAction", kMacroCondition,
                 {{"t1", "f"}, {"a1", "t"}, {"t2", "t"}}, {"t1", "t2"}, true},
        ListCase{"LoopRunsBodyWhileTestHolds", kMacroLoop, {{"test", "ttf"}, {"body", "t"}},
                 {"test", "body", "test", "body", "test"}, true},
        ListCase{"LoopCollectsFalseBody", kMacroLoop, {{"test", "ttf"}, {"body", "ft"}},
                 {"test", "body", "test", "body", "test"}, false},
        ListCase{"LoopFalseAtOnce", kMacroLoop, {{"test", "f"}, {"body", "f"}}, {"test"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected answers of successive calls, and the number left in Remaining after the last of
// them.
struct CounterCase {
  const char* description;
  std::vector<bool> answers;
  int remainingAfter;
};

// A call answers whether the number was still above zero and then lowers it by one. "3" goes 3, 2,
// 1, 0 over four calls, answers false on the fourth and ends at -1. Text behind the digits is
// ignored, so "  2x" counts as 2, and "abc" counts as 0. Falling goes on below zero: "0" is at -2
// after two calls.
TEST(MacroCounter, AnswersTrueAsOftenAsItsNumberAndKeepsFalling) {
  const CounterCase cases[] = {
      {"3", {true, true, true, false}, -1},
      {"  2x", {true, true, false}, -1},
      {"0", {false, false}, -2},
      {"-2", {false}, -3},
      {"abc", {false}, -1},
  };
  MacroTestHost host;
  for (const CounterCase& c : cases) {
    CMacroCounter counter(nullptr, c.description);
    counter.Reset();
    for (bool a : c.answers) EXPECT_EQ(counter.Execute(nullptr, host), a) << c.description;
    EXPECT_EQ(counter.Remaining, c.remainingAfter) << c.description;
  }
}

// On the first outer pass the inner counter goes from 3 to 0, gives three bodies, then answers
// false and stands at -1. On the second outer pass it is false at once, so the log holds 3
// entries; a reset at each start of the inner loop would give 6.
TEST(MacroLoop, CounterTestRunsTheBodyItsNumberOfTimesAndIsResetOncePerRun) {
  // outer loop: counter 2, inner loop; inner loop: counter 3, body.
  CMacroSequence root(nullptr, "Macros");
  auto* outer = static_cast<CMacroList*>(CreateMacroPart(&root, kMacroLoop));
  CreateMacroPart(outer, kMacroCounter)->Description = "2";
  auto* inner = static_cast<CMacroList*>(CreateMacroPart(outer, kMacroLoop));
  CreateMacroPart(inner, kMacroCounter)->Description = "3";
  std::vector<std::string> log;
  AddProbe(*inner, "body", log);
  // The descriptions are assigned after the parts were created, so the reset comes after them and
  // before the run; both counters then start from their numbers 2 and 3.
  root.Reset();
  CMacroData data;
  root.SetData(&data);
  MacroTestHost host;
  // A loop that ends because its test turned false has succeeded, so the whole tree answers true.
  EXPECT_TRUE(root.Execute(nullptr, host));
  // The inner counter is not reset when its loop starts again: the second outer pass runs no body.
  EXPECT_EQ(log, std::vector<std::string>(3, "body"));
}

// Both probes answer true without end, so only the progress window can finish this loop. The stop
// has to reach the shared data and turn the result of the root to false.
TEST(MacroLoop, ATestThatNeverFailsStopsWhenTheUserAsks) {
  CMacroSequence root(nullptr, "Macros");
  auto* loop = static_cast<CMacroList*>(CreateMacroPart(&root, kMacroLoop));
  std::vector<std::string> log;
  AddProbe(*loop, "test", log);
  AddProbe(*loop, "body", log);
  CMacroData data;
  root.SetData(&data);
  MacroTestHost host;
  // The 50th poll, and no other, asks to stop; the request must therefore be remembered after that
  // one answer.
  host.sink.stopAt = 50;
  EXPECT_FALSE(root.Execute(nullptr, host));
  EXPECT_TRUE(data.Stopped());
  // The limit lies a little above 50 to allow for steps that run between two polls, while a loop
  // that overlooks the request would pass it.
  EXPECT_LT(log.size(), 60u);
}

// Builds a project in which each file has only its name set, which is all that the name steps are
// tested on.
CKolvarDoc ProjectWith(std::initializer_list<const char*> names) {
  CKolvarDoc doc;
  for (const char* n : names) {
    CInputfileinfo f;
    f.FileName = n;
    doc.m_files.push_back(f);
  }
  return doc;
}

// The suffix goes in front of the extension, so a.RMS becomes aF.RMS and then aFF.RMS. Saves are
// made at the plain names (A), after one suffix (B) and after two (B again), which makes each kept
// state recognizable.
TEST(MacroFileNames, SaveAndRestoreByKey) {
  CKolvarDoc doc = ProjectWith({"a.RMS", "b.RSP"});
  CMacroData data;
  MacroTestHost host;
  // These steps have no parent, so each is given the data itself. All share one CMacroData,
  // through which a restore finds the names that a save with the same key has kept.
  CMacroSaveFilenames saveA(nullptr, "A"), saveB(nullptr, "B");
  CMacroRestoreFilenames restoreA(nullptr, "A"), restoreB(nullptr, "B"), restoreNone(nullptr, "Z");
  for (CMacroPart* p : std::initializer_list<CMacroPart*>{&saveA, &saveB, &restoreA, &restoreB, &restoreNone})
    p->SetData(&data);

  EXPECT_TRUE(saveA.Execute(&doc, host));
  doc.AddSuffixToFileNames("F");
  EXPECT_TRUE(saveB.Execute(&doc, host));
  doc.AddSuffixToFileNames("F");
  EXPECT_TRUE(saveB.Execute(&doc, host));  // the second save under B replaces the first
  EXPECT_EQ(*data.GetItem("B"), (std::vector<std::string>{"aFF.RMS", "bFF.RSP"}));
  // An unknown key is no error: the step answers true and the names stay as they are.
  EXPECT_TRUE(restoreNone.Execute(&doc, host));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"aFF.RMS", "bFF.RSP"}));
  EXPECT_TRUE(restoreA.Execute(&doc, host));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"a.RMS", "b.RSP"}));

  // A kept list shorter than the project: only the kept entries come back.
  data.SetItem("S", {"x.RMS"});
  // A step created later needs the data as well before it can run.
  CMacroRestoreFilenames restoreShort(nullptr, "S");
  restoreShort.SetData(&data);
  // The names are now aF.RMS and bF.RSP. The one kept entry replaces the first, and the second
  // keeps its suffix.
  doc.AddSuffixToFileNames("F");
  EXPECT_TRUE(restoreShort.Execute(&doc, host));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"x.RMS", "bF.RSP"}));
}

// The list's answer follows from its children, so a change made directly on the filter step shows
// at the root without telling it. Setting the root passes the value down to the children.
TEST(MacroList, InitializedOnlyWhenEveryChildIs) {
  CMacroSequence root(nullptr, "Macros");
  CreateMacroPart(&root, kMacroCounter);
  CMacroPart* filter = CreateMacroPart(&root, kMacroFilterFilename);
  EXPECT_FALSE(root.IsInitialized());
  root.SetInitialized(true);
  EXPECT_TRUE(filter->IsInitialized());
  EXPECT_TRUE(root.IsInitialized());
  filter->SetInitialized(false);
  EXPECT_FALSE(root.IsInitialized());
}

// The factory decides per kind what it takes from a source: a counter ignores it and starts at "1"
// even when the source says "7", while a filter step takes over its description, both files and
// the initialized state.
TEST(CreateMacroPart, DefaultsAndCopyRulesPerType) {
  CMacroSequence root(nullptr, "Macros");
  CMacroCounter counter(nullptr, "7");
  EXPECT_EQ(CreateMacroPart(&root, kMacroCounter, &counter)->Description, "1");
  EXPECT_EQ(CreateMacroPart(&root, kMacroSaveFilenames)->Description, "A");
  EXPECT_EQ(CreateMacroPart(&root, kMacroRestoreFilenames)->Description, "A");
  EXPECT_TRUE(CreateMacroPart(&root, kMacroSequence)->Description.empty());

  CMacroFilterFilename source(nullptr, "mine");
  source.FILFilename = "/p/x.FIL";
  source.DELFilename = "/p/x.DEL";
  source.Initialized = true;
  auto* copy = static_cast<CMacroFilterFilename*>(CreateMacroPart(&root, kMacroFilterFilename, &source));
  EXPECT_EQ(copy->Description, "mine");
  EXPECT_EQ(copy->FILFilename, "/p/x.FIL");
  EXPECT_EQ(copy->DELFilename, "/p/x.DEL");
  EXPECT_TRUE(copy->Initialized);
  // The copy belongs to the list it was created in; the source has no parent.
  EXPECT_EQ(copy->Parent, &root);
  // A source of another class gives the defaults.
  auto* other = CreateMacroPart(&root, kMacroStatistik, &source);
  EXPECT_TRUE(other->Description.empty());
  EXPECT_FALSE(other->Initialized);

  // Numbers outside the known kinds give null and must leave the list without a new, half-made
  // child.
  const std::size_t before = root.Children.size();
  EXPECT_EQ(CreateMacroPart(&root, 0), nullptr);
  EXPECT_EQ(CreateMacroPart(&root, 12), nullptr);
  EXPECT_EQ(root.Children.size(), before);
}

TEST(MacroClone, DeepCopyKeepsTypesDescriptionsAndChildren) {
  CMacroSequence root(nullptr, "Macros");
  auto* macro = static_cast<CMacroList*>(CreateMacroPart(&root, kMacroSequence));
  macro->Description = "Lauf";
  CreateMacroPart(macro, kMacroCounter)->Description = "5";
  CreateMacroPart(macro, kMacroKlassierung)->Description = "Statistik-Lauf";
  // The copy is added to the given list, here beside the original. Its children are new parts.
  auto* copy = static_cast<CMacroList*>(macro->CloneInto(root));
  ASSERT_EQ(copy->Children.size(), 2u);
  EXPECT_EQ(copy->Description, "Lauf");
  EXPECT_EQ(copy->Children[0]->Type, kMacroCounter);
  EXPECT_EQ(copy->Children[0]->Description, "5");
  EXPECT_EQ(copy->Children[1]->Type, kMacroKlassierung);
  // The parent link has to be set anew; a link taken over from the original would lead back into
  // the old list.
  EXPECT_EQ(copy->Children[1]->Parent, copy);
}

}  // namespace
