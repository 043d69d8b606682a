#pragma once
// A scripted host for the macro tests: file dialogs answer from a queue, the filter dialogs
// answer as set, and the progress window asks to stop at a chosen poll.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/KolvarDoc.h"
#include "core/macro/MacroHost.h"
#include "core/macro/MacroPart.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

namespace kvtest {

class StopAfterSink final : public kv::ProgressSink {
 public:
  int stopAt = -1;  // the poll that asks to stop (from 1); -1 never
  int polls = 0;
  bool processEvents() override { return ++polls == stopAt; }
};

class MacroTestHost : public CMacroHost {
 public:
  // One answer per file dialog: a path for OK, none for cancel.
  std::deque<std::optional<std::string>> fileAnswers;
  std::vector<std::string> fileFilters;
  bool filterDialogAnswer = true;
  std::vector<std::string> filterDialogCalls;  // filter file + "|" + range file
  bool editAnswer = true;
  int editRecords = -1;  // records the dialog holds on OK (-1: as given)
  double editValue = 0.0;
  std::vector<int> plottedFiles;
  StopAfterSink sink;
  kv::ScriptedUserReport report;

  bool ChooseOpenFile(const std::string& filter, const std::string&, std::string& path) override {
    fileFilters.push_back(filter);
    if (fileAnswers.empty()) return false;
    std::optional<std::string> a = fileAnswers.front();
    fileAnswers.pop_front();
    if (!a) return false;
    path = *a;
    return true;
  }
  bool EditFilterSettings(CFiltersi& filter) override {
    if (!editAnswer) return false;
    if (editRecords >= 0) filter.m_records.resize(static_cast<std::size_t>(editRecords) + 1);
    for (std::size_t i = 1; i < filter.m_records.size(); ++i)
      if (filter.m_records[i].upper[0] == 0.0) filter.m_records[i].upper[0] = editValue;
    filter.m_blockSize = 4096;
    return true;
  }
  bool RunFilterDialog(CKolvarDoc&, const std::string& fil, const std::string& del) override {
    filterDialogCalls.push_back(fil + "|" + del);
    return filterDialogAnswer;
  }
  void TimePlotToWord(CKolvarDoc&, const CMacroTimePlotToWord& step) override {
    plottedFiles.push_back(step.FileNr);
  }
  kv::ProgressSink& Progress() override { return sink; }
  kv::UserReport& Report() override { return report; }
};

// A step whose answers are scripted and whose runs are logged by name.
class ProbeStep final : public CMacroPart {
 public:
  ProbeStep(CMacroList* parent, std::string name, std::vector<std::string>& log, std::vector<bool> answers = {true})
      : CMacroPart(parent, std::move(name), kMacroStatistik), m_log(log), m_answers(std::move(answers)) {
    Initialized = true;
  }
  bool Execute(CKolvarDoc*, CMacroHost&) override {
    m_log.push_back(Description);
    const bool a = m_answers[std::min(m_calls, m_answers.size() - 1)];
    ++m_calls;
    if (throws) throw std::runtime_error("probe");
    return a;
  }
  bool WriteXML(CXXMLFile&, CXXMLFile::CElement*) const override { return true; }
  CMacroPart* CloneInto(CMacroList&) const override { return nullptr; }
  bool throws = false;

 private:
  std::vector<std::string>& m_log;
  std::vector<bool> m_answers;
  std::size_t m_calls = 0;
};

inline ProbeStep* AddProbe(CMacroList& list, const std::string& name, std::vector<std::string>& log,
                           std::vector<bool> answers = {true}) {
  return static_cast<ProbeStep*>(list.Append(std::make_unique<ProbeStep>(&list, name, log, std::move(answers))));
}

inline std::vector<std::string> Names(const CKolvarDoc& doc) {
  std::vector<std::string> out;
  for (const auto& f : doc.m_files) out.push_back(f.FileName);
  return out;
}

}  // namespace kvtest
