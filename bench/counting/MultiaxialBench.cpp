// The multiaxial counting of a 16-channel float LURAN file of 10,000,000 samples: channels 2, 7
// and 13 combined up to order 3 (13 combinations).
//
//   kolvar_bench_multiaxial [--samples=N] [--repeat=R]
//
// In one run, each the best of R repetitions (wall clock), after a warm-up that puts the file in
// the page cache:
//   read      one pass of block reads over every channel of the file
//   combine   ScanChannelRanges + WriteCombinedFiles; must take at most 4 x two read passes
//   count     RunMultiaxialCounting (statistics, rainflow with damage, report, workbook)
//   alone     CRainflowN::ProcessChannel over the combined file's 13 channels; count must take
//             at most 1.5 x this
// The program prints the figures and ratios and exits with 1 when a ratio is exceeded.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/counting/MultiaxialCounting.h"
#include "core/counting/RainflowN.h"
#include "core/dataio/Luran.h"
#include "core/general/Abort.h"
#include "core/general/ChannelCombinations.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "../support/BenchData.h"
#include "../support/Verdict.h"
#include "platform/Parallel.h"

namespace {

// The stride of the interleaved data file as well as the channel count in its header, so writer
// and reader have to share this one constant.
constexpr int kChannels = 16;
std::uint64_t g_samples = 10'000'000;
int g_repeat = 3;
std::filesystem::path g_dir;

// Writes the header through CLuran and the samples directly into BENCH.DTA beside it. Nothing ties
// the two together but these loops, so channel count, sample type and g_samples must agree in both
// halves. A failure ends the program with code 2.
void writeFile(const std::filesystem::path& rms) {
  CLuran f(CFilename(rms), 100);
  if (!f.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true)) std::exit(2);
  f.InitNewFile(0, nullptr, kChannels, g_samples, 0, 0, 2);
  DS_Typ templ;
  // Channel 0 is set up first because it serves as the template for channels 1 to 16.
  f.InitChannel(0, &templ);
  for (int k = 1; k <= kChannels; ++k) {
    f.InitChannel(k, f.Channel(0));
    f.SetChannelDataType(k, 2);
    f.SetChannelFullScale(k, -1000.0, 1000.0);
    f.SetSampleCount(k, g_samples);
  }
  f.SetSampleRate(1000.0, -1);
  f.PrepareLayout();
  f.WriteHeader(0, 0);
  f.Close();
  // Random walks: many turning points on every channel and every combination.
  const int fd = ::open(rms.parent_path().append("BENCH.DTA").c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  std::vector<float> block(static_cast<std::size_t>(kChannels) * 65536);
  std::vector<double> x(kChannels, 0.0);
  // A fixed seed gives the same samples in every run, so figures stay comparable. It must not be
  // 0: the shifts and XORs below would then yield 0 forever.
  std::uint64_t state = 88172645463325252ULL;
  for (std::uint64_t s = 0; s < g_samples;) {
    // The last block is shorter: 10,000,000 samples make 152 blocks of 65,536 and one of 38,528.
    const std::uint64_t n = std::min<std::uint64_t>(65536, g_samples - s);
    for (std::uint64_t j = 0; j < n; ++j)
      for (int c = 0; c < kChannels; ++c) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 53 bits scaled by 2^-53 lie in [0, 1), so each step adds a value in [-10, 10).
        // The factor 0.999 pulls the walk back towards 0; its standard deviation settles near 129,
        // well within the full scale of 1000 set in the header.
        x[c] = 0.999 * x[c] + (static_cast<double>(state >> 11) * 0x1.0p-53 - 0.5) * 20.0;
        block[j * kChannels + c] = static_cast<float>(x[c]);
      }
    if (::write(fd, block.data(), n * kChannels * 4) < 0) std::exit(2);
    s += n;
  }
  ::close(fd);
}

// Returns the shortest round in seconds. Everything inside fn counts, including opening files and
// allocating buffers.
double best(const std::function<void()>& fn) {
  double t = 1e300;
  for (int r = 0; r < g_repeat; ++r) {
    const auto a = std::chrono::steady_clock::now();
    fn();
    t = std::min(t, std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
  }
  return t;
}

// Each call gives a new reader owned by the caller. The header is read before the buffers are
// allocated.
std::unique_ptr<CLuran> openFile(const std::filesystem::path& rms) {
  auto f = std::make_unique<CLuran>(CFilename(rms), 100);
  if (!f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f->ReadHeader(0))
    std::exit(2);
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0) g_samples = std::strtoull(argv[i] + 10, nullptr, 10);
    // At least one round: with none, best() would return 1e300 for every figure, and the ratios of
    // 0.5 and 1 would pass with nothing measured.
    if (std::strncmp(argv[i], "--repeat=", 9) == 0) g_repeat = std::max(1, std::atoi(argv[i] + 9));
  }
  const kvbench::BenchData data("multiaxial");
  g_dir = data.Dir();
  writeFile(g_dir / "BENCH.RMS");

  const double read = best([] {
    auto f = openFile(g_dir / "BENCH.RMS");
    constexpr std::uint64_t kBlock = 8192;
    std::vector<std::vector<double>> data(kChannels, std::vector<double>(kBlock));
    std::vector<double*> out(kChannels);
    for (int c = 0; c < kChannels; ++c) out[c] = data[c].data();
    double sum = 0.0;
    for (std::uint64_t p = 1; p <= g_samples; p += kBlock) {
      // Positions count from 1, hence the + 1. The last block starts at 9,994,241 and holds 5,760
      // samples.
      const std::uint64_t n = std::min(kBlock, g_samples - p + 1);
      f->ReadBlockPhysical(p, n, out.data());
      sum += data[kChannels - 1][n - 1];
    }
    // Makes the result of the reads matter, so that the summing can't be dropped as unused.
    if (sum == 12345.678) std::puts("");
  });

  CMultiaxialProject project;
  project.projectDirectory = g_dir.string() + "/";
  project.documentPath = (g_dir / "BENCH.PRJ").string();
  CInputfileinfo r;
  r.FileName = "BENCH.RMS";
  r.FormatCode = 100;
  r.FileKind = 2;
  r.StartSample = 1;
  r.EndSample = g_samples;
  r.SampleCount = g_samples;
  r.SampleRate = 1000.0;
  project.files.push_back(r);
  project.damageSettings.Flags = 0x82;
  // The leading 0 is not one of the combined channels 2, 7 and 13; listB holds nothing but such an
  // entry.
  const std::vector<int> listA{0, 2, 7, 13}, listB{0};
  WeightTable table;
  std::vector<int> map;
  // w, the number of combinations, sizes the range tables here and the channel list of the count
  // alone below.
  const unsigned w = static_cast<unsigned>(BuildChannelCombinations(nullptr, table, &map, 3, 3));
  kv::NullProgressSink sink;
  kv::StderrUserReport report;
  CAbort progress(sink, report);
  // Declared outside the timed rounds, as is multi, because the counting after them works on what
  // the last round left.
  RangeTable mx = MakeRangeTable(1, w), mn = MakeRangeTable(1, w);
  std::unique_ptr<CRain_Multi> multi;

  // The two parts keep their own minima, perhaps from different rounds, so they need not add up to
  // combine, which also includes building the tables and the CRain_Multi.
  double scan = 1e300, write = 1e300;
  // Every round starts from new tables and a new object, so no round profits from the one before.
  // The scan comes first, as its ranges are passed on to the writing.
  const double combine = best([&] {
    mx = MakeRangeTable(1, w);
    mn = MakeRangeTable(1, w);
    multi = std::make_unique<CRain_Multi>(project, &progress, table, map, listA, listB, w, 0.0, 0);
    const auto a = std::chrono::steady_clock::now();
    if (!multi->ScanChannelRanges(mx, mn)) std::exit(3);
    const auto b = std::chrono::steady_clock::now();
    if (!multi->WriteCombinedFiles(mx, mn, "b")) std::exit(3);
    const auto c = std::chrono::steady_clock::now();
    scan = std::min(scan, std::chrono::duration<double>(b - a).count());
    write = std::min(write, std::chrono::duration<double>(c - b).count());
  });
  const double count = best([&] {
    if (!multi->RunMultiaxialCounting("", listA, 1, mx, mn)) std::exit(4);
  });
  // Must follow the rounds above: it opens the combined file and takes the class, damage and
  // combined records from multi.
  const double alone = best([&] {
    auto f = openFile(g_dir / "BENCH_MULTI.RMS");
    // Entry g is channel g, from 0 to w, so 14 entries for 13 combinations.
    std::vector<unsigned> channels(w + 1);
    for (unsigned g = 0; g <= w; ++g) channels[g] = g;
    // Copied anew each round, so ProcessChannel gets its own records and multi's stay as they are.
    std::vector<CMainClassInfo> classes = multi->ClassRecords();
    CRainflowN rf(64, nullptr, f.get(), &channels, &classes, multi->DamageRecords(),
                  &multi->CombinedRecords().front(), "", nullptr, "Rainflow");
    CEvaluationArgs a;
    a.First = 1;
    a.Last = g_samples;
    if (rf.ProcessChannel(a) != 0) std::exit(5);
  });

  std::printf("read pass (16 channels): %.1f ms\n", read * 1e3);
  std::printf("scan + combined files (%u combinations): %.1f ms, of which the scan %.1f ms, the combined files %.1f ms\n",
              w, combine * 1e3, scan * 1e3, write * 1e3);
  std::printf("multiaxial counting: %.1f ms, counting the combined file alone %.1f ms\n", count * 1e3, alone * 1e3);
  kvbench::Verdict verdict;
  // The scan and the combination run on the workers.
  verdict.AtMost("scan + combined files / two read passes", read > 0 ? combine / (2.0 * read) : 0.0, 4.0,
                 kv::workerCount());
  verdict.AtMost("multiaxial counting / counting the combined file alone", alone > 0 ? count / alone : 0.0, 1.5,
                 kv::workerCount());
  return verdict.ExitCode();
}
