// The project window's own operations: copying and moving the project, the signal-level and
// calibration reports, the iteration monitor, the settings dialog and the from-to
// classification.
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "core/batch/BatchAnalysis.h"
#include "core/project/IterationWatch.h"
#include "core/project/ProjectCopy.h"
#include "core/project/ProjektDoc.h"
#include "core/project/SignalLevelReport.h"
#include "core/operations/SingProj.h"
#include "core/general/Abort.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/shell/CountingCommands.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/OptionenDialog.h"
#include "gui/shell/ProjectCopyCommand.h"
#include "gui/shell/TextDoc.h"
#include "gui/dialogs/FolderPicker.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// A report or fatigue text opened as a new text document (also when the file is open elsewhere).
kvgui::Document* OpenAsNewText(const CFilename& path) {
  CKolvarApp* app = CKolvarApp::instance();
  // Without a running application or its text template the result is null; RunProjectReport
  // ignores it and EvaluateIteration remembers it as no text.
  if (!app) return nullptr;
  kvgui::DocTemplate* t = app->docTemplate(CKolvarApp::kTextTemplate);
  return t ? t->openDocumentFile(QString::fromStdString(path)) : nullptr;
}

}  // namespace

// ---- the iteration monitor's window part ------------------------------------------------------

struct CProjektView::IterationState {
  // Created by the first OnIterationWatch and kept for later watches, so the view holds one
  // monitor and one timer however often watching restarts.
  CIterationMonitor monitor;
  QTimer timer;
  // Turns null by itself when the text document is destroyed, so a window closed by hand leaves no
  // dangling pointer for the next round to close.
  QPointer<kvgui::Document> fatigueText;
};

CProjektView::~CProjektView() {
  // The watcher thread ends before the view's memory goes.
  if (m_iteration) m_iteration->monitor.Stop();
}

// Binds the command numbers to this view's handlers and to the rules that enable them. The rules
// look up the document at each update, so commands go grey as soon as the project holds no files.
void CProjektView::RegisterProjectOperations() {
  auto enabledWithFiles = [this](kvgui::CommandState& s) {
    const CDataDocument* d = dataDocument();
    s.enabled = d && !d->data().m_files.empty();
  };
  onCommand(33338, [this] { OnCopyProject(); });
  onCommand(33339, [this] { OnMoveProject(); });
  onCommand(32927, [this] { OnSignalLevelReport(); });
  onCommand(32954, [this] { OnCalibrationFactors(); });
  onCommand(32790, [this] { OnSettings(); });
  onCommand(33077, [this] { OnFromToClassification(); });
  for (int id : {33338, 33339, 32927, 32954, 32790, 33077}) kvgui::CommandTarget::onUpdate(id, enabledWithFiles);
  onCommand(33072, [this] { OnEnduranceMonitor(); });
  kvgui::CommandTarget::onUpdate(33072, enabledWithFiles);
  onCommand(33071, [this] { OnFlexTestSettings(); });
  onCommand(33331, [this] { OnIterationWatch(); });
  onCommand(35858, [this] { OnIterationWatchUpdate(); });
  // The two monitor commands exclude each other: 33331 is enabled only while no watch runs, 35858
  // only while one does. The check mark sits on whichever of them is disabled at the moment.
  kvgui::CommandTarget::onUpdate(33331, [this](kvgui::CommandState& s) {
    s.enabled = !IterationWatching();
    s.checkable = true;
    s.checked = IterationWatching();
  });
  kvgui::CommandTarget::onUpdate(35858, [this](kvgui::CommandState& s) {
    s.enabled = IterationWatching();
    s.checkable = true;
    s.checked = !IterationWatching();
  });
}

// False before the first watch, when there is no state yet. The state outlasts a watch, so a
// non-null IterationMonitor() does not mean that one is running; this does.
bool CProjektView::IterationWatching() const { return m_iteration && m_iteration->monitor.Watching(); }

CIterationMonitor* CProjektView::IterationMonitor() const { return m_iteration ? &m_iteration->monitor : nullptr; }

kvgui::Document* CProjektView::FatigueTextDocument() const {
  return m_iteration ? m_iteration->fatigueText.data() : nullptr;
}

// ---- copy and move ---------------------------------------------------------------------------

namespace {

// Gathers what the shared copy code needs from this view. For a missing document or one that is
// not a project the pointers stay null; CopyProjectFromWindow then returns 0 and
// CopyOrMoveProjectAndClose returns at once, so the callers need no check of their own.
CProjectCopyCommand TimeDataProjectCopy(CProjektView& view, CDataDocument* d) {
  CProjectCopyCommand c;
  if (!d || d->kind() != CDataDocument::Kind::Project) return c;
  c.document = d;
  c.data = &d->data();
  c.templateIndex = CKolvarApp::kProjectTemplate;
  c.components = DefaultComponentLister();
  c.chooseTarget = view.m_chooseTargetFolder;
  c.parent = &view;
  return c;
}

}  // namespace

// Makes the copy and opens it, but leaves the source window open and deletes nothing, even when
// `copied` is given. Closing and deleting belong to the two commands below.
int CProjektView::CopyOrMoveProject(std::vector<std::string>* copied) {
  return CopyProjectFromWindow(TimeDataProjectCopy(*this, dataDocument()), copied);
}

void CProjektView::OnCopyProject() { CopyOrMoveProjectAndClose(TimeDataProjectCopy(*this, dataDocument()), false); }

void CProjektView::OnMoveProject() { CopyOrMoveProjectAndClose(TimeDataProjectCopy(*this, dataDocument()), true); }

// ---- reports ---------------------------------------------------------------------------------

namespace {

// A report over the project's files under a progress window, then shown as text.
void RunProjectReport(CDataDocument* d, QWidget* parent,
                      CFilename (*write)(CKolvarDoc&, CAbort&, kv::UserReport&)) {
  if (!d || d->data().m_files.empty()) return;
  CFilename path;
  {
    // The block takes the progress window down before the report's text window opens.
    kvgui::AbortWindow window(parent);
    window.show();
    CAbort progress(window);
    path = write(d->data(), progress, kv::userReport());
  }
  // An empty path means that there is no report to show.
  if (!path.empty()) OpenAsNewText(path);
}

}  // namespace

void CProjektView::OnSignalLevelReport() { RunProjectReport(dataDocument(), this, &WriteSignalLevelReport); }

void CProjektView::OnCalibrationFactors() {
  RunProjectReport(dataDocument(), this, &WriteCalibrationFactorReport);
}

// ---- settings and from-to classification ------------------------------------------------------

void CProjektView::OnSettings() {
  if (CDataDocument* d = dataDocument()) RunSettingsCommand(*d, d->data(), true, false, this);
}

// Runs the classification on the open document itself, not on a copy: two switch words and the
// kind of each file are overwritten for the run and put back afterwards. An early return added
// between the two would leave the project with the borrowed values.
void CProjektView::OnFromToClassification() {
  CDataDocument* d = dataDocument();
  if (!d || d->data().m_files.empty()) return;
  CKolvarDoc& doc = d->data();
  const unsigned word1 = doc.m_switches[1], word2 = doc.m_switches[2];
  std::vector<std::int32_t> flags;
  for (CInputfileinfo& f : doc.m_files) {
    // Saved in file order, so that index i finds its own file again when the kinds are put back.
    flags.push_back(f.FileKind);
    f.FileKind = 2;
  }
  // 23 is 0x17, so the bit 0x10 tested by the result loop below is set when the run starts;
  // results open only if it is still set afterwards.
  doc.m_switches[2] = 23;
  doc.m_switches[1] = 0;
  {
    kvgui::AbortWindow window(this);
    window.show();
    RunFromToClassification(doc, window, kv::userReport(), [this](CKolvarDoc& run) {
      return OpenClassLimitsDialog(run, false, this);
    });
  }
  // The results are fetched while the borrowed switches are still in place, since the loop tests
  // one of them; restoring has to come after it.
  CFilename name;
  while ((doc.m_switches[2] & 0x10) && GetNextStatisticsFile(doc, name)) OpenResult(QString::fromStdString(name));
  doc.m_switches[2] = word2;
  doc.m_switches[1] = word1;
  // The double bound keeps the index inside both lists should the run have changed the number of
  // files.
  for (std::size_t i = 0; i < flags.size() && i < doc.m_files.size(); ++i) doc.m_files[i].FileKind = flags[i];
}

// ---- iteration monitor -----------------------------------------------------------------------

void CProjektView::OnIterationWatch() {
  // The check for a project is what makes the cast to CProjektDoc below valid; a second start
  // during a watch is turned away as well.
  CDataDocument* d = dataDocument();
  if (!d || d->kind() != CDataDocument::Kind::Project || IterationWatching()) return;
  CProjektDoc& doc = static_cast<CProjektDoc&>(d->data());
  CWatchIter dialog(this);
  // Zero counts as not yet chosen and proposes 5; a stored 8 comes up as 8 again.
  dialog.m_nFiles = doc.m_trendLast == 0 ? 5 : doc.m_trendLast;
  if (dialog.doModal() != QDialog::Accepted) return;
  // Kept in the document before the test for files, so the choice is remembered even when there is
  // nothing to watch yet.
  doc.m_trendLast = dialog.m_nFiles;
  if (doc.m_files.empty()) return;
  // Connected once, with the state: connecting at each start would make a single tick call the
  // handler several times.
  if (!m_iteration) {
    m_iteration = std::make_shared<IterationState>();
    // Milliseconds, so the handler looks for new work every five seconds.
    m_iteration->timer.setInterval(5000);
    connect(&m_iteration->timer, &QTimer::timeout, this, [this] { OnIterationTimer(); });
  }
  const int step = m_iteration->monitor.FirstFileStep(doc);
  // The file list is brought up to date, shown and saved before the evaluation, which works on
  // this same document; a project without a path is not saved. The watcher starts last, after the
  // first evaluation is through.
  doc.CollectIterationFiles(step);
  d->updateAllViews(nullptr);
  if (!d->pathName().isEmpty()) d->onSaveDocument(d->pathName());
  EvaluateIteration();
  m_iteration->monitor.Watch(doc);
  if (!m_iteration->timer.isActive()) m_iteration->timer.start();
}

// Evaluates at once instead of waiting for the timer, then watches afresh from the newly collected
// files.
void CProjektView::OnIterationWatchUpdate() {
  CDataDocument* d = dataDocument();
  if (!d || !m_iteration || d->data().m_files.empty()) return;
  // The state exists only after OnIterationWatch has found a project, and this cast relies on
  // that.
  CProjektDoc& doc = static_cast<CProjektDoc&>(d->data());
  doc.CollectIterationFiles(m_iteration->monitor.FirstFileStep(doc));
  d->updateAllViews(nullptr);
  if (!d->pathName().isEmpty()) d->onSaveDocument(d->pathName());
  // The old text goes first, because the evaluation below may open a new one and remember it in
  // its place.
  if (m_iteration->fatigueText) m_iteration->fatigueText->closeAllFrames();
  m_iteration->fatigueText = nullptr;
  // The old watcher is woken and joined before the evaluation and the new watcher.
  m_iteration->monitor.Stop();
  EvaluateIteration();
  m_iteration->monitor.Watch(doc);
  if (!m_iteration->timer.isActive()) m_iteration->timer.start();
}

void CProjektView::OnIterationTimer() {
  CDataDocument* d = dataDocument();
  if (!d || !m_iteration) return;
  CProjektDoc& doc = static_cast<CProjektDoc&>(d->data());
  // Errors of the watcher are picked up here, so the message appears from the window's own timer;
  // the test for due work follows all the same.
  if (const std::string error = m_iteration->monitor.Watcher().TakeError(); !error.empty())
    kv::userReport().show(kv::format("%s %d\n %s", "src/gui/shell/ProjectViewCommands.cpp", __LINE__, error.c_str()),
                          "Error", kv::MsgIcon::Warning);
  // Most of the work hangs on this test: when nothing is due, the timer simply keeps running and
  // the open text stays.
  if (!m_iteration->monitor.TimerDue(doc)) return;
  if (m_iteration->fatigueText) m_iteration->fatigueText->closeAllFrames();
  m_iteration->fatigueText = nullptr;
  // No second evaluation starts while this one runs.
  m_iteration->timer.stop();
  // Takes the first step from the document, where the two commands ask the monitor for it.
  doc.CollectIterationFiles(doc.m_trendFirst);
  d->updateAllViews(nullptr);
  if (!d->pathName().isEmpty()) d->onSaveDocument(d->pathName());
  EvaluateIteration();
  // Counts a full interval from here, so even a long evaluation is followed by five seconds of
  // rest. The watcher itself is not restarted on this path.
  m_iteration->timer.start();
}

// The round shared by both commands and the timer: evaluates the project, then opens the fatigue
// text, remembers it for the next round to close, and hands it to printing.
void CProjektView::EvaluateIteration() {
  CDataDocument* d = dataDocument();
  if (!d) return;
  CKolvarDoc& doc = d->data();
  const int evaluated = CSing_Proj::RunFatigueEvaluation(doc, [this](CKolvarDoc& run) {
    RunBatchShowingResults(this, run, kv::userReport(), [](const CFilename&) { return true; });
  });
  doc.m_resultCursor = 1;
  CFilename name;
  // The tests run in order, so a result is fetched only after an evaluation that did something and
  // was not aborted. One file is fetched, so at most one text opens per round.
  if (evaluated == 0 || doc.m_runAborted != 0 || !GetNextFatigueFile(doc, name)) return;
  // A profile without this entry shows the text; an entry of 0 skips the text and the printing
  // with it.
  if (kv::Profile::user().getInt("Show", "Fatiguefile", 1) == 0) return;
  kvgui::Document* text = OpenAsNewText(name);
  if (m_iteration) m_iteration->fatigueText = text;
  // The cast gives null for a missing text or another kind of document, and the notification is
  // then left out.
  if (auto* t = qobject_cast<CTextDoc*>(text)) t->SetNotifyWindow(this);
  // Tests a single bit: flags of 65 give true, flags of 63 give false.
  PrintResult(text, (doc.m_damCalc.Flags & 64) != 0);
}
