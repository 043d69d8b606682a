// The combination steps of the multiaxial counting: the range scan, the combined files and the
// result settings of the combined channels.
#include "core/counting/MultiaxialCounting.h"

#include <algorithm>
#include <cmath>

#include "core/counting/MultiaxialCombiner.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/InputfileDamage.h"
#include "core/dataio/Luran.h"
#include "core/dataio/RPCFile.h"
#include "core/general/Abort.h"
#include "core/general/ReportFile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kReadShared = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kCreate =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

// The progress of sample j of first..last, as the bar shows it.
int percentOf(std::uint64_t j, std::uint64_t first, std::uint64_t last) {
  // Counts j itself as done, so the last sample gives 100, and j = 50 of 1..200 gives 25. Callers
  // need last >= first, since last = first - 1 would make the divisor 0.
  const double p = static_cast<double>(j - first + 1) / static_cast<double>(last - first + 1) * 100.0;
  return static_cast<std::int16_t>(p);
}

// The half range the full scale of a combined channel is built on: the larger extreme / 9.9,
// 1 for a channel that stays 0.
double fullScaleUnit(double maximum, double minimum) {
  // Extremes of 99 and -49.5 give 10. The full scale of -10 to 10 times this unit is then -100 to
  // 100, with the peak at 99 % of it.
  const double m = std::max(std::fabs(maximum), std::fabs(minimum)) / 9.9;
  // A unit of 0 would make a full scale without width.
  return m == 0.0 ? 1.0 : m;
}

}  // namespace

RangeTable MakeRangeTable(std::size_t files, std::size_t columns) {
  return RangeTable(files + 1, std::vector<double>(columns + 1, 0.0));
}

std::string MakeMultiFileName(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return "_MULTI" + fileName;
  return fileName.substr(0, dot) + "_MULTI" + fileName.substr(dot);
}

std::string FormatChannelCell(int number, bool rightAligned) {
  return kv::format(rightAligned ? "%4i\t" : "%-4i\t", number);
}

int CombinedChannelLimit(int fileTypeCode) {
  switch (fileTypeCode) {
    case FT_RPC:
    case FT_RPC_LAYOUT:
    case FT_RPC_RESULT:
    case FT_RPC_MATRIX: return CRPCFile::kMaxChannels;
    default: return CLuran::kMaxChannels;
  }
}

// Project, lists, map and weights are held by reference and must outlive the object. Any keep
// value other than 1 counts as off.
CRain_Multi::CRain_Multi(const CMultiaxialProject& project, CAbort* progress,
                         const WeightTable& weights, const std::vector<int>& singleMap,
                         const std::vector<int>& listA, const std::vector<int>& listB,
                         unsigned combinations, double rangeMargin, int keep)
    : m_project(project),
      m_progress(progress),
      m_w(combinations),
      m_listA(listA),
      m_listB(listB),
      m_weights(weights),
      m_singleMap(singleMap),
      m_rangeMargin(rangeMargin),
      m_keep(keep == 1 ? 1 : 0) {
  if (m_progress) m_progress->EnableCancel(true);
  // With keep off the combiner gets an empty list B, so its column count agrees with
  // CombinedChannelCount. It copies what it needs, so the temporary list may go.
  m_combiner = std::make_unique<Combiner>(weights, m_w, listA, m_keep ? listB : std::vector<int>{});
}

// Defined here, where Combiner is a complete type, which the unique_ptr member needs to delete it.
CRain_Multi::~CRain_Multi() = default;

unsigned CRain_Multi::CombinedChannelCount() const {
  // List B counts from 1, so a size of 4 adds 3 columns. The size test keeps the unsigned
  // subtraction from wrapping on an empty list.
  return m_w + (m_keep && m_listB.size() > 1 ? static_cast<unsigned>(m_listB.size() - 1) : 0u);
}

CFilename CRain_Multi::sourcePath(std::size_t k) const {
  return CFilename(m_project.projectDirectory + m_project.files[k].FileName);
}

CFilename CRain_Multi::combinedPath(std::size_t k) const {
  return CFilename(m_project.projectDirectory + MakeMultiFileName(m_project.files[k].FileName));
}

std::unique_ptr<CInputfile> CRain_Multi::openProjectFile(std::size_t k) const {
  std::unique_ptr<CInputfile> f(CreateInputFile(sourcePath(k), 0));
  if (!f || !f->Open(kReadShared, true) || !f->ReadHeader(0)) return nullptr;
  return f;
}

void CRain_Multi::skipFile(std::size_t k, const CFilename& path, const char* step) {
  (void)k;
  m_skipped.push_back(path);
  if (m_project.log) {
    m_project.log->WriteOpenError(path, 1);
    m_project.log->WriteText(kv::format("%s: file skipped\n", step));
  }
}

// Works in three passes: seed the rows from one sample, widen them block by block through the
// combiner's Extremes, then add the margin. Row 0 is widened but never reset, so the tables must
// arrive zeroed, as MakeRangeTable makes them. A cancel leaves them partly filled and without the
// margin.
int CRain_Multi::ScanChannelRanges(RangeTable& maxima, RangeTable& minima) {
  const std::size_t files = m_project.files.size();
  const unsigned columns = CombinedChannelCount();
  if (files == 0 || maxima.size() < files + 1 || minima.size() < files + 1) return 0;
  for (std::size_t r = 0; r <= files; ++r)
    if (maxima[r].size() < columns + 1 || minima[r].size() < columns + 1) return 0;
  if (m_progress) m_progress->Restart(35524, 255);

  // Seed every file's row with the first step of the first file; row 0 keeps 0, so the
  // extremes over all files always include 0.
  {
    const CInputfileinfo& r = m_project.files[0];
    if (m_progress) m_progress->BeginFilePair(sourcePath(0), CFilename(""));
    std::unique_ptr<CInputfile> f = openProjectFile(0);
    if (!f) return 0;
    // Refused before any file is written: the combined files could not hold the channels.
    const int limit = CombinedChannelLimit(f->GetFileType());
    if (columns > static_cast<unsigned>(limit)) {
      kv::userReport().show(kv::LoadString(39825) + std::to_string(columns),
                            "Error", kv::MsgIcon::Error, kv::MsgButtons::Ok);
      return 0;
    }
    f->AllocateBuffers(nullptr, 0, 0);
    std::vector<double> seed(static_cast<std::size_t>(columns) + 1, 0.0);
    m_combiner->Read(*f, r.StartSample, 1);
    m_combiner->CombineStep(0, seed.data());
    // A file skipped later keeps this seed, so its maximum and minimum stay equal and the margin
    // adds nothing.
    for (std::size_t k = 0; k < files; ++k)
      for (unsigned g = 1; g <= columns; ++g) maxima[k + 1][g] = minima[k + 1][g] = seed[g];
    f->FreeBuffers();
    f->Close();
  }

  for (std::size_t k = 0; k < files; ++k) {
    const CInputfileinfo& r = m_project.files[k];
    if (m_progress) m_progress->BeginFilePair(sourcePath(k), CFilename(""));
    std::unique_ptr<CInputfile> f = openProjectFile(k);
    if (!f) {
      skipFile(k, sourcePath(k), "Multiaxial ranges");
      continue;
    }
    f->AllocateBuffers(nullptr, 0, 0);
    double* mx = maxima[k + 1].data();
    double* mn = minima[k + 1].data();
    const std::uint64_t first = r.StartSample, last = r.EndSample;
    const std::uint64_t block = m_combiner->BlockLength();
    for (std::uint64_t j = first; j <= last && last >= first; j += block) {
      // Both ends are inclusive: samples 1 to 100000 in blocks of 65536 give 65536 and then 34464
      // samples.
      const std::uint64_t count = std::min<std::uint64_t>(block, last - j + 1);
      if (m_progress && m_progress->SetPercent(percentOf(j + count - 1, first, last))) {
        f->Close();
        return 0;
      }
      m_combiner->Read(*f, j, count);
      m_combiner->Extremes(count, mx, mn);
    }
    for (unsigned g = 1; g <= columns; ++g) {
      maxima[0][g] = std::max(maxima[0][g], mx[g]);
      minima[0][g] = std::min(minima[0][g], mn[g]);
    }
    f->FreeBuffers();
    f->Close();
  }

  for (std::size_t row = 0; row <= files; ++row)
    for (unsigned g = 1; g <= columns; ++g) {
      // Each side gets 3 % of the range: -100 to 100 becomes -106 to 106. This comes last, since a
      // margin added inside the file loop would enter row 0 through the merge and then be widened
      // again.
      const double d = std::fabs(0.03 * (maxima[row][g] - minima[row][g]));
      maxima[row][g] += d;
      minima[row][g] -= d;
    }
  return 1;
}

// Needs the tables ScanChannelRanges filled: row k + 1 scales file k, and row 0 sets the class
// limits shared by all files. An unreadable source costs only its own file and the return value,
// whereas a failed creation or a cancel ends the run with the finished files kept.
int CRain_Multi::WriteCombinedFiles(RangeTable& maxima, RangeTable& minima,
                                    const std::string& title) {
  const std::size_t files = m_project.files.size();
  const unsigned columns = CombinedChannelCount();
  const std::size_t countA = m_listA.size() > 0 ? m_listA.size() - 1 : 0;
  const std::size_t countB = m_keep && m_listB.size() > 1 ? m_listB.size() - 1 : 0;
  if (maxima.size() < files + 1 || minima.size() < files + 1) return 0;
  int result = 1;
  bool settingsBuilt = !m_records.empty();
  std::vector<bool> written(files, false);
  // Files left out here sit out the evaluations, so the damage file keeps its files in order.
  auto markWritten = [&] {
    // With no records built yet this does nothing; otherwise 2 marks a written file and 0 one left
    // out.
    for (std::size_t k = 0; k < files && k < m_records.size(); ++k)
      m_records[k].FileKind = written[k] ? 2 : 0;
  };

  for (std::size_t k = 0; k < files; ++k) {
    const CInputfileinfo& r = m_project.files[k];
    std::unique_ptr<CInputfile> in = openProjectFile(k);
    if (!in) {
      skipFile(k, sourcePath(k), "Multiaxial combined files");
      result = 0;
      continue;
    }
    in->AllocateBuffers(nullptr, 0, 0);
    CFilename name(MakeMultiFileName(r.FileName));
    std::unique_ptr<CInputfile> out(CreateOutputFile(m_project.projectDirectory, name, in->GetFileType()));
    // The limit is tested again on the created file, because the scan tested only the type of the
    // first project file.
    if (!out || static_cast<int>(columns) > CombinedChannelLimit(out->GetFileType()) ||
        !out->Open(kCreate, true)) {
      if (m_project.log) m_project.log->WriteOpenError(combinedPath(k), 0);
      markWritten();
      return 0;
    }
    if (m_progress) m_progress->BeginFilePair(sourcePath(k), out->GetMainPath());

    const std::uint64_t first = r.StartSample, last = r.EndSample;
    const std::uint64_t samples = last >= first ? last - first + 1 : 0;
    out->InitNewFile(0, nullptr, static_cast<int>(columns), samples, 400, 0, 1);
    // A copy, not a pointer: channel 0 of the output may be the source, and it is itself
    // initialised from this template next.
    const DS_Typ templ = in->GetChannelCount() >= 1 ? *in->Channel(1) : *out->Channel(0);
    out->InitChannel(0, &templ);
    for (unsigned g = 1; g <= columns; ++g) {
      out->InitChannel(static_cast<int>(g), &templ);
      out->SetChannelDataType(static_cast<int>(g), 1);
      const double m = fullScaleUnit(maxima[k + 1][g], minima[k + 1][g]);
      out->SetChannelFullScale(static_cast<int>(g), -10.0 * m, 10.0 * m);
      out->SetSampleCount(static_cast<int>(g), samples);
      if (g <= m_w) {
        out->SetChannelName(static_cast<int>(g), kv::format("Kanal %d", g));
        out->SetChannelUnit(static_cast<int>(g), kv::format("Einheit_%d", g));
      }
    }
    // Single-channel combinations keep the name and unit of their measured channel.
    for (std::size_t h = 1; h <= countA && h < m_singleMap.size(); ++h) {
      const int g = m_singleMap[h];
      // A map entry outside 1..m_w names no combination and is passed over. Otherwise the measured
      // channel's name and unit replace the numbered ones set above.
      if (g < 1 || static_cast<unsigned>(g) > m_w) continue;
      out->SetChannelName(g, in->GetChannelName(m_listA[h], 0));
      out->SetChannelUnit(g, in->GetChannelUnit(m_listA[h], 0));
    }
    for (std::size_t j = 1; j <= countB; ++j) {
      // Carried channels follow the combinations: with m_w = 3, list entry 1 is column 4.
      const int c = static_cast<int>(m_w + j);
      out->SetChannelName(c, in->GetChannelName(m_listB[j], 0));
      out->SetChannelUnit(c, in->GetChannelUnit(m_listB[j], 0));
    }
    out->SetSampleRate(in->GetSampleRate(-1), -1);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    out->AllocateBuffers(nullptr, 0, 0);
    if (m_progress) m_progress->RestartText(title, 0xFF00);

    const std::uint64_t block = m_combiner->BlockLength();
    for (std::uint64_t j = first; j <= last && samples > 0; j += block) {
      const std::uint64_t count = std::min<std::uint64_t>(block, last - j + 1);
      if (m_progress && m_progress->SetPercent(percentOf(j + count - 1, first, last))) {
        // The file cut short is thrown away: a file of its name from before stays as it was.
        out->FreeBuffers();
        out->Abort();
        in->Close();
        markWritten();
        return 0;
      }
      m_combiner->Read(*in, j, count);
      m_combiner->Combine(count);
      // The output counts from 1 whatever the source range: with first = 1001, the block at 1001
      // goes to step 1. The pointers lead into the combiner's buffers, which the next Read and
      // Combine overwrite, so each block is handed over before the loop goes on.
      out->WriteSteps(j - first + 1, count, m_combiner->Outputs(), 0);
    }
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    // Done once, with the first file that gets this far and while it is still open, because the
    // class limits take it as an argument. They use row 0, the ranges over all files.
    if (!settingsBuilt) {
      BuildResultSettings(m_project.classCount, *out);
      SetClassLimitsWithMargin(static_cast<unsigned>(m_project.classCount), out.get(), m_classInfos,
                               minima[0].data(), maxima[0].data(),
                               static_cast<float>(m_rangeMargin));
      settingsBuilt = true;
    }
    out->FreeBuffers();
    out->Close();
    in->FreeBuffers();
    in->Close();
    // Set only after the file is closed, so one cut short by a cancel counts as left out.
    written[k] = true;
  }
  markWritten();
  return result;
}

// Makes one record per project file, including those not written, and leaves it to markWritten to
// correct FileKind afterwards. Earlier settings are cleared first, so another call adds no
// duplicates.
int CRain_Multi::BuildResultSettings(int classCount, CInputfile& combined) {
  (void)combined;
  m_records.clear();
  for (const CInputfileinfo& r : m_project.files) {
    CInputfileinfo c;
    c.FileName = MakeMultiFileName(r.FileName);
    c.Directory = m_project.projectDirectory;
    c.Description = r.Description;
    c.FormatCode = r.FormatCode;
    c.FileKind = 2;
    c.StartSample = 1;
    // The combined file starts at 1: source samples 1001 to 3000 become 1 to 2000, and a reversed
    // range gives 0.
    c.EndSample = r.EndSample >= r.StartSample ? r.EndSample - r.StartSample + 1 : 0;
    c.SampleCount = r.EndSample;
    c.SampleRate = r.SampleRate;
    // Only the combinations are counted here; channels carried over from list B get no class or
    // damage record below either.
    c.ChannelCount = static_cast<std::int32_t>(m_w);
    c.Factor = r.Factor;
    m_records.push_back(std::move(c));
  }
  m_damageParams.clear();
  m_classInfos.clear();
  for (unsigned g = 1; g <= m_w; ++g) {
    if (g == 1)
      m_damageParams.emplace_back();
    else
      m_damageParams.emplace_back(&m_damageParams.front());
    CMainClassInfo ci;
    ci.ClassCount = classCount;
    ci.EmptyMarginPercent = 1.0;
    m_classInfos.push_back(ci);
  }
  m_damCalc = std::make_unique<CDamCalc>();
  // These three settings come from the project; time base, reference file and digits are fixed
  // here.
  m_damCalc->Relative = m_project.damageSettings.Relative;
  m_damCalc->Text = m_project.damageSettings.Text;
  m_damCalc->Flags = m_project.damageSettings.Flags;
  m_damCalc->TimeBase = 1.0;
  m_damCalc->ReferenceFile = 0;
  m_damCalc->Digits = 4;
  return 1;
}
