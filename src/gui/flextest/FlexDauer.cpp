#include "gui/flextest/FlexDauer.h"

#include "core/services/PassTrendFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QMainWindow>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "core/documents/KolvarDoc.h"
#include "core/general/Globals.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/framework/Document.h"
#include "gui/framework/QtText.h"
#include "gui/framework/RunEdge.h"
#include "gui/grid/GridDlg.h"
#include "gui/processing/FilterCommands.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

using text::T;
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The monitor's host: every call becomes a signal of the window, delivered on its thread.
class CFlexDauer::Host final : public flex::CFlexMonitorHost {
 public:
  explicit Host(CFlexDauer& w) : m_w(w) {}
  void FileStatus(const flex::FileStatusView& v, int row) override {
    emit m_w.fileStatus(Q(v.text), v.barMaximum, v.barPosition, v.presentSeconds, row);
  }
  void Activity(const std::string& last, const std::string& since) override { emit m_w.activity(Q(last), Q(since)); }
  void Grid(const std::vector<flex::FileRow>& rows) override { emit m_w.grid(rows); }
  void ErrorBox(const std::string& text) override { emit m_w.errorBox(Q(text)); }
  void Timer(int ms) override { emit m_w.timerWanted(ms); }
  void Passes(const flex::PassesView& v) override { emit m_w.passes(v); }
  void ReadProgress(int p) override { emit m_w.readProgress(p); }
  void DamageTime(const std::string& t) override { emit m_w.damageTime(Q(t)); }
  void PassStarted() override { emit m_w.passStarted(); }
  void PassFinished(bool evaluated, const std::string& trend, const std::string& damage) override {
    emit m_w.passFinished(evaluated, Q(trend), Q(damage));
  }
  bool RunFilter(CKolvarDoc& doc, const std::string& filterFile) override {
    // Whether the filter wrote its files: a pass must not count the filtered files of an
    // earlier pass. What the filter throws is told at its edge there and counts as not run.
    bool filtered = false;
    onGuiThreadAndWait([&] {
      runAtEdge([&] { filtered = kvgui::RunFilterDialog(doc, nullptr, filterFile, {}, false, &m_w); });
    });
    return filtered;
  }
  // Through the program's report, shown from the window's thread.
  void Message(const std::string& text, const std::string& caption) override {
    onGuiThreadAndWait([text, caption] { kv::userReport().show(text, caption, kv::MsgIcon::Information); });
  }
  // The pass's questions, asked on the window's thread; the default answer when the call is
  // dropped.
  kv::MsgAnswer Ask(const kv::MessageRequest& r) override {
    kv::MsgAnswer a = r.defaultAnswer;
    onGuiThreadAndWait([&a, r] { a = kv::userReport().ask(r); });
    return a;
  }
  // The window waits for the pass without freezing: its events go on (timers, repaint, queued
  // values), while a call of the pass that has not begun is dropped and new ones are refused,
  // so the pass runs to its end instead of waiting for the window. The window takes no input
  // meanwhile. A window that is going only waits.
  void WaitUntil(const std::function<bool()>& done) override {
    bool closing = false;
    {
      std::lock_guard<std::mutex> g(m_lock);
      closing = m_closing;
      if (!closing) m_refusing = true;
      for (const auto& c : m_pending)
        if (!c->started) c->cancelled = true;
      m_cv.notify_all();
    }
    // Polled without the lock: the pass takes it for every call it makes meanwhile.
    if (closing) {
      CFlexMonitorHost::WaitUntil(done);
      return;
    }
    const bool enabled = m_w.isEnabled();
    m_w.setEnabled(false);
    m_w.m_waiting = true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (done()) loop.quit();
    });
    poll.start(5);
    if (!done()) loop.exec();
    m_w.m_waiting = false;
    m_w.setEnabled(enabled);
    std::lock_guard<std::mutex> g(m_lock);
    m_refusing = false;
  }
  void SimulationFile(const std::string& text) override { emit m_w.simulationFile(Q(text)); }
  void SimulationChanged(flex::SimulationState state) override { emit m_w.simulationChanged(static_cast<int>(state)); }
  void StartEnabled(bool on) override { m_w.button(192)->setEnabled(on); }
  void RunPrepared() override { m_w.Fill(); }
  void RunningChanged(bool running) override { m_w.ShowRunning(running); }

  // The window is going: a thread waiting for a call that has not begun stops waiting (the
  // call is dropped), so the window can join it. Without this the window would wait for the
  // thread while the thread waits for the window.
  void Close() {
    std::lock_guard<std::mutex> g(m_lock);
    m_closing = true;
    for (const auto& c : m_pending)
      if (!c->started) c->cancelled = true;
    m_cv.notify_all();
  }

 private:
  struct Call {
    bool started = false, done = false, cancelled = false;
  };
  // Runs `f` on the window's thread and waits for it (at once when already there). False when
  // the window went before the call began.
  template <typename F>
  bool onGuiThreadAndWait(F f) {
    if (QThread::currentThread() == m_w.thread()) {
      f();
      return true;
    }
    auto call = std::make_shared<Call>();
    {
      std::lock_guard<std::mutex> g(m_lock);
      if (m_closing || m_refusing) return false;
      m_pending.push_back(call);
    }
    QMetaObject::invokeMethod(&m_w, [this, call, f] {
      {
        std::lock_guard<std::mutex> g(m_lock);
        if (call->cancelled) return;
        call->started = true;
      }
      f();
      std::lock_guard<std::mutex> g(m_lock);
      call->done = true;
      m_cv.notify_all();
    }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> l(m_lock);
    m_cv.wait(l, [&] { return call->done || call->cancelled; });
    m_pending.erase(std::find(m_pending.begin(), m_pending.end(), call));
    return call->done;
  }

  CFlexDauer& m_w;
  std::mutex m_lock;
  std::condition_variable m_cv;
  std::vector<std::shared_ptr<Call>> m_pending;
  bool m_closing = false, m_refusing = false;
};

CFlexDauer::CFlexDauer(QWidget* pane) : QWidget(pane), m_pane(pane) {
  qRegisterMetaType<std::vector<flex::FileRow>>();
  qRegisterMetaType<flex::PassesView>();
  SetControlId(this, 245);
  m_host = std::make_unique<Host>(*this);
  m_monitor = std::make_unique<flex::CFlexMonitor>(m_host.get());
  m_timer = new QTimer(this);
  m_timer->setObjectName("timer1");
  connect(m_timer, &QTimer::timeout, this, &CFlexDauer::OnTimer);

  auto* grid = new QGridLayout(this);
  auto addButton = [&](int id, const char* text, int row, int col, int span = 1) {
    QPushButton* b = MakeDialogButton(this, id, T(text));
    grid->addWidget(b, row, col, 1, span);
    return b;
  };
  auto addLabel = [&](int id, const char* text, int row, int col, int span = 1) {
    auto* l = new QLabel(T(text), this);
    SetControlId(l, id);
    l->setWordWrap(true);
    grid->addWidget(l, row, col, 1, span);
    return l;
  };
  auto addBar = [&](int id, int row, int col, int span) {
    auto* b = new QProgressBar(this);
    SetControlId(b, id);
    b->setRange(0, 100);
    b->setValue(0);
    grid->addWidget(b, row, col, 1, span);
    return b;
  };
  addButton(192, "Start Überwachung", 0, 0);
  addButton(1, "Schädigungsrechnung \r\ndurchführen", 0, 1);
  addButton(2, "Abbruch", 0, 2);
  addButton(594, "Trenddatei festlegen", 1, 0);
  addButton(597, "Trenddatei lesen", 1, 1);
  addButton(1216, "STR-Datei lesen", 1, 2);
  addButton(795, "Filter festlegen", 2, 0);
  addButton(796, "Filter aufheben", 2, 1);
  addButton(1205, "Zeige LOG-Datei", 2, 2)->setCheckable(true);
  addLabel(595, "Trenddatei", 3, 0);
  addLabel(599, "Filter", 3, 1);
  addLabel(389, "Pfad", 3, 2);
  addLabel(596, "Durchläufe", 4, 0);
  addLabel(1013, "Zeit", 4, 1);
  addLabel(109, "%", 4, 2);
  addBar(601, 5, 0, 3);
  addBar(605, 6, 0, 3);
  grid->addWidget(new QLabel(T("Aktuelle Datei:"), this), 7, 0);
  addLabel(600, "Unbekannt", 7, 1, 2);
  addBar(604, 8, 0, 3);
  addLabel(602, "Aktivität", 9, 0);
  addLabel(603, "nicht definiert", 9, 1);
  addLabel(598, "Schad. Zeit", 9, 2);
  grid->addWidget(new QLabel(T("Jeden x-te Zeitdatei sichern"), this), 10, 0);
  m_saveEach = new QLineEdit(this);
  SetControlId(m_saveEach, 789);
  m_saveEach->setReadOnly(true);
  grid->addWidget(m_saveEach, 10, 1);
  m_eachEntry = new QCheckBox(T("Schädigungsrechnung bei \r\njedem Trendeintrag").replace("\r\n", "\n"), this);
  SetControlId(m_eachEntry, 1165);
  grid->addWidget(m_eachEntry, 10, 2);
  addButton(1152, "Schad. vom letztem File", 11, 0);
  addButton(1666, "Vergleich\r\n Referenz/Aktuell", 11, 1);
  addButton(1241, "Prüflaufstatus", 11, 2);
  addButton(1038, "Start Simulation", 13, 0);
  auto* simulation = new QLineEdit(T("keine Simu"), this);
  SetControlId(simulation, 1039);
  simulation->setReadOnly(true);
  grid->addWidget(simulation, 13, 1);
  addButton(1242, "Schädigungrechnung", 13, 2);
  grid->addWidget(new QLabel(T("Überwachungsintervall [min]"), this), 14, 0);
  auto* interval = new QLineEdit(this);  // the interval is fixed at 10 s; the field is not read
  SetControlId(interval, 448);
  grid->addWidget(interval, 14, 1);
  m_gridPlace = new QWidget(this);
  SetControlId(m_gridPlace, CGridDlg::kGridControlId);
  m_gridPlace->setMinimumHeight(120);
  grid->addWidget(m_gridPlace, 12, 0, 1, 3);
  grid->setRowStretch(12, 1);
  for (QPushButton* b : findChildren<QPushButton*>()) b->setText(b->text().replace("\r\n", "\n"));

  connect(button(192), &QPushButton::clicked, this, &CFlexDauer::ToggleMonitoring);
  connect(button(1), &QPushButton::clicked, this, [this] { m_monitor->RunDamagePassNow(); });
  connect(button(2), &QPushButton::clicked, this, &CFlexDauer::OnCancel);
  connect(button(597), &QPushButton::clicked, this, [this] { m_monitor->ReadTrendFile(m_monitor->m_TrendFile); });
  connect(button(1205), &QPushButton::clicked, this, &CFlexDauer::OnShowLogFile);
  connect(button(1216), &QPushButton::clicked, this, [this] {
    // The rig's statistics per pass become the relative trend file beside it, shown as a plot.
    const QString f = chooseStrFile ? chooseStrFile()
                                    : QFileDialog::getOpenFileName(this, QString(), Q(m_monitor->m_ProjectFolder),
                                                                   T("STR-File (*.str)"));
    if (f.isEmpty()) return;
    const CFilename written = WriteRmsPassFiles(CFilename(f.toStdString()), nullptr, 1);
    if (!written.empty() && openTimePlot) openTimePlot(Q(written));
  });
  connect(button(1038), &QPushButton::clicked, this, [this] { m_monitor->OnStartSimulation(); });
  // The button says what pressing it does; while the simulated rig finishes its pass it waits.
  connect(this, &CFlexDauer::simulationChanged, this, [this](int state) {
    const auto s = static_cast<flex::SimulationState>(state);
    button(1038)->setText(s == flex::SimulationState::Idle      ? T("Start Simulation")
                          : s == flex::SimulationState::Running ? T("Stoppe Simulation")
                                                                : T("Simulation endet nach dem Durchgang"));
    button(1038)->setEnabled(s != flex::SimulationState::Finishing);
  }, Qt::QueuedConnection);
  connect(this, &CFlexDauer::simulationFile, this, [this](QString text) {
    // A name that arrives after the simulation was stopped is not shown any more.
    if (m_monitor->Simulation().Wanted() || text == T("keine Simu")) simulationField()->setText(text);
  }, Qt::QueuedConnection);
  connect(button(1152), &QPushButton::clicked, this, [this] {
    for (std::size_t i = 0; i < m_monitor->FileCount(); ++i) {
      m_monitor->m_PassNo[i] = m_monitor->m_PassesDone - 1;
      m_monitor->m_NewFileFlag[i] = 1;
    }
    m_monitor->UpdateFileGrid();
  });
  connect(m_eachEntry, &QCheckBox::clicked, this, [this](bool on) { m_monitor->m_DamageEachTrendEntry = on; });
  connect(button(594), &QPushButton::clicked, this, [this] {
    const QString f = chooseTrendFile ? chooseTrendFile()
                                      : QFileDialog::getOpenFileName(this, QString(), Q(m_monitor->m_ProjectFolder),
                                                                     T("Trend-File (*.DAT)"));
    if (f.isEmpty()) return;
    label(389)->setText(QFileInfo(f).absolutePath());
    label(595)->setText(QFileInfo(f).fileName());
    m_monitor->DefineTrendFile(f.toStdString());
  });
  connect(button(795), &QPushButton::clicked, this, [this] {
    const QString f = QFileDialog::getOpenFileName(this, QString(), Q(m_monitor->m_ProjectFolder),
                                                   T("Filter-File (*.FIL)"));
    if (f.isEmpty()) return;
    flex::CFlexMonitor& m = *m_monitor;
    m.m_FilterFile = f.toStdString();
    if (m.m_FilterFile.size() > 3) m.m_bFilterDefined = true;
    m.writeFlexFile(m.m_ProjectFolder, m.m_TrendFile, m.m_FilterFile, m.m_NumberOfPasses, m.m_PassDuration,
                    m.m_SaveEachXth);
    label(599)->setText(QFileInfo(f).fileName());
  });
  connect(button(796), &QPushButton::clicked, this, [this] {
    flex::CFlexMonitor& m = *m_monitor;
    label(599)->clear();
    m.m_bFilterDefined = false;
    m.writeFlexFile(m.m_ProjectFolder, m.m_TrendFile, std::string(), m.m_NumberOfPasses, m.m_PassDuration,
                    m.m_SaveEachXth);
  });
  connect(button(1666), &QPushButton::clicked, this, &CFlexDauer::OnCompareReference);

  connect(this, &CFlexDauer::fileStatus, this,
          [this](QString text, int barMax, int barPos, double present, int row) {
            label(600)->setText(text);
            progress(604)->setRange(0, barMax);
            progress(604)->setValue(barPos);
            if (row >= 0 && m_grid && row + 1 < m_grid->GetRowCount()) {
              m_grid->SetItemDouble(row + 1, 3, present, "%1.f [sec]");
              m_grid->Grid->update();
            }
          },
          Qt::QueuedConnection);
  connect(this, &CFlexDauer::activity, this, [this](QString last, QString since) {
    label(602)->setText(last.trimmed());
    if (!since.isEmpty()) label(603)->setText(since);
  }, Qt::QueuedConnection);
  connect(this, &CFlexDauer::grid, this, &CFlexDauer::ShowGrid, Qt::QueuedConnection);
  connect(this, &CFlexDauer::errorBox, this, [this](QString text) {
    // Closes itself after 5 s, as the rig must not wait for a person.
    auto* box = new QMessageBox(QMessageBox::Information, T("Error"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(5000, box, &QMessageBox::close);
    box->show();
  }, Qt::QueuedConnection);
  connect(this, &CFlexDauer::timerWanted, this, [this](int ms) {
    if (ms <= 0) m_timer->stop();
    else m_timer->start(ms);
  }, Qt::QueuedConnection);
  connect(this, &CFlexDauer::passes, this, [this](flex::PassesView v) {
    label(596)->setText(Q(v.passes));
    label(1013)->setText(Q(v.hours));
    label(109)->setText(Q(v.percent));
    progress(601)->setRange(0, v.barMaximum);
    progress(601)->setValue(v.barPosition);
  }, Qt::QueuedConnection);
  connect(this, &CFlexDauer::readProgress, this, [this](int p) { progress(605)->setValue(p); }, Qt::QueuedConnection);
  connect(this, &CFlexDauer::damageTime, this, [this](QString t) {
    label(598)->setEnabled(true);
    label(598)->setText(t.trimmed());
  }, Qt::QueuedConnection);
  connect(this, &CFlexDauer::passStarted, this, [this] {
    // The plot of the pass before is not left showing while the new one is counted.
    if (m_trendPlot && closeDocument) closeDocument(m_trendPlot);
    m_trendPlot = nullptr;
  }, Qt::QueuedConnection);
  connect(this, &CFlexDauer::passFinished, this, &CFlexDauer::OnPassFinished, Qt::QueuedConnection);
  connect(this, &CFlexDauer::logLine, this, [this](QString line) {
    if (!m_logWindow) return;
    m_logWindow->moveCursor(QTextCursor::End);
    m_logWindow->insertPlainText(line);
    m_logWindow->ensureCursorVisible();
  }, Qt::QueuedConnection);
  setWindowTitle(Q(kv::LoadString(4192)));
}

CFlexDauer::~CFlexDauer() {
  // Nothing of the monitor may reach this window once it goes: the simulation ends first, and
  // threads waiting for a box or the filter dialog are let go before they are joined.
  m_monitor->Simulation().Stop();
  m_host->Close();
  m_timer->stop();
  m_monitor->CloseReport();
  m_monitor->StopThreads();
  if (m_mainTitleSaved)
    if (auto* main = qobject_cast<QMainWindow*>(window())) main->setWindowTitle(m_savedMainTitle);
}

QPushButton* CFlexDauer::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }
QLabel* CFlexDauer::label(int id) const { return findChild<QLabel*>(QString::number(id)); }
QLineEdit* CFlexDauer::simulationField() const { return findChild<QLineEdit*>("1039"); }
QProgressBar* CFlexDauer::progress(int id) const { return findChild<QProgressBar*>(QString::number(id)); }

int CFlexDauer::StartMonitoring(const CKolvarDoc& project, bool checkReferences) {
  // The old run's pass may still run: the monitor waits for it while the window's events go
  // on, and the tick must not come in between.
  m_timer->stop();
  const int started = m_monitor->StartMonitoring(project, checkReferences);
  // The program's window names the monitored project; its own title comes back when the
  // monitor goes.
  if (auto* main = qobject_cast<QMainWindow*>(window())) {
    if (!m_mainTitleSaved) m_savedMainTitle = main->windowTitle();
    m_mainTitleSaved = true;
    main->setWindowTitle(Q(GetProgramTitle() + " " + m_monitor->ProjectName()));
  }
  return started;
}

void CFlexDauer::Fill() {
  flex::CFlexMonitor& m = *m_monitor;
  label(595)->setText(QFileInfo(Q(m.m_TrendFile)).fileName());
  label(599)->setText(QFileInfo(Q(m.m_FilterFile)).fileName());
  label(389)->setText(Q(m.m_ProjectFolder));
  m_saveEach->setText(QString::number(m.m_SaveEachXth));
  setWindowTitle(Q(kv::LoadString(4192)));
  if (!m_grid) {
    m_grid = new CGridDlg;
    m_grid->CreateOnControl(m_gridPlace, this);
  }
  const int n = static_cast<int>(m.FileCount());
  m_grid->InitGrid(n + 1, 6, 1, 1);
  const char* heads[] = {"Dateiname", "Dauer Ref.", "Dauer akt.", "Durchlauf", "Wdh."};
  m_grid->SetItemText(0, 0, kv::LoadString(35706));
  // The table is filled after its window was shown and translated: its headings are set in the
  // program's language here.
  for (int c = 1; c < 6; ++c) m_grid->SetItemText(0, c, T(heads[c - 1]).toStdString());
  for (int i = 0; i < n; ++i) {
    m_grid->SetItemText(i + 1, 0, kv::format("%d", i + 1));
    m_grid->SetItemText(i + 1, 1, m.m_Files[static_cast<std::size_t>(i)].FileName);
  }
  ShowGrid(m.FileRows());
  m_grid->Grid->AutoSize();
  label(598)->setEnabled(false);
  button(1152)->setEnabled(false);
  label(602)->setText(T("nicht definiert"));
  m_eachEntry->setChecked(m.m_DamageEachTrendEntry);
  ShowRunning(false);
}

void CFlexDauer::ShowGrid(const std::vector<flex::FileRow>& rows) {
  if (!m_grid) return;
  constexpr GridColour green = 0x64FF64;  // RGB(100, 255, 100): same in either byte order
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    if (r >= m_grid->GetRowCount()) break;
    const flex::FileRow& f = rows[i];
    m_grid->SetItemDouble(r, 2, f.refDuration, "%1.f [sec]");
    m_grid->SetItemDouble(r, 3, f.curDuration, "%1.f [sec]");
    m_grid->SetItemText(r, 4, f.passNo == flex::PASS_NONE ? std::string("not def") : kv::format("%d", f.passNo));
    m_grid->GetGrid().SetItemFormat(r, 4, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    m_grid->SetItemText(r, 5, kv::format("%d", f.repeat));
    CGrid& g = m_grid->GetGrid();
    g.SetItemBkColour(r, 1, f.current ? green : kGridDefaultColour);
    g.SetItemBkColour(r, 4, f.newFile ? green : kGridDefaultColour);
    const bool same = f.refDuration == f.curDuration;
    g.SetItemBkColour(r, 2, same ? green : kGridDefaultColour);
    g.SetItemBkColour(r, 3, same ? green : kGridDefaultColour);
  }
  m_grid->Grid->update();
}

void CFlexDauer::ShowRunning(bool running) {
  const QString title = Q(kv::LoadString(running ? 4193 : 4192));
  setWindowTitle(title);
  if (m_pane) m_pane->setWindowTitle(title);
  button(192)->setText(Q(kv::LoadString(running ? 4195 : 4194)));
}

void CFlexDauer::ToggleMonitoring() {
  m_monitor->ToggleMonitoring();
  // The host's timer request is queued; the window's own press takes effect at once.
  if (m_monitor->m_bTimerRunning) m_timer->start(m_monitor->TickInterval());
  else m_timer->stop();
}

void CFlexDauer::OnTimer() {
  if (!m_monitor->Simulation().Wanted())
    simulationField()->setText(T("keine Simu"));
  m_timer->stop();
  // A tick while the window waits for a pass to end (a new run, Abbruch) is not the run's.
  if (m_waiting) return;
  // The tick's edge: a failure is told, and the tick comes again, so a week-long test goes on
  // being watched.
  if (!runAtEdge([&] { m_monitor->OnTimer(); }) && m_monitor->m_bTimerRunning) m_timer->start(m_monitor->TickInterval());
}

void CFlexDauer::OnCancel() {
  // A simulation goes with the monitor that shows it.
  m_monitor->Simulation().Stop();
  simulationField()->setText(T("keine Simu"));
  button(1038)->setText(T("Start Simulation"));
  button(1038)->setEnabled(true);
  m_monitor->SetClosing();
  if (m_monitor->Log().FileOpen()) m_monitor->WriteLogLine("Close Report - OnCancel", 1);
  m_timer->stop();
  m_monitor->CloseReport();
  if (m_pane) m_pane->hide();
}

void CFlexDauer::OnShowLogFile() {
  flex::CMonitorLog& log = m_monitor->Log();
  if (!log.WindowShown()) {
    if (log.Path().empty()) {
      button(1205)->setChecked(false);
      return;
    }
    log.ShowInWindow([this](const std::string& line) { emit logLine(Q(line)); });
    if (!m_logWindow) {
      m_logWindow = new QPlainTextEdit;
      m_logWindow->setAttribute(Qt::WA_DeleteOnClose);
      m_logWindow->installEventFilter(this);
      m_logWindow->resize(700, 400);
    }
    QFile f(QString::fromStdString(log.Path().string()));
    m_logWindow->setPlainText(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    m_logWindow->setWindowTitle(QString::fromStdString(log.Path().filename().string()));
    m_logWindow->show();
    button(1205)->setChecked(true);
  } else {
    log.BackToFile();
    if (m_logWindow) {
      m_logWindow->removeEventFilter(this);
      m_logWindow->close();
      m_logWindow = nullptr;
    }
    button(1205)->setChecked(false);
  }
}

bool CFlexDauer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_logWindow && event->type() == QEvent::Close) OnLogWindowClosed();
  return QWidget::eventFilter(watched, event);
}

// The labels wrap (a long folder takes two lines), which the pane's measure of the window does
// not know: unless the window asks for the height its texts take at its width, its rows are
// squeezed and the status table covers the buttons below it.
bool CFlexDauer::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
    if (QLayout* l = layout(); l && l->hasHeightForWidth())
      if (const int h = l->minimumHeightForWidth(width()); h > 0 && h != minimumHeight()) setMinimumHeight(h);
  return handled;
}

void CFlexDauer::OnLogWindowClosed() {
  // The window went by itself: the file takes the lines again.
  m_monitor->Log().BackToFile();
  m_logWindow = nullptr;
  button(1205)->setChecked(false);
}

void CFlexDauer::OnCompareReference() {
  flex::CFlexMonitor& m = *m_monitor;
  int i = m.m_CurrentFile;
  if (i < 0 || static_cast<std::size_t>(i) >= m.FileCount()) i = m.FindNewestFile();
  if (i < 0) {
    QMessageBox::information(this, QString(), Q(kv::LoadString(4246)));
    return;
  }
  const CInputfileinfo& r = m.m_Files[static_cast<std::size_t>(i)];
  QString reference = Q(flex::CFlexMonitor::ReferencePath(r.Note));
  // One comparison at a time.
  if (m_comparePlot && closeDocument) closeDocument(m_comparePlot);
  m_comparePlot = nullptr;
  // A reference in another folder than the project's is looked for in the project's (the
  // test was moved with its files).
  const QFileInfo info(reference);
  const QString folder = Q(m.m_ProjectFolder);
  if (QDir::cleanPath(info.absolutePath()).compare(QDir::cleanPath(folder), Qt::CaseInsensitive) != 0 &&
      !info.exists())
    reference = QDir(folder).filePath(info.fileName());
  Document* d = openTimePlot ? openTimePlot(reference) : (openDocument ? openDocument(reference) : nullptr);
  if (!d) return;
  m_comparePlot = d;
  // The current file drawn into the same plot.
  if (auto* plot = qobject_cast<CTPlotDocument*>(d)) {
    plot->tplot().OpenTimeFiles(m.DataPath(std::string(r.FileName)));
    plot->updateAllViews(nullptr);
  }
}

void CFlexDauer::OnPassFinished(bool evaluated, const QString& trend, const QString& damage) {
  if (!evaluated) return;
  // The trend afresh: a plot still open from before would show the passes before.
  if (m_trendPlot && closeDocument) closeDocument(m_trendPlot);
  m_trendPlot = nullptr;
  if (!trend.isEmpty()) m_trendPlot = openTimePlot ? openTimePlot(trend) : (openDocument ? openDocument(trend) : nullptr);
  // The person may have closed the last damage document: the pointer then is null.
  if (m_damageDoc && closeDocument) closeDocument(m_damageDoc);
  if (!damage.isEmpty() && openDocument) m_damageDoc = openDocument(damage);
}

}  // namespace kvgui
