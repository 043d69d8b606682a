#include "core/counting/ResultTextFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "platform/FileFaults.h"

CResultTextFile::~CResultTextFile() { Abandon(); }

int CResultTextFile::Open(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  Abandon();
  std::error_code ec;
  // The temporary file would be creatable where the target itself is not writable; ask for the
  // target's own failure first, so that a locked file is reported as it would be on opening.
  if (fs::is_directory(target, ec)) return EISDIR;
  if (fs::exists(target, ec) && ::access(target.c_str(), W_OK) != 0) return errno ? errno : EACCES;
  std::random_device rd;
  fs::path temp = target;
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(rd() & 0xFFFFFF);
  errno = 0;
  if (!m_writer.open(temp, kv::TextFileWriter::Mode::Create)) return errno ? errno : EIO;
  m_target = target;
  m_temp = temp;
  m_failed = false;
  return 0;
}

void CResultTextFile::Write(std::string_view text) {
  if (!m_writer.isOpen()) {
    m_failed = true;
    return;
  }
  if (!m_writer.write(text)) m_failed = true;
}

void CResultTextFile::Discard() {
  if (!m_writer.isOpen()) return;
  static_cast<void>(m_writer.close());  // opened anew from its start at once
  if (!m_writer.open(m_temp, kv::TextFileWriter::Mode::Create)) m_failed = true;
}

bool CResultTextFile::Close() {
  if (m_temp.empty()) return false;
  bool ok = !m_failed;
  if (m_writer.isOpen() && !m_writer.close()) ok = false;
  if (ok && (kv::failsByInjection(kv::FileOp::Write) || std::rename(m_temp.c_str(), m_target.c_str()) != 0)) ok = false;
  if (!ok) ::unlink(m_temp.c_str());
  m_temp.clear();
  return ok;
}

void CResultTextFile::Abandon() {
  if (m_writer.isOpen()) m_writer.discard();
  if (!m_temp.empty()) ::unlink(m_temp.c_str());
  m_temp.clear();
}
