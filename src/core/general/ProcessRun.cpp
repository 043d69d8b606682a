/*
 * Starts a program without a shell, then polls it until it ends, is cancelled or passes its
 * deadline. The child leads its own process group, which is what lets endGroup kill its
 * descendants too. SplitCommandLine is independent of this and turns one parameter text into a
 * vector that fits RunProgram's arguments.
 */
#include "core/general/ProcessRun.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/ProgressSink.h"

extern char** environ;

namespace {

int statusOf(int wstatus) {
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
  return -1;
}

// Ends the program and everything in its group; the leader is reaped, so no zombie stays.
void endGroup(pid_t pid, ProcessResult& result) {
  // A negative pid addresses the whole group; the single process is the fallback when that signal
  // cannot be sent.
  if (::kill(-pid, SIGKILL) != 0) ::kill(pid, SIGKILL);
  int status = 0;
  // A signal to the caller can interrupt the wait, so it is repeated until the child is reaped.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitStatus = statusOf(status);
}

}  // namespace

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds timeLimit, const std::filesystem::path& workingDir,
                         kv::ProgressSink* cancel) {
  ProcessResult result;
  std::vector<std::string> argv;
  argv.push_back(program);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> args;
  // These pointers reach into the strings of argv, so argv must be complete before this loop and
  // stay unchanged until the spawn.
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder changes in the child only; the caller's current folder is untouched.
  if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group whose id equals the child's pid, the id endGroup negates.
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    result.error = rc;
    return result;
  }
  result.started = true;
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  // Short looks first (most programs end at once), then a few a second.
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    // Looking at the child before the sink and the clock lets a program that has already ended
    // report its real status, even at the deadline.
    if (r == pid) {
      result.exitStatus = statusOf(status);
      return result;
    }
    if (r < 0 && errno != EINTR) {
      result.error = errno;
      return result;
    }
    if (cancel && cancel->processEvents()) {
      result.cancelled = true;
      endGroup(pid, result);
      return result;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      result.timedOut = true;
      endGroup(pid, result);
      return result;
    }
    // Sleeping no longer than the time left keeps the deadline from being overshot by a whole
    // pause. Pauses run 1, 2, 4, 8, 16, 32, then 50 ms.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    for (; i < n; ++i) {
      char c = text[i];
      if (!quoted && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        std::size_t slashes = 0;
        while (i < n && text[i] == '\\') {
          ++slashes;
          ++i;
        }
        if (i < n && text[i] == '"') {
          // Each pair of backslashes before a quote yields one, and an odd one left over makes the
          // quote literal: three backslashes and a quote give one backslash and a quote.
          arg.append(slashes / 2, '\\');
          if (slashes % 2) {
            arg += '"';
            continue;
          }
          --i;  // the quote is handled by the next round
          continue;
        }
        arg.append(slashes, '\\');
        // The inner loop stopped one past the last backslash; stepping back lets the for loop's
        // increment land on the next character.
        --i;
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < n && text[i + 1] == '"') {  // "" inside quotes: one quote
          arg += '"';
          ++i;
          continue;
        }
        quoted = !quoted;
        continue;
      }
      arg += c;
    }
    // Pushed even when empty, so "" gives an empty argument; an unclosed quote runs to the end of
    // the text.
    out.push_back(std::move(arg));
  }
  return out;
}
