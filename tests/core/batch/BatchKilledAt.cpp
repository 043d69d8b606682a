// A batch analysis of a project that kills itself with SIGKILL at a chosen point of its
// progress, as the machine's out-of-memory killer or a person's `kill -9` would end it: nothing
// of the program runs after that point. The point is the n-th call the run makes to its
// progress display; 0 runs to the end and writes how many calls there were into COUNTS.
//
//   kolvar_batch_killed_at PROJECT.PRJ N COUNTS
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/batch/BatchAnalysis.h"
#include "core/project/ProjektDoc.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

namespace {

class KillAt final : public kv::ProgressSink {
 public:
  explicit KillAt(long at) : m_at(at) {}
  long calls() const { return m_calls; }
  void setStatusText(std::string_view) override { tick(); }
  void setFileLines(std::string_view, std::string_view) override { tick(); }
  void setBar(int, std::string_view) override { tick(); }
  void setCounter(kv::ProgressCounter, std::string_view) override { tick(); }
  bool processEvents() override {
    tick();
    return false;
  }

 private:
  void tick() {
    if (++m_calls == m_at) ::raise(SIGKILL);
  }
  std::atomic<long> m_calls{0};
  long m_at;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kolvar_batch_killed_at PROJECT.PRJ N COUNTS\n");
    return 2;
  }
  kv::StderrUserReport report;
  kv::setUserReport(&report);
  CProjektDoc doc;
  if (!doc.OnOpenDocument(CFilename(argv[1]), report)) return 1;
  KillAt sink(std::strtol(argv[2], nullptr, 10));
  RunDataProcessing(doc, sink, report);
  if (FILE* counts = std::fopen(argv[3], "w")) {
    std::fprintf(counts, "%ld\n", sink.calls());
    std::fclose(counts);
  }
  return doc.m_runAborted ? 1 : 0;
}
