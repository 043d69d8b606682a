/*
 * Turns a numeric format code into a data-file object and derives the names of output files.
 * Reading runs along one chain: OpenInputFile calls CreateInputFile, which detects the format when
 * the code is 0 and passes the code to NewFormatObject; the object is then opened and its header
 * read. Failures end as a null pointer, except a disk read failure during detection or opening,
 * which is thrown on to the caller. New objects stay in a unique_ptr until the final release(), so
 * an early return or an exception destroys them.
 */
#include "core/dataio/InputFactory.h"

#include "core/dataio/Diadago.h"
#include "core/dataio/Luran.h"
#include "core/dataio/NCode.h"
#include "core/dataio/RPCFile.h"
#include "core/dataio/TestInputFormat.h"
#include "core/general/KOLVARException.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {
constexpr const char* kModule = "Source\\general\\STANDARD";
constexpr unsigned kReadOnly = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
}  // namespace

// A code listed here but without a class in NewFormatObject makes CreateInputFile show the
// not-available message; a code in neither switch, such as 400, gives null without one. Keep the
// two switches in step.
bool IsKnownFormatCode(int code) {
  switch (code) {
    case FT_LURAN:
    case FT_RPC:
    case FT_RPC_LAYOUT:
    case FT_RAW_RECORDING:
    case FT_DIADEM:
    case FT_NCODE:
    case FT_RPC_RESULT:
    case FT_RPC_MATRIX: return true;
    default: return false;
  }
}

std::unique_ptr<CInputfile> NewFormatObject(int code, const CFilename& path) {
  switch (code) {
    case FT_LURAN:
    // One class serves 100 and 500, so it is told the code; the RPC codes below share a class that
    // is not told which of them was asked for.
    case FT_RAW_RECORDING: return std::make_unique<CLuran>(path, code);
    case FT_RPC:
    case FT_RPC_LAYOUT:
    case FT_RPC_RESULT:
    case FT_RPC_MATRIX: return std::make_unique<CRPCFile>(path);
    case FT_DIADEM: return std::make_unique<CDiadago>(path);
    case FT_NCODE: return std::make_unique<CNCode>(path);
    default: return nullptr;
  }
}

void ReportFormatNotAvailable(const CFilename& path, int code) {
  kv::userReport().show(path + kv::format(kv::LoadString(39001).c_str(), code), kv::LoadString(35401),
                        kv::MsgIcon::Error);
}

CInputfile* CreateInputFile(const CFilename& path, int code) {
  if (code == 0) {
    try {
      CTestInputFormat tester;
      if (tester.CheckOpen(path)) code = tester.TestFormat(false);
    } catch (const std::exception& e) {
      // A disk that cannot deliver bytes says nothing about the format, so this must not pass for
      // "not recognised". Other exceptions are reported and end as code 0, hence null.
      if (IsDiskReadFailure(e)) throw;
      ReportCaughtException(kModule, 5444, e);
      code = 0;
    }
    if (code == 0) return nullptr;
  }
  try {
    std::unique_ptr<CInputfile> f = NewFormatObject(code, path);
    if (!f && IsKnownFormatCode(code)) ReportFormatNotAvailable(path, code);
    return f.release();
  } catch (const std::exception& e) {
    ReportCaughtException(kModule, 5506, e);
    return nullptr;
  }
}

CInputfile* OpenInputFile(const CFilename& path, int code) {
  // Runs before the counter below exists: what creation reports is not counted, and a null object
  // returns without a further message.
  std::unique_ptr<CInputfile> f(CreateInputFile(path, code));
  if (!f) return nullptr;
  kv::CountingUserReport reported(kv::userReport());
  auto fail = [&] {
    // One message per failure: the format's own box (a missing file with its cause, a read
    // error) already names the file, a second one would only repeat it.
    if (reported.count() == 0)
      reported.show(path + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return nullptr;
  };
  // Messages the object shows while opening must pass through the counter, or fail() would see a
  // count of 0 and add a second box.
  kv::ThreadUserReport scope(reported);
  try {
    if (!f->Open(kReadOnly, true)) return fail();
    if (!f->ReadHeader(0)) {
      // Abort closes without reporting errors, so fail() still decides alone whether a message is
      // needed.
      f->Abort();
      return fail();
    }
  } catch (const std::exception& e) {
    f->Abort();
    // The disk failed to give the file's bytes: no file of another format, but a failure of
    // the run that reads it, told at the run's edge with the file and its cause.
    if (IsDiskReadFailure(e)) throw;
    // A read error of the file itself: the object is given up like any other failure.
    ReportCaughtException(kModule, 5506, e);
    return fail();
  }
  return f.release();
}

CInputfile* OpenInputFile(const CFilename& path, int code, kv::UserReport& report) {
  kv::ThreadUserReport scope(report);
  return OpenInputFile(path, code);
}

CInputfile* CreateOutputFile(const CFilename& folder, CFilename& name, int code) {
  CFilename copy = folder.empty() ? name : name.GetFileName();
  std::unique_ptr<CInputfile> f;
  if (code == FT_LURAN || code == FT_RAW_RECORDING) {
    copy.SetExtension(".RMS");
    // A request for 500 also yields an object constructed with 100; output is not created under
    // the raw recording code.
    f = std::make_unique<CLuran>(CFilename(folder + copy), FT_LURAN);
  } else {
    // 300, 310 and any code outside the table give an RPC III object, 600 a DIAdem-style and
    // 700 an nCode one.
    const int effective = (code == FT_DIADEM || code == FT_NCODE) ? code : FT_RPC;
    f = NewFormatObject(effective, CFilename(folder + copy));
    if (!f) ReportFormatNotAvailable(CFilename(folder + copy), effective);
  }
  // The caller's name is updated even when no object could be made.
  name = copy;
  return f.release();
}

CFilename MakeOutputFileName(CFilename pattern, int sourceFormat, int targetFormat,
                             std::string sourcePath, std::string infix, int addSourceExtension,
                             int mode) {
  // Conversions between these two families drop the infix, also for the search pattern below.
  // Source 300, target 100, infix "_f" and "run.rsp" give "run.RMS".
  if ((targetFormat == FT_LURAN && (sourceFormat == FT_RPC || sourceFormat == FT_RPC_LAYOUT)) ||
      (targetFormat == FT_RPC && (sourceFormat == FT_LURAN || sourceFormat == FT_RAW_RECORDING)))
    infix.clear();
  std::string patternExt = pattern.GetExtension(true);
  if (patternExt.empty()) patternExt = ".DUM";
  if (mode > 1) {
    // With infix "_x" and pattern extension ".RSP" this gives "*_x.RSP"; the source path and the
    // target's own extension play no part.
    std::string search("*");
    search.append(infix).append(patternExt);
    return CFilename(search);
  }
  std::string tail;
  switch (targetFormat) {
    case FT_LURAN:
    case FT_RAW_RECORDING: tail = infix + ".RMS"; break;
    case FT_DIADEM: tail = infix + ".DAT"; break;
    case FT_NCODE: tail = infix + ".DAC"; break;
    case FT_RPC:
    case FT_RPC_LAYOUT:
    case FT_RPC_RESULT:
    case FT_RPC_MATRIX:
    case FT_ASCII:
    case 0: tail = infix + patternExt; break;
    default: tail = "X.DUM"; break;
  }
  const CFilename source(sourcePath);
  // The extension goes in front of the infix and keeps inputs apart that differ only in it:
  // "run.RMS" with infix "_x" and target 600 becomes "run_RMS_x.DAT".
  if (addSourceExtension) {
    std::string withExtension("_");
    withExtension.append(source.GetExtension(false)).append(tail);
    tail = std::move(withExtension);
  }
  return CFilename(source.GetFileName().RemoveExtension(false) + tail);
}
