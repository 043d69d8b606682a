// The rules of the data conversion's dialog, over the record of its controls.
#include <charconv>
#include <filesystem>
#include <initializer_list>

#include "core/dataio/Inputfile.h"
#include "core/filetools/DatKonv.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

using C = CDatKonvControls;

// CheckRadio clears only the ids it is given, so a format radio missing from this list would stay
// checked beside the newly chosen one.
constexpr std::initializer_list<int> kFormatRadios = {C::kRpc, C::kLuran, C::kDiadem, C::kAscii};
constexpr std::initializer_list<int> kRateRadios = {C::kRateOriginal, C::kRateAny, C::kRate1024,
                                                    C::kRate2048, C::kRate256, C::kRate4096,
                                                    C::kRate512, C::kRate1024Hz};

// The constants' names are no guide to the values: kRate1024 stands for 102.4, while kRate1024Hz
// stands for 1024.0. The result 0.0 means that the id has no fixed rate; OnRateRadio relies on it
// to ignore ids outside the group.
double rateOfRadio(int id) {
  switch (id) {
    case C::kRate1024: return 102.4;
    case C::kRate2048: return 204.8;
    case C::kRate256: return 256.0;
    case C::kRate4096: return 409.6;
    case C::kRate512: return 512.0;
    case C::kRate1024Hz: return 1024.0;
    default: return 0.0;
  }
}

// %g drops trailing zeros, so 512.0 is shown as "512" and 102.4 as "102.4".
std::string rateText(double rate) { return kv::format("%g", rate); }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The whole text as a number, or false.
bool readNumber(const std::string& text, double& value) {
  const std::string t = kv::trim(text);
  const char* b = t.data();
  const char* e = t.data() + t.size();
  // from_chars does not accept a leading plus sign, so it is skipped here to let "+512" through.
  if (b != e && *b == '+') ++b;
  const auto r = std::from_chars(b, e, value);
  // Parsing must have used up the whole text: "12,5" stops at the comma and is refused rather than
  // read as 12.
  return r.ec == std::errc() && r.ptr == e && b != e;
}

// The input path as the dialog shows it: a text above 50 characters keeps the folder's start
// up to its first separator from the fourth character on, then "\...\".
std::string shortenedInput(const std::string& folder, const std::string& name) {
  const std::string full = folder + name;
  if (full.size() <= 50) return full;
  std::size_t cut = std::string::npos;
  // Starting at index 3 steps over a drive root such as "C:\". A long path in "C:\Data\Run\Set\"
  // is cut at index 7 and shown as "C:\Data\...\name". When no later separator exists, the full
  // text is returned even above 50 characters.
  for (std::size_t i = 3; i < folder.size(); ++i)
    if (isSeparator(folder[i])) {
      cut = i;
      break;
    }
  if (cut == std::string::npos) return full;
  const char sep = folder[cut];
  return folder.substr(0, cut) + sep + "..." + sep + name;
}

std::string formatName(int code) {
  switch (code) {
    case FT_LURAN: return "Luran";
    case FT_RPC: return "RPC";
    case FT_DIADEM: return "Dia/Dago";
    default: return kv::LoadString(39864);
  }
}

// Compares the texts without regard to case, so "Test.rsp" and "TEST.RSP" count as the same file.
bool samePath(const std::string& a, const std::string& b) { return kv::toLower(a) == kv::toLower(b); }

}  // namespace

// Sets members and controls to their starting state from the first file; with an empty list both
// stay untouched. The common input type preselects a different output format and disables one
// radio, for example RPC preselected and Luran disabled for Luran input.
void CDatKonv::InitDialog(CDatKonvControls& c) {
  if (m_files->empty()) return;
  const CInputfileinfo& first = m_files->front();
  c.CheckRadio(C::kRateOriginal, kRateRadios);
  m_keepInputRate = 1;
  m_outputRate = first.SampleRate;
  m_inputRateText = kv::format("%f", first.SampleRate);
  switch (m_commonFileType) {
    case FT_LURAN:
    case FT_RAW_RECORDING:
      c.CheckRadio(C::kRpc, kFormatRadios);
      c.enabled[C::kLuran] = false;
      m_formatCode = FT_RPC;
      break;
    case FT_RPC:
      c.CheckRadio(C::kLuran, kFormatRadios);
      c.enabled[C::kRpc] = false;
      m_formatCode = FT_LURAN;
      break;
    case FT_DIADEM:
    case FT_NCODE:
      c.CheckRadio(C::kRpc, kFormatRadios);
      c.enabled[C::kDiadem] = false;
      m_formatCode = FT_RPC;
      break;
    default:
      c.CheckRadio(C::kLuran, kFormatRadios);
      c.enabled[C::kRpc] = false;
      m_formatCode = FT_LURAN;
      break;
  }
  // Needs m_formatCode from the switch above, because it chooses the extensions and the controls
  // to enable by that code.
  UpdateFormatControls(true, c);
  // One typed name cannot serve several files, so the name is open for editing only when there is
  // a single one; OnOK reads it under the same condition.
  if (m_files->size() > 1) c.enabled[C::kHeaderName] = false;
  c.enabled[C::kDataName] = false;
  m_firstFileName = m_outputName = first.FileName;
  const std::string shown = first.FileName.RemoveExtension(false) + "_" + first.FileName.GetExtension(false);
  c.text[C::kHeaderName] = c.text[C::kDataName] = shown;
  c.text[C::kInputPath] = shortenedInput(m_inputDirectory, first.FileName);
  c.text[C::kInputFormat] = kv::LoadString(39863) + formatName(first.FormatCode);
  c.text[C::kOutputFolder] = m_outputDirectory;
  c.text[C::kNumberFormat] = "%f";
  // The control holds a backslash and a "t" as two visible characters; OnOK turns them into a real
  // tab.
  c.text[C::kSeparator] = "\\t";
  c.enabled[C::kNumberFormat] = c.enabled[C::kSeparator] = c.enabled[C::kTimeColumn] = false;
  c.text[C::kInputRate] = m_inputRateText;
  c.text[C::kOutputRate] = rateText(m_outputRate);
  c.checked[C::kKeepDates] = m_keepDates != 0;
}

// With update false only the extensions are set for the current format and the record stays as it
// is.
void CDatKonv::UpdateFormatControls(bool update, CDatKonvControls& c) {
  if (update) {
    // Everything about the rate is first put into a common state, and the cases below change only
    // what differs: RPC enables the radios again, ASCII locks the rate text. Without this reset
    // the states of the previously chosen format would remain.
    for (int id : kRateRadios) c.enabled[id] = false;
    c.enabled[C::kOutputRate] = true;
  }
  SetExtensionsFor(m_formatCode);
  if (!update) return;
  auto textExport = [&](bool on) {
    c.enabled[C::kNumberFormat] = c.enabled[C::kSeparator] = c.enabled[C::kTimeColumn] = on;
  };
  switch (m_formatCode) {
    case FT_RPC:
      c.enabled[C::kHeaderExtension] = true;
      c.enabled[C::kDataExtension] = false;
      textExport(false);
      for (int id : kRateRadios) c.enabled[id] = true;
      break;
    case FT_LURAN:
      c.enabled[C::kHeaderExtension] = true;
      c.enabled[C::kDataExtension] = false;
      textExport(false);
      c.CheckRadio(C::kLuran, kFormatRadios);
      break;
    case FT_ASCII:
      c.enabled[C::kHeaderExtension] = true;
      c.enabled[C::kDataExtension] = true;
      textExport(true);
      c.enabled[C::kOutputRate] = false;
      break;
    case FT_DIADEM:
      c.enabled[C::kHeaderExtension] = false;
      c.enabled[C::kDataExtension] = true;
      textExport(false);
      break;
    default: break;
  }
  c.text[C::kHeaderExtension] = m_headerExtension;
  c.text[C::kDataExtension] = m_dataExtension;
}

void CDatKonv::OnFormatRadio(int id, CDatKonvControls& c) {
  switch (id) {
    case C::kLuran: m_formatCode = FT_LURAN; break;
    case C::kRpc: m_formatCode = FT_RPC; break;
    case C::kDiadem: m_formatCode = FT_DIADEM; break;
    case C::kAscii: m_formatCode = FT_ASCII; break;
    // An id that is no format radio leaves both the format and the record unchanged.
    default: return;
  }
  c.CheckRadio(id, kFormatRadios);
  UpdateFormatControls(true, c);
}

void CDatKonv::OnRateRadio(int id, CDatKonvControls& c) {
  if (id == C::kRateOriginal) {
    m_keepInputRate = 1;
    if (!m_files->empty()) m_outputRate = m_files->front().SampleRate;
  } else if (id == C::kRateAny) {
    // Keeps the last rate as the starting text; the number then typed reaches m_outputRate only in
    // OnOK.
    m_keepInputRate = 0;
  } else if (const double r = rateOfRadio(id); r > 0.0) {
    m_keepInputRate = 0;
    m_outputRate = r;
  } else {
    return;
  }
  c.CheckRadio(id, kRateRadios);
  // The text has to follow m_outputRate, since OnOK parses it even when the input rate is kept.
  c.text[C::kOutputRate] = rateText(m_outputRate);
}

// Header and data file share one base name, so the data name control only mirrors what is typed
// for the header.
void CDatKonv::OnHeaderNameChanged(CDatKonvControls& c) {
  m_headerOutputName = m_outputName = c.Text(C::kHeaderName);
  c.text[C::kDataName] = c.Text(C::kHeaderName);
}

// Takes the controls over into the members step by step and returns false at the first refusal.
// Members set before that point keep their new values, and a further call sets them again from the
// record.
bool CDatKonv::OnOK(CDatKonvControls& c, kv::UserReport& report) {
  m_headerExtension = c.Text(C::kHeaderExtension);
  m_dataExtension = c.Text(C::kDataExtension);
  const std::size_t dot = m_headerExtension.find('.');
  // The part before the dot is kept for the data file's name too: "_a.hdr" gives the prefix "_a",
  // while ".hdr" has its dot at 0 and gives none.
  m_extensionPrefix = dot != std::string::npos && dot > 0 ? m_headerExtension.substr(0, dot) : std::string();

  double rate = 0.0;
  if (!readNumber(c.Text(C::kOutputRate), rate) || rate < 1e-12 || rate > 1e20) {
    report.show("Bitte geben Sie eine Zahl zwischen 1e-012 und 1e+020 ein.", "KOLVAR-Lab",
                kv::MsgIcon::Warning);
    return false;
  }
  if (m_keepInputRate == 0) m_outputRate = rate;

  m_numberFormat = c.Text(C::kNumberFormat).empty() ? "%f" : c.Text(C::kNumberFormat);
  // An empty field means a tab. Otherwise each typed "\t" becomes a tab and other characters stay,
  // so ";" is used as it is.
  m_separator = c.Text(C::kSeparator).empty() ? "\t" : kv::replaceAll(c.Text(C::kSeparator), "\\t", "\t");
  m_timeColumn = c.IsChecked(C::kTimeColumn) ? 1 : 0;

  std::string folder = c.Text(C::kOutputFolder);
  // The paths below are built by plain joining, so the folder must end in a separator. An empty
  // folder stays empty and skips the directory check.
  if (!folder.empty() && !isSeparator(folder.back())) folder += '/';
  m_outputDirectory = folder;
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    const std::string bare = folder.substr(0, folder.size() - 1);
    if (report.show(kv::format(kv::LoadString(1622).c_str(), bare.c_str()), kv::LoadString(1623),
                    kv::MsgIcon::Question, kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
      return false;
    std::filesystem::create_directories(bare, ec);
    // The error code decides, not the return value, because create_directories also returns false
    // when there was nothing to create.
    if (ec) {
      report.show(kv::format("%s: %s", bare.c_str(), ec.message().c_str()), kv::LoadString(35401),
                  kv::MsgIcon::Error);
      return false;
    }
  }

  if (m_files->size() == 1) {
    m_outputName = c.Text(C::kHeaderName);
    c.text[C::kDataName] = m_outputName;
    const std::string headerPath = folder + m_outputName + m_headerExtension;
    const std::string dataPath = folder + m_outputName + m_extensionPrefix + m_dataExtension;
    const std::string inputPath = m_inputDirectory + m_files->front().FileName;
    // Comes before the overwrite question, so that a Yes there can never allow the input file
    // itself to be overwritten.
    for (const std::string& out : {headerPath, dataPath})
      if (samePath(out, inputPath)) {
        report.show(kv::format(kv::LoadString(4055).c_str(), out.c_str()), "Error", kv::MsgIcon::Error);
        return false;
      }
    // Each existing output is asked about separately, and any answer but Yes ends the whole
    // confirmation.
    for (const std::string& out : {headerPath, dataPath})
      if (std::filesystem::is_regular_file(out, ec) &&
          report.show(kv::format(kv::LoadString(1624).c_str(), out.c_str()), kv::LoadString(1596),
                      kv::MsgIcon::Question, kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
        return false;
  }
  m_keepDates = c.IsChecked(C::kKeepDates) ? 1 : 0;
  // Entry 0 of the map is not counted: five entries give 4 channels. The test for an empty map
  // avoids a count of -1.
  m_channelCount = m_channelMap->empty() ? 0 : static_cast<int>(m_channelMap->size()) - 1;
  return true;
}
