#pragma once
// CGuiMacroHost: the macro steps' host over the real windows: the file dialogs, the filter
// settings dialog and the filter command. The time plot with its Word report is handed in by
// the project view (it needs the application's plot template); tests replace every chooser.
#include <QString>

#include <functional>

#include "core/macro/MacroHost.h"
#include "core/services/MyWord.h"
#include "gui/framework/QtText.h"
#include "platform/ProgressSink.h"

class QWidget;

namespace kvgui {

using text::QtFileFilter;

class CGuiMacroHost : public CMacroHost {
 public:
  explicit CGuiMacroHost(QWidget* parent = nullptr);

  bool ChooseOpenFile(const std::string& filter, const std::string& defaultExtension, std::string& path) override;
  bool EditFilterSettings(CFiltersi& filter) override;
  bool RunFilterDialog(CKolvarDoc& doc, const std::string& filterFile, const std::string& rangeFile) override;
  void TimePlotToWord(CKolvarDoc& doc, const CMacroTimePlotToWord& step) override;
  kv::ProgressSink& Progress() override { return m_progress ? *m_progress : m_none; }
  kv::UserReport& Report() override;
  CBatchResultHost* ResultHost() override { return results; }

  // The run's progress window (none: nothing shown, never cancelled).
  void SetProgress(kv::ProgressSink* progress) { m_progress = progress; }

  // The choosers. A file chooser gets the filter, the extension and the initial name and
  // returns the chosen path or empty (cancelled).
  std::function<QString(const QString& filter, const QString& extension, const QString& initial)> chooseFile;
  std::function<bool(CFiltersi&)> editFilter;
  std::function<bool(CKolvarDoc&, const std::string&, const std::string&)> runFilter;
  std::function<void(CKolvarDoc&, const CMacroTimePlotToWord&)> timePlot;
  // Where the batch analysis of the steps shows its results (none: not shown).
  CBatchResultHost* results = nullptr;

 private:
  QWidget* m_parent;
  kv::ProgressSink* m_progress = nullptr;
  kv::NullProgressSink m_none;
  // A host serves one macro run: the reports of its passes on one old Word template convert it
  // once.
  OldWordTemplateRun m_templates;
};

}  // namespace kvgui
