// The operations the data windows share, from their menus: the conversion to Excel, the ends
// pulled to zero with their backup, the channel extract with its remembered choice, and the
// mean-stress and class-count transformations of the counting-result windows, each result
// opened as the command promises.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/documents/CountingResultBytes.h"
#include "core/documents/KolvarDoc.h"
#include "core/documents/SyntheticLuran.h"
#include "gui/counting/MultiDia.h"
#include "gui/counting/ReductionDialogs.h"
#include "gui/processing/FiltersiDialog.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/RainSDocView.h"
#include "gui/shell/SharedOperationCommands.h"
#include "core/filetools/CommandLine.h"
#include "gui/timeplot/PlotDialog.h"
#include "gui/timeplot/TPlotView.h"
#include "core/project/ProjektDoc.h"
#include "core/project/SingleDoc.h"
#include "core/general/Abort.h"
#include "core/processing/Rampe.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "platform/Format.h"
#include "platform/Profile.h"

namespace {

// Runs the data windows' shared operations as menu commands or as command-line words, then looks
// for the results on disk and among the application's documents. OpenSingle writes a small
// recording, opens it and returns its view. Dialogs are answered by a zero timer posted before the
// command, while the channel and output choosers of the extract are replaced through
// SharedOperationHooks. Those hooks are shared by the whole program, so TearDown empties them.
// Later tests use a second fixture with the example project, or build their documents directly.
class SharedOperationsTest : public ShellTest {
 protected:
  // The hooks can hold lambdas that refer to a test's local variables. They are emptied before the
  // base class closes the application, so none is called after its test has ended.
  void TearDown() override {
    SharedOperationHooks() = {};
    ShellTest::TearDown();
  }
  template <class V>
  V* FirstView(kvgui::Document* d) {
    // A missing document, a document without views and a view of another type all give null, so
    // one check at the caller covers the three cases.
    return d && !d->views().empty() ? dynamic_cast<V*>(d->views().front()) : nullptr;
  }
  // Compares the file name without its folder and respects upper and lower case.
  bool IsOpen(const std::string& fileName) {
    for (kvgui::Document* d : app->documents())
      if (QFileInfo(d->pathName()).fileName().toStdString() == fileName) return true;
    return false;
  }
  // Returns the last time plot in the order of the document list, or null if there is none.
  // Several tests use the null result to show that no plot was opened.
  kvgui::CTPlotDocument* LastTimePlot() {
    kvgui::CTPlotDocument* plot = nullptr;
    for (kvgui::Document* d : app->documents())
      if (auto* p = qobject_cast<kvgui::CTPlotDocument*>(d)) plot = p;
    return plot;
  }
  // Each channel is constant at 1 + its number: channel 1 holds 2 and channel 2 holds 3. The plot
  // tests below count on these values. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a
  // function that returns a value.
  CSingleView* OpenSingle(const char* name, int channels) {
    EXPECT_TRUE(doctest::WriteLuran(dir.path() / name, channels, 300, 100.0, 10.0,
                                    [](int c, std::uint64_t) { return 1.0 + c; }));
    return FirstView<CSingleView>(app->OpenDocumentFile(QString::fromStdString((dir.path() / name).string())));
  }
};

}  // namespace

TEST_F(SharedOperationsTest, TheCommandsAreEnabledInTheDataWindows) {
  start();
  CSingleView* view = OpenSingle("ONE.RMS", 2);
  ASSERT_NE(view, nullptr);
  for (int id : {33342, 33344, 33058, 32939}) {
    // A new state for each command, so that a result from the previous id cannot carry over.
    kvgui::CommandState s;
    view->dispatchUpdate(id, s);
    EXPECT_TRUE(s.enabled) << id;
  }
}

TEST_F(SharedOperationsTest, ExcelConversionWritesTheWorkbookBesideTheFile) {
  start();
  CSingleView* view = OpenSingle("RUN.RMS", 2);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->dispatch(33342));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "RUN_ex.XLSx"));
  EXPECT_TRUE(report.texts().empty());
}

TEST_F(SharedOperationsTest, EndsToZeroBacksUpAndOpensTheSingleFileAsATimePlot) {
  start();
  CSingleView* view = OpenSingle("ENDS.RMS", 1);
  ASSERT_NE(view, nullptr);
  // The question about backups comes up inside dispatch(), so its answer has to be queued
  // beforehand.
  report.queueAnswer(kv::MsgAnswer::Yes);  // make backups
  bool shown = false;
  // The lambda refers to a local variable. That holds because the dialog, and with it the timer,
  // runs before dispatch() returns.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CAnfang*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    kvtest::SaveScreen(dlg, "EndsToZero-transition");
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(view->dispatch(33344));
  EXPECT_TRUE(shown);
  ASSERT_FALSE(report.requests().empty());
  // The question itself names the backup pattern, and the files checked below follow it: ENDS.RMS
  // becomes ENDS_BCK.RMS, and its .DTA file is copied too.
  EXPECT_NE(report.requests()[0].text.find("(_BCK.*)"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "ENDS_BCK.RMS"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "ENDS_BCK.DTA"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ENDS.BCK"));
  int plots = 0;
  for (kvgui::Document* d : app->documents()) plots += d->title().endsWith(".PLT") ? 1 : 0;
  EXPECT_GE(plots, 1);
}

TEST_F(SharedOperationsTest, ChannelExtractRemembersTheChoiceAndWritesTheChannels) {
  start();
  CSingleView* view = OpenSingle("FOUR.RMS", 4);
  ASSERT_NE(view, nullptr);
  std::vector<std::uint32_t> offered;
  // Takes the place of the channel dialog: it notes what was offered, then writes the choice back
  // into the same list. Returning true confirms it.
  SharedOperationHooks().chooseChannels = [&](std::vector<std::uint32_t>& list) {
    offered = list;
    // A curve is packed into 32 bits with the channel in the upper half; the lower half is 1 in
    // all these tests. Channel 2 gives 131073 and channel 4 gives 262145.
    list = {(2u << 16) | 1u, (4u << 16) | 1u};
    return true;
  };
  const std::string out = (dir.path() / "CUT.RMS").string();
  SharedOperationHooks().chooseOutput = [&](const std::string&) { return out; };
  ASSERT_TRUE(view->dispatch(33058));
  // First use: channel 1 was offered.
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], (1u << 16) | 1u);
  // The profile keeps plain channel numbers, each followed by a blank, not the packed values.
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Extract", ""), "2 4 ");
  ASSERT_TRUE(std::filesystem::exists(out));
  // The next run offers the remembered channels; a cancel keeps them.
  SharedOperationHooks().chooseChannels = [&](std::vector<std::uint32_t>& list) {
    offered = list;
    // The list is emptied before the cancel so that storing it by mistake would show up as a
    // changed profile entry.
    list.clear();
    return false;
  };
  view->dispatch(33058);
  ASSERT_EQ(offered.size(), 2u);
  // The remembered text "2 4 " has been turned back into packed values; the second one is channel
  // 4.
  EXPECT_EQ(offered[1], (4u << 16) | 1u);
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Extract", ""), "2 4 ");
}

TEST_F(SharedOperationsTest, CountingResultTransformationsOpenTheirCopies) {
  const std::string bytes = doctest::CountingResultBytes(400, 16, {{-100.0, 100.0}});
  doctest::WriteFileBytes(dir.path() / "A.RAI", bytes);
  start();
  auto* view = FirstView<CRainSView>(app->OpenDocumentFile(QString::fromStdString((dir.path() / "A.RAI").string())));
  ASSERT_NE(view, nullptr);
  for (int id : {33337, 33261}) {
    kvgui::CommandState s;
    view->dispatchUpdate(id, s);
    EXPECT_TRUE(s.enabled) << id;
  }
  // Without a mean-stress kind the copy is a plain one under "_no", opened as a document.
  ASSERT_TRUE(view->dispatch(33337));
  // The name and the open document are checked separately, since the copy must be both written and
  // shown.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "A_no.RAI"));
  EXPECT_TRUE(IsOpen("A_no.RAI"));

  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CRedClass*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    // The new class count is set as text in the field; the Ok button then takes it from there.
    dlg->newCountEdit()->setText("4");
    kvtest::SaveScreen(dlg, "ClassReduction-dialog");
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(view->dispatch(33261));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "A_class.RAI"));
  EXPECT_TRUE(IsOpen("A_class.RAI"));
  EXPECT_TRUE(report.texts().empty());
}

TEST_F(SharedOperationsTest, CommandLineTimePlotShowsTheListedChannelsInItsMode) {
  start();
  CSingleView* view = OpenSingle("CL.RMS", 3);
  ASSERT_NE(view, nullptr);
  // The string is passed by reference and used up by the run. An empty rest afterwards shows that
  // the channel list and the option were both understood.
  std::string rest = "2,3 -h";
  view->OnCommandLineRun(kMsgTimeRun, rest);
  EXPECT_TRUE(rest.empty());
  kvgui::CTPlotDocument* plot = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* p = qobject_cast<kvgui::CTPlotDocument*>(d)) plot = p;
  ASSERT_NE(plot, nullptr);
  // A reference into the plot document, valid as long as that document stays open.
  const CXUIntArray& curves = plot->tplot().m_curves;
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0], (2u << 16) | 1u);
  EXPECT_EQ(curves[1], (3u << 16) | 1u);
  EXPECT_EQ(plot->tplot().m_layoutMode, 0x40u);
  // A filter file that does not exist: the message, and no filter runs.
  std::string filt = "NOFILTER.FIL";
  view->OnCommandLineRun(kMsgFilterRun, filt);
  ASSERT_FALSE(report.texts().empty());
  EXPECT_EQ(report.texts().back(), "Angegebene Datei konnte nicht geöffnet werden!");
}

// The program started with a time run whose values are not whole: each is refused with the
// option and the word, the program is to end with the status of a wrong command line, and no
// plot window opens; the same command line with whole values plots.
TEST_F(SharedOperationsTest, StartUpTimeRunWithAWrongValueEndsWithStatusTwoAndNoPlot) {
  start();
  // Three channels, which is where the upper limit in the messages "von 1 bis 3" comes from.
  ASSERT_TRUE(doctest::WriteLuran(dir.path() / "SW.RMS", 3, 300, 100.0, 10.0,
                                  [](int c, std::uint64_t k) { return c * std::sin(0.1 * static_cast<double>(k)); }));
  const std::string file = (dir.path() / "SW.RMS").string();
  // Each message is the expected beginning of the report. Those for a wrong scale value stop at
  // "von " and leave the limits open. The cases cover a letter, a channel past the end, infinity,
  // a letter l inside a number, a number too large for a double, an odd count of values and a
  // missing value.
  const struct {
    const char* values;
    const char* message;
  } cases[] = {
      {"1,x", "Option -time: \"x\" ist keine Zahl von 1 bis 3"},
      {"1,4", "Option -time: \"4\" ist keine Zahl von 1 bis 3"},
      {"1 -s 0,inf", "Option -s: \"inf\" ist keine Zahl von "},
      {"1 -s 5l2,abc", "Option -s: \"5l2\" ist keine Zahl von "},
      {"1 -s -1e999,5", "Option -s: \"-1e999\" ist keine Zahl von "},
      {"1,2 -s 0,10,5", "Option -s: \"0,10,5\" sind keine Paare von Zahlen"},
      {"1 -s", "Option -s: Der Wert fehlt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    // All cases use the same application, so messages and the exit request are reset each time.
    // The value -1 stands for no request, as the good command line below confirms.
    report.clear();
    app->RequestExit(-1);
    // The quotes keep a path with blanks together as one word.
    app->SetCommandLine(kv::format("\"%s\" -time %s", file.c_str(), c.values));
    app->processCommandLine();
    // Lets queued work run first, so that a plot opened with a delay would still be caught by the
    // check for null.
    QCoreApplication::processEvents();
    EXPECT_EQ(app->ExitRequested(), 2);
    EXPECT_EQ(LastTimePlot(), nullptr);
    // Exactly one message: in "5l2,abc" the first wrong word is reported and the second is not.
    ASSERT_EQ(report.texts().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the report begins with the message.
    EXPECT_EQ(report.texts()[0].rfind(c.message, 0), 0u) << report.texts()[0];
  }
  report.clear();
  app->RequestExit(-1);
  // The first value starts with a minus sign and has an exponent, yet must be read as a number and
  // not as an option: -2.5e1 is -25. The pairs go to the curves in order, so -25 to 25 belongs to
  // channel 1.
  app->SetCommandLine(kv::format("\"%s\" -time 1,3 -s -2.5e1,25,0,0", file.c_str()));
  app->processCommandLine();
  EXPECT_EQ(app->ExitRequested(), -1);
  kvgui::CTPlotDocument* plot = LastTimePlot();
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(report.texts().empty());
  ASSERT_FALSE(plot->tplot().m_plotInfos.empty());
  // The cast brings the stored limit to single precision before the comparison, which allows for
  // rounding.
  EXPECT_FLOAT_EQ(static_cast<float>(plot->tplot().m_plotInfos[0]->m_min), -25.0f);
}

TEST_F(SharedOperationsTest, LoadCycleReductionOfASingleFileOpensTheReducedFile) {
  start();
  // A wave of amplitude 40 carries a faster one of amplitude 5, so there are large and small
  // cycles to tell apart. OpenSingle would not do here, because its constant channels contain no
  // cycles.
  ASSERT_TRUE(doctest::WriteLuran(dir.path() / "LC.RMS", 2, 400, 100.0, 100.0, [](int c, std::uint64_t k) {
    return 40.0 * std::sin(0.3 * static_cast<double>(k) * c) + 5.0 * std::sin(2.1 * static_cast<double>(k));
  }));
  auto* view = FirstView<CSingleView>(app->OpenDocumentFile(QString::fromStdString((dir.path() / "LC.RMS").string())));
  ASSERT_NE(view, nullptr);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CPeak_Vall*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    // The percentage comes back in the name of the result: 10 gives the part "10P" in
    // LC_10P_1K_RFR.RMS.
    dlg->percentEdit()->setText("10");
    kvtest::SaveScreen(dlg, "LoadCycleReduction-dialog");
    dlg->okButton()->click();
  });
  ASSERT_TRUE(view->dispatch(32923));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "LC_10P_1K_RFR.RMS")) << (report.texts().empty() ? "" : report.texts()[0]);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "LC_MULTI.PEAK"));
  bool plotted = false;
  // Collects over all documents, so the position of the plot in the list does not matter.
  for (kvgui::Document* d : app->documents()) plotted |= qobject_cast<kvgui::CTPlotDocument*>(d) != nullptr;
  EXPECT_TRUE(plotted);
}

namespace {
// The same clearing of the hooks on top of the fixture with the example data. These tests open the
// project at once and do not call start() themselves.
class SharedOperationsExampleTest : public ExampleShellTest {
 protected:
  void TearDown() override {
    SharedOperationHooks() = {};
    ExampleShellTest::TearDown();
  }
};
}  // namespace

// The multiaxial counting of the example project opens a project over the combined files as
// they were written.
TEST_F(SharedOperationsExampleTest, MultiaxialCountingOpensAProjectOverTheCombinedFiles) {
  kvgui::Document* prj = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
  ASSERT_NE(prj, nullptr);
  auto* view = dynamic_cast<CProjektView*>(prj->views().front());
  ASSERT_NE(view, nullptr);
  // The dialog is confirmed with the values it proposes, so the expected files follow from its
  // defaults.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CMultiDia*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    kvtest::SaveScreen(dlg, "MultiaxialCounting-project");
    dlg->okButton()->click();
  });
  ASSERT_TRUE(view->dispatch(32939));
  kvgui::Document* multi = nullptr;
  // The project is recognised by "_MULTI" in its file name; the original project does not match.
  for (kvgui::Document* d : app->documents())
    if (QFileInfo(d->pathName()).fileName().contains("_MULTI")) multi = d;
  ASSERT_NE(multi, nullptr) << (report.texts().empty() ? "" : report.texts().back());
  auto* dd = qobject_cast<CDataDocument*>(multi);
  ASSERT_NE(dd, nullptr);
  ASSERT_EQ(dd->data().m_files.size(), 3u);
  // Each listed name must lead to a file when joined to the project's folder, which catches a list
  // that names files under another name than the one written.
  for (const CInputfileinfo& r : dd->data().m_files)
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(std::string(dd->data().m_folder)) / std::string(r.FileName)))
        << r.FileName;
}

// A run that stops at a file it cannot read opens no project, not even over the files it wrote.
TEST_F(SharedOperationsExampleTest, MultiaxialCountingThatStopsOpensNoProject) {
  kvgui::Document* prj = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
  ASSERT_NE(prj, nullptr);
  auto* view = dynamic_cast<CProjektView*>(prj->views().front());
  ASSERT_NE(view, nullptr);
  const CKolvarDoc& doc = qobject_cast<CDataDocument*>(prj)->data();
  // At least two files are needed: with the last one removed, the run still has one to process
  // before it stops.
  ASSERT_GT(doc.m_files.size(), 1u);
  // Removed after the project was opened, so the list still names the file and the run meets the
  // gap while it works.
  std::filesystem::remove(data / std::string(doc.m_files.back().FileName));
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CMultiDia*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->okButton()->click();
  });
  // The command counts as handled even though the run stops, so the result has to be read from the
  // open documents.
  ASSERT_TRUE(view->dispatch(32939));
  for (kvgui::Document* d : app->documents())
    EXPECT_FALSE(QFileInfo(d->pathName()).fileName().contains("_MULTI")) << d->pathName().toStdString();
}

// A project's extract remembers the channels only after a run wrote the file.
TEST_F(SharedOperationsExampleTest, ProjectExtractRemembersTheChoiceOnlyAfterARun) {
  kvgui::Document* prj = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
  ASSERT_NE(prj, nullptr);
  auto* view = dynamic_cast<CProjektView*>(prj->views().front());
  ASSERT_NE(view, nullptr);
  SharedOperationHooks().chooseChannels = [](std::vector<std::uint32_t>& list) {
    list = {(3u << 16) | 1u};
    return true;
  };
  SharedOperationHooks().chooseOutput = [](const std::string&) { return std::string(); };  // cancelled
  ASSERT_TRUE(view->dispatch(33058));
  // The default "-" tells an entry that was never written from one that was stored empty.
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Extract", "-"), "-");
  const std::string out = (data / "EXTRACT.RMS").string();
  // Just the output hook is replaced; the channel hook from above still picks channel 3.
  SharedOperationHooks().chooseOutput = [&](const std::string&) { return out; };
  ASSERT_TRUE(view->dispatch(33058));
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Extract", "-"), "3 ");
}

TEST_F(SharedOperationsTest, TimePlotCommandOpensTheChosenChannelsWithTheEditedTexts) {
  start();
  CSingleView* view = OpenSingle("TP.RMS", 3);
  ASSERT_NE(view, nullptr);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<kvgui::CPlotDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    // Sets the state of every row, so a selection made beforehand is cleared too. The rows begin
    // with a two-digit channel number, and the curves later come in row order, 1 before 3.
    for (int i = 0; i < dlg->overviewList()->count(); ++i)
      dlg->overviewList()->item(i)->setSelected(dlg->overviewList()->item(i)->text().startsWith("03") ||
                                                dlg->overviewList()->item(i)->text().startsWith("01"));
    dlg->addButton()->click();
    // Every text field except the two times gets the same word, so the header and the appendix can
    // both be checked against it.
    for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
      if (e != dlg->startEdit() && e != dlg->endEdit()) e->setText("Text");
    // The recording has 300 samples at 100 per second, 3 seconds in all, so an end of 2 really
    // shortens the plot. The tolerance of 0.02 below equals two sample steps.
    dlg->endEdit()->setText("2");
    kvtest::SaveScreen(dlg, "TimePlot-setup");
    static_cast<QDialog&>(*dlg).accept();
  });
  ASSERT_TRUE(view->dispatch(32793));
  ASSERT_TRUE(shown);
  kvgui::CTPlotDocument* plot = LastTimePlot();
  ASSERT_NE(plot, nullptr);
  const CTPlotDoc& p = plot->tplot();
  EXPECT_EQ(plot->title(), "TP.PLT");
  EXPECT_EQ(std::vector<std::uint32_t>(p.m_curves.begin(), p.m_curves.end()),
            (std::vector<std::uint32_t>{1u << 16 | 1u, 3u << 16 | 1u}));
  EXPECT_EQ(p.m_header1, "Text");
  EXPECT_EQ(p.m_layoutMode, 1u);
  EXPECT_EQ(p.m_pictureSwitch, 0);
  EXPECT_NEAR(p.m_endTime, 2.0, 0.02);
  // The document remembers the channels for the next plot set-up.
  auto* single = dynamic_cast<CSingleDoc*>(&dynamic_cast<CDataDocument*>(view->document())->data());
  ASSERT_NE(single, nullptr);
  // Plain channel numbers, unlike the packed values in m_curves.
  EXPECT_EQ(single->m_plotChannels, (std::vector<unsigned>{1, 3}));
  EXPECT_EQ(single->m_appendixText, "Text");
  EXPECT_TRUE(report.texts().empty());
}

TEST_F(SharedOperationsTest, CommandLineTimePlotWritesItsPictureAndUsesTheGivenScales) {
  start();
  // The picture depends on the plot being painted, so the main window is shown first.
  frame().show();
  CSingleView* view = OpenSingle("PIC.RMS", 2);
  ASSERT_NE(view, nullptr);
  const std::filesystem::path picture = dir.path() / "out.png";
  // Combines the channel list, the picture options with their target path, and one pair of limits
  // for each curve.
  std::string rest = "1,2 -p -f " + picture.string() + " -s -20,20,0,0";
  view->OnCommandLineRun(kMsgTimeRun, rest);
  EXPECT_TRUE(rest.empty());
  kvgui::CTPlotDocument* plot = LastTimePlot();
  ASSERT_NE(plot, nullptr);
  ASSERT_FALSE(plot->views().empty());
  auto* plotView = plot->views().front();
  // A fixed size gives the plot enough room for two panels, which the search for the red line
  // relies on.
  plotView->resize(640, 420);
  plotView->show();
  // The picture is written once the plot has been drawn, without a file dialog.
  for (int i = 0; i < 50 && !std::filesystem::exists(picture); ++i) {
    // repaint() draws at once and processEvents() runs what the drawing has queued. After 50
    // rounds without a file the loop gives up and the next check fails.
    plotView->repaint();
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(std::filesystem::exists(picture));
  // The switch is back at 0 once the picture is written, so the repaints that follow do not write
  // it again.
  EXPECT_EQ(plot->tplot().m_pictureSwitch, 0);
  // Loading the file back shows that it is a readable picture and not just an existing name.
  const QImage image(QString::fromStdString(picture.string()));
  ASSERT_FALSE(image.isNull());
  // The picture is the drawn plot: channel 2 (constant, automatic range) is a red line across
  // its panel in the lower half.
  int redRow = -1, redCount = 0;
  // Counts the reddish pixels of each row and keeps the row with the most. On a tie the upper row
  // stays, because a later one must have more.
  for (int y = 0; y < image.height(); ++y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Red must exceed both green and blue by more than 60. A pixel of 200, 100, 100 counts;
      // white, grey and black never do, since their parts are equal.
      n += c.red() > c.green() + 60 && c.red() > c.blue() + 60;
    }
    if (n > redCount) {
      redCount = n;
      redRow = y;
    }
  }
  image.save(kvtest::ScreenPath("TimePlot-commandline-picture"));
  // More than half the width in a single row can come from a line across the panel, but hardly
  // from text or marks.
  EXPECT_GT(redCount, image.width() / 2);
  EXPECT_GT(redRow, image.height() / 2);
  kvtest::SaveScreen(plotView, "TimePlot-commandline");
  // Curve 0 is drawn in the typed range -20..20: its constant value 2 lies near the middle of
  // its panel; curve 1 keeps its automatic range.
  const CTPlotDoc& p = plot->tplot();
  ASSERT_GE(p.m_plotInfos.size(), 2u);
  EXPECT_FLOAT_EQ(static_cast<float>(p.m_plotInfos[0]->m_max), 20.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(p.m_plotInfos[0]->m_min), -20.0f);
  // Channel 2 is constant at 3. An upper limit below 4 shows a range fitted to the data, not the
  // 20 given for the first curve.
  EXPECT_LT(p.m_plotInfos[1]->m_max, 4.0);
  EXPECT_TRUE(report.texts().empty());
}

TEST_F(SharedOperationsTest, ProjectCommandLinePlotsTheFirstFileAndChecksTheFilterFile) {
  start();
  for (const char* n : {"P1.RMS", "P2.RMS"})
    ASSERT_TRUE(doctest::WriteLuran(dir.path() / n, 2, 300, 100.0, 10.0, [](int c, std::uint64_t) { return 1.0 + c; }));
  // The project is built as a core document and saved, then opened through the application like
  // any other file.
  CProjektDoc project;
  project.OnNewDocument();
  project.m_folder = CFilename(dir.path().string() + "/");
  project.m_appendixText = "Beilage";
  std::vector<CInputfileinfo> list;
  for (const char* n : {"P1.RMS", "P2.RMS"}) {
    CInputfileinfo r;
    r.FileName = n;
    r.FormatCode = 100;
    r.ChannelCount = 2;
    // Samples are counted from 1, so 1 to 300 covers all 300 samples.
    r.StartSample = 1;
    r.EndSample = r.SampleCount = 300;
    r.SampleRate = 100.0;
    list.push_back(r);
  }
  ASSERT_TRUE(project.TakeFileList(list));
  const std::string path = (dir.path() / "P.PRJ").string();
  ASSERT_TRUE(project.OnSaveDocument(CFilename(path)));
  kvgui::Document* prj = app->OpenDocumentFile(QString::fromStdString(path));
  auto* view = FirstView<CProjektView>(prj);
  ASSERT_NE(view, nullptr);
  std::string rest = "2";
  view->OnCommandLineRun(kMsgTimeRun, rest);
  kvgui::CTPlotDocument* plot = LastTimePlot();
  ASSERT_NE(plot, nullptr);
  // The plot takes its name from the first file of the project, not from P.PRJ.
  EXPECT_EQ(plot->title(), "P1.PLT");
  EXPECT_EQ(plot->tplot().m_header1, "Beilage");
  ASSERT_EQ(plot->tplot().m_curves.size(), 1u);
  EXPECT_EQ(plot->tplot().m_curves[0], 2u << 16 | 1u);
  ASSERT_NE(plot->tplot().m_currentFileInfo, nullptr);
  // The plot shows one file but knows the whole list of the project, so both entries must be
  // there.
  EXPECT_EQ(plot->tplot().m_currentFileInfo->size(), 2u);
  // A missing filter file: the message, the program stays open.
  frame().show();
  // Filter file and cut file form a pair separated by a comma; the blank after it belongs to
  // neither name.
  std::string filt = "NOFILTER.FIL, cut.txt";
  view->OnCommandLineRun(kMsgFilterRun, filt);
  // A closing of the program would be queued, so the events run before the window is checked.
  QCoreApplication::processEvents();
  // The count covers the time run above as well, which must have reported nothing.
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Angegebene Datei konnte nicht geöffnet werden!");
  EXPECT_TRUE(frame().isVisible());
}

TEST_F(SharedOperationsTest, CommandLineFilterRunsTheDialogForTheLastPairAndThenCloses) {
  start();
  // The window has to be visible at first, or being hidden at the end would prove nothing.
  frame().show();
  CSingleView* view = OpenSingle("FLT.RMS", 2);
  ASSERT_NE(view, nullptr);
  // The files hold no real filter. They need only exist, because the dialog is cancelled before
  // one is used.
  kvtest::writeBytes(dir.path() / "A.FIL", "filter");
  kvtest::writeBytes(dir.path() / "B.FIL", "filter");
  // Of two pairs the last counts (the second item of a pair, the cut file, is not looked for).
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<kvgui::CFiltersiDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    static_cast<QDialog&>(*dlg).reject();
  });
  // Leading blanks and blanks around the comma must be dropped. The pairs are A.FIL with a.cut,
  // and B.FIL without a cut file.
  std::string rest = " " + (dir.path() / "A.FIL").string() + " , a.cut, " + (dir.path() / "B.FIL").string();
  view->OnCommandLineRun(kMsgFilterRun, rest);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(rest.empty());
  // The run ends the program (closing the main window takes the view with it).
  QCoreApplication::processEvents();
  // The close takes effect while the events run. The view pointer must not be used after that.
  EXPECT_FALSE(frame().isVisible());
}

// A processing run over one file shows its input as a time plot with the result added in the
// same strip; the result opens as a document as well.
TEST_F(SharedOperationsTest, ARampOverOneFileShowsInputAndResultInOneTimePlot) {
  start();
  ASSERT_NE(OpenSingle("RAMP.RMS", 1), nullptr);
  CKolvarDoc* doc = nullptr;
  // Keeps the first core document found; a window document without one leaves the pointer null and
  // the search goes on.
  for (kvgui::Document* d : app->documents())
    if (!doc) doc = CGuiDocumentHost::CoreDocument(d);
  ASSERT_NE(doc, nullptr);
  CGuiDocumentHost host(*app);
  // The command is built directly on the core document, without its dialog, so the settings below
  // have to be made by hand before the run.
  CRampe cmd(*doc, report);
  ASSERT_TRUE(cmd.IsReady());
  cmd.m_slopeLimits.assign(2, 100.0);
  cmd.m_points = 1;
  // Set before the run, because the result and the plot are opened through this host.
  cmd.SetDocumentHost(&host);
  kv::ScriptedProgressSink sink;
  CAbort progress(sink, report);
  cmd.ProcessFiles(progress);
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "RAMP_RA.RMS"));
  EXPECT_TRUE(IsOpen("RAMP_RA.RMS"));
  kvgui::CTPlotDocument* plot = LastTimePlot();
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->tplot().m_layoutMode, 2u);
  // Both files are open in one plot, the input first and the result after it: RAMP.RMS, then
  // RAMP_RA.RMS.
  ASSERT_EQ(plot->tplot().GetOpenFileCount(), 2);
  EXPECT_EQ(QFileInfo(QString::fromStdString(plot->tplot().GetOpenFile(0)->GetMainPath())).fileName(), "RAMP.RMS");
  EXPECT_EQ(QFileInfo(QString::fromStdString(plot->tplot().GetOpenFile(1)->GetMainPath())).fileName(), "RAMP_RA.RMS");
  // The screen shot is an extra; without a view that is a widget it is skipped and the test still
  // passes.
  if (auto* w = plot->views().empty() ? nullptr : dynamic_cast<QWidget*>(plot->views().front())) {
    w->resize(720, 420);
    kvtest::SaveScreen(w, "RampInputWithResult");
  }
}
