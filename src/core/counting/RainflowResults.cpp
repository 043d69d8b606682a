// The result files and logs of a counting run: the writers of the run's outputs, the marker
// file, one channel's results, the log fields and the collectives built from the matrices.
#include "core/counting/RainflowN.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>

#include "core/counting/ClassRange.h"
#include "core/counting/DamCalc.h"
#include "core/counting/DamageReport.h"
#include "core/counting/RainflowCounter.h"
#include "core/counting/RainflowShared.h"
#include "core/counting/SchadFile.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/RPCFile.h"
#include "core/general/Abort.h"
#include "core/general/Damage.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/ReportFile.h"
#include "platform/FileFaults.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

using namespace rainflow;

std::string CRainflowN::FormatLogField(double value, bool rightAligned) {
  return kv::format(rightAligned ? "%4f\t" : "%-4f\t", value);
}

void CRainflowN::LogTurningPointStatus(int status, int channel) {
  if (!m_log) return;
  if (status == RF_STATUS_INVALID_SAMPLE) {
    // Always logged: the channel's matrix stays empty for a reason the person must see.
    m_log->WriteText(kv::LoadString(35431));
    m_log->WriteText(kv::format("%d: ", channel));
    m_log->WriteText(kv::LoadString(35433));
    return;
  }
  if (!(m_options & RF_OPT_SEARCH_ERRORS)) return;
  if (status != -1 && status != -2) return;
  m_log->WriteText(kv::LoadString(35431));
  m_log->WriteText(kv::format("%d: ", channel));
  m_log->WriteText(kv::LoadString(status == -1 ? 35428 : 35429));
}

void CRainflowN::closeWriters() {
  std::unique_lock lock(m_writersLock);
  if (m_xml) {
    m_xml->WriteXmlFooter();
    m_xml->Close();
    m_xml.reset();
  }
  if (m_fixed) {
    m_fixed->Close();
    m_fixed.reset();
  }
  if (m_tab) {
    m_tab->Close();
    m_tab.reset();
  }
}

int CRainflowN::openWriters(int outputFlags, int resultType, const char* headerSuffix,
                            std::uint64_t sampleCount, const std::string& name1,
                            const std::string& name2, bool withHeaders) {
  m_fixed.reset();
  m_tab.reset();
  m_xml.reset();
  if (!(outputFlags & ~(RF_OUT_FIXED | RF_OUT_TAB))) return 1;
  auto failed = [&]() {
    if (logOpen(m_log)) m_log->WriteText(kv::LoadString(35427));
    return 0;
  };
  const CFilename path = m_result ? m_result->GetMainPath() : CFilename();
  auto open = [&](std::unique_ptr<CFestFile>& w, int mode, int type) {
    w = std::make_unique<CFestFile>(path, mode, type, static_cast<int>(m_n), name1, name2,
                                    sampleCount);
    if (!m_result || !w->OpenForWrite()) {
      w.reset();
      return false;
    }
    return true;
  };
  if ((outputFlags & RF_OUT_TAB) && !open(m_tab, FEST_MODE_TAB, resultType)) return failed();
  if ((outputFlags & RF_OUT_FIXED) && !open(m_fixed, FEST_MODE_FIXED, resultType)) return failed();
  if ((outputFlags & RF_OUT_XML) && !open(m_xml, FEST_MODE_XML, 0)) return failed();
  if (withHeaders) {
    if (m_fixed) m_fixed->WriteHeader(headerSuffix);
    if (m_tab) m_tab->WriteHeader(headerSuffix);
    if (m_xml && m_channels)
      m_xml->WriteXmlHeader(static_cast<int>(m_channels->size()) - 1);
  }
  return 1;
}

int CRainflowN::OpenOutputs(std::uint64_t first, std::uint64_t last, int outputFlags,
                            const std::string& name1, const std::string& name2) {
  if (!openWriters(outputFlags, FEST_RESULT_RAINFLOW, ".RAI", last - first + 1, name1, name2,
                   true))
    return 0;
  if (m_damageFile) m_damageFile->BeginFile(static_cast<double>(last - first + 1));
  if (m_markerFile) openMarkerFile(last);
  return 1;
}

bool CRainflowN::openMarkerFile(std::uint64_t last) {
  m_markerOpen = false;
  if (!m_result) return false;
  m_markerPath = markerPathOf(m_result->GetMainPath());
  // A new file only: an existing marker file of another run is never overwritten.
  std::FILE* f = kv::failsByInjection(kv::FileOp::Write) ? nullptr : std::fopen(m_markerPath.ToPath().c_str(), "w+bx");
  if (!f) return false;
  m_markers.assign(static_cast<std::size_t>(last) + 6, 0);
  bool ok = std::fwrite(m_markers.data(), 1, m_markers.size(), f) == m_markers.size();
  if (std::fclose(f) != 0) ok = false;
  m_markerOpen = ok;
  return ok;
}

void CRainflowN::finishMarkerFile() {
  if (!m_markerOpen) return;
  m_markerOpen = false;
  const std::uint64_t N = m_input ? m_input->GetSampleCount(-1) : 0;
  std::uint32_t marked = 0;
  for (std::uint64_t i = 1; i <= N + 1 && i < m_markers.size(); ++i)
    if (m_markers[i] == 1) ++marked;
  const std::size_t at = static_cast<std::size_t>(N) + 2;
  if (m_markers.size() < at + 4) m_markers.resize(at + 4, 0);
  for (int b = 0; b < 4; ++b) m_markers[at + b] = static_cast<std::uint8_t>(marked >> (8 * b));
  // The run's own new file, completed in place; one that cannot be completed is removed and
  // named, so no marker file with a wrong count is left.
  std::FILE* f = std::fopen(m_markerPath.ToPath().c_str(), "r+b");
  bool written = f && !kv::failsByInjection(kv::FileOp::Write) &&
                 std::fwrite(m_markers.data(), 1, m_markers.size(), f) == m_markers.size();
  if (f && std::fclose(f) != 0) written = false;
  if (!written) {
    std::error_code ec;
    std::filesystem::remove(m_markerPath.ToPath(), ec);
    kv::userReport().show(kv::format(kv::LoadString(62141).c_str(), std::string(m_markerPath).c_str()),
                          kv::LoadString(35401), kv::MsgIcon::Error);
  }
  m_markers.clear();
  m_markers.shrink_to_fit();
}

void CRainflowN::WriteChannelResults(int symmetry, int listIndex, const CMainClassInfo& ci,
                                     int channel, int outputFlags,
                                     std::span<const std::size_t> occupied,
                                     std::span<const std::string> rainflowTexts) {
  if (channel < 1) return;
  m_listIndex = listIndex;
  const CFestFile::Matrix m(m_matrix);
  if (m_fixed || m_tab || m_xml) {
    const CCountedChannel info = CCountedChannel::Of(*m_input, channel);
    CFestFile* const writers[] = {m_fixed.get(), m_tab.get()};
    for (std::size_t k = 0; k < 2; ++k) {
      CFestFile* w = writers[k];
      if (!w) continue;
      if (outputFlags & RF_OUT_RAINFLOW) {
        if (k < rainflowTexts.size())
          w->WriteRainflowText(rainflowTexts[k]);
        else
          w->WriteRainflow(m, symmetry, info, channel, ci);
        w->ClearFirstWrite();
      }
      if (outputFlags & RF_OUT_TABLE) w->WriteRainflowTable(m, symmetry, info, channel, ci);
      if (outputFlags & RF_OUT_STAIRCASE) w->WriteStaircase(m, symmetry, info, channel, ci);
      if (outputFlags & RF_OUT_PEAK_VALLEY) w->WritePeakValley(m, symmetry, info, channel, ci);
      if (outputFlags & RF_OUT_RANGE_COUNT) w->WriteRangeCount(m, symmetry, info, channel, ci);
      if (outputFlags & RF_OUT_LEVEL_CROSSING)
        w->WriteLevelCrossing(m, symmetry, info, channel, ci);
    }
    if (m_xml && (outputFlags & RF_OUT_XML))
      m_xml->WriteXmlRainflowMatrix(m, symmetry, info, channel, ci);
  }
  if (m_damageFile) WriteDamageList(*m_damageFile, m, channel, m_result, occupied);
}

namespace {

// The bits of a cell that make it occupied: any but a double's sign (-0.0 is empty, a NaN is
// not); any of a stored count.
std::uint64_t occupiedBits(double v) { return std::bit_cast<std::uint64_t>(v) << 1; }
std::uint64_t occupiedBits(std::uint64_t v) { return v; }

// The indices of the occupied cells among cells[0..count), ascending, into `at`; returns their
// number. Most cells of a fine matrix are empty: the cells are looked at in groups of eight,
// and which groups of 64 hold an occupied cell is kept as the bits of a mask, whose set bits
// are then gone through. A test of each group on its own was mispredicted about every third
// group, an occupied cell among empty ones being that common.
template <class Cell>
std::size_t occupiedCells(const Cell* cells, std::size_t count, std::size_t* at) {
  std::size_t found = 0, j = 0;
  auto group = [&](std::size_t from) {
    for (std::size_t k = from; k < from + 8; ++k) {
      at[found] = k;
      found += occupiedBits(cells[k]) != 0;
    }
  };
  for (; j + 512 <= count; j += 512) {
    std::uint64_t groups = 0;
    for (std::size_t g = 0; g < 64; ++g) {
      std::uint64_t any = 0;
      for (std::size_t k = 0; k < 8; ++k) any |= occupiedBits(cells[j + 8 * g + k]);
      groups |= static_cast<std::uint64_t>(any != 0) << g;
    }
    for (; groups != 0; groups &= groups - 1) group(j + 8 * static_cast<std::size_t>(std::countr_zero(groups)));
  }
  for (; j + 8 <= count; j += 8) {
    std::uint64_t any = 0;
    for (std::size_t k = 0; k < 8; ++k) any |= occupiedBits(cells[j + k]);
    if (any != 0) group(j);
  }
  for (; j < count; ++j) {
    at[found] = j;
    found += occupiedBits(cells[j]) != 0;
  }
  return found;
}

}  // namespace

int CRainflowN::ComposeCollective(CAbort* progress, CReportFile* log, const std::string&,
                                  const std::string&, int outputFlags,
                                  std::vector<std::uint64_t>* collective, double weight,
                                  std::uint64_t sampleCount) {
  m_log = log;
  if (!m_result || !m_channels) return 0;
  if (m_result->GetMatrixType() == 400)
    return buildCollective(progress, outputFlags, collective, weight, sampleCount);
  return buildCollectiveFromMatrices(progress, collective, weight);
}

int CRainflowN::buildCollective(CAbort* progress, int, std::vector<std::uint64_t>* collective,
                                double weight, std::uint64_t sampleCount) {
  if (m_damageFile) {
    m_damageFile->SetKindText("Kollektiv");
    m_damageFile->BeginFile(static_cast<double>(sampleCount));
  }
  closeWriters();
  const std::size_t size = cells();
  // A composition reads many files of many groups, one counting object per file: fresh buffers
  // for every file would cost more than the reading itself, so each thread keeps its buffers
  // from one file to the next. Reading and unpacking set every cell.
  thread_local std::vector<double> values;
  thread_local std::vector<std::uint64_t> stored, weighted;
  thread_local std::vector<std::size_t> occupied;
  stored.resize(size);
  occupied.resize(size);
  weighted.resize(size);
  // Matrices stored in the order of their values are weighted straight from the stored counts
  // (what unpacking would make of them: the same numbers, the corner cell 0); other layouts are
  // unpacked first.
  const auto* rpc = dynamic_cast<const CRPCFile*>(m_result);
  const bool direct = rpc && rpc->RainflowCellsInValueOrder() && rpc->CellCount() == size;
  if (!direct) values.resize(size);
  const std::size_t listLength = m_channels->size();
  for (std::size_t i = 1; i < listLength; ++i) {
    m_result->ReadCountMatrix(static_cast<int>(i), 0, nullptr, nullptr, stored.data());
    if (!direct) {
      std::int64_t nonZero = 0;
      m_result->UnpackRainflowMatrix(static_cast<int>(i), stored.data(), values.data(), &nonZero);
    }
    std::uint64_t* acc = nullptr;
    if (collective) {
      std::vector<std::uint64_t>& a = collective[i - 1];
      if (a.size() < size) a.resize(size, 0);
      acc = a.data();
    }
    // Only the occupied cells are weighted, added and handed to the damage list, as the
    // indices of the cells kept and their weighted counts: most cells of a fine matrix are
    // empty, and the collectives of all channels together are far larger than the caches.
    const std::size_t found =
        direct ? occupiedCells(stored.data(), size - 1, occupied.data())
               : occupiedCells(values.data(), size, occupied.data());
    std::size_t kept = 0;
    for (std::size_t f = 0; f < found; ++f) {
      const std::size_t at = occupied[f];
      const double count =
          direct ? static_cast<double>(static_cast<std::int64_t>(stored[at])) : values[at];
      const double v = count * weight;
      const std::uint64_t m = v > 0.0 ? static_cast<std::uint64_t>(v) : 0;
      if (m == 0) continue;
      occupied[kept] = at;
      weighted[kept++] = m;
    }
    if (acc) {
      // The cells lie scattered over a collective that no cache holds: their lines are asked
      // for well before they are added to.
      constexpr std::size_t kAhead = 24;
      for (std::size_t f = 0; f < kept; ++f) {
        if (f + kAhead < kept) __builtin_prefetch(acc + occupied[f + kAhead], 1, 0);
        acc[occupied[f]] += weighted[f];
      }
    }
    const int c = static_cast<int>((*m_channels)[i]);
    if (c >= 1) {
      // No writer is open in a composition: of a channel's results only the damage list is
      // written, from the cells kept; the header of the file was read when it was opened.
      m_listIndex = static_cast<int>(i);
      if (m_damageFile)
        WriteDamageListOfCells(*m_damageFile, size, std::span<const std::size_t>(occupied.data(), kept),
                               std::span<const std::uint64_t>(weighted.data(), kept), c, m_result);
    }
    if (progress && progress->SetPercent(static_cast<int>((i + 1) * 100 / listLength))) {
      closeWriters();
      return 1;
    }
  }
  if (m_damageFile) m_damageFile->EndFile();
  closeWriters();
  return 0;
}

int CRainflowN::buildCollectiveFromMatrices(CAbort* progress,
                                            std::vector<std::uint64_t>* collective,
                                            double weight) {
  if (weight == 0.0) return 0;
  closeWriters();
  const int type = m_result->GetMatrixType();
  const double base = static_cast<double>(m_result->GetClassCount() + 1);
  const std::size_t size =
      static_cast<std::size_t>(std::pow(base, static_cast<double>(type - 500)) + 0.2);
  std::vector<std::uint64_t> stored(size, 0);
  const std::size_t listLength = m_channels->size();
  for (std::size_t i = 1; i < listLength; ++i) {
    std::fill(stored.begin(), stored.end(), 0);
    m_result->ReadCountMatrix(static_cast<int>(i), 0, nullptr, nullptr, stored.data());
    if (collective) {
      std::vector<std::uint64_t>& acc = collective[i - 1];
      if (acc.size() < size) acc.resize(size, 0);
      for (std::size_t j = 0; j < size; ++j) {
        const double v = static_cast<double>(stored[j]) * weight;
        acc[j] += v > 0.0 ? static_cast<std::uint64_t>(v) : 0;
      }
    }
    if (progress && progress->SetPercent(static_cast<int>((i + 1) * 100 / listLength))) return 1;
  }
  return 0;
}

int CRainflowN::WriteCollectiveFiles(CAbort* progress, CReportFile* log, const std::string& name1,
                                     const std::string& name2, int outputFlags,
                                     std::vector<std::uint64_t>* collective,
                                     std::uint64_t sampleCount) {
  m_log = log;
  // Nothing written is no success: the caller must not take an empty result for the collective.
  if (!m_result || !m_channels) return 2;
  const int type = m_result->GetMatrixType();
  const std::size_t listLength = m_channels->size();
  if (type == 502) {
    if (!openWriters(outputFlags, type, ".VW", sampleCount, name1, name2, true)) return 2;
    for (std::size_t i = 1; i < listLength; ++i) {
      if (collective)
        m_result->WriteCountMatrix(0, 0, nullptr, nullptr, collective[i - 1].data());
      if (progress && progress->SetPercent(static_cast<int>((i + 1) * 100 / listLength))) {
        closeWriters();
        return 1;
      }
    }
    closeWriters();
    return 0;
  }
  if (!openWriters(outputFlags, FEST_RESULT_RAINFLOW, ".RAI", sampleCount, name1, name2, true))
    return 2;
  for (std::size_t i = 1; i < listLength; ++i) {
    if (collective) m_matrix = collective[i - 1];
    m_matrix.resize(cells(), 0);
    const int c = static_cast<int>((*m_channels)[i]);
    const CMainClassInfo& ci =
        m_classInfos && i - 1 < m_classInfos->size() ? (*m_classInfos)[i - 1] : classInfoOf(c);
    WriteChannelResults(-1, static_cast<int>(i), ci, c, outputFlags);
    m_result->WriteCountMatrix(0, 0, nullptr, nullptr, m_matrix.data());
    if (progress && progress->SetPercent(static_cast<int>((i + 1) * 100 / listLength))) {
      closeWriters();
      return 1;
    }
  }
  m_matrix.clear();
  closeWriters();
  return 0;
}
