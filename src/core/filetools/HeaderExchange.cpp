/*
 * Makes the copy first and edits only the copy, so the target is just read. Each failing step
 * shows its own message under one shared caption and ends the call. The steps build on one
 * another: a free name, a complete copy, then the SIM.IDs.
 */
#include "core/filetools/HeaderExchange.h"

#include <system_error>

#include "core/services/HeaderInformation.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

CFilename MakeExchangeName(const CFilename& target) {
  const std::string name = target.ToPath().filename().string();
  const std::size_t dot = name.rfind('.');
  // A leading dot belongs to the name: .tim gives .tim_MH. while a.b.tim, split at its last dot,
  // gives a.b_MH.tim.
  if (dot == std::string::npos || dot == 0) return CFilename(name + "_MH.");
  return CFilename(name.substr(0, dot) + "_MH." + name.substr(dot + 1));
}

std::filesystem::path ExchangeCopyPath(const CFilename& target) {
  return target.ToPath().parent_path() / MakeExchangeName(target).ToPath();
}

bool ExchangeHeaderInformation(const CFilename& target, const CFilename& source, kv::UserReport* report) {
  kv::UserReport& r = report ? *report : kv::userReport();
  const std::filesystem::path copy = ExchangeCopyPath(target);
  const std::string caption = kv::LoadString(35401);
  std::error_code ec;
  // symlink_status does not follow links, so even a dangling link counts as a taken name.
  if (std::filesystem::exists(std::filesystem::symlink_status(copy, ec))) {
    r.show(kv::format(kv::LoadString(62130).c_str(), copy.string().c_str()), caption, kv::MsgIcon::Error);
    return false;
  }
  if (!kv::copyFile(target.ToPath(), copy, std::filesystem::copy_options::none, ec) || ec) {
    r.show(kv::format(kv::LoadString(62131).c_str(), target.c_str(), copy.string().c_str(), ec.message().c_str()),
           caption, kv::MsgIcon::Error);
    // A copy cut short by a full disk is not left behind as if it were whole.
    if (ec != std::errc::file_exists) std::filesystem::remove(copy, ec);
    return false;
  }
  if (CopyHeaderInformation(CFilename(copy), source) == 0) {
    r.show(kv::format(kv::LoadString(62132).c_str(), source.c_str(), copy.string().c_str()), caption,
           kv::MsgIcon::Error);
    std::filesystem::remove(copy, ec);
    return false;
  }
  return true;
}
