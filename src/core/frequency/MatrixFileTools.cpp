#include "core/frequency/MatrixFileTools.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

CFilename ZeroedCopyName(const CFilename& source) {
  const std::size_t dot = source.ExtensionDot();
  if (dot == std::string::npos) return CFilename(source + "_DEL");
  return CFilename(source.substr(0, dot) + "_DEL" + source.substr(dot));
}

int WriteZeroedCopy(const CFilename& source, const std::vector<MatrixElement>& elements, kv::UserReport& report,
                    CFilename* copyPath) {
  const CFilename copy = ZeroedCopyName(source);
  if (copyPath) *copyPath = copy;
  auto fail = [&](bool remove) {
    if (remove) {
      std::error_code ec;
      std::filesystem::remove(copy.ToPath(), ec);
    }
    report.show(copy + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return 0;
  };
  std::error_code ec;
  std::filesystem::copy_file(source.ToPath(), copy.ToPath(), std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return fail(false);
  std::unique_ptr<CInputfile> f(CreateInputFile(copy, 0));
  if (!f || !f->Open(CFile::modeReadWrite | CFile::typeBinary, false) || !f->ReadHeader(0)) return fail(true);
  f->AllocateBuffers(nullptr, 0, 0);
  const int lines = f->GetLines();
  if (lines <= 0) return fail(true);
  const std::vector<double> zeros(static_cast<std::size_t>(lines), 0.0);
  for (const auto& [row, column] : elements) {
    if (row < 1 || column < 1 || row > f->GetRows() || column > f->GetColumns()) continue;
    f->WriteCountMatrix(row, column, zeros.data(), zeros.data(), nullptr);
  }
  f->FreeBuffers();
  f->Close();
  return 1;
}
