#include "core/flextest/FlexSimulation.h"
#include "platform/FileFaults.h"
#include "platform/RunFailure.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace flex {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string resolved(const std::string& folder, const std::string& name) {
  const fs::path p(name);
  if (p.is_absolute() || folder.empty()) return name;
  return (fs::path(folder) / p).string();
}

std::uint64_t lengthOf(const std::string& path) {
  std::error_code ec;
  const auto n = fs::file_size(path, ec);
  return ec ? 0 : static_cast<std::uint64_t>(n);
}

// What a write the disk refused is told with: the file and the cause.
std::string writeFailure(const std::string& path, int error) {
  return kv::failureText(std::make_exception_ptr(
      fs::filesystem_error("write", fs::path(path), std::error_code(error, std::generic_category()))));
}

// Closes a file that was written; the errno of the flush or close that failed, 0 when all went.
int closeWritten(File& f) {
  std::FILE* raw = f.release();
  int error = kv::injectedFileError(kv::FileOp::Write);
  if (error == 0 && std::fflush(raw) != 0) error = errno;
  if (std::fclose(raw) != 0 && error == 0) error = errno;
  return error;
}

enum class Entry { Added, NotOpened, Failed };

// Adds a copy of the trend file's last line (the rig's entry of one more pass). NotOpened when
// the file cannot be opened: it is never created here. Failed (with `error`) when the disk
// did not take the entry.
Entry addTrendEntry(const std::string& path, int& error) {
  File f(std::fopen(path.c_str(), "r+b"));
  if (!f) return Entry::NotOpened;
  std::string text;
  char buf[65536];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f.get())) > 0) text.append(buf, got);
  std::string body = text;
  if (!body.empty() && body.back() == '\n') body.pop_back();
  const std::size_t start = body.rfind('\n');
  const std::string last = start == std::string::npos ? body : body.substr(start + 1);
  // A last line without its line break would otherwise get the copy glued onto it, and the
  // trend file would count one pass fewer than it should.
  std::string add;
  if (!text.empty() && text.back() != '\n') add = "\n";
  add += last + "\n";
  std::fseek(f.get(), 0, SEEK_END);
  error = kv::injectedFileError(kv::FileOp::Write);
  if (error == 0 && std::fwrite(add.data(), 1, add.size(), f.get()) != add.size()) error = errno;
  const int closed = closeWritten(f);
  if (error == 0) error = closed;
  return error == 0 ? Entry::Added : Entry::Failed;
}

}  // namespace

std::string SimulationCopyName(const std::string& path) {
  const std::size_t sep = path.find_last_of("/\\");
  const std::size_t nameAt = sep == std::string::npos ? 0 : sep + 1;
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= nameAt) return path + "_sim";
  return path.substr(0, dot) + "_sim" + path.substr(dot);
}

int SimulationBlockPause(std::uint64_t length, const SimulationTiming& t) {
  const std::uint64_t block = t.blockBytes > 0 ? static_cast<std::uint64_t>(t.blockBytes) : 2048u;
  std::uint64_t blocks = length / block;
  if (blocks == 0) blocks = 1;  // a copy shorter than one block is written in one block
  return static_cast<int>(static_cast<std::uint64_t>(t.fileMs < 0 ? 0 : t.fileMs) / blocks);
}

void CFlexSimulation::Start(const std::string& folder, std::vector<std::string> files, std::string trend,
                            FileShown fileShown, std::function<void()> ended) {
  std::lock_guard<std::mutex> g(m_startLock);
  // Two simulations would write the same files at once: the old one ends first.
  if (m_thread.joinable()) {
    m_thread.request_stop();
    m_thread.join();
  }
  m_wanted = true;
  m_running = true;
  m_passes = 0;
  {
    std::lock_guard<std::mutex> f(m_failureLock);
    m_failure.clear();
  }
  m_thread = std::jthread([this, folder, files = std::move(files), trend = std::move(trend),
                           shown = std::move(fileShown), ended = std::move(ended)](std::stop_token st) mutable {
    // What the thread meets ends the simulation with its text, never the program.
    try {
      run(st, folder, std::move(files), std::move(trend), std::move(shown));
    } catch (...) {
      fail(kv::failureText(std::current_exception()));
    }
    m_running = false;
    if (ended) ended();
  });
}

void CFlexSimulation::fail(std::string text) {
  m_wanted = false;
  std::lock_guard<std::mutex> g(m_failureLock);
  m_failure = std::move(text);
}

std::string CFlexSimulation::Failure() const {
  std::lock_guard<std::mutex> g(m_failureLock);
  return m_failure;
}

void CFlexSimulation::RequestStop() {
  m_wanted = false;
  std::lock_guard<std::mutex> g(m_startLock);
  if (m_thread.joinable()) m_thread.request_stop();
}

void CFlexSimulation::RequestStopAfterPass() {
  // The thread looks at the flag only between passes; its pauses go on as planned.
  m_wanted = false;
}

void CFlexSimulation::Stop() {
  m_wanted = false;
  std::lock_guard<std::mutex> g(m_startLock);
  if (m_thread.joinable()) {
    m_thread.request_stop();
    m_thread.join();
  }
}

bool CFlexSimulation::pause(std::stop_token& stop, int ms) {
  std::unique_lock<std::mutex> lock(m_waitLock);
  return m_waitCv.wait_for(lock, stop, std::chrono::milliseconds(ms < 0 ? 0 : ms), [] { return false; }) ||
         stop.stop_requested();
}

void CFlexSimulation::run(std::stop_token stop, std::string folder, std::vector<std::string> files,
                          std::string trend, FileShown fileShown) {
  const SimulationTiming t = m_timing;
  const std::size_t block = t.blockBytes > 0 ? static_cast<std::size_t>(t.blockBytes) : 2048u;
  // The saved copies are made once per start; an existing copy with data is kept even when
  // its data file has changed since, an empty one is renewed.
  for (const std::string& name : files) {
    const std::string path = resolved(folder, name), copy = SimulationCopyName(path);
    std::error_code ec;
    if (!fs::exists(copy, ec) || lengthOf(copy) == 0)
      kv::copyFile(path, copy, fs::copy_options::overwrite_existing, ec);  // a failure shows below
  }
  const std::string trendPath = resolved(folder, trend);
  std::vector<char> buf(block);
  // A stop after the pass is seen here, between passes; a stop request ends every wait at once.
  while (!stop.stop_requested() && m_wanted) {
    int error = 0;
    const Entry entry = addTrendEntry(trendPath, error);
    if (entry == Entry::NotOpened) return;  // flag left as it is
    if (entry == Entry::Failed) return fail(writeFailure(trendPath, error));
    for (std::size_t i = 0; i < files.size() && !stop.stop_requested(); ++i) {
      const std::string path = resolved(folder, files[i]), copy = SimulationCopyName(path);
      File in(std::fopen(copy.c_str(), "rb"));
      File out(in && !kv::failsByInjection(kv::FileOp::Write) ? std::fopen(path.c_str(), "wb") : nullptr);
      if (!in || !out) {
        // A data file the disk refuses is told; a missing copy only ends the simulation.
        if (in) return fail(writeFailure(path, errno));
        m_wanted = false;
        return;
      }
      const int wait = SimulationBlockPause(lengthOf(copy), t);
      for (;;) {
        const std::size_t got = std::fread(buf.data(), 1, block, in.get());
        if (std::ferror(in.get()))
          return fail(kv::failureText(std::make_exception_ptr(fs::filesystem_error(
              "read", fs::path(copy), std::error_code(EIO, std::generic_category())))));
        if (pause(stop, wait)) return;
        if (fileShown) fileShown(files[i]);
        if (got == 0) break;
        // The watch must see the file grow block by block; a block the disk does not take
        // ends the simulation, so that no pass is counted that the rig did not write.
        if (kv::failsByInjection(kv::FileOp::Write) || std::fwrite(buf.data(), 1, got, out.get()) != got ||
            std::fflush(out.get()) != 0)
          return fail(writeFailure(path, errno));
      }
      in.reset();
      if (const int error = closeWritten(out)) return fail(writeFailure(path, error));
      // The rig keeps its first file open a while after its last block.
      if (i == 0 && pause(stop, t.holdMs)) return;
    }
    if (!stop.stop_requested()) ++m_passes;
  }
}

}  // namespace flex
