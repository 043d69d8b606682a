/*
 * Works on matrix files in two ways: it writes a copy in which chosen elements are zero, and it
 * exports chosen elements as tab-separated text tables. WriteZeroedCopy edits only the duplicate,
 * so the source keeps its values. ExportSpectra writes one .SMA file per input, with one table
 * after another for the elements that have data. Both report problems through the caller's
 * UserReport and return a count-like result, where 0 means nothing was written successfully.
 */
#include "core/frequency/MatrixFileTools.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

// The suffix goes before the extension: "a.dat" becomes "a_DEL.dat", and "a" becomes "a_DEL".
CFilename ZeroedCopyName(const CFilename& source) {
  const std::size_t dot = source.ExtensionDot();
  if (dot == std::string::npos) return CFilename(source + "_DEL");
  return CFilename(source.substr(0, dot) + "_DEL" + source.substr(dot));
}

int WriteZeroedCopy(const CFilename& source, const std::vector<MatrixElement>& elements, kv::UserReport& report,
                    CFilename* copyPath) {
  const CFilename copy = ZeroedCopyName(source);
  if (copyPath) *copyPath = copy;
  // remove is false when the copying itself failed and true once the copy exists. The removal has
  // its own error code, so a failure there neither throws nor suppresses the message.
  auto fail = [&](bool remove) {
    if (remove) {
      std::error_code ec;
      std::filesystem::remove(copy.ToPath(), ec);
    }
    report.show(copy + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return 0;
  };
  std::error_code ec;
  kv::copyFile(source.ToPath(), copy.ToPath(), std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return fail(false);
  std::unique_ptr<CInputfile> f(CreateInputFile(copy, 0));
  if (!f || !f->Open(CFile::modeReadWrite | CFile::typeBinary, false) || !f->ReadHeader(0)) return fail(true);
  f->AllocateBuffers(nullptr, 0, 0);
  const int lines = f->GetLines();
  if (lines <= 0) return fail(true);
  const std::vector<double> zeros(static_cast<std::size_t>(lines), 0.0);
  for (const auto& [row, column] : elements) {
    // Elements outside the matrix are skipped and do not make the call fail.
    if (row < 1 || column < 1 || row > f->GetRows() || column > f->GetColumns()) continue;
    f->WriteCountMatrix(row, column, zeros.data(), zeros.data(), nullptr);
  }
  f->FreeBuffers();
  f->Close();
  return 1;
}

int ExportSpectra(const std::vector<CFilename>& files, const std::vector<MatrixElement>& elements,
                  const SpectrumDisplay& display, int filter, kv::UserReport& report) {
  int written = 0;
  for (const CFilename& file : files) {
    const std::size_t dot = file.ExtensionDot();
    const CFilename name((dot == std::string::npos ? std::string(file) : file.substr(0, dot)) + ".SMA");
    kv::TextFileWriter out;
    if (!out.open(name.ToPath(), kv::TextFileWriter::Mode::Replace)) {
      // The first output that cannot be opened ends the whole export; the result counts the files
      // finished before it.
      report.show(name + kv::LoadString(39852), "WARNING", kv::MsgIcon::Warning);
      return written;
    }
    std::unique_ptr<CInputfile> f(OpenInputFile(file, 0, report));
    if (f) f->AllocateBuffers(nullptr, 0, 0);
    // Without an input these values fall back to 0, and the element loop ends before its first
    // step.
    const int lines = f ? f->GetLines() : 0;
    const double df = f ? f->GetSampleRate(-1) : 0.0;
    const int windowCode = f ? f->GetWindowTypeCode() : 0;
    std::vector<double> b1(static_cast<std::size_t>(std::max(lines, 0))), b2(b1.size());
    for (const auto& [row, column] : elements) {
      if (!f || lines <= 0) break;
      double *re = nullptr, *im = nullptr;
      f->ReadCountMatrix(row, column, &re, &im, nullptr);
      if (!re || !im) continue;
      // The two calls below work on these copies, and the table is printed from them. The buffers
      // are reused, so both must be refilled for each element.
      std::copy(re, re + lines, b1.begin());
      std::copy(im, im + lines, b2.begin());
      ComputeBandValues(b1.data(), b2.data(), lines, 0, lines, windowCode, df, filter);
      ConvertSpectrum(b1.data(), b2.data(), lines, 0, lines, windowCode, df, display);
      // kind indexes this list directly, so entry 0 is only a filler. A kind outside 1 to 4 writes
      // no title line.
      static const char* const titles[] = {"", "Powerspectrumdensity\n", "Powerspectrum\n",
                                           "Amplitudenspectrumdensity\n", "Amplitudenspectrum\n"};
      if (display.kind >= 1 && display.kind <= 4) out.write(titles[display.kind]);
      if (display.displayMode == 4) out.write("Frequency\tReal\tImaginär\t\n");
      else if (display.displayMode == 8) out.write("Frequency\tAmplitude\tPhase\t\n");
      else out.write("Frequency\tAmplitude\t\t\n");
      std::string text;
      // Line j stands at frequency j * df, so with a spacing of 0.5 the fourth row is 1.5. The b2
      // column is written in every display mode, even where the heading names only an amplitude.
      for (int j = 0; j < lines; ++j)
        text += kv::format("%.8G\t", j * df) + kv::format("%.8G\t", b1[static_cast<std::size_t>(j)]) +
                kv::format("%.8G", b2[static_cast<std::size_t>(j)]) + "\n";
      out.write(text);
    }
    // A file counts only if closing it succeeds.
    if (out.close()) ++written;
  }
  return written;
}
