/*
 * Opens a single measurement file as a document of one record and handles the names of its
 * results. OnOpenDocument detects the format first and can fail while the old file list is still
 * in place; after that it replaces the file, channel, class and damage lists together and takes
 * switch words from the user profile. GetResultBaseName reduces m_resultName to a bare name and,
 * when asked, has DeleteExistingResults clear older results selected by the flags and the switch
 * words. HeaderLines turns the document's members into display text.
 */
#include "core/project/SingleDoc.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/dataio/Inputfile.h"
#include "core/dataio/TestInputFormat.h"
#include "core/documents/AnalysisSelection.h"
#include "core/general/MeasurementInfo.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

CSingleDoc::CSingleDoc() = default;

bool CSingleDoc::OnOpenDocument(const CFilename& path) {
  return OnOpenDocument(path, kv::userReport());
}

bool CSingleDoc::OnOpenDocument(const CFilename& path, kv::UserReport& report) {
  const kv::Profile& profile = kv::Profile::user();
  const CFilename folder = path.GetDirectory(true);
  m_standardValues = 1;
  m_appendixText = profile.getString("Last_used", "Appendix", kv::LoadString(35400));

  CTestInputFormat test;
  // A file that cannot be opened is refused without a message here; an unknown format is reported.
  if (!test.CheckOpen(path)) return false;
  const int code = test.TestFormat(true);
  if (code == 0) {
    report.show(path + ":\n" + kv::LoadString(35619), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }

  CInputfileinfo r;
  r.FormatCode = static_cast<std::int16_t>(code);
  if (code == 600 && r.Description.empty()) r.Description = test.GetDescription();
  const int n = std::max(0, test.GetChannelCount());
  r.ChannelCount = n;
  r.ChannelSampleCounts.assign(static_cast<std::size_t>(n) + 1, 0);
  r.ChannelRates.assign(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) {
    r.ChannelSampleCounts[i] = test.GetSampleCount(i);
    r.ChannelRates[i] = test.GetSampleRate(i);
  }
  r.Directory = folder;
  r.FileName = path.GetFileName();
  r.StartSample = 1;
  r.EndSample = r.SampleCount = test.GetSampleCount(0);
  r.FileKind = ANALYSIS_STATISTICS;
  r.SampleRate = test.GetSampleRate(0);
  // The negated test also catches NaN, which a plain comparison with <= 0.0 would let through.
  if (!(r.SampleRate > 0.0)) r.SampleRate = 1.0;
  WriteMeasurementInfo(0, 0, path, nullptr, &m_objectText, &r);

  DeleteFileList();
  // The record is moved away here, so the code below uses n and path, not r.
  m_files.push_back(std::move(r));
  m_fileMissing.assign(1, false);

  // Class records from the ranges the detection kept. Without them (files of very many
  // channels) a record keeps its default limits rather than a width of 0, which no counting
  // can use; the batch derives the ranges from the data anyway while their range mode is 1.
  const std::vector<double>& hi = test.PhysicalMaxima();
  const std::vector<double>& lo = test.PhysicalMinima();
  m_channels.assign(static_cast<std::size_t>(n) + 1, 0);
  m_classInfos.clear();
  for (int i = 1; i <= n; ++i) {
    CMainClassInfo c;
    const auto ci = static_cast<std::size_t>(i);
    // The lists may be shorter than the channel count, so the index is checked first. Equal limits
    // count as no range as well.
    if (ci < hi.size() && ci < lo.size() && hi[ci] > lo[ci]) {
      c.Upper = hi[ci];
      c.Lower = lo[ci];
    }
    // At least one class, so that the width can be divided; limits of -10 and 10 with 64 classes
    // give 0.3125.
    c.ClassCount = std::max(1, m_classCount);
    c.ClassWidth = (c.Upper - c.Lower) / c.ClassCount;
    c.ReservedInt = i;  // the channel number
    m_channels[ci] = static_cast<unsigned>(i);
    m_classInfos.push_back(c);
  }
  m_damageParams.clear();
  // Channel 1 takes the default parameters and each further channel starts as a copy of them.
  for (int i = 1; i <= n; ++i)
    m_damageParams.push_back(m_damageParams.empty() ? CMainDamageParams()
                                                    : CMainDamageParams(m_damageParams.front()));

  m_resultName = CFilename(path.RemoveExtension() + ".*");
  m_folder = folder;
  m_channelCount = n;
  m_projectPath = path;
  m_title = path.GetFileName();
  // The words must exist before they are assigned by index; a shorter list is filled up with 0.
  m_switches.resize(5, 0);
  m_switches[1] = static_cast<unsigned>(profile.getInt("Standard", "Standard_Stat", 7));
  m_damCalc.Flags = static_cast<std::uint16_t>(profile.getInt("Standard", "Standard_Damage", 162));
  m_switches[2] = static_cast<unsigned>(profile.getInt("Standard", "Standard_Class", 273));
  m_classCount = static_cast<std::int32_t>(profile.getInt("Standard", "Standard_Class_num", 64));
  return true;
}

bool CSingleDoc::GetResultBaseName(CFilename& name) {
  return GetResultBaseName(name, 0, false, kv::userReport());
}

bool CSingleDoc::GetResultBaseName(CFilename& out, int flags, bool checkExisting,
                                   kv::UserReport& report) {
  // OnOpenDocument stores the name with its folder: C:\DATA\T1.* is kept as T1.* and answered as
  // T1. A second call changes nothing more.
  std::string name = m_resultName;
  const std::size_t sep = name.find_last_of("\\/");
  if (sep != std::string::npos) name = name.substr(sep + 1);
  m_resultName = CFilename(name);
  std::string base = name;
  if (const std::size_t star = base.find(".*"); star != std::string::npos) base.resize(star);
  // The caller's name is set after the question, so a refusal leaves it as it was.
  if (checkExisting && !DeleteExistingResults(base, flags, report)) return false;
  out = CFilename(base);
  return true;
}

bool CSingleDoc::DeleteExistingResults(const std::string& name, int flags, kv::UserReport& report) {
  const unsigned w1 = m_switches.size() > 1 ? m_switches[1] : 0;
  const unsigned w2 = m_switches.size() > 2 ? m_switches[2] : 0;
  const unsigned w3 = m_switches.size() > 3 ? m_switches[3] : 0;
  std::vector<std::string> candidates;
  if ((flags & 1) && (w1 & 1)) candidates.push_back(".STC");
  // The extra files depend on the main choice: bits 16 and 8 name .EKO and .FKO just when
  // SelectsCounting accepts the word.
  if ((flags & 2) && SelectsCounting(w2)) {
    candidates.push_back(".RAI");
    if (w2 & 16) candidates.push_back(".EKO");
    if (w2 & 8) candidates.push_back(".FKO");
  }
  if ((flags & 2) && SelectsTimeAtLevel(w3)) {
    if (w3 & 64) candidates.push_back(".EKV");
    if (w3 & 32) candidates.push_back(".FKV");
  }
  std::vector<std::filesystem::path> existing;
  std::string text;
  for (const std::string& ext : candidates) {
    // No separator is added, so m_folder has to end in one.
    const CFilename path(m_folder + name + ext);
    if (std::ifstream(path.ToPath(), std::ios::binary).is_open()) {
      existing.push_back(path.ToPath());
      text += std::string(path) + "\n";
    }
  }
  if (text.empty()) return true;
  // One question covers all files found, and none is deleted before it. Any answer but Yes
  // refuses.
  if (report.show(text + kv::LoadString(35412), kv::LoadString(35411), kv::MsgIcon::Question,
                  kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
    return false;
  for (const auto& p : existing) {
    // The error_code form of remove reports a failure without throwing, so the loop goes on to the
    // next file and the answer stays true.
    std::error_code ec;
    std::filesystem::remove(p, ec);  // a file that cannot be removed stays
  }
  return true;
}

std::vector<std::string> CSingleDoc::HeaderLines() const {
  std::vector<std::string> lines;
  const CInputfileinfo* r = m_files.empty() ? nullptr : &m_files.front();
  lines.push_back("Datei                : " + m_folder + m_title);
  lines.push_back("Objekt               : " + m_objectText);
  lines.push_back("Messabschnitt        : " + (r ? r->Description : std::string()));
  // Element 0 of m_channels is no channel, hence the subtraction.
  lines.push_back(kv::format("Anzahl der Kanaele   : %d", static_cast<int>(m_channels.size()) - 1));
  lines.push_back(std::string("Standardwerte        : ") + (m_standardValues ? "Ja" : "Nein"));
  lines.push_back(std::string("Reportdatei          : ") + (m_reportFlags ? "Ja" : "Nein"));
  if (r) {
    // Stays null for a code that is not listed, and then the line is left out.
    const char* format = nullptr;
    switch (r->FormatCode) {
      case 100: format = "Luran"; break;
      case 300: format = "RPC III"; break;
      case 310: format = "RPC II"; break;
      case 500: format = "PK-System"; break;
      case 600: format = "DiaDem"; break;
      case 700: format = "NCode"; break;
      default: break;
    }
    if (format) lines.push_back(std::string("Format               : ") + format);
  }
  const auto n = [](std::uint64_t v) { return kv::format("%llu", static_cast<unsigned long long>(v)); };
  lines.push_back("Startpunkt           : " + n(r ? r->StartSample : 0));
  lines.push_back("Endpunkt Auswertung  : " + n(r ? r->EndSample : 0));
  lines.push_back("Endpunkt Datei       : " + n(r ? r->SampleCount : 0));
  return lines;
}
