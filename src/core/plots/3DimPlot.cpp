/*
 * Shows the count matrix of a counting file and stores edits to it without writing to that file.
 * Opening first makes a working copy in a temporary folder, and matrices are then read from and
 * written to that copy. If no copy can be made or opened, the counting file is opened read-only
 * and storing is refused. Building the matrix can itself trigger a store followed by a second
 * build. Closing decides whether the copy is kept beside the counting file, dropped, or held until
 * another folder is named.
 */
#include "core/plots/3DimPlot.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "platform/FileFaults.h"

namespace {

constexpr unsigned kReadShared = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kReadWriteShared = CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kReadWriteExclusive = CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

// The folder stays and only the last extension is split off: "a.b.RAI" gives "a.b_edit.RAI".
std::string editCopyName(const std::string& source) {
  std::filesystem::path p(source);
  const std::string ext = p.extension().string();
  p.replace_extension();
  return p.string() + "_edit" + ext;
}

}  // namespace

C3DimPlot::C3DimPlot(kv::Profile* profile) : CMyPlotDoc("C3DimPlot", profile) {
  m_swapAxes = 0;
  m_curves.push_back((1u << 16) | 1u);
}

// Closing comes first because it may still copy an edit out of the temporary folder. An edit that
// could not be kept by then is lost with the folder.
C3DimPlot::~C3DimPlot() {
  CloseInputFiles();
  RemoveEditFolder();
}

void C3DimPlot::EnsureDamageParams(int channels) {
  while (static_cast<int>(m_damageParams.size()) < channels) m_damageParams.emplace_back(Profile());
}

// The file is opened here only to check its header and read its counts of classes and channels;
// BuildMatrix opens it again through the working copy.
bool C3DimPlot::OpenFromFile(const std::string& path, std::span<const CMainDamageParams> params) {
  std::unique_ptr<CInputfile> probe(CreateInputFile(CFilename(path), FT_RPC_RESULT));
  if (!probe || !probe->Open(kReadShared, false) || !probe->ReadHeader(0)) {
    m_error = "Kann Datei nicht Öffnen\nFalsches Format?";
    return false;
  }
  m_classes = probe->GetClassCount();
  // Parameters already present win over those passed in; missing channels are filled up from the
  // profile.
  if (m_damageParams.empty()) m_damageParams.assign(params.begin(), params.end());
  EnsureDamageParams(probe->GetChannelCount());
  probe->Close();
  m_fileNames.push_back(path);
  m_fileCount = GetFileCount();
  m_fileTexts[0].push_back(path);
  if (m_curves.empty()) m_curves.push_back((1u << 16) | 1u);
  return BuildMatrix();
}

std::string C3DimPlot::EditName() const {
  return m_fileNames.empty() ? std::string() : editCopyName(m_fileNames[0]);
}

void C3DimPlot::MakeEditCopy() {
  RemoveEditFolder();
  m_editCopied = false;
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "kolvar-3dim-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (ec || !::mkdtemp(pattern.data())) {
    m_editCopy.clear();
    return;
  }
  m_editFolder = pattern;
  m_editCopy = (std::filesystem::path(m_editFolder) / std::filesystem::path(EditName()).filename()).string();
  // Cleared so that an older error is not reported as the cause; if the copy fails without setting
  // errno, the message uses EIO.
  errno = 0;
  m_editCopied = CopyCountFile(m_fileNames.at(0), m_editCopy) != 0;
  // Why there is none, for the message an edit then gets: the counting file and the cause.
  m_copyFailure = m_editCopied ? std::string() : m_fileNames.at(0) + ": " + std::generic_category().message(errno ? errno : EIO);
  if (!m_editCopied) RemoveEditFolder();
}

// May be called repeatedly: the cleared name makes the next call return at once. m_editCopy is
// left alone, since it may already name a kept file outside the folder.
void C3DimPlot::RemoveEditFolder() {
  if (m_editFolder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(m_editFolder, ec);
  m_editFolder.clear();
}

bool C3DimPlot::KeepEditCopy(const std::filesystem::path& folder) {
  // The first free name of "R_edit.RAI", "R_edit2.RAI", ...: a kept edit never replaces a file.
  const std::filesystem::path name = folder / std::filesystem::path(EditName()).filename();
  // The text left in m_keepFailure also marks an edit as waiting, which KeepEditCopyIn requires.
  const auto failed = [&](const std::filesystem::path& target, const std::string& cause) {
    m_keepFailure = target.string() + ": " + cause;
    return false;
  };
  std::filesystem::path stem = name;
  stem.replace_extension();
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path target = n == 1 ? name : std::filesystem::path(stem.string() + std::to_string(n) + name.extension().string());
    // Beside the counting file through a temporary name, so that the name never holds a part
    // of the copy; the last step claims the name only while it is free.
    const std::filesystem::path partial = target.parent_path() / ("." + target.filename().string() + ".kvtmp");
    std::error_code ec;
    // Only a shortcut that saves a copy; whether the name is free is settled by the rename below.
    if (std::filesystem::exists(target, ec)) continue;
    if (!kv::copyFile(m_editCopy, partial, std::filesystem::copy_options::overwrite_existing, ec)) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return failed(target, ec.message());
    }
    if (kv::renameNoReplace(partial, target) == 0) {
      // From here the path names the kept file, which removing the temporary folder does not
      // touch.
      m_editCopy = target.string();
      m_keepFailure.clear();
      return true;
    }
    // Saved before remove, which may change errno. EEXIST means the name was taken since the
    // check, so the next number is tried; any other cause ends the search.
    const int error = errno;
    std::filesystem::remove(partial, ec);
    if (error != EEXIST) return failed(target, std::generic_category().message(error));
  }
  return failed(name, std::generic_category().message(EEXIST));
}

// Works only after a failed keep and while the temporary folder still exists. If this folder fails
// too, the copy stays and another can be tried.
bool C3DimPlot::KeepEditCopyIn(const std::string& folder) {
  if (m_keepFailure.empty() || m_editFolder.empty()) return false;
  if (!KeepEditCopy(folder)) return false;
  RemoveEditFolder();
  return true;
}

void C3DimPlot::DropEditCopy() {
  RemoveEditFolder();
  m_keepFailure.clear();
  m_editCopy.clear();
}

// Returns 0 only when source and target are the same file or the copy fails. Once the bytes are
// copied the result is 1, even if the layout could not be converted.
int C3DimPlot::CopyCountFile(const std::string& source, const std::string& target) {
  std::error_code ec;
  if (std::filesystem::equivalent(source, target, ec)) return 0;
  const bool copied = kv::copyFile(source, target, std::filesystem::copy_options::overwrite_existing, ec);
  if (!copied) return 0;
  std::unique_ptr<CInputfile> src(CreateInputFile(CFilename(source), FT_RPC_RESULT));
  auto* rpc = dynamic_cast<CRPCFile*>(src.get());
  if (!rpc || !rpc->Open(kReadShared, false)) return 1;
  if (!rpc->ReadHeader(0)) {
    rpc->Close();
    return 1;
  }
  const int n = rpc->GetClassCount();
  // The class count is checked before it sizes the buffers: n = 4 needs 5 x 5 = 25 cells.
  if (rpc->GetRainflowLayout() < 210 && rpc->GetMatrixType() == 400 && n >= 1 && n <= kMatrixPlotMaxClasses) {
    // Older rainflow layouts: the copy gets the current one, so that every later read and
    // write of the copy uses the square (n + 1)^2 matrix.
    CRPCFile out{CFilename(target)};
    if (out.Open(kReadWriteExclusive, false) && out.ReadHeader(0)) {
      out.ReplaceHeaderValue("FILE_TYPE", "RAINFLOW VERSION 2.2");
      out.Header().fileTypeText = "RAINFLOW VERSION 2.2";
      const std::size_t cells = static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1);
      std::vector<std::uint64_t> stored(cells, 0), counts(cells, 0);
      std::vector<double> values(cells, 0.0);
      for (int c = 1; c <= rpc->GetChannelCount(); ++c) {
        // Clears the previous channel's counts, so cells the read does not fill cannot carry them
        // over.
        std::fill(stored.begin(), stored.end(), 0);
        rpc->ReadCountMatrix(c, 0, nullptr, nullptr, stored.data());
        rpc->UnpackRainflowMatrix(c, stored.data(), values.data(), nullptr);
        for (std::size_t k = 0; k < cells; ++k) {
          // Rounds up only from a fraction of about 0.8: 2.85 becomes 3, 2.5 becomes 2. Negative
          // values become 0.
          const double t = std::trunc(values[k] + 0.2);
          counts[k] = t > 0.0 ? static_cast<std::uint64_t>(t) : 0u;
        }
        out.WriteCountMatrix(c, 0, nullptr, nullptr, counts.data());
      }
      out.Close();
    }
  }
  rpc->Close();
  return 1;
}

bool C3DimPlot::OpenCountFile() {
  // A rebuild stays on the open file. Making a new copy here would discard the edits already
  // stored in the old one.
  if (GetOpenFileCount() > 0) return true;
  if (m_fileNames.empty()) {
    m_error = "Keine Datei";
    return false;
  }
  MakeEditCopy();
  // Without a working copy the counting file itself is shown, opened for reading only.
  const std::string& path = m_editCopied ? m_editCopy : m_fileNames[0];
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(path), FT_RPC_RESULT));
  if (m_editCopied && f && !f->Open(kReadWriteShared, true)) {
    // A working copy that cannot be opened (said by the open) is none: the counting file is
    // shown as it is.
    m_copyFailure = m_fileNames[0] + ": " + m_editCopy;
    RemoveEditFolder();
    m_editCopied = false;
    f.reset(CreateInputFile(CFilename(m_fileNames[0]), FT_RPC_RESULT));
  }
  // The working copy is already open at this point, and IsOpen keeps it from being opened twice.
  if (!f || (!f->IsOpen() && !f->Open(m_editCopied ? kReadWriteShared : kReadShared, true)) || !f->ReadHeader(1)) {
    if (m_editCopied) {
      RemoveEditFolder();
      m_editCopied = false;
    }
    m_error = "Kann Datei nicht Öffnen\nFalsches Format?";
    return false;
  }
  m_matrixType = f->GetMatrixType();
  // m_editCopied says that a copy was made, m_copyOpen that it is the file in use; storing and
  // closing go by the latter.
  m_copyOpen = m_editCopied;
  AddOpenFile(std::move(f));
  std::filesystem::path title(m_fileNames[0]);
  title.replace_extension();
  m_title = title.filename().string() + ".3dim";
  return true;
}

void C3DimPlot::CloseInputFiles() {
  // Files are closed before the copy is kept, so that it is copied only after the program has
  // finished with it.
  CloseOpenFiles();
  m_currentFile = nullptr;
  // A kept edit goes beside the counting file; the working copy's folder goes once the edit is
  // there, or when nothing is kept. One that cannot go there waits for another folder.
  const bool keep = m_copyOpen && m_edited && !m_editCopy.empty();
  const bool kept = keep && KeepEditCopy(std::filesystem::path(EditName()).parent_path());
  // The folder survives only a failed keep; KeepEditCopyIn or DropEditCopy then finishes the
  // matter.
  if (m_copyOpen && (!keep || kept)) RemoveEditFolder();
  m_copyOpen = false;
  m_built = false;
}

bool C3DimPlot::BuildMatrix() {
  if (m_minerRule == 0) m_minerRule = 2;
  m_built = false;
  m_error.clear();
  if (!OpenCountFile()) {
    m_data.Reset(0, m_matrixType);
    return false;
  }
  CInputfile* file = CountFile();
  m_currentFile = file;
  m_classes = file->GetClassCount();
  const int group = SelectCurveChannel(0);
  EnsureDamageParams(file->GetChannelCount());
  MatrixBuildSettings s;
  s.matrix = group;
  s.rowChannel = m_xColumn;
  s.colChannel = m_yColumn;
  s.swapAxes = m_swapAxes != 0;
  s.minerRule = m_minerRule;
  s.omissionFlags = m_omissionFlags;
  s.omission = m_omission;
  s.nextClass = m_nextClass;
  bool omitted = false;
  if (!BuildMatrixPlotData(*file, s, m_damageParams, m_data, omitted, &m_error)) return false;
  // The slice the build ended with becomes the request for the next build.
  m_nextClass = m_data.slice;
  ++m_builds;
  m_built = true;
  // Stores the reduced counts and builds again from the file. StoreEditedMatrix zeroes m_omission
  // first, so the nested build does not ask for the same omission again.
  if (omitted) return StoreEditedMatrix() != 0;
  return true;
}

int C3DimPlot::StoreEditedMatrix() {
  CInputfile* file = CountFile();
  // The reduced counts go into the working copy only; without one nothing is written.
  m_omission = 0.0;
  // The omission is already zero here, so even after a refusal the next build asks for none.
  if (!file || !m_copyOpen) {
    m_error = "Keine Arbeitskopie: Änderungen werden nicht gespeichert";
    if (!m_copyFailure.empty()) m_error += "\n" + m_copyFailure;
    return 0;
  }
  const std::vector<std::uint64_t> counts = EditedCountsToStore(m_data);
  file->WriteCountMatrix(m_currentChannel, 0, nullptr, nullptr, counts.data());
  // Flushed before the rebuild, which reads the counts back through the same open file.
  file->Flush();
  return BuildMatrix() ? 1 : 0;
}
