/*
 * Turns a MatrixFileSpec into an open RPC file whose matrix header is already written, fills such
 * a file cell by cell from float spectra, and derives result names from an output or response
 * name. A file has to come from CreateMatrixFile before WriteMatrixCell can use it. The caller
 * owns the returned object, and no state is kept here between calls.
 */
#include "core/iteration/FrfFiles.h"

#include <vector>

#include "core/dataio/RPCFile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kv::vi {

std::unique_ptr<CRPCFile> CreateMatrixFile(const MatrixFileSpec& spec, kv::UserReport& report) {
  auto f = std::make_unique<CRPCFile>(spec.path);
  bool opened = false;
  {
    // The file layer's own box would name the failure a second time; ours is the one shown.
    kv::ScriptedUserReport swallow;
    kv::ThreadUserReport scope(swallow);
    opened = f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, false);
  }
  // The scoped reporter has ended by now, so this message reaches the caller's report.
  if (!opened) {
    report.show(spec.path + kv::LoadString(39876), "Fehler! ", kv::MsgIcon::Error);
    return nullptr;
  }
  const int described = static_cast<int>(spec.channels.size());
  f->SetMatrixType(spec.matrixType);
  if (!spec.window.empty()) f->SetWindowType(spec.window);
  f->SetNumBlocks(spec.numBlocks);
  // A negative line count becomes 0 here, because the unsigned cast would turn it into a huge one.
  f->InitNewFile(0, nullptr, described, static_cast<std::uint64_t>(spec.lines > 0 ? spec.lines : 0), FT_RPC, 300, 1);
  f->SetFileType(FT_RPC);
  const double rate = spec.recordZero ? spec.recordZero->GetSampleRate(-1) : 1.0;
  f->SetSampleRate(rate, -1);
  if (spec.recordZero)
    if (const DS_Typ* first = spec.recordZero->Channel(1)) f->InitChannel(0, first);
  // Records follow the order of spec.channels: with 2 row and 3 column channels, k = 1..5 reads
  // entries 0..4.
  for (int k = 1; k <= described; ++k) {
    const auto& [file, channel] = spec.channels[static_cast<std::size_t>(k - 1)];
    if (const DS_Typ* r0 = file->Channel(0)) f->InitChannel(k, r0);
    if (const DS_Typ* d = file->Channel(channel)) f->SetChannelScaleOffset(k, d->scale, d->offset);
    f->SetChannelName(k, file->GetChannelName(channel));
    f->SetChannelUnit(k, file->GetChannelUnit(channel));
    f->SetSampleRate(rate, k);
  }
  f->SetLines(spec.lines);
  f->SetRows(spec.rows);
  f->SetColumns(spec.columns);
  f->SetOperation(spec.operation);
  for (const std::string& p : spec.parents) f->AddParentFile(p);
  // A failed header write also gives null, but without a message from this function.
  if (f->WriteMatrixHeader() != 1) return nullptr;
  return f;
}

// A null re or im is written as zeros. WriteCountMatrix receives no length, so `lines` must match
// the file's LINES.
void WriteMatrixCell(CRPCFile& file, int row, int column, const float* re, const float* im, int lines) {
  std::vector<double> r(static_cast<std::size_t>(lines)), i(static_cast<std::size_t>(lines));
  for (int k = 0; k < lines; ++k) {
    r[static_cast<std::size_t>(k)] = re ? re[k] : 0.0;
    i[static_cast<std::size_t>(k)] = im ? im[k] : 0.0;
  }
  file.WriteCountMatrix(row, column, r.data(), i.data(), nullptr);
}

bool BuildFrfFileNames(const CFilename& output, FrfNames& names) {
  if (output.empty()) return false;
  names.psd = output.WithExtension("PSD");
  names.rsd = output.WithExtension("RSD");
  names.csd = output.WithExtension("CSD");
  names.trn = output.WithExtension("TRN");
  names.exp = output.WithExtension("EXP");
  names.inv = output;
  return true;
}

CFilename OutputNameFromResponse(const CFilename& response, const char* extension) {
  if (response.empty()) return {};
  const std::size_t dot = response.ExtensionDot();
  const std::string stem = dot == std::string::npos ? std::string(response) : response.substr(0, dot);
  return CFilename(stem + "." + extension);
}

}  // namespace kv::vi
