// The conversion to Excel of a 16-channel RPC III file of 150,000 samples against writing the
// same cells straight: every row of the sheet (the two header rows, the time column and the 16
// value columns) as the cell markup a sheet holds, each number in its shortest exact form,
// written to a file with plain buffered writes, from memory. That is the least any workbook of
// these cells costs; the conversion adds the reading of the file, the workbook writer (its
// compression above all) and the sheet bookkeeping, and may take at most 10 times as long. The
// workbook writer alone, from memory, is timed beside it and its share printed. Three
// repetitions of each, under a minute in all.
//
//   kolvar_bench_shell [--samples=N] [google benchmark options]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/BenchRpcSeries.h"
#include "../support/RatioReporter.h"
#include "../support/BenchData.h"
#include "../support/Verdict.h"
#include "core/dataio/RPCFile.h"
#include "core/filetools/ExcelConversion.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/DS_Typ.h"
#include "office/WorkbookStream.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

namespace {

constexpr int kChannels = 16;
std::uint64_t g_samples = 150'000;
std::filesystem::path g_dir;
std::vector<std::vector<double>> g_values;  // the file's physical values, for the writer alone

std::filesystem::path rpcPath() { return g_dir / "SERIES.RSP"; }

// The values as the conversion reads them, so that both write the same cells.
bool readValues() {
  CRPCFile f{CFilename(rpcPath())};
  if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f.ReadHeader(0)) return false;
  f.AllocateBuffers(nullptr, 0, 0);
  g_values.assign(kChannels + 1, std::vector<double>(g_samples));
  for (std::uint64_t k = 0; k < g_samples; ++k) g_values[0][k] = static_cast<double>(k) / 1024.0;
  std::vector<double*> out(kChannels);
  for (int c = 0; c < kChannels; ++c) out[c] = g_values[c + 1].data();
  return f.ReadBlockPhysical(1, g_samples, out.data()) == g_samples;
}

void BM_WorkbookWriterAlone(benchmark::State& state) {
  const std::vector<std::string> names(kChannels + 1, "Channel"), units(kChannels + 1, "[unit]");
  for (auto _ : state) {
    kv::office::WorkbookStream book;
    if (!book.open(g_dir / "WRITER.xlsx") || !book.addSheet("Values # 1") || !book.writeTextRow(0, names, true) ||
        !book.writeTextRow(1, units, true)) {
      state.SkipWithError("workbook");
      return;
    }
    constexpr std::size_t kBlock = 16384;
    std::vector<const double*> cols(kChannels + 1);
    for (std::size_t r = 0; r < g_samples; r += kBlock) {
      const std::size_t n = std::min<std::size_t>(kBlock, g_samples - r);
      for (int c = 0; c <= kChannels; ++c) cols[c] = g_values[c].data() + r;
      book.writeNumberRows(2 + r, n, cols);
    }
    if (!book.close()) state.SkipWithError("close");
  }
}

// The column letters of a cell reference ("A", "Q").
std::string columnName(int c) {
  std::string name;
  for (++c; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
  return name;
}

void BM_CellsStraight(benchmark::State& state) {
  std::vector<std::string> columns;
  for (int c = 0; c <= kChannels; ++c) columns.push_back(columnName(c));
  for (auto _ : state) {
    std::FILE* f = std::fopen((g_dir / "STRAIGHT.xml").c_str(), "wb");
    if (!f) {
      state.SkipWithError("cannot write the cells");
      return;
    }
    std::string row;
    char number[32];
    for (std::size_t r = 0; r < g_samples + 2; ++r) {
      const std::string at = std::to_string(r + 1);
      row = "<row r=\"" + at + "\">";
      for (int c = 0; c <= kChannels; ++c) {
        row += "<c r=\"" + columns[static_cast<std::size_t>(c)] + at;
        if (r < 2) {
          row += "\" t=\"inlineStr\"><is><t>";
          row += r == 0 ? "Channel" : "[unit]";
          row += "</t></is></c>";
        } else {
          const auto end = std::to_chars(number, number + sizeof number, g_values[static_cast<std::size_t>(c)][r - 2]).ptr;
          row += "\"><v>";
          row.append(number, end);
          row += "</v></c>";
        }
      }
      row += "</row>";
      std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
  }
}

void BM_ConvertToExcel(benchmark::State& state) {
  CKolvarDoc doc;
  doc.m_folder = CFilename(g_dir.string() + "/");
  CInputfileinfo r;
  r.FileName = "SERIES.RSP";
  r.FormatCode = 300;
  r.StartSample = 1;
  r.EndSample = g_samples;
  doc.m_files.push_back(r);
  doc.m_channels = {0};
  for (unsigned c = 1; c <= kChannels; ++c) doc.m_channels.push_back(c);
  kv::NullProgressSink progress;
  kv::StderrUserReport report;
  for (auto _ : state) {
    std::filesystem::remove(g_dir / "SERIES_ex.XLSx");
    const CExcelConversionResult out = ConvertToExcel(doc, progress, report);
    if (out.written != 1) state.SkipWithError("conversion");
  }
}

BENCHMARK(BM_CellsStraight)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_WorkbookWriterAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ConvertToExcel)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0) g_samples = std::strtoull(argv[i] + 10, nullptr, 10);
    else args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  kvbench::BenchData data("shell");
  g_dir = data.Dir();
  kvbench::WriteRpcSeries(rpcPath(), kChannels, g_samples);
  if (!readValues()) {
    std::fprintf(stderr, "the RPC III input cannot be read back\n");
    return 2;
  }
  benchmark::Initialize(&n, args.data());
  kvbench::RatioReporter reporter({"CellsStraight", "WorkbookWriterAlone", "ConvertToExcel"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const kvbench::Timing c = reporter["CellsStraight"], b = reporter["WorkbookWriterAlone"],
                        r = reporter["ConvertToExcel"];
  std::printf("cells written straight %.0f ms, workbook writer alone %.0f ms (CPU %.0f), conversion to "
              "Excel %.0f ms (CPU %.0f); the writer alone is %.0f %% of the conversion\n",
              c.real, b.real, b.cpu, r.real, r.cpu, r.real > 0.0 ? 100.0 * b.real / r.real : 0.0);
  kvbench::Verdict verdict;
  verdict.AtMost("conversion / cells written straight", r.real / c.real, 10.0, 1);
  return verdict.ExitCode();
}
