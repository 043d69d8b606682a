// The drive-iteration window filled page by page as a user fills it, saved, compared with the
// file it must write, and loaded into a second window. Pictures go to test-screens/.
#include "gui/iteration/ViDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/iteration/RemoteHost.h"
#include "gui/framework/ProgressWindows.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"
#include "InertAdapter.h"
#include "ViTestSupport.h"

namespace fs = std::filesystem;

namespace {

using vitest::SaveScreen;
using vitest::setCell;

// Returns the first stretch from the plain opening tag through the closing tag. The closing tag is
// name.size() + 3 characters long: "</Shape>" has 8, which is 5 + 3. A missing tag gives an empty
// string, so the comparison fails with a readable difference instead of substr throwing.
std::string section(const std::string& xml, const std::string& name) {
  const std::size_t a = xml.find("<" + name + ">");
  const std::size_t b = xml.find("</" + name + ">");
  if (a == std::string::npos || b == std::string::npos) return {};
  return xml.substr(a, b - a + name.size() + 3);
}

// The member order matters: the profile lies in dir and scoped refers to report, so both are built
// after what they use and destroyed before it. A test declares its windows after the fixture,
// because they hold a pointer to the profile.
struct DialogFixture {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};

  // The profile is handed over before onInitDialog. A test that wants stored settings in the
  // window therefore writes them to the profile before it calls open. Two windows opened from one
  // fixture share the same profile.
  std::unique_ptr<CVI_Dialog> open() {
    auto d = std::make_unique<CVI_Dialog>();
    d->SetProfile(&profile);
    d->onInitDialog();
    d->resize(900, 700);
    d->show();
    return d;
  }
};

}  // namespace

TEST(ViDialog, FilledPageByPageSavedAndLoadedAgain) {
  DialogFixture fx;
  auto d = fx.open();
  CVI_TabCtrl* tabs = d->tabs();
  EXPECT_EQ(tabs->count(), 5);
  EXPECT_EQ(tabs->tabText(2), "Rauschgenerator");
  EXPECT_FALSE(d->save->isEnabled());
  EXPECT_EQ(d->windowTitle(), "Virtuelle Iteration");

  // Settings: SIMPACK 8 on this machine, with its model.
  CVI_Einstellungen* s = tabs->settings;
  // Index 2 is "Simpack V8 (local)", the name found in the saved file. Choosing it is the first
  // change, so the title gets its mark and saving becomes possible.
  s->solver->setCurrentIndex(2);
  EXPECT_EQ(d->windowTitle(), "Virtuelle Iteration *");
  EXPECT_TRUE(d->save->isEnabled());
  EXPECT_EQ(s->call->text(), "spckgui -s");
  EXPECT_TRUE(s->batchFile->isEnabled());
  EXPECT_FALSE(s->init->isEnabled());
  EXPECT_FALSE(s->host->isEnabled());
  const std::string model = (fx.dir / "Models" / "Car.sys").string();
  fs::create_directories(fx.dir / "Models");
  kvtest::writeBytes(model, "model");
  s->modelFile->setText(QString::fromStdString(model));
  // The database name follows from the model's file name: Car.sys gives Car.data_base, without the
  // folder.
  EXPECT_EQ(s->database->text(), "Car.data_base");
  // keyClicks inserts at the cursor, so the field is emptied first. Real key events also emit
  // textEdited, which setText does not.
  s->batchFile->clear();
  QTest::keyClicks(s->batchFile, "run_car.bat");
  SaveScreen(d.get(), "vi-settings.png");

  // Inputs and outputs.
  tabs->setCurrentIndex(1);
  CVI_in_out* io = tabs->inOut;
  io->sampleRate->setCurrentText("512");
  // The resolution is sample rate divided by FFT size: 512 / 1024 = 0.5 Hz. The 1024 is the size
  // the window starts with; the saved file shows it below.
  EXPECT_EQ(d->resolution->text(), "0.5000 Hz");
  io->driveCount->setValue(2);
  io->responseCount->setValue(1);
  // An assertion that ends the test, because the cells written next exist only if the drive count
  // has already reached the table.
  ASSERT_EQ(io->input->grid->rowCount(), 2);
  EXPECT_EQ(io->input->grid->horizontalHeaderItem(1)->text(), "Input Nr.");
  setCell(io->input->grid, 0, 1, "101");
  setCell(io->input->grid, 0, 2, "Force FL");
  setCell(io->input->grid, 0, 3, "5000");
  setCell(io->input->grid, 0, 4, "N");
  setCell(io->input->grid, 1, 1, "102");
  setCell(io->input->grid, 1, 2, "Force FR");
  io->io->setCurrentIndex(1);
  setCell(io->output->grid, 0, 2, "Acc Z");
  setCell(io->output->grid, 0, 4, "m/s2");
  EXPECT_EQ(d->driveCount->text(), "2");
  SaveScreen(d.get(), "vi-inout.png");

  // White noise: two channel shapes.
  tabs->setCurrentIndex(2);
  CVI_white_noise* w = tabs->whiteNoise;
  w->blocks->clear();
  QTest::keyClicks(w->blocks, "10");
  w->repeats->clear();
  QTest::keyClicks(w->repeats, "1");
  // One block is 1024 points at 512 Hz, which is 2 s, so ten blocks make 20 s. The label shows
  // twice that with one repeat and two drives entered.
  EXPECT_EQ(w->signalLength->text(), "40.0 sec");
  // The page stands on the first of two channels, so there is a way forward but none back. After
  // the click on next it is the other end, and next is disabled.
  EXPECT_FALSE(w->previous->isEnabled());
  EXPECT_TRUE(w->next->isEnabled());
  // Columns 1 and 2 hold a band's lower and upper limit. The 40 typed here closes the first band,
  // and the saved file shows the second one starting at 40.
  setCell(w->shapeGrid, 0, 2, "40");
  // The kind of a band is chosen in a combo box set into the cell, so there is no item text to
  // write. Index 1 is saved as 1/f^2.
  static_cast<QComboBox*>(w->shapeGrid->cellWidget(0, 3))->setCurrentIndex(1);
  setCell(w->shapeGrid, 0, 4, "3");
  setCell(w->shapeGrid, 1, 2, "300");  // above the Nyquist frequency of 512 Hz
  // The limit is cut to half the sample rate, 512 / 2 = 256, and the corrected value also becomes
  // the lower limit of the row below. That row gets no upper limit, and the saved file has no band
  // for it.
  EXPECT_EQ(w->shapeGrid->item(1, 2)->text(), "256");
  EXPECT_EQ(w->shapeGrid->item(2, 1)->text(), "256");
  w->amplitude->setText("2.5");
  // Leaving a channel has to store its factor and bands: the 2.5 and the two bands entered above
  // are expected under channel 1 in the file, while channel 2 keeps the factor 1.
  QTest::mouseClick(w->next, Qt::LeftButton);
  EXPECT_EQ(w->CurrentChannel(), 2);
  EXPECT_FALSE(w->next->isEnabled());
  setCell(w->shapeGrid, 0, 2, "20");
  SaveScreen(d.get(), "vi-whitenoise.png");
  tabs->setCurrentIndex(3);
  SaveScreen(d.get(), "vi-frf.png");
  tabs->setCurrentIndex(4);
  SaveScreen(d.get(), "vi-iteration.png");

  // Save as.
  const QString file = QString::fromStdString((fx.dir / "Car_Run.xml").string());
  // Stands in for the file dialog. An empty string means the choice was cancelled, so this hook
  // answers a save and would cancel a load. It holds file by reference, so file must live as long
  // as the hook is used.
  d->chooseFile = [&](bool saving, const QString&) { return saving ? file : QString(); };
  QTest::mouseClick(d->saveAs, Qt::LeftButton);
  // The streamed part is evaluated only when the expectation fails, that is when there is at least
  // one text, so front() is not reached on an empty list.
  EXPECT_TRUE(fx.report.texts().empty()) << fx.report.texts().front();
  EXPECT_FALSE(d->IsModified());
  EXPECT_EQ(d->windowTitle(), "Virtuelle Iteration");
  EXPECT_EQ(d->name->text(), "Car_Run");

  const std::string xml = kvtest::readBytes(fx.dir / "Car_Run.xml");
  // The comparison is byte for byte, with the CRLF line ends and the indentation. The first tag
  // has no leading spaces because section starts at its bracket.
  EXPECT_EQ(section(xml, "Settings"),
            "<Settings>\r\n    <UsedSolver>Simpack V8 (local)</UsedSolver>\r\n"
            "    <SolverCall>spckgui -s</SolverCall>\r\n    <SolverInit></SolverInit>\r\n"
            "    <SolverBatchFile>run_car.bat</SolverBatchFile>\r\n"
            "    <DatabaseDirectory>Car.data_base</DatabaseDirectory>\r\n"
            "    <UseInputFile>0</UseInputFile>\r\n    <RemoteCall>\r\n"
            "     <Hostname></Hostname>\r\n     <Username></Username>\r\n"
            "     <ModelPathOnRemoteSystem></ModelPathOnRemoteSystem>\r\n"
            "     <RemoteShell>-1</RemoteShell>\r\n    </RemoteCall>\r\n   </Settings>");
  EXPECT_EQ(section(xml, "General"),
            "<General>\r\n    <ChannelsDRV>2</ChannelsDRV>\r\n    <ChannelsRSP>1</ChannelsRSP>\r\n"
            "    <SampRate>512</SampRate>\r\n    <FFTSize>1024</FFTSize>\r\n"
            "    <DataFormat>1</DataFormat>\r\n    <UseRPCBinaryFile>0</UseRPCBinaryFile>\r\n"
            "    <NumberBlocks>10</NumberBlocks>\r\n    <Repeat>1</Repeat>\r\n"
            "    <KindOfDrive>Drives</KindOfDrive>\r\n   </General>");
  // Channel 1 has the two bands typed above, the second ending at the corrected 256. Where nothing
  // was entered the defaults are written: kind 1/f and amplitude 1.
  EXPECT_EQ(section(xml, "Shape"),
            "<Shape>\r\n    <Channel nr=\"1\">\r\n     <scalefactor>2.5</scalefactor>\r\n"
            "     <FrequencyRange from=\"0\" to=\"40\">\r\n      <kind>1/f^2</kind>\r\n"
            "      <amplitude>3</amplitude>\r\n     </FrequencyRange>\r\n"
            "     <FrequencyRange from=\"40\" to=\"256\">\r\n      <kind>1/f</kind>\r\n"
            "      <amplitude>1</amplitude>\r\n     </FrequencyRange>\r\n    </Channel>\r\n"
            "    <Channel nr=\"2\">\r\n     <scalefactor>1</scalefactor>\r\n"
            "     <FrequencyRange from=\"0\" to=\"20\">\r\n      <kind>1/f</kind>\r\n"
            "      <amplitude>1</amplitude>\r\n     </FrequencyRange>\r\n    </Channel>\r\n"
            "   </Shape>");
  EXPECT_NE(xml.find("<ModelFile>" + model + "</ModelFile>"), std::string::npos);
  // The first letter is left out because find is case-sensitive; this way both "Password" and
  // "password" would be noticed.
  EXPECT_EQ(xml.find("assword"), std::string::npos);

  // Saving the configuration also writes a channel layout beside it, with the same base name and
  // the ending .dde. It is opened through the general factory, so the test also covers that the
  // program can read its own layout.
  std::unique_ptr<CInputfile> dde(OpenInputFile((fx.dir / "Car_Run.dde").string(), 300, fx.report));
  ASSERT_TRUE(dde);
  // The header values are read through the RPC class, so the cast also checks which format the
  // factory recognised. rpc owns nothing; dde keeps the object alive.
  auto* rpc = dynamic_cast<CRPCFile*>(dde.get());
  ASSERT_TRUE(rpc);
  EXPECT_EQ(dde->GetChannelCount(), 2);
  // Channels count from 1 here while the table rows count from 0: channel 1 is row 0 with "Force
  // FL", channel 2 is row 1 with the ID 102.
  EXPECT_EQ(dde->GetChannelName(1), "Force FL");
  EXPECT_EQ(dde->GetChannelSimId(2), "102");
  EXPECT_EQ(dde->GetChannelMapNumber(1), 101);
  EXPECT_EQ(rpc->GetHeaderValue("PTS_PER_FRAME"), "1024");
  EXPECT_EQ(rpc->GetHeaderValue("TIME_TYPE"), "DRIVE");
  EXPECT_DOUBLE_EQ(dde->GetSampleRate(-1), 512.0);

  // A second window loads it; the file's solver fields win over the profile's.
  fx.profile.writeString("Virtual_Iteration", "SimpackLocalSolvercall", "from the profile");
  // Written after the save and before the second window opens, so this window starts with a call
  // that differs from the file's. Without the difference the check of the call below could not
  // tell which source won.
  auto second = fx.open();
  // The result is empty when loading fails, so a non-empty one is the sign of success.
  EXPECT_FALSE(second->LoadConfigurationFrom(file).isEmpty());
  CVI_TabCtrl* t2 = second->tabs();
  EXPECT_EQ(t2->settings->solver->currentText(), "Simpack V8 (local)");
  EXPECT_EQ(t2->settings->modelFile->text().toStdString(), model);
  EXPECT_EQ(t2->settings->batchFile->text(), "run_car.bat");
  EXPECT_EQ(t2->settings->call->text(), "spckgui -s");
  EXPECT_TRUE(t2->settings->batchFile->isEnabled());
  EXPECT_EQ(t2->inOut->sampleRate->currentText(), "512");
  EXPECT_EQ(t2->inOut->driveCount->value(), 2);
  EXPECT_EQ(t2->inOut->input->grid->item(1, 2)->text(), "Force FR");
  EXPECT_EQ(t2->inOut->output->grid->item(0, 4)->text(), "m/s2");
  EXPECT_EQ(t2->whiteNoise->blocks->text(), "10");
  EXPECT_EQ(t2->whiteNoise->shapeGrid->item(1, 2)->text(), "256");
  EXPECT_EQ(static_cast<QComboBox*>(t2->whiteNoise->shapeGrid->cellWidget(0, 3))->currentText(), "1/f^2");
  EXPECT_EQ(second->driveCount->text(), "2");
  EXPECT_EQ(second->resolution->text(), "0.5000 Hz");
  // Loading fills the same fields whose changes mark the configuration as modified, yet a freshly
  // loaded window must count as unchanged.
  EXPECT_FALSE(second->IsModified());
  second->tabs()->setCurrentIndex(2);
  SaveScreen(second.get(), "vi-loaded-whitenoise.png");
}

TEST(ViDialog, TitleMarkAndTheSaveQuestion) {
  DialogFixture fx;
  auto d = fx.open();
  d->SetModified(true);
  // Set twice on purpose: the mark must not be appended a second time to a title that already has
  // it.
  d->SetModified(true);
  EXPECT_EQ(d->windowTitle(), "Virtuelle Iteration *");
  d->SetModified(false);
  EXPECT_EQ(d->windowTitle(), "Virtuelle Iteration");

  // Never saved: the question is not asked, Save as opens; cancelling writes nothing.
  int asked = 0;
  // Counts the calls and answers like a cancelled dialog. The two hooks set later raise the same
  // counter, so its value covers the whole test.
  d->chooseFile = [&](bool, const QString&) { return ++asked, QString(); };
  d->SetModified(true);
  EXPECT_TRUE(d->SaveConfigurationIfModified(true).isEmpty());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(fx.report.texts().empty());

  // Saved once, modified: Yes saves to the name, No opens Save as.
  const QString file = QString::fromStdString((fx.dir / "a.xml").string());
  d->chooseFile = [&](bool, const QString&) { return ++asked, file; };
  ASSERT_FALSE(d->SaveAs().isEmpty());
  d->SetModified(true);
  // The answer is queued before the call, because the question is asked and answered inside it.
  fx.report.queueAnswer(kv::MsgAnswer::No);
  d->chooseFile = [&](bool, const QString&) { return ++asked, QString(); };
  EXPECT_TRUE(d->SaveConfigurationIfModified(true).isEmpty());
  ASSERT_EQ(fx.report.texts().size(), 1u);
  EXPECT_EQ(fx.report.texts()[0], "Änderungen in " + (fx.dir / "a.xml").string() + " speichern?");
  // One call for the cancelled first save, one for the Save as that succeeded and one for the Save
  // as that No led to: three in all.
  EXPECT_EQ(asked, 3);
  // No followed by a cancelled Save as has written nothing, so the changes must still count as
  // unsaved.
  EXPECT_TRUE(d->IsModified());
  fx.report.queueAnswer(kv::MsgAnswer::Yes);
  // The hook still cancels at this point, so getting the file name back shows that Yes saved to
  // the known name without asking for another.
  EXPECT_EQ(d->SaveConfigurationIfModified(true), file);
  EXPECT_FALSE(d->IsModified());
}

// A block size that the save would refuse is marked where it is typed and where a file brought
// it; the save says why, and the channel layouts on disk keep their frames.
TEST(ViDialog, AWrongFftSizeIsMarkedAndRefusedBySave) {
  DialogFixture fx;
  auto d = fx.open();
  const QString file = QString::fromStdString((fx.dir / "a.xml").string());
  d->chooseFile = [&](bool, const QString&) { return file; };
  ASSERT_FALSE(d->SaveAs().isEmpty());
  // Kept as the reference for the refused save below. The layout's frame length comes from the FFT
  // size, so a wrong size must not reach this file.
  const std::string dde = kvtest::readBytes(fx.dir / "a.dde");
  QComboBox* box = d->tabs()->inOut->fftSize;
  EXPECT_FALSE(box->property("faulty").toBool());
  d->tabs()->setCurrentIndex(1);
  // With everything selected the typed key replaces the old size instead of being added to it.
  // lineEdit() exists because the box is editable.
  box->lineEdit()->selectAll();
  QTest::keyClicks(box->lineEdit(), "0");
  EXPECT_TRUE(box->property("faulty").toBool());
  EXPECT_EQ(box->toolTip(), "FFT-Blockgröße ist keine possitive ganze Zahl");
  SaveScreen(d.get(), "vi_fft_size_marked.png");
  // Emptied so that the count below covers the save alone.
  fx.report.clear();
  // Asking for the file makes the window save first. An empty name means the save was refused, and
  // the caller has no file to work with.
  EXPECT_TRUE(d->GetConfigFile().isEmpty());
  ASSERT_EQ(fx.report.texts().size(), 1u);
  EXPECT_EQ(fx.report.texts()[0],
            "Die Konfiguration wird nicht gespeichert:\nFFT-Blockgröße ist keine possitive ganze Zahl\n");
  EXPECT_EQ(kvtest::readBytes(fx.dir / "a.dde"), dde);
  box->lineEdit()->selectAll();
  QTest::keyClicks(box->lineEdit(), "2048");
  EXPECT_FALSE(box->property("faulty").toBool());
  EXPECT_TRUE(box->toolTip().isEmpty());

  // A file with such a value: told, marked, and its channels are there.
  std::string xml = kvtest::readBytes(fx.dir / "a.xml");
  const std::size_t at = xml.find("<FFTSize>1024</FFTSize>");
  ASSERT_NE(at, std::string::npos);
  // 23 is the length of the element being replaced: 9 for the opening tag, 4 for the digits, 10
  // for the closing tag. The file still holds 1024, since neither the refused 0 nor the 2048 typed
  // afterwards was saved.
  kvtest::writeBytes(fx.dir / "a.xml", xml.replace(at, 23, "<FFTSize>-1024</FFTSize>"));
  fx.report.clear();
  auto second = fx.open();
  ASSERT_FALSE(second->LoadConfigurationFrom(file).isEmpty());
  EXPECT_TRUE(second->tabs()->inOut->fftSize->property("faulty").toBool());
  // The value is shown as the file has it, not replaced by a default, so the user sees what is
  // marked. The rest of the configuration is loaded all the same.
  EXPECT_EQ(second->tabs()->inOut->fftSize->currentText(), "-1024");
  EXPECT_EQ(second->tabs()->inOut->driveCount->value(), 1);
  EXPECT_EQ(second->Config().drives.size(), 1u);
  const auto texts = fx.report.texts();
  // Searched for among the texts instead of compared by position, so other messages from loading
  // do not disturb the check.
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      (fx.dir / "a.xml").string() + ":\nFFT-Blockgröße ist keine possitive ganze Zahl\n"),
            texts.end());
}

namespace {
// A model reader that takes its time and notes where it ran.
std::atomic<bool> g_reading{false};
// The flags are atomic because the worker and the UI thread both use them. g_uiThread can be a
// plain pointer: the test sets it before the worker is started.
std::atomic<bool> g_deletedWhileReading{false};
std::atomic<bool> g_readOnUiThread{false};
QThread* g_uiThread = nullptr;

class SlowReader final : public vitest::InertAdapter {
 public:
  using InertAdapter::InertAdapter;
  // The flag is raised by ReadModelChannels for the time it runs, so finding it set here means the
  // adapter was destroyed under a running read.
  ~SlowReader() override {
    if (g_reading) g_deletedWhileReading = true;
  }
  bool ReadModelChannels(CFilename, std::vector<std::string>* lines) override {
    g_reading = true;
    if (QThread::currentThread() == g_uiThread) g_readOnUiThread = true;
    // Long enough for the test to change the solver while the read is still going on.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    lines->push_back("101 Spline_1 N");
    g_reading = false;
    return true;
  }
  bool UpdateChannelLists(std::vector<std::string>* ids, std::vector<std::string>*,
                          std::vector<ViChannel>*, std::vector<ViChannel>*,
                          std::vector<std::string>* lines) override {
    // The ID is the first three characters of the line that ReadModelChannels put in: "101
    // Spline_1 N" gives "101". front() needs that line to be there, so the read has to come first.
    ids->push_back(lines->front().substr(0, 3));
    return true;
  }
};
}  // namespace

TEST(ViDialog, ModelChannelsAreReadOffTheUiThreadAndTakenOverOnIt) {
  DialogFixture fx;
  g_uiThread = QThread::currentThread();
  // Registered before index 6 is selected, so that the reading started below goes through
  // SlowReader.
  kv::vi::RegisterSolverAdapter(6, [](kv::vi::ViContext& c, int i) {
    return std::make_unique<SlowReader>(c, i);
  });
  auto d = fx.open();
  CVI_Einstellungen* s = d->tabs()->settings;
  s->solver->setCurrentIndex(6);
  s->modelFile->setText(QString::fromStdString((fx.dir / "car.xml").string()));
  s->StartModelReading();
  // StartModelReading returns while the worker is still reading, and until the result has arrived
  // no simulation can be started.
  EXPECT_FALSE(d->tabs()->whiteNoise->simulate->isEnabled());
  // Waits at most 200 times 10 ms, about 2 s. qWait runs the event loop, which the result needs to
  // get back to the UI thread; a plain sleep would hold it up.
  for (int i = 0; i < 200 && d->tabs()->inOut->modelLists.driveIds.empty(); ++i) QTest::qWait(10);
  EXPECT_EQ(d->tabs()->inOut->modelLists.driveIds, std::vector<std::string>{"101"});
  EXPECT_FALSE(g_readOnUiThread);
  EXPECT_TRUE(d->tabs()->whiteNoise->simulate->isEnabled());

  // A solver change while the worker reads: the adapter it reads with outlives the change, and
  // what it read for the old solver is not taken over.
  d->tabs()->inOut->modelLists = {};
  s->StartModelReading();
  while (!g_reading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The loop above has seen the read begin, and it sleeps without handling events, so the change
  // falls into the 200 ms in which the worker is using the old adapter.
  s->solver->setCurrentIndex(0);
  for (int i = 0; i < 200 && s->IsReadingModel(); ++i) QTest::qWait(10);
  // A few more turns of the event loop, so that a late takeover of the old solver's channels would
  // show up in the list.
  QTest::qWait(20);
  EXPECT_FALSE(g_deletedWhileReading);
  EXPECT_TRUE(d->tabs()->inOut->modelLists.driveIds.empty());
  EXPECT_TRUE(d->tabs()->whiteNoise->simulate->isEnabled());
}

#include "gui/iteration/QtSolverProcess.h"

TEST(ViDialog, QtProcessesRunTheSolverInItsFolderAndReportItsEnd) {
  kvtest::TempDir dir;
  const struct {
    const char* mode;
    int status;
  } cases[] = {{"finish", 0}, {"crash", 3}};
  for (const auto& c : cases) {
    QtSolverProcess p;
    // The log name is relative: it must land in the run's folder.
    ASSERT_TRUE(p.Start({"/usr/bin/python3", KOLVAR_FAKE_SOLVER, "run.log", c.mode}, dir.path()));
    // The wait ends at the first poll that finds the process finished, or after about 5 s.
    for (int i = 0; i < 500 && p.Running(); ++i) QTest::qWait(10);
    EXPECT_FALSE(p.Running());
    EXPECT_EQ(p.ExitStatus(), c.status) << c.mode;
    EXPECT_TRUE(fs::exists(dir / "run.log"));
    // A solver whose end a turn of the event loop noticed before the next poll (a dialog's
    // own wait): the poll still reports its status.
    QtSolverProcess q;
    ASSERT_TRUE(q.Start({"/usr/bin/python3", KOLVAR_FAKE_SOLVER, "run2.log", c.mode}, dir.path()));
    // This waits on the log file and deliberately does not call Running(). The first poll must
    // come after the event loop has seen the process end, which the following second allows for.
    for (int i = 0; i < 500 && !fs::exists(dir / "run2.log"); ++i) QTest::qWait(10);
    QTest::qWait(1000);
    EXPECT_FALSE(q.Running()) << c.mode;
    EXPECT_EQ(q.ExitStatus(), c.status) << c.mode << ", its end seen by the event loop first";
    // Without this the second case would find the first one's log at once, and its wait would end
    // before its own solver had started writing.
    fs::remove(dir / "run2.log");
  }
  QtSolverProcess never;
  // A program that cannot be started is reported by Start itself, not later through an exit
  // status.
  EXPECT_FALSE(never.Start({(dir / "no-such-solver").string()}, dir.path()));
  QtSolverProcess hang;
  ASSERT_TRUE(hang.Start({"/usr/bin/python3", KOLVAR_FAKE_SOLVER, "h.log", "hang"}, dir.path()));
  EXPECT_TRUE(hang.Running());
  hang.Kill();
  // There is no turn of the event loop in between, so Kill may return only when the process has
  // ended.
  EXPECT_FALSE(hang.Running());
}

TEST(ViDialog, DatabaseFolderAndDriveFileButtons) {
  DialogFixture fx;
  auto d = fx.open();
  CVI_Einstellungen* s = d->tabs()->settings;
  s->solver->setCurrentIndex(2);
  const std::string modelFolder = (fx.dir / "Car").string();
  s->modelFile->setText(QString::fromStdString(modelFolder + "/car.sys"));
  s->chooseFolder = [&](const QString&) { return QString::fromStdString(modelFolder + "/Db/Run1"); };
  QTest::mouseClick(s->databaseButton, Qt::LeftButton);
  // The folder is stored relative to the model's own folder: ".../Car/Db/Run1" beside
  // ".../Car/car.sys" becomes "Db/Run1". None of these folders is created, so the check works on
  // the paths alone.
  EXPECT_EQ(s->database->text(), "Db/Run1");
  s->chooseFolder = [&](const QString&) { return QString::fromStdString((fx.dir / "Other").string()); };
  QTest::mouseClick(s->databaseButton, Qt::LeftButton);
  // "Other" lies beside the model's folder and not below it, so it is refused with a message and
  // the earlier choice stays.
  EXPECT_EQ(s->database->text(), "Db/Run1");
  ASSERT_EQ(fx.report.texts().size(), 1u);
  EXPECT_EQ(fx.report.texts()[0], "Database-Verzeichnis muss im gleichen Verzeichnis wie das Modell sein.");

  // The batch-file button starts at the field's name with the batch filter; a cancelled choice
  // keeps the field, a chosen file replaces it and marks the configuration changed.
  ASSERT_TRUE(s->batchButton->isEnabled());
  s->batchFile->setText("run_car.bat");
  QString start, filter, answer;
  // Records what the dialog would have been opened with and returns whatever answer holds at that
  // moment. It is captured by reference, so the test changes the user's choice between clicks
  // without a new hook.
  s->chooseFile = [&](const QString& from, const QString& f) {
    start = from;
    filter = f;
    return answer;
  };
  // The entries above have changed the configuration, so the mark is reset; otherwise the checks
  // after the clicks would say nothing.
  d->SetModified(false);
  QTest::mouseClick(s->batchButton, Qt::LeftButton);
  EXPECT_EQ(start, "run_car.bat");
  EXPECT_EQ(filter, "Batchdateien (*.bat);;Alle Dateien (*.*)");
  EXPECT_EQ(s->batchFile->text(), "run_car.bat");
  EXPECT_FALSE(d->IsModified());
  answer = QString::fromStdString(modelFolder + "/night.bat");
  QTest::mouseClick(s->batchButton, Qt::LeftButton);
  EXPECT_EQ(s->batchFile->text(), answer);
  EXPECT_TRUE(d->IsModified());
  // The model button offers the solver's model files, one entry per kind.
  answer.clear();
  QTest::mouseClick(s->modelButton, Qt::LeftButton);
  EXPECT_EQ(filter, "Simpackmodell (*.sys);;Alle Dateien (*.*)");
  EXPECT_EQ(s->modelFile->text().toStdString(), modelFolder + "/car.sys");

  // A drive file on the drive page (ADAMS): its channels become the drive records.
  ViConfig layout;
  layout.sampleRate = "100";
  layout.fftSize = "64";
  layout.drives = {{"Fz", "N", 20, 1, 0, "1", 1}, {"Fx", "N", 10, 1, 0, "2", 2}, {"My", "Nm", 5, 1, 0, "3", 3}};
  // Saving this layout also produces road.dde with its three channels, which then serves as the
  // drive file.
  ASSERT_TRUE(kv::vi::SaveViConfiguration(layout, (fx.dir / "road.xml").string(), fx.report,
                                          fx.profile, "K"));
  s->solver->setCurrentIndex(0);
  d->tabs()->setCurrentIndex(1);
  CVI_input* in = d->tabs()->inOut->input;
  in->useDriveFile->setChecked(true);
  in->chooseDriveFile = [&](const QString&) { return QString::fromStdString((fx.dir / "road.dde").string()); };
  QTest::mouseClick(in->driveButton, Qt::LeftButton);
  ASSERT_EQ(in->grid->rowCount(), 3);
  EXPECT_EQ(in->grid->item(2, 2)->text(), "My");
  EXPECT_EQ(in->grid->item(2, 1)->text(), "1");
  EXPECT_EQ(d->tabs()->inOut->driveCount->value(), 3);
  EXPECT_EQ(d->driveCount->text(), "3");
  // The drive records, the count fields and the noise shapes have to stay the same length, so
  // taking over three channels also makes three shapes.
  EXPECT_EQ(d->Config().shapes.size(), 3u);
  EXPECT_TRUE(d->Config().driveCountChanged);
  EXPECT_EQ(in->driveFile->text().toStdString(), (fx.dir / "road.dde").string());
  // The ending of the chosen file is remembered in the profile.
  EXPECT_EQ(fx.profile.getString("Last_used", "DRVExtension"), "*.dde");
}

// Closing writes the configuration only when the person answers Yes to the question about its
// changes: a window without changes closes without writing or asking, "Schließen" never writes.
TEST(ViDialog, ClosingWritesTheConfigurationOnlyOnYes) {
  DialogFixture fx;
  const QString file = QString::fromStdString((fx.dir / "c.xml").string());
  {
    auto d = fx.open();
    d->chooseFile = [&](bool, const QString&) { return file; };
    ASSERT_FALSE(d->SaveAs().isEmpty());
    // Removed so that a write during closing would be visible: the file would be back.
    fs::remove(fx.dir / "c.xml");
    d->close();  // the title bar's close, nothing changed
    EXPECT_FALSE(fs::exists(fx.dir / "c.xml"));
    EXPECT_TRUE(fx.report.texts().empty());
    // The closed window still exists as an object and can save. The parts below need the file on
    // disk again.
    ASSERT_FALSE(d->SaveAs().isEmpty());
  }
  const std::string saved = kvtest::readBytes(fx.dir / "c.xml");
  // No comes first, because Yes rewrites the file. In the other order, the No round could no
  // longer match the saved bytes.
  for (const kv::MsgAnswer answer : {kv::MsgAnswer::No, kv::MsgAnswer::Yes}) {
    auto d = fx.open();
    ASSERT_FALSE(d->LoadConfigurationFrom(file).isEmpty());
    d->Config().sampleRate = "512";
    // The rate was changed in the record directly. The pages are refreshed so that their fields
    // hold the same value when closing saves.
    d->ShowPages();
    d->SetModified(true);
    fx.report.clear();
    fx.report.queueAnswer(answer);
    d->close();
    EXPECT_EQ(fx.report.texts().size(), 1u);
    // Two comparisons in one: after No the bytes must be the old ones, after Yes they must differ
    // because the rate has changed.
    EXPECT_EQ(kvtest::readBytes(fx.dir / "c.xml") == saved, answer == kv::MsgAnswer::No) << static_cast<int>(answer);
  }
  {
    auto d = fx.open();
    ASSERT_FALSE(d->LoadConfigurationFrom(file).isEmpty());
    fs::remove(fx.dir / "c.xml");
    d->SetModified(true);
    QTest::mouseClick(d->closeButton, Qt::LeftButton);  // "Schließen": nothing is written
    EXPECT_FALSE(fs::exists(fx.dir / "c.xml"));
  }
}

TEST(ViDialog, SolverChoicesAndRepeatsAsTheUserMeetsThem) {
  DialogFixture fx;
  // Written before the window opens, so the shell list can start from it.
  fx.profile.writeInt("Virtual_Iteration", "AdamsRemoteShell", 2);
  auto d = fx.open();
  CVI_Einstellungen* s = d->tabs()->settings;
  s->solver->setCurrentText("Adams (remote)");
  EXPECT_EQ(s->remoteModelLabel->text(), "Pfad der Simulation auf dem Server");
  EXPECT_EQ(s->shell->currentText(), "ksh");  // "sh" first, then the stored index
  EXPECT_TRUE(s->host->isEnabled());
  // Key login only: no password field, not even a disabled one.
  for (const QLabel* l : s->findChildren<QLabel*>()) EXPECT_NE(l->text(), "Passwort");
  for (const QLineEdit* e : s->findChildren<QLineEdit*>()) EXPECT_NE(e->echoMode(), QLineEdit::Password);
  s->solver->setCurrentText("Simpack V9 (local)");
  // For this solver the call field is locked, and the batch field is filled with the solver's
  // program path.
  EXPECT_FALSE(s->call->isEnabled());
  EXPECT_EQ(s->batchFile->text(), "C:\\Program Files\\SIMPACK-9.3\\run\\bin\\win64\\simpack-post.exe -s");
  EXPECT_EQ(s->remoteModelLabel->text(), "Name des Modells auf dem Server");
  d->tabs()->setCurrentIndex(1);
  EXPECT_EQ(d->tabs()->inOut->input->grid->horizontalHeaderItem(1)->text(), "Input Nr.");
  EXPECT_EQ(d->tabs()->inOut->output->grid->horizontalHeaderItem(1)->text(), "Output Nr.");

  CVI_white_noise* w = d->tabs()->whiteNoise;
  w->repeats->clear();
  QTest::keyClicks(w->repeats, "2");
  // The entry is refused as it is typed and the field goes back to 0, with a single message.
  EXPECT_EQ(w->repeats->text(), "0");
  ASSERT_EQ(fx.report.texts().size(), 1u);
  EXPECT_EQ(fx.report.texts()[0], "Anzahl der Repeats darf nur 0 oder 1 sein!");
  w->blocks->setText("1");
  w->blocks->setFocus();
  // setText does not emit editingFinished, so the signal is raised by hand. The correction hangs
  // on it: one block is raised to the smallest accepted number, 2.
  QMetaObject::invokeMethod(w->blocks, "editingFinished");
  EXPECT_EQ(w->blocks->text(), "2");
}

// A model ID typed into a row without a name brings the model channel's name and unit while the
// side has no channel-definition file; "Mehrere Lizenzen" is offered only without the ASCII
// input file and not for MotionSolve.
TEST(ViDialog, TypedModelIdFillsNameAndUnitAndSeveralRunsFollowTheInput) {
  DialogFixture fx;
  auto d = fx.open();
  CVI_TabCtrl* tabs = d->tabs();
  tabs->settings->solver->setCurrentText("Adams (local)");
  tabs->inOut->driveCount->setValue(2);
  // Put in by hand in place of a model reading. The entries carry the IDs 3 and 7, which the rows
  // below refer to.
  tabs->inOut->modelLists.driveHeaders = {{"front_left", "N", 0, 1, 0, "3", 3}, {"rear", "Nm", 0, 1, 0, "7", 7}};
  QTableWidget* grid = tabs->inOut->input->grid;
  grid->item(1, 1)->setText("7");
  // The name is emptied after the ID is entered, so that the row counts as having no name when the
  // grid is stored.
  grid->item(1, 2)->setText("");
  grid->item(0, 1)->setText("3");
  grid->item(0, 2)->setText("kept");
  ViConfig c = d->Config();
  // The grid is stored into a copy, so the filling in can be checked without changing the window's
  // own record. Row 1 has the ID 7 and no name and gets "rear" and "Nm"; row 0 would match
  // "front_left" but already has a name.
  tabs->inOut->input->StoreGrid(c);
  ASSERT_EQ(c.drives.size(), 2u);
  EXPECT_EQ(c.drives[1].name, "rear");
  EXPECT_EQ(c.drives[1].unit, "Nm");
  EXPECT_EQ(c.drives[0].name, "kept");  // a name of the user's stays

  CVI_white_noise* w = tabs->whiteNoise;
  tabs->inOut->input->asciiInput->setChecked(true);
  EXPECT_FALSE(w->severalLicences->isEnabled());
  tabs->inOut->input->asciiInput->setChecked(false);
  EXPECT_TRUE(w->severalLicences->isEnabled());
  ViConfig ms = d->Config();
  ms.solverIndex = 6;
  w->Show(ms);
  // isHidden tells whether the box itself was hidden. isVisible would be false here anyway,
  // because the page is not the one on display.
  EXPECT_TRUE(w->severalLicences->isHidden());
}

// Switching pages: the Input/Output page left keeps what was typed into its tables, the
// white-noise page entered shows the current channel as the record now has it, and a shape
// typed there is kept when it is left.
TEST(ViDialog, TabSwitchStoresThePageLeftAndShowsThePageEntered) {
  DialogFixture fx;
  auto d = fx.open();
  CVI_TabCtrl* tabs = d->tabs();
  tabs->settings->solver->setCurrentText("Adams (local)");
  tabs->setCurrentWidget(tabs->inOut);
  tabs->inOut->driveCount->setValue(1);
  tabs->inOut->input->grid->item(0, 2)->setText("Wheel force");
  tabs->setCurrentWidget(tabs->whiteNoise);
  EXPECT_EQ(d->Config().drives[0].name, "Wheel force");
  EXPECT_NE(tabs->whiteNoise->channelLabel->text().indexOf("Wheel force"), -1)
      << tabs->whiteNoise->channelLabel->text().toStdString();
  QTableWidget* shape = tabs->whiteNoise->shapeGrid;
  // A cell may have no item yet, and item() then returns null. setItem hands the new item over to
  // the table.
  if (!shape->item(0, 2)) shape->setItem(0, 2, new QTableWidgetItem);
  shape->item(0, 2)->setText("123");  // the first band's upper limit
  tabs->setCurrentWidget(tabs->frf);
  EXPECT_EQ(d->Config().shapes[0].bands[0].to, 123.0);

  // A click on the tab already shown refreshes its page as a switch does: what was typed is
  // stored, and the page shows the record as it is now.
  tabs->setCurrentWidget(tabs->whiteNoise);
  shape->item(0, 2)->setText("77");
  // Changed behind the page's back, so the label can show the new name only if the click makes the
  // page read the record again.
  d->Config().drives[0].name = "Axle force";
  QTabBar* bar = tabs->tabBar();
  // QTabWidget emits currentChanged only when the index changes, so a click on the current tab has
  // to be noticed through the tab bar itself.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(tabs->whiteNoise)).center());
  EXPECT_EQ(tabs->currentWidget(), tabs->whiteNoise);
  EXPECT_EQ(d->Config().shapes[0].bands[0].to, 77.0);
  EXPECT_NE(tabs->whiteNoise->channelLabel->text().indexOf("Axle force"), -1)
      << tabs->whiteNoise->channelLabel->text().toStdString();
  tabs->setCurrentWidget(tabs->inOut);
  tabs->inOut->input->grid->item(0, 2)->setText("Hub force");
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(tabs->inOut)).center());
  EXPECT_EQ(d->Config().drives[0].name, "Hub force");
  // The typed text must survive the refresh, which requires storing the table before filling it
  // again. In the other order the old name would overwrite it.
  EXPECT_EQ(tabs->inOut->input->grid->item(0, 2)->text(), "Hub force");
}

// A client of the remote host (a copy) waits on a worker: the window's events go on meanwhile,
// a long one shows its progress window with "Abbrechen" (its owner taking no input), and that
// button ends the client at once; a short one shows no window at all.
TEST(ViDialog, ARemoteCopyWaitsOnAWorkerAndItsAbbrechenEndsIt) {
  DialogFixture fx;
  auto d = fx.open();
  // The program's clients: QProcess, here made and waited for on the worker.
  kv::vi::SetSolverProcessFactory(&NewQtSolverProcess);
  // Resets the factory at the end of the scope, also when the assertion further down leaves the
  // test early, so later tests do not inherit it.
  struct Reset {
    ~Reset() { kv::vi::SetSolverProcessFactory(nullptr); }
  } reset;
  int ticks = 0;
  QTimer beat;
  // Counts turns of the window's event loop. The count stands still if the wait blocks the UI
  // thread.
  QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
  beat.start(10);
  kvgui::ProgressBarWindow* shown = nullptr;
  bool ownerDisabled = false;
  // Armed before the copy starts, because RunRemoteClient returns only when the client has ended.
  // It fires from the event loop that runs during the wait.
  QTimer::singleShot(1500, d.get(), [&] {
    const auto windows = d->findChildren<kvgui::ProgressBarWindow*>();
    // If the window is missing, shown stays null and nothing is cancelled; the test then fails at
    // the assertion after the copy.
    if (windows.size() != 1 || !windows.front()->isVisible()) return;
    shown = windows.front();
    // Noted at this moment, since the owner is expected to be enabled again once the copy has
    // ended.
    ownerDisabled = !d->isEnabled();
    SaveScreen(shown, "vi-remote-copy-window.png");
    for (QPushButton* b : shown->findChildren<QPushButton*>())
      if (b->text() == "Abbrechen") QTest::mouseClick(b, Qt::LeftButton);
  });
  const auto start = std::chrono::steady_clock::now();
  const int status = d->RunRemoteClient("Kopiere vom entfernten Rechner: /data/car.csv", [](kv::ProgressSink& sink) {
    // The client would sleep for 30 s and the time limit is 60 s, so an end within 10 s can come
    // only from the button.
    return kv::vi::RunClient({"sleep", "30"}, fs::temp_directory_path(), std::chrono::seconds(60), &sink);
  });
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(status, kv::vi::kClientCancelled);
  // The pointer is compared and not followed: by now the window is expected to be gone.
  ASSERT_NE(shown, nullptr) << "no progress window while the copy ran";
  EXPECT_TRUE(ownerDisabled);
  EXPECT_LT(waited, std::chrono::seconds(10));
  // Up to the click after 1.5 s a 10 ms timer can fire about 150 times, so asking for more than 40
  // leaves room for a slow machine.
  EXPECT_GT(ticks, 40) << "the window's events stood still during the copy";
  EXPECT_TRUE(d->isEnabled());
  EXPECT_TRUE(d->findChildren<kvgui::ProgressBarWindow*>().empty());

  QTimer::singleShot(0, d.get(), [&] { ticks = 0; });
  // This client ends at once, so its own exit status 0 comes back and no progress window is left
  // behind.
  EXPECT_EQ(d->RunRemoteClient("Kopiere zum entfernten Rechner: car.if2", [](kv::ProgressSink& sink) {
    return kv::vi::RunClient({"true"}, fs::temp_directory_path(), std::chrono::seconds(60), &sink);
  }), 0);
  EXPECT_TRUE(d->findChildren<kvgui::ProgressBarWindow*>().empty());
}
