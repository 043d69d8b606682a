/*
 * Turns measured strain channels into equivalent forces by weighted least squares. Run reads the
 * matrices T and W once, derives the solution matrix S from them and applies it to the listed
 * input files in turn. For a file, OpenOutputFile creates the force file and, if wanted, a file of
 * strains calculated back from the forces; ComputeFile then reads the samples twice, first to find
 * the range of each force and then to compute and write. The order matters, because the force
 * ranges have to be in the header before samples are written. The records of finished files gather
 * in m_written, from which Run opens a new project at the end.
 */
#include "core/matrix/EquivalentForces.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProcessingResults.h"
#include "core/project/ProjektDoc.h"
#include "core/general/Abort.h"
#include "core/matrix/FileMatrix.h"
#include "core/matrix/SmallProduct.h"
#include "core/processing/ProcessingCommand.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

constexpr std::uint32_t kBarColour = 0x008080;  // RGB 128, 128, 0 in 0x00BBGGRR order

std::string nowText(const char* format) { return kv::formatLocalTime(kv::clock().now(), format); }

// The last dot splits the name and stays with the extension: "a.b.dat" gives "a.b" and ".dat".
// Without a dot the extension is emptied, so a value left from an earlier call cannot slip
// through.
std::string splitBase(const std::string& name, std::string& extension) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) {
    extension.clear();
    return name;
  }
  extension = name.substr(dot);
  return name.substr(0, dot);
}

// Accepts both kinds of separator; a path that ends in one gives an empty name.
std::string fileNameOf(const std::string& path) {
  const std::size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Open failures are the run's to report (to the log, and to the person for a single file).
class SilentReport final : public kv::UserReport {
 public:
  // Shows nothing and answers with the default the request itself carries, so a file that cannot
  // be opened does not halt a project run with a question.
  kv::MsgAnswer ask(const kv::MessageRequest& r) override { return r.defaultAnswer; }
};

std::string errorText(int code) { return MatrixMessage(61232, {std::to_string(code)}); }

// d.middleCols(a, m) = A x.middleCols(a, m). A piece of whole groups of four columns (every
// piece but the last of a run) takes the small product, which gives the library's values
// there; any other keeps the library's product, whose paths for the last columns sum in
// other orders.
template <class X, class D>
void pieceProduct(const Eigen::Map<const RowMajor>& A, const X& x, D& d, Eigen::Index a, Eigen::Index m) {
  // SmallProduct works on raw pointers, so both operands are passed with their row stride and
  // moved to column a. A width of 4096 takes this path; a last piece of 1809 columns leaves a
  // remainder of 1 and takes the library's product.
  if (m % 4 == 0)
    SmallProduct(A.data(), static_cast<int>(A.rows()), static_cast<int>(A.cols()), x.data() + a, x.outerStride(),
                 d.data() + a, d.outerStride(), m);
  else
    d.middleCols(a, m).noalias() = A * x.middleCols(a, m);
}

}  // namespace

// Fills the %s and %i places of a string resource with the arguments in order, both as ready text.
// "Error %i in %s" with the single argument "3" gives "Error 3 in ": a place without an argument
// vanishes, and surplus arguments are ignored. A percent sign before any other character is
// copied.
std::string MatrixMessage(int id, const std::vector<std::string>& args) {
  std::string text = kv::LoadString(id), out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'i')) {
      if (next < args.size()) out += args[next++];
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Weighted least squares: S = inv(T'WT) T'W. With R strains and F forces, T is R x F and W is R x
// R, so S is F x R. T'WT must be invertible, which needs linearly independent columns in T and so
// at least as many strains as forces. For T = (1, 1)' and W the unit matrix, T'WT is 2 and S is
// (0.5, 0.5): the force is the mean of both strains.
CMatrix ForceSolver(const CMatrix& T, const CMatrix& W) {
  const CMatrix Tt = trans(T);
  const CMatrix A = inv(Tt * W * T);
  return A * (Tt * W);
}

CErsatzKraefte::CErsatzKraefte(CDocumentHost* host, kv::UserReport& report, kv::ProgressSink& sink)
    : m_host(host), m_report(report), m_sink(sink) {}

CErsatzKraefte::~CErsatzKraefte() = default;

// In a project the names come from each input, "run1.dat" giving "run1_EK.dat" and "run1_RR.dat",
// and the back name in the settings merely tells whether that second file is wanted. For a single
// file both names are used as set. An empty second name means no back-calculated file.
std::pair<std::string, std::string> CErsatzKraefte::MakeOutputNames(bool project, const std::string& inputName,
                                                                    const EquivalentForcesSettings& s) {
  if (!project) return {s.forceFileName, s.backFileName};
  std::string ext;
  const std::string base = splitBase(fileNameOf(inputName), ext);
  return {base + "_EK" + ext, s.backFileName.empty() ? std::string() : base + "_RR" + ext};
}

void CErsatzKraefte::LogMatrixCalculation(const std::string& input, const std::string& force,
                                          const std::string& back) {
  m_log.WriteText("Matrix-Calculation: \n");
  m_log.WriteText("   Input: " + input + "\n");
  m_log.WriteText("   Output: " + force + ", " + back + "\n");
}

// The dialog sees the first file only, but its settings hold for the whole list. An empty list and
// a cancelled dialog both return 0, as a failed run does.
int CErsatzKraefte::ComputeEquivalentForces(CKolvarDoc& doc, const CFilename& projectPath,
                                            const CFilename& dataFolder, const std::vector<CInputfileinfo>& files,
                                            int flags, CErsatzKraefteUi& ui) {
  if (files.empty()) return 0;
  EquivalentForcesSettings settings;
  if (!ui.RunDialog(projectPath, dataFolder, files.front(), settings)) return 0;
  return Run(doc, projectPath, dataFolder, files, flags, settings, &ui);
}

// Creates an output in the input's format with room for the samples start to end, both included,
// and writes a first header. The channel attributes are only a starting point: the caller sets
// names, units and ranges afterwards and must then write the header again. Returns null, after a
// log line, if the file cannot be created or opened; the caller decides whether to tell the
// person.
std::unique_ptr<CInputfile> CErsatzKraefte::OpenOutputFile(CInputfile& in, const std::string& inputName,
                                                           const std::string& outputName, std::uint64_t start,
                                                           std::uint64_t end, int channels,
                                                           const std::vector<unsigned>* list) {
  CFilename name(outputName);
  std::unique_ptr<CInputfile> out;
  {
    kv::ThreadUserReport scope(m_report);
    out.reset(CreateOutputFile(m_dataFolder, name, in.GetFileType()));
    if (out && !out->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary,
                          true))
      out.reset();
  }
  if (!out) {
    m_log.WriteText(kv::LoadString(61233) + outputName + "\n");
    return nullptr;
  }
  if (m_log.IsLogging())
    m_log.WriteText("von " + inputName + "\t auf " + std::string(name) + "\t" + nowText("%d.%m.%y - %H:%M:%S \n"));
  out->InitNewFile(0, HeaderTemplate(in), channels, end - start + 1, in.GetFileType(), in.GetFileType(),
                   in.Header().dataType);
  CopyChannel(*out, 0, in, 1);
  out->SetSampleRate(in.GetSampleRate(-1), -1);
  const int n = in.GetChannelCount();
  // Each output channel takes its attributes from the listed input channel, or from the one of the
  // same number. The clamp serves the force channels behind the input's own: with 4 input channels
  // and 6 outputs, channels 5 and 6 start as copies of channel 4.
  for (int i = 1; i <= channels; ++i) {
    int source = list ? static_cast<int>((*list)[static_cast<std::size_t>(i - 1)]) : i;
    source = std::clamp(source, 1, n);
    CopyChannel(*out, i, in, source);
  }
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  return out;
}

// Computes one file in two passes over the same samples and returns 1, or 0 if the matrix sizes do
// not match. The caller has allocated the input's buffers and keeps ownership of all three files,
// closing or aborting them afterwards. Errors in reading or writing leave as exceptions. back and
// errors may each be null, which drops the work done only for them.
int CErsatzKraefte::ComputeFile(CInputfile& in, CInputfile& force, CInputfile* back, std::uint64_t start,
                                std::uint64_t end, const CMatrix& T, const CMatrix& S,
                                const std::vector<unsigned>& ch, int copied, RelativeErrors* errors) {
  CAbort progress(m_sink, m_report);
  progress.RestartText(kv::LoadString(35582), kBarColour);
  progress.SetTaskCount(1);
  progress.EnableCancel(false);
  if (back) progress.BeginFilePair(in.GetMainPath(), back->GetMainPath());
  progress.BeginFilePair(in.GetMainPath(), force.GetMainPath());

  const int R = T.Rows(), F = T.Columns();
  // The maps below view the matrix values through bare pointers with these dimensions, so a wrong
  // size must be stopped here.
  if (S.Rows() != F || S.Columns() != R || static_cast<int>(ch.size()) != R) {
    m_report.show(errorText(CMatrixException::kMismatch), "Error", kv::MsgIcon::Error);
    return 0;
  }
  using Strided = Eigen::Map<RowMajor, 0, Eigen::OuterStride<>>;
  // The range includes both ends: 1 to 1000 is 1000 samples. An end before the start gives 0
  // instead of a wrapped unsigned number.
  const std::uint64_t count = end >= start ? end - start + 1 : 0;
  const Eigen::Map<const RowMajor> s(S.Values().data(), F, R);
  const Eigen::Map<const RowMajor> t(T.Values().data(), R, F);
  // No wider than the range needs, but at least 1 so that the work matrices always have a column.
  const std::uint64_t block = std::max<std::uint64_t>(1, std::min<std::uint64_t>(count, BlockBuffers::kBlock));
  const Eigen::Index B = static_cast<Eigen::Index>(block);
  // Strain channels that follow each other are used in place in the read block; others are
  // gathered into e.
  bool consecutive = true;
  // Channels 3, 4, 5 count as consecutive; 3, 5, 6 and 5, 4, 3 do not, because the rows must lie
  // in memory in the order of the columns of S.
  for (int k = 1; k < R; ++k)
    consecutive = consecutive && ch[static_cast<std::size_t>(k)] == ch[0] + static_cast<unsigned>(k);
  // f1 holds the forces of the first pass only. d holds the deviations and, when there is no back
  // file, also the back-calculated strains.
  RowMajor e(consecutive ? 0 : R, consecutive ? 0 : B), f1(F, B), d(R, B);
  // Counted from 1 like the result vectors in RelativeErrors; element 0 stays unused.
  std::vector<double> sumStrain(static_cast<std::size_t>(R) + 1, 0.0), sumBack(sumStrain.size(), 0.0),
      maxDev(sumStrain.size(), 0.0);
  std::vector<double> fmax(static_cast<std::size_t>(F), -std::numeric_limits<double>::infinity()),
      fmin(static_cast<std::size_t>(F), std::numeric_limits<double>::infinity());

  // A block is computed in pieces of fixed width on all workers; each piece keeps its own sums
  // and extremes, combined in piece order.
  constexpr Eigen::Index kPiece = 4096;
  struct Piece {
    std::vector<double> strain, back, dev, fmax, fmin;
  };
  std::vector<Piece> pieceState;
  // Rounded up, so 5000 samples make two pieces of 4096 and 904.
  auto piecesOf = [&](Eigen::Index n) { return static_cast<std::size_t>((n + kPiece - 1) / kPiece); };
  // Must run before the workers start on a block: it may grow the vector, which would move the
  // pieces, and it resets sums left from the block before.
  auto clearPieces = [&](std::size_t pieces) {
    if (pieceState.size() < pieces) pieceState.resize(pieces);
    for (std::size_t p = 0; p < pieces; ++p) {
      Piece& q = pieceState[p];
      q.strain.assign(static_cast<std::size_t>(R), 0.0);
      q.back.assign(static_cast<std::size_t>(R), 0.0);
      q.dev.assign(static_cast<std::size_t>(R), 0.0);
      q.fmax.assign(static_cast<std::size_t>(F), -std::numeric_limits<double>::infinity());
      q.fmin.assign(static_cast<std::size_t>(F), std::numeric_limits<double>::infinity());
    }
  };
  auto piece = [&](std::size_t p) -> Piece& { return pieceState[p]; };

  // The strains of a block as an R x len matrix.
  auto strains = [&](BlockBuffers& x, Eigen::Index len) -> Strided {
    if (consecutive) return Strided(x[static_cast<int>(ch[0])], R, len, Eigen::OuterStride<>(B));
    for (int k = 0; k < R; ++k)
      e.row(k).head(len) = Eigen::Map<const Eigen::RowVectorXd>(x[static_cast<int>(ch[static_cast<std::size_t>(k)])], len);
    // The rows lie B apart even when the last block is shorter, so the stride is B and never len.
    return Strided(e.data(), R, len, Eigen::OuterStride<>(B));
  };

  progress.SetStatusText(kv::LoadString(1591));
  {
    // First pass, for the force extremes and the strain sums. The enclosing braces end this reader
    // before the second pass opens its own on the same file.
    BlockReadAhead reader(in, start, count, block, 3, 1);
    std::uint64_t len = 0, done = 0;
    while (BlockBuffers* x = reader.Next(len, done)) {
      const Eigen::Index n = static_cast<Eigen::Index>(len);
      const Strided E = strains(*x, n);
      const std::size_t pieces = piecesOf(n);
      clearPieces(pieces);
      // The workers need no lock: each one writes its own columns of f1 and its own piece state.
      kv::parallelFor(pieces, [&](std::size_t p) {
        const Eigen::Index a = static_cast<Eigen::Index>(p) * kPiece, m = std::min(kPiece, n - a);
        pieceProduct(s, E, f1, a, m);
        for (int k = 0; k < R; ++k) piece(p).strain[static_cast<std::size_t>(k)] = E.row(k).segment(a, m).cwiseAbs().sum();
        for (int j = 0; j < F; ++j) {
          piece(p).fmax[static_cast<std::size_t>(j)] = f1.row(j).segment(a, m).maxCoeff();
          piece(p).fmin[static_cast<std::size_t>(j)] = f1.row(j).segment(a, m).minCoeff();
        }
      });
      // In piece order, so the sums are the same for any worker count.
      for (std::size_t p = 0; p < pieces; ++p) {
        for (int k = 0; k < R; ++k) sumStrain[static_cast<std::size_t>(k) + 1] += piece(p).strain[static_cast<std::size_t>(k)];
        for (int j = 0; j < F; ++j) {
          fmax[static_cast<std::size_t>(j)] = std::max(fmax[static_cast<std::size_t>(j)], piece(p).fmax[static_cast<std::size_t>(j)]);
          fmin[static_cast<std::size_t>(j)] = std::min(fmin[static_cast<std::size_t>(j)], piece(p).fmin[static_cast<std::size_t>(j)]);
        }
      }
      progress.SetPercent(static_cast<int>((done + len) * 100 / count));
    }
  }
  // The range is symmetric about zero and wide enough for the larger side: extremes of -120 and 80
  // give -120 to 120. The forces stand behind the copied channels, so with 4 copied the first
  // force is channel 5.
  for (int j = 0; j < F; ++j) {
    double L = std::max(-fmin[static_cast<std::size_t>(j)], fmax[static_cast<std::size_t>(j)]);
    // A force that is 0 throughout (or no sample at all) still needs a range of some width.
    if (!(L > 0.0) || !std::isfinite(L)) L = 1.0;
    force.SetChannelFullScale(copied + j + 1, -L, L);
  }
  // Repeats the layout and header from OpenOutputFile, now with the names, units and ranges set
  // since then.
  force.PrepareLayout();
  force.WriteHeader(0, 0);
  force.AllocateBuffers(nullptr, 0, 0);
  if (back) back->AllocateBuffers(nullptr, 0, 0);

  progress.SetStatusText(kv::LoadString(35582));
  progress.SetPercent(0);
  // Two sets of output blocks: one is written behind while the next is computed.
  BlockBuffers out0(copied + F, block), out1(copied + F, block), back0(back ? R : 0, block), back1(back ? R : 0, block);
  BlockBuffers* outs[2] = {&out0, &out1};
  BlockBuffers* backs[2] = {&back0, &back1};
  // Declared after the blocks and therefore destroyed before them, also when an exception leaves
  // the function.
  StepWriter forceWriter(force);
  std::unique_ptr<StepWriter> backWriter(back ? new StepWriter(*back) : nullptr);
  {
    BlockReadAhead reader(in, start, count, block, 3, 1);
    std::uint64_t len = 0, done = 0;
    for (int b = 0; BlockBuffers* x = reader.Next(len, done); ++b) {
      const Eigen::Index n = static_cast<Eigen::Index>(len);
      // Blocks 0, 2, 4 use one set and 1, 3, 5 the other. A set is therefore filled again two
      // blocks later, and its write must be over by then.
      BlockBuffers& out = *outs[b % 2];
      const Strided E = strains(*x, n);
      for (int c = 1; c <= copied; ++c) std::copy((*x)[c], (*x)[c] + n, out[c]);
      Strided f(out[copied + 1], F, n, Eigen::OuterStride<>(B));
      // Without a back file the strains go into d, whose rows have the same stride.
      Strided bt(back ? (*backs[b % 2])[1] : d.data(), R, n, Eigen::OuterStride<>(B));
      const std::size_t pieces = piecesOf(n);
      clearPieces(pieces);
      kv::parallelFor(pieces, [&](std::size_t p) {
        const Eigen::Index a = static_cast<Eigen::Index>(p) * kPiece, m = std::min(kPiece, n - a);
        pieceProduct(s, E, f, a, m);
        if (!back && !errors) return;
        // Calculated from the forces still in memory, not from values read back from the force
        // file.
        pieceProduct(t, f, bt, a, m);
        if (!errors) return;
        for (int k = 0; k < R; ++k) {
          const std::size_t K = static_cast<std::size_t>(k);
          piece(p).back[K] = bt.row(k).segment(a, m).cwiseAbs().sum();
          auto dev = d.row(k).segment(a, m);
          // If bt lies in d, this overwrites the back-calculated strains in place. That works
          // element by element, but the sum above has to be taken first.
          dev = bt.row(k).segment(a, m) - E.row(k).segment(a, m);
          Eigen::Index at = 0;
          dev.cwiseAbs().maxCoeff(&at);
          // The sign is kept: deviations of 2, -5 and 3 give -5.
          piece(p).dev[K] = dev(at);
        }
      });
      for (std::size_t p = 0; errors && p < pieces; ++p)
        for (int k = 0; k < R; ++k) {
          const std::size_t K = static_cast<std::size_t>(k) + 1;
          sumBack[K] += piece(p).back[K - 1];
          // Compares magnitudes but stores the signed value; of two equal ones the earlier stays,
          // so the result does not depend on the number of workers.
          if (std::fabs(piece(p).dev[K - 1]) > std::fabs(maxDev[K])) maxDev[K] = piece(p).dev[K - 1];
        }
      // Output samples count from 1 wherever the input range starts, hence done + 1.
      forceWriter.WriteBehind(done + 1, len, out.ptrs());
      if (backWriter) backWriter->WriteBehind(done + 1, len, backs[b % 2]->ptrs());
      progress.SetPercent(static_cast<int>((done + len) * 100 / count));
    }
  }
  // The blocks are local to this function, so outstanding writes must be finished before it
  // returns.
  forceWriter.Finish();
  if (backWriter) backWriter->Finish();
  if (errors) {
    errors->ratio.assign(static_cast<std::size_t>(R) + 1, 0.0);
    errors->deviation.assign(static_cast<std::size_t>(R) + 1, 0.0);
    for (std::size_t k = 1; k <= static_cast<std::size_t>(R); ++k) {
      // Sum of the back-calculated magnitudes over the sum of the measured ones: 190 against 200
      // gives 0.95. The deviation beside it is not relative but in the unit of the strain.
      errors->ratio[k] = sumBack[k] / sumStrain[k];
      errors->deviation[k] = maxDev[k];
    }
  }
  return 1;
}

// Runs all files with one set of settings; returns 1 on success and 0 once an error has ended the
// run. A non-empty project path selects project mode, in which names are derived per file and an
// unreadable input is skipped. Without ui no error table is shown.
int CErsatzKraefte::Run(CKolvarDoc& doc, const CFilename& projectPath, const CFilename& dataFolder,
                        const std::vector<CInputfileinfo>& files, int flags, const EquivalentForcesSettings& s,
                        CErsatzKraefteUi* ui) {
  m_dataFolder = dataFolder;
  m_written.clear();
  const bool project = !std::string(projectPath).empty();
  // Bit 0 of the flags turns the log on. A project "Bridge.prj" logs to "Bridge_EK.LOG", a single
  // force file "f1.dat" to "f1.LOG", both in the data folder.
  if (flags & 1) {
    // A project's force name is a pattern ("*_EK..."), no file name: its log is named after the
    // project.
    std::string ext;
    const std::string name = project ? splitBase(fileNameOf(projectPath), ext) + "_EK.LOG"
                                     : splitBase(s.forceFileName, ext) + ".LOG";
    m_log.OpenLog(CFilename(std::string(dataFolder) + name), 1);
  }
  const std::string path = std::string(s.matrixFolder) + s.matrixFileName;
  const CMatrix T(s.transformSection, path);
  const CMatrix W(s.weightSection, path);
  CFileMatrix file(path);
  std::vector<std::string> units = file.ReadStringColumn("CHANDESC").value_or(std::vector<std::string>{});
  std::vector<std::string> names = file.ReadStringColumn("FORCES").value_or(std::vector<std::string>{});
  if (T.GetError() || W.GetError()) {
    m_report.show(MatrixMessage(1608, {s.transformSection, s.weightSection, path}), "Error", kv::MsgIcon::Error);
    static_cast<void>(m_log.Close());  // the run has failed and said so
    return 0;
  }
  const int R = T.Rows(), F = T.Columns();
  CMatrix S;
  try {
    // Row k of T belongs to the k-th selected channel, so the counts must agree. Thrown here to
    // share the handler with the errors of the solver.
    if (static_cast<int>(s.strainChannels.size()) != R) throw CMatrixException(CMatrixException::kMismatch);
    S = ForceSolver(T, W);
  } catch (const CMatrixException& x) {
    m_report.show(errorText(x.Code()), "Error", kv::MsgIcon::Error);
    static_cast<void>(m_log.Close());  // the run has failed and said so
    return 0;
  }
  // Fits both lists to the F forces: missing entries get the default, surplus ones are cut. With
  // three forces and the single unit "N" the units become N, kN, kN.
  units.resize(static_cast<std::size_t>(F), "kN");
  names.resize(static_cast<std::size_t>(F), "Kraft_x");

  std::vector<RelativeErrors> errors;
  std::vector<std::string> titles;
  std::string lastForce;
  for (const CInputfileinfo& record : files) {
    const std::string inputPath = std::string(dataFolder) + std::string(record.FileName);
    SilentReport silent;
    std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(inputPath), record.FormatCode, silent));
    // Every strain channel must be one of the file's.
    if (in)
      for (unsigned c : s.strainChannels)
        if (c < 1 || static_cast<int>(c) > in->GetChannelCount()) in.reset();
    if (!in) {
      const std::string text = kv::LoadString(35768) + std::string(record.FileName) + "\n";
      m_log.WriteText(text);
      // Only a project goes on with its next file; a single file has nothing left to do and ends
      // as an error.
      if (project) continue;
      m_report.show(text, "Error", kv::MsgIcon::Error);
      static_cast<void>(m_log.Close());  // the run has failed and said so
      return 0;
    }
    in->AllocateBuffers(nullptr, 0, 0);
    const auto [forceName, backName] = MakeOutputNames(project, std::string(record.FileName), s);
    LogMatrixCalculation(std::string(record.FileName), forceName, backName);
    // With oneFile set, the force file carries all input channels first and the forces behind
    // them; otherwise it holds the forces alone.
    const int copied = s.oneFile ? in->GetChannelCount() : 0;
    std::uint64_t first = 1, last = 1;
    RecordRange(record, in->GetSampleCount(), first, last);
    std::unique_ptr<CInputfile> force =
        OpenOutputFile(*in, std::string(record.FileName), forceName, first, last, copied + F, nullptr);
    std::unique_ptr<CInputfile> back;
    if (force && !backName.empty())
      back = OpenOutputFile(*in, std::string(record.FileName), backName, first, last, R, &s.strainChannels);
    if (!force || (!backName.empty() && !back)) {
      if (!project) m_report.show(kv::LoadString(35602), "Error", kv::MsgIcon::Error);
      if (force) force->Close();
      in->Close();
      static_cast<void>(m_log.Close());  // the run has failed and said so
      return 0;
    }
    for (int j = 1; j <= F; ++j) {
      force->SetChannelName(copied + j, names[static_cast<std::size_t>(j - 1)]);
      force->SetChannelUnit(copied + j, units[static_cast<std::size_t>(j - 1)]);
    }
    if (back)
      for (int k = 1; k <= R; ++k) {
        const int src = static_cast<int>(s.strainChannels[static_cast<std::size_t>(k - 1)]);
        back->SetChannelName(k, in->GetChannelName(src));
        back->SetChannelUnit(k, in->GetChannelUnit(src));
        // Keeps the input's offset but doubles its scale factor, 0.01 becoming 0.02. Unlike for
        // the forces, no pass measures the extremes of these strains, so the scale is fixed
        // beforehand.
        back->SetChannelScale(k, 2.0 * in->GetChannelScale(src, true), in->GetChannelOffset(src));
      }
    if (back) {
      back->PrepareLayout();
      back->WriteHeader(0, 0);
    }
    RelativeErrors fileErrors;
    // Stays 0 when an exception is caught below, so every failure ends in the same clean-up.
    int ok = 0;
    try {
      ok = ComputeFile(*in, *force, back.get(), first, last, T, S, s.strainChannels, copied,
                       s.relativeErrors ? &fileErrors : nullptr);
    } catch (const CMatrixException& x) {
      m_report.show(errorText(x.Code()), "Error", kv::MsgIcon::Error);
    } catch (const std::exception& x) {
      // A read or write error of the files themselves.
      m_report.show(inputPath + ": " + x.what(), "Error", kv::MsgIcon::Error);
    }
    in->FreeBuffers();
    in->Close();
    auto closeOutputs = [&] {
      for (CInputfile* f : {force.get(), back.get()})
        if (f) {
          f->FreeBuffers();
          f->Close();
        }
    };
    if (!ok) {
      // Cut short: thrown away, an earlier file of that name stays as it was.
      for (CInputfile* f : {force.get(), back.get()})
        if (f) {
          f->FreeBuffers();
          f->Abort();
        }
      static_cast<void>(m_log.Close());  // the run has failed and said so
      return 0;
    }
    // Starts from the input's record, so whatever is not set below carries over; the output was
    // created with the same file type. Input samples 501 to 1500 become 1 to 1000 here.
    CInputfileinfo written = record;
    written.Directory = dataFolder;
    written.FileName = CFilename(fileNameOf(std::string(force->GetMainPath())));
    written.StartSample = 1;
    // Some formats know their length only once the header is finished at closing: the range
    // written stands in for it, so the record never ends at sample 0.
    const std::uint64_t samples = force->GetSampleCount() > 0 ? force->GetSampleCount() : last - first + 1;
    written.EndSample = written.SampleCount = samples;
    written.ChannelCount = force->GetChannelCount();
    written.SampleRate = force->GetSampleRate(-1);
    written.ChannelNames.clear();
    written.ChannelRates = {0.0};
    written.ChannelSampleCounts = {0};
    // The record and the path are taken while the force file is still open; closeOutputs follows
    // last.
    m_written.push_back(written);
    lastForce = std::string(force->GetMainPath());
    if (s.relativeErrors) {
      errors.push_back(std::move(fileErrors));
      titles.push_back(std::string(record.FileName));
    }
    closeOutputs();
  }
  // A log that cannot be closed properly makes the run fail although the output files are already
  // complete; neither error tables nor a new document are then shown.
  if (!m_log.Close()) {
    m_report.show(kv::format(kv::LoadString(39919).c_str(), std::string(m_log.Path()).c_str()), "Error",
                  kv::MsgIcon::Error);
    return 0;
  }

  if (ui)
    for (std::size_t n = 0; n < errors.size(); ++n)
      if (!ui->ShowRelativeErrors(errors[n], R, titles[n])) break;

  // The type of the document decides what opens: for a project a new project listing all files
  // written, otherwise just the last force file.
  if (m_host && !m_written.empty()) {
    if (dynamic_cast<CProjektDoc*>(&doc)) {
      // The new project lies beside the one it was made from.
      const CFilename source = std::string(projectPath).empty() ? CFilename(std::string(doc.m_folder) + doc.m_title)
                                                                : projectPath;
      std::string ext;
      const std::string base = splitBase(fileNameOf(source), ext);
      const CFilename folder = source.GetDirectory(true);
      // "Bridge.prj" becomes "Bridge_EK.PRJ" in the same folder, or in the data folder if the
      // source path names none.
      OpenProject(*m_host, m_written, CFilename(std::string(folder.empty() ? dataFolder : folder) + base + "_EK.PRJ"));
    } else {
      m_host->OpenDocumentFile(CFilename(lastForce));
    }
  }
  return 1;
}
