// The program's command line with its windows: the switches reach the view of the file they
// open or the main frame; the conversions run with the progress window and end the program.
#include <QApplication>
#include <QFileInfo>

#include "core/dataio/File.h"
#include "core/filetools/CommandLine.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/Document.h"
#include "gui/shell/CommandLineReceiver.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"
#include "platform/UserReport.h"

namespace {

class GuiCommandLineHost final : public CCommandLineHost {
 public:
  GuiCommandLineHost(CKolvarApp& app, CMainFrame* frame) : m_app(app), m_frame(frame) {}
  bool FileExists(const std::string& name) override {
    return !name.empty() && QFileInfo(QString::fromStdString(FindFileIgnoringCase(name).string())).isFile();
  }
  void OpenDocument(const std::string& name) override {
    m_app.OpenDocumentFile(QString::fromStdString(FindFileIgnoringCase(name).string()));
  }
  void SendToActiveView(int message, std::string& rest) override {
    // A view that does not take the run leaves the switch without effect.
    if (!m_frame) return;
    if (auto* receiver = dynamic_cast<CCommandLineReceiver*>(m_frame->activeView()))
      receiver->OnCommandLineRun(message, rest);
  }
  bool SendToMainFrame(int message, std::string& text) override {
    if (!m_frame) return true;
    m_app.RequestExit(message == kMsgTextConversion ? m_frame->OnTextConversion(text)
                                                    : m_frame->OnDataConversion(text));
    return true;
  }
  void ShowHelp(unsigned context) override {
    if (m_frame) m_frame->ShowHelpContext(context);
  }
  void Report(const std::string& text) override {
    kv::userReport().show(text, CKolvarApp::AppName().toStdString());
  }

 private:
  CKolvarApp& m_app;
  CMainFrame* m_frame;
};

}  // namespace

void CKolvarApp::processCommandLine() {
  GuiCommandLineHost host(*this, MainFrame());
  ProcessCommandLine(m_commandLine, host);
}

int CMainFrame::OnTextConversion(const std::string& text) {
  kvgui::AbortWindow progress(this);
  progress.show();
  return ::OnTextConversion(text, &progress);
}

int CMainFrame::OnDataConversion(const std::string& text) {
  kvgui::AbortWindow progress(this);
  progress.show();
  return ::OnDataConversion(text, &progress);
}
