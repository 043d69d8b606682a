/*
 * Keeps a virtual-iteration configuration in step between memory and three files: an XML document
 * and one channel-definition file each for drives and responses. Loading fills a copy of the
 * caller's ViConfig from the XML, then the channel lists from the definition files, and hands it
 * over only when nothing was refused. Saving validates, deals with white noise that the change
 * flags mark as outdated, builds the document from a second copy, writes temporaries and renames
 * them into place. The change flags tie the two together: SetChannelCount sets the count flags, a
 * save clears them once the noise is dealt with, and a load resets them all.
 */
#include "core/iteration/ViConfig.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/general/ConfigXml.h"
#include "core/general/XXMLFile.h"
#include "core/iteration/Mbs.h"
#include "core/iteration/ViPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace kv::vi {

namespace {

using Element = CXXMLFile::CElement;

constexpr const char* kConfigErrorCaption = "Konfigurationsdatei-Fehler";
constexpr const char* kDefinitionError =
    "kein oder falscher Dateiname bei Konfigurationsdatei angegeben";

// Finds the element or makes it, so two calls with one name give the same element. A null parent
// gives null, which lets calls be nested. Repeated elements such as "Channel" must be made with
// AddElement instead, as this would hand back the first one each time.
Element* child(CXXMLFile& doc, Element* parent, std::string_view name) {
  if (!parent) return nullptr;
  if (Element* e = doc.FindChild(parent, name, 0)) return e;
  return doc.AddElement(parent, name);
}

// The reading counterpart of child: it makes nothing, and a missing section gives null, which
// passes on through nested finds down to text and children.
Element* find(CXXMLFile& doc, Element* parent, std::string_view name) {
  return parent ? doc.FindChild(parent, name, 0) : nullptr;
}

// A null parent reads as empty text, so the load needs no check for each section that an XML file
// may lack.
std::string text(CXXMLFile& doc, Element* parent, std::string_view key) {
  return parent ? doc.GetChildText(parent, key) : std::string();
}

void set(CXXMLFile& doc, Element* parent, std::string_view key, std::string_view value) {
  doc.SetChildValue(parent, key, value);
}

// Keeps document order, on which the load relies: it matches channels by position and does not
// read their "nr" attribute. Parts that are not elements, such as text, are passed over before the
// cast.
std::vector<Element*> children(CXXMLFile& doc, Element* parent, std::string_view name) {
  std::vector<Element*> out;
  if (!parent) return out;
  for (CXXMLFile::CElementPart* p : parent->children)
    if (CXXMLFile::IsElement(p) && p->name == name) out.push_back(static_cast<Element*>(p));
  (void)doc;
  return out;
}

std::string attribute(Element* e, const char* name) {
  auto it = e->attributes.find(name);
  return it == e->attributes.end() ? std::string() : it->second;
}

// Turns NaN and infinity into 0 for numbers taken from the XML. A shape band whose upper end was
// infinite thus gets 0 there, and BuildViDocument then leaves that band out of the next file.
double finite(double v) { return std::isfinite(v) ? v : 0.0; }

std::string nameOnly(const CFilename& path) { return path.empty() ? std::string() : path.GetFileName(); }

CFilename withExtension(const CFilename& file, const char* extension) {
  CFilename f = file;
  f.SetExtension(extension);
  return f;
}

// A solver file's name in the model file's folder.
CFilename inModelFolder(const CFilename& model, const std::string& stored) {
  const std::string value = kv::trim(stored);
  if (value.empty()) return {};
  // Only the file name of the stored text counts; a folder in it is dropped. With the model in
  // /data/mbs, a stored /old/run.cmd becomes run.cmd in /data/mbs. When the model has no folder
  // the bare name is returned.
  const CFilename name = CFilename(value).GetFileName();
  const CFilename folder = FolderOf(model);
  return folder.empty() ? name : JoinKeepCase(folder, name);
}

// The model as the file names it: the name it was read with while that still leads to the same
// model from this configuration's folder, else the model field's text.
std::string StoredModelName(const ViConfig& c) {
  const ViFiles& f = c.files;
  // The folder is the one being saved to, so a save into another folder is covered too. If
  // "../mbs/car.adm" no longer leads to the model from there, the full model text is written in
  // its place.
  if (!f.modelAsStored.empty() && !f.model.empty() &&
      ResolveInFolder(c.configFolder, CFilename(f.modelAsStored)) == f.model)
    return f.modelAsStored;
  return f.model;
}

// The header comment that carries the time a configuration file was made, in `xml` replaced by
// the one of `earlier` (the file's bytes before this save), when both have it.
void KeepCreationComment(std::string& xml, const std::string& earlier) {
  static constexpr std::string_view kStart = "<!--* erstellt:";
  // Gives the start of the comment and the position just past its closing "-->", or npos as the
  // end when the start or the close is missing. The caller therefore needs to test only the ends.
  const auto span = [](const std::string& text) -> std::pair<std::size_t, std::size_t> {
    const std::size_t at = text.find(kStart);
    const std::size_t end = at == std::string::npos ? at : text.find("-->", at);
    return {at, end == std::string::npos ? end : end + 3};
  };
  const auto [from, to] = span(xml);
  const auto [oldFrom, oldTo] = span(earlier);
  if (to == std::string::npos || oldTo == std::string::npos) return;
  // The two comments may differ in length, so the old span is replaced as a whole. Without this
  // step the new time alone would make every save differ from the file on disk, and the byte
  // comparison in SaveViConfiguration would never find an unchanged XML file.
  xml.replace(from, to - from, earlier, oldFrom, oldTo - oldFrom);
}

// Whether two channel-definition files hold the same bytes apart from the value of their header's
// DATE record (RPC III header records: 128 bytes, a 32-byte key and a 96-byte value).
// Reads a file the save compares its new bytes with. False, with the cause, only when the file is
// there and the disk does not give it back: the save then ends told instead of replacing a file
// it could not look at; a file that is not there yet reads as empty.
bool readExisting(const std::filesystem::path& file, std::string& bytes, int& cause) {
  bytes.clear();
  // Cleared first, so that a value left over from an earlier call is not taken for the cause of
  // this read's failure; a failure that sets no errno is told as EIO.
  errno = 0;
  if (kv::readWholeFile(file, bytes)) return true;
  // Drops whatever part a failed read may have left, so that a missing file gives empty text.
  bytes.clear();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  cause = CFileException::CauseFromErrno(errno != 0 ? errno : EIO);
  return false;
}

// Compares two definition files without regard to when they were made. Both are taken by value
// because the date is blanked in the copies before the final comparison. Files of different size
// differ at once, which also lets one loop bound serve both.
bool SameLayoutFile(std::string a, std::string b) {
  if (a.size() != b.size()) return false;
  constexpr std::size_t kRecord = 128, kKey = 32;
  // Walks the header in whole records and stops at the first one where both files have the DATE
  // key at the same place. For a record at byte 256, bytes 288 to 383 are blanked in both copies.
  // If no such record is found, the plain bytes decide.
  for (std::size_t at = 0; at + kRecord <= a.size(); at += kRecord)
    if (a.compare(at, 5, std::string_view("DATE\0", 5)) == 0 && b.compare(at, 5, std::string_view("DATE\0", 5)) == 0) {
      a.replace(at + kKey, kRecord - kKey, kRecord - kKey, '\0');
      b.replace(at + kKey, kRecord - kKey, kRecord - kKey, '\0');
      break;
    }
  return a == b;
}

// Empties the names of derived files when a configuration gets a new name, as those files belong
// to the old one. The model, the drive file and the two definition names stay. Only names are
// cleared; nothing is deleted from disk.
void clearResults(ViConfig& c) {
  ViFiles& f = c.files;
  for (CFilename* n : {&f.driveSpectrum, &f.whiteNoiseResponse, &f.tri, &f.scl, &f.shape,
                       &f.whiteNoiseDrive, &f.expandedFrf, &f.inverseTransferMatrix,
                       &f.transferMatrix, &f.crossSpectrum, &f.solverInBatch,
                       &f.solverInCommand, &f.solverOutReq, &f.solverOutMessage,
                       &f.desiredFile, &f.expandedMatrixIt})
    n->clear();
  c.frf.sequentialDriveFile.clear();
}

// An empty path counts as not there. The name is looked up without regard to case, and a file
// system error gives false instead of an exception.
bool exists(const CFilename& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::exists(FindFileIgnoringCase(path.ToPath()), ec);
}

// Asks before deleting one file; false when the user keeps it.
bool offerDeletion(const CFilename& path, const CFilename& configFile, const std::string& reason,
                   bool ask, kv::UserReport& report) {
  // A file that is not there needs no question and counts as dealt with. This is also why a name
  // cleared by an earlier step of the save raises no second question.
  if (!exists(path)) return true;
  // A white-noise name that came out equal to the configuration's own (a name without the
  // expected extension) must never take the configuration with it.
  if (!configFile.empty() && SamePathIgnoringCase(path, configFile, false)) return true;
  // Without `ask` the file is deleted with no question. With it, only an explicit Yes deletes;
  // each other answer keeps the file and returns false.
  if (ask) {
    const std::string question =
      (reason.empty() ? std::string() : reason + "\n") + kv::format(kv::LoadString(4107).c_str(), path.c_str());
    if (report.show(question, "KOLVAR-Lab", kv::MsgIcon::Question, kv::MsgButtons::YesNo) !=
        kv::MsgAnswer::Yes)
      return false;
  }
  std::error_code ec;
  std::filesystem::remove(FindFileIgnoringCase(path.ToPath()), ec);
  return true;
}

// ---- Channel-definition files ------------------------------------------------------------------

bool readDefinition(const CFilename& path, bool drive, ViConfig& c, kv::UserReport& report) {
  // Appends the file's channels to the drive or response list, so the caller must empty the lists
  // first. Each early return comes before anything in `c` is changed. A file with no channels is
  // accepted here, unlike in ReadDriveFileChannels.
  std::unique_ptr<CInputfile> f(OpenInputFile(path, 300, report));
  if (!f) return false;
  const int n = f->GetChannelCount();
  if (n < 0 || n > kMaxConfigChannels) return false;
  // A block size from the XML wins; the definition file supplies one only when that text is blank.
  // The load must therefore set fftSize before it calls this.
  if (kv::trim(c.fftSize).empty()) {
    // The file holds no samples: its block size is the frame size it declares.
    std::uint64_t samples = f->GetSampleCount(-1);
    if (samples == 0 && f->Header().pointsPerFrame > 0)
      samples = static_cast<std::uint64_t>(f->Header().pointsPerFrame);
    c.fftSize = kv::format("%llu", static_cast<unsigned long long>(samples));
  }
  // Replaces the XML's sample rate each time, so after a load the response file, read second,
  // decides the rate. The format keeps six significant digits: 1000.123 becomes "1000.12".
  c.sampleRate = kv::format("%g", f->GetSampleRate(-1));
  std::vector<ViChannel>& list = drive ? c.drives : c.responses;
  for (int ch = 1; ch <= n; ++ch) {
    ViChannel v;
    v.name = f->GetChannelName(ch);
    v.unit = f->GetChannelUnit(ch);
    v.scale = f->GetChannelScale(ch, true);
    v.offset = f->GetChannelOffset(ch);
    const DS_Typ* d = f->Channel(ch);
    // Stored as half the range, since writeDefinition sets the channel range from -h to h. A
    // channel without a descriptor gets 0, which is written back as 1.
    v.halfRange = d ? d->fullScale / 2.0 : 0.0;
    v.id = f->GetChannelSimId(ch);
    v.idNumber = static_cast<int>(kv::parseInt(v.id));
    list.push_back(std::move(v));
  }
  // Only drives have shapes, so the shape list is brought to the drive count here. It relies on
  // the load having read the shapes before the definition files.
  if (drive) SetNumberOfChannels(c.shapes, n);
  f->Close();
  return true;
}

// Writes one channel-definition file to its temporary name; false with the cause of the failure
// in `cause` (the save tells it under the file's own name, never the temporary's).
bool writeDefinition(const std::filesystem::path& temporary, const CFilename& target, bool drive,
                     const ViConfig& c, const std::string& programTitle, int& cause) {
  const std::vector<ViChannel>& list = drive ? c.drives : c.responses;
  const int n = static_cast<int>(list.size());
  const double fft = std::floor(kv::parseDouble(kv::replaceAll(c.fftSize, ",", ".")));
  // The upper limit keeps the later casts in range: twice the samples also goes into a 32-bit
  // field, and just under 2 * 1e9 still fits below 2147483647. A size outside the limits, or one
  // that is not a number, gives 0 samples.
  const std::uint64_t samples = fft > 0 && fft < 1e9 ? static_cast<std::uint64_t>(fft) : 0;
  const double rate = kv::parseDouble(kv::replaceAll(c.sampleRate, ",", "."));
  // Preset for the failures that bring no cause of their own, such as no file object or a header
  // that was not written. It stays set on success too, so a caller must go by the return value and
  // not by `cause`.
  cause = CFileException::genericException;
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(temporary), 300));
  if (!f) return false;
  CFileException error;
  // The open is called on CFile by name, which bypasses an Open of the derived class: there is no
  // header to read yet, only an empty file to create.
  if (!f->CFile::Open(CFilename(temporary), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive |
                                                  CFile::typeBinary,
                      &error)) {
    cause = error.m_cause;
    return false;
  }
  try {
  // Integer samples: an RPC III header carries a channel's range only as SCALE times
  // INT_FULL_SCALE, which a floating-point header leaves at 1.
  const int dataType = 1;
  f->InitNewFile(0, nullptr, n, samples, 400, 0, dataType);
  // A copy, not a pointer: the first round of the loop initialises channel 0 itself, and the later
  // channels still need its values as they were before.
  const DS_Typ templ = *f->Channel(0);
  for (int ch = 0; ch <= n; ++ch) {
    f->InitChannel(ch, &templ);
    if (ch == 0) continue;
    const ViChannel& v = list[static_cast<std::size_t>(ch - 1)];
    f->SetChannelDataType(ch, dataType);
    f->SetChannelName(ch, v.name);
    f->SetChannelUnit(ch, v.unit);
    // The range must not be empty, so 0 and NaN both become 1. The sign is dropped: a half range
    // of -5 gives the range -5 to 5.
    const double h = std::fabs(v.halfRange) > 0 ? std::fabs(v.halfRange) : 1.0;
    f->SetChannelFullScale(ch, -h, h);
    f->SetChannelSimId(ch, v.id);
    f->SetChannelMapNumber(ch, static_cast<int>(kv::parseInt(v.id)));
    f->SetSampleCount(ch, samples);
  }
  f->Header().sampleCount = samples;
  f->Header().pointsPerFrame = static_cast<std::int32_t>(samples);
  f->Header().pointsPerGroup = static_cast<std::int32_t>(2 * samples);
  f->Header().repeatCount = static_cast<std::int16_t>(kv::parseInt(c.repeat));
  f->Header().timeTypeText = drive ? "DRIVE" : "RESPONSE";
  f->SetSampleRate(rate, -1);
  f->SetOperation(programTitle + " WDR");
  // The final name goes into the header, not that of the temporary file which is open here; the
  // header would otherwise name a file that is gone after the rename.
  f->AddParentFile(target.GetFileName());
  f->PrepareLayout();
  // The layout of a new file follows the sample count; the frame sizes are the block size.
  f->Header().pointsPerFrame = static_cast<std::int32_t>(samples);
  f->Header().pointsPerGroup = static_cast<std::int32_t>(2 * samples);
  // A result of 0 means the header was not written. It is kept over the Close, so the file is
  // closed in either case before the result goes back.
  const int written = f->WriteHeader(0, 0);
  f->Close();
  return written != 0;
  } catch (const CFileException& e) {
    // The exception ends here and travels on as `cause`. If it left this function, the save would
    // skip the removal of its temporary files and the message to the user.
    f->Abort();
    cause = e.m_cause;
    return false;
  }
}

}  // namespace

// Needs a name with an extension and replaces that by xml, so "car.dat" becomes "car.xml". A blank
// name or one without an extension empties configFile and returns false, while configFolder keeps
// its value. On success both are set together, as relative names are resolved from the folder.
bool SetConfigFile(ViConfig& config, const CFilename& file) {
  CFilename name(kv::trim(file));
  if (name.empty() || !name.HasExtension()) {
    config.configFile.clear();
    return false;
  }
  name.SetExtension("xml");
  config.configFile = name;
  config.configFolder = FolderOf(name);
  return true;
}

// Sample rate divided by block size: 512 and 1024 give "0.5000 Hz". A decimal comma is accepted in
// both texts. The negated test catches a size of 0, a negative one and NaN alike, so there is no
// division by zero.
std::string FrequencyResolutionText(const std::string& sampleRate, const std::string& fftSize) {
  const double size = kv::parseDouble(kv::replaceAll(fftSize, ",", "."));
  if (!(size > 0)) return "---";
  return kv::format("%.4f Hz", kv::parseDouble(kv::replaceAll(sampleRate, ",", ".")) / size);
}

// The file name without folder and extension: /data/car.xml gives "car".
std::string ConfigNameText(const CFilename& configFile) {
  if (configFile.empty()) return {};
  return configFile.GetFileName().RemoveExtension(false);
}

std::string ConfigFolderText(const CFilename& configFile) { return FolderOf(configFile); }

// Holds the count between 1 and kMaxConfigChannels, so a request for 0 leaves one channel. Surplus
// channels go from the end and the others keep their data; growing from 2 to 4 adds UNIT_3 and
// UNIT_4. Returns whether the count changed.
bool SetChannelCount(ViConfig& c, bool drive, int n) {
  if (n < 1) n = 1;
  n = std::min(n, kMaxConfigChannels);
  std::vector<ViChannel>& list = drive ? c.drives : c.responses;
  const bool changed = static_cast<int>(list.size()) != n;
  while (static_cast<int>(list.size()) > n) list.pop_back();
  while (static_cast<int>(list.size()) < n) {
    ViChannel v;
    v.unit = kv::format("UNIT_%d", static_cast<int>(list.size()) + 1);
    v.id = drive ? "0" : "0/1";
    list.push_back(std::move(v));
  }
  // Only ever set here, never cleared: going from 4 to 3 and back to 4 leaves the flag set, since
  // the fourth channel is a new one. A save or a load clears it.
  if (changed) (drive ? c.driveCountChanged : c.responseCountChanged) = true;
  // Runs even when the count is unchanged, so that the shapes match the drives in any case.
  if (drive) SetNumberOfChannels(c.shapes, n);
  return changed;
}

// Returns the message, or empty text for a good size. Printing the parsed number and comparing it
// with the input accepts plain whole numbers only: "1024" passes, while "1024.0", "+1024" and
// "01024" come back different and are refused.
std::string FftSizeFault(const std::string& fftSize) {
  const long long size = kv::parseInt(fftSize);
  if (kv::format("%lld", size) != fftSize || size < 1) return kv::LoadString(39866);
  if (size > kMaxFftSize)
    return kv::format(kv::LoadString(65700).c_str(), fftSize.c_str(), kMaxFftSize);
  return {};
}

// Checks just what the definition files need, and the save calls this one rather than
// ValidateSettings. A configuration without channels can therefore still be saved. The messages
// are joined, so both faults show at once.
std::string ValidateLayout(const ViConfig& c) {
  std::string out;
  const double rate = kv::parseDouble(kv::replaceAll(c.sampleRate, ",", "."));
  // The negated comparison also refuses NaN; infinity would pass it and is caught by the second
  // test.
  if (!(rate > 0) || !std::isfinite(rate)) out += kv::LoadString(39865);
  out += FftSizeFault(c.fftSize);
  return out;
}

// Collects the messages of all checks instead of stopping at the first; empty text means nothing
// was found. Rows are numbered from 1.
std::string ValidateSettings(const ViConfig& c) {
  std::string out = ValidateLayout(c);
  if (c.drives.empty()) out += kv::LoadString(39867);
  if (c.responses.empty()) out += kv::LoadString(39868);
  for (std::size_t i = 0; i < c.drives.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const long long id = kv::parseInt(c.drives[i].id);
    // A drive is identified by its id or its name: a negative id is always refused, and an id of 0
    // needs a name.
    if (id < 0) out += kv::format(kv::LoadString(39869).c_str(), row);
    else if (id == 0 && c.drives[i].name.empty())
      out += kv::format(kv::LoadString(39870).c_str(), row);
  }
  return out;
}

// Tells whether the chosen folder is the model's folder or lies below it, and gives the rest of
// the path in `relative`. With the model in /data/mbs, the choice /data/mbs/db gives "db", and
// /data/mbs itself gives empty text and true. On false, `relative` is not touched.
bool DatabaseFolderBelowModel(const CFilename& modelFile, const std::string& chosenFolder,
                              std::string& relative) {
  const std::string trimChars = " \t\\/";
  const auto trimmed = [&](std::string v) {
    const std::size_t a = v.find_first_not_of(trimChars);
    if (a == std::string::npos) return std::string();
    const std::size_t b = v.find_last_not_of(trimChars);
    return v.substr(a, b - a + 1);
  };
  // Both paths get forward slashes and lose blanks and slashes at both ends, so that a trailing
  // slash or the style of separator does not affect the comparison.
  std::string folder = trimmed(kv::replaceAll(FolderOf(modelFile), "\\", "/"));
  std::string chosen = trimmed(kv::replaceAll(chosenFolder, "\\", "/"));
  // The last condition demands a folder boundary after the common part: /data/mbs2 starts with the
  // text of /data/mbs but has a "2" where the slash should be. An empty model folder is refused,
  // as every path would start with it.
  if (folder.empty() || chosen.size() < folder.size() ||
      !kv::iequals(std::string_view(chosen).substr(0, folder.size()), folder) ||
      (chosen.size() > folder.size() && chosen[folder.size()] != '/'))
    return false;
  relative = trimmed(chosen.substr(folder.size()));
  return true;
}

// Takes the channel descriptions of a data file as a new channel list. The list is built aside and
// moved to `out` at the end, so a failed read leaves the caller's channels as they were.
bool ReadDriveFileChannels(const CFilename& path, bool drive, std::vector<ViChannel>& out,
                           kv::UserReport& report) {
  kv::ThreadUserReport routed(report);
  std::unique_ptr<CInputfile> f(OpenInputFile(path, 0, report));
  if (!f) return false;
  const int n = f->GetChannelCount();
  if (n < 1 || n > kMaxConfigChannels) return false;
  std::vector<ViChannel> list;
  for (int ch = 1; ch <= n; ++ch) {
    ViChannel v;
    v.name = f->GetChannelName(ch);
    v.unit = f->GetChannelUnit(ch);
    v.scale = f->GetChannelScale(ch, true);
    v.offset = f->GetChannelOffset(ch);
    const DS_Typ* d = f->Channel(ch);
    v.halfRange = d ? d->fullScale / 2.0 : 0.0;
    // The file's own ids are not taken; every channel gets the same starting id for its side.
    v.id = drive ? "1" : "0/1";
    v.idNumber = drive ? 1 : 0;
    list.push_back(std::move(v));
  }
  f->Close();
  out = std::move(list);
  return true;
}

// ---- Writing -----------------------------------------------------------------------------------

void BuildViDocument(const ViConfig& c, CXXMLFile& doc, long long now) {
  // Elements are made in the order of the calls in this function. The save compares the finished
  // text byte by byte with the file on disk, so a changed order makes an otherwise equal
  // configuration count as changed. The caller passes in the time for the header.
  Element* top = WriteConfigXmlHeader(&doc, now);
  Element* config = child(doc, child(doc, top, "VirtuelleIteration"), "Config");
  const ViFiles& f = c.files;
  const CFilename& folder = c.configFolder;

  // The element is made first, but some of its entries are set only further down, next to the
  // settings they belong with. Names written with nameOnly lose their folder, and the load finds
  // it again from the configuration's or the model's folder.
  Element* names = child(doc, config, "Filenames");
  set(doc, names, "ConfigDRVFile", nameOnly(f.driveDefinition));
  set(doc, names, "ConfigRSPFile", nameOnly(f.responseDefinition));
  // The names of the white noise and the FRF are the FRF page's: relative to the folder, or the
  // full path of a file outside it.
  set(doc, names, "WhiteNoiseDriveFile", RelativeOrFull(folder, f.whiteNoiseDrive));
  set(doc, names, "ShapeFile", nameOnly(f.shape));
  set(doc, names, "SCLFile", nameOnly(f.scl));
  set(doc, names, "TRIFile", nameOnly(f.tri));
  set(doc, names, "DRVSpectrumFile", RelativeOrFull(folder, f.driveSpectrum));
  set(doc, names, "CrossSpectrumFile", RelativeOrFull(folder, f.crossSpectrum));
  set(doc, names, "TransferMatrixFile", RelativeOrFull(folder, f.transferMatrix));
  set(doc, names, "InverseTransferMatrixFile", RelativeOrFull(folder, f.inverseTransferMatrix));
  set(doc, names, "ExpandedMatrixFileFRF", RelativeOrFull(folder, f.expandedFrf));
  set(doc, names, "SolverInBatchFile", nameOnly(f.solverInBatch));
  set(doc, names, "SolverInCommandFiles", nameOnly(f.solverInCommand));
  set(doc, names, "WhiteNoiseResponseFile", RelativeOrFull(folder, f.whiteNoiseResponse));
  set(doc, names, "SolverOutREQFiles", nameOnly(f.solverOutReq));
  set(doc, names, "SolverOutMessageFiles", nameOnly(f.solverOutMessage));

  Element* settings = child(doc, config, "Settings");
  set(doc, settings, "UsedSolver", SolverNameFromIndex(c.solverIndex));
  set(doc, settings, "SolverCall", c.solver.call);
  set(doc, settings, "SolverInit", c.solver.init);
  set(doc, settings, "SolverBatchFile", c.solver.batchFile);
  set(doc, settings, "DatabaseDirectory", c.solver.database);
  set(doc, settings, "UseInputFile", c.useInputFile ? "1" : "0");
  // No "Password": remote hosts are reached by key, and a password is never written anywhere.
  Element* remote = child(doc, settings, "RemoteCall");
  set(doc, remote, "Hostname", c.solver.host);
  set(doc, remote, "Username", c.solver.user);
  set(doc, remote, "ModelPathOnRemoteSystem", c.solver.remoteModelPath);
  set(doc, remote, "RemoteShell", kv::format("%i", c.solver.shell));

  Element* general = child(doc, config, "General");
  set(doc, general, "ChannelsDRV", kv::format("%i", static_cast<int>(c.drives.size())));
  set(doc, general, "ChannelsRSP", kv::format("%i", static_cast<int>(c.responses.size())));
  set(doc, general, "SampRate", c.sampleRate);
  set(doc, general, "FFTSize", c.fftSize);
  set(doc, general, "DataFormat", c.floating ? "2" : "1");
  set(doc, general, "UseRPCBinaryFile", c.useDriveFile ? "1" : "0");
  set(doc, names, "DriveFile", std::string(f.driveFile));
  set(doc, names, "ModelFile", StoredModelName(c));
  set(doc, general, "NumberBlocks", c.numberBlocks);
  set(doc, general, "Repeat", c.repeat);
  set(doc, general, "KindOfDrive", c.kindOfDrive == 1 ? "XDrives" : "Drives");

  Element* shape = child(doc, config, "Shape");
  int nr = 1;
  for (const Cwhite_noise_channel& s : c.shapes) {
    // AddElement, not child, since there is one "Channel" for each shape. The number is for
    // readers of the file; the load goes by position.
    Element* ch = doc.AddElement(shape, "Channel");
    ch->attributes["nr"] = kv::format("%d", nr++);
    set(doc, ch, "scalefactor", kv::format("%g", s.scaleFactor));
    for (const Cwhite_noise_fa& b : s.bands) {
      // Bands that span nothing are left out: 5 to 2 is dropped for its order, and 0 to 0 is an
      // unused row. The bands that remain move up when the file is read again.
      if (b.to < b.from || b.to == 0.0) continue;
      Element* range = doc.AddElement(ch, "FrequencyRange");
      range->attributes["from"] = kv::format("%g", b.from);
      range->attributes["to"] = kv::format("%g", b.to);
      doc.AddTextElement(range, "kind", b.kind);
      doc.AddTextElement(range, "amplitude", kv::format("%g", b.amplitude));
    }
  }

  Element* frf = child(doc, config, "FRF");
  set(doc, frf, "DynamicDomain", c.frf.dynamicDomain);
  set(doc, frf, "WindowType", c.frf.windowType);
  set(doc, frf, "DC-used", c.frf.dcUsed);
  Element* zero = child(doc, frf, "FrequencyToZero");
  for (int side = 0; side < 2; ++side) {
    Element* e = child(doc, zero, side == 0 ? "Drive" : "Response");
    int n = 1;
    // Both sides have the same structure, so one loop serves them. Unlike the shape bands, these
    // ranges are written without a check, and an unused channel keeps its ranges in the file.
    for (const ViFrequencyRanges& r : side == 0 ? c.frf.drive : c.frf.response) {
      Element* ch = doc.AddElement(e, "Channel");
      ch->attributes["nr"] = kv::format("%d", n++);
      doc.AddTextElement(ch, "ChannelUsed", r.used ? "used" : "unused");
      for (const auto& [from, to] : r.ranges) {
        Element* range = doc.AddElement(ch, "FrequencyRange");
        range->attributes["from"] = kv::format("%g", from);
        range->attributes["to"] = kv::format("%g", to);
      }
    }
  }

  Element* iter = child(doc, config, "Iter");
  set(doc, iter, "start_iteration", kv::format("%i", c.iter.startIteration));
  set(doc, iter, "number_iteration", c.iter.numberIteration);
  Element* gain = child(doc, iter, "Gain");
  for (int side = 0; side < 2; ++side) {
    Element* e = child(doc, gain, side == 0 ? "Drive" : "Response");
    int n = 1;
    for (double g : side == 0 ? c.iter.driveGains : c.iter.responseGains) {
      Element* ch = doc.AddElement(e, "Channel");
      ch->attributes["nr"] = kv::format("%d", n++);
      // The sides are rounded differently: two significant digits for a drive gain, two decimals
      // for a response gain. 0.0456 is stored as 0.046 for a drive and as 0.05 for a response, and
      // the next load gets the rounded value.
      doc.AddTextElement(ch, "Gain", kv::format(side == 0 ? "%.2g" : "%.2f", g));
    }
  }
  set(doc, names, "DesiredFile", std::string(f.desiredFile));
  set(doc, names, "ExpandedMatrixFileIT", std::string(f.expandedMatrixIt));
}

bool DeleteNoiseDriveFiles(const ViConfig& c, const std::string& reason, bool ask,
                           kv::UserReport& report) {
  // Stops at the first file the user keeps, so the second is then not asked about. The
  // configuration is const here: the names stay, and clearing them is left to the caller.
  for (const CFilename* f : {&c.files.whiteNoiseDrive, &c.frf.sequentialDriveFile})
    if (!offerDeletion(*f, c.configFile, reason, ask, report)) return false;
  return true;
}

bool DeleteNoiseResponseFile(const ViConfig& c, const std::string& reason, bool ask,
                             kv::UserReport& report) {
  return offerDeletion(c.files.whiteNoiseResponse, c.configFile, reason, ask, report);
}

bool SaveViConfiguration(ViConfig& c, const CFilename& file, kv::UserReport& report,
                         kv::Profile& profile, const std::string& programTitle) {
  // The target name is worked out on a scratch object, so that a refused name leaves the caller's
  // configuration and its current file name alone.
  ViConfig probe;
  if (!SetConfigFile(probe, file)) {
    report.show(kDefinitionError, kConfigErrorCaption, kv::MsgIcon::Error);
    return false;
  }
  const CFilename target = probe.configFile;
  // A block size of 0 once went into both channel-definition files as 0 points per frame, which
  // no reader opens again: the next load lost every channel record.
  if (const std::string fault = ValidateLayout(c); !fault.empty()) {
    report.show(kv::LoadString(65701) + "\n" + fault, kConfigErrorCaption, kv::MsgIcon::Error);
    return false;
  }
  // The data-file layer reports through the thread's report: its messages go to ours.
  kv::ThreadUserReport routed(report);
  // Comes before the questions about white noise, so the solver's settings are remembered in the
  // profile even when the user then abandons the save.
  WriteSolverSettings(profile, c.solverIndex, c.solver, c.files.model);

  // Outdated white noise. A user who keeps the files abandons the save: the edits stay on the
  // pages (the file on disk is not read back over them), and the next save asks again.
  const auto dropDriveNoise = [&](int reasonText) {
    // Clears the names in `c` itself, not in the copy made later. The files are gone from disk by
    // then, and the names must go with them even if the save fails further down.
    const std::string reason = kv::LoadString(reasonText);
    if (!DeleteNoiseDriveFiles(c, reason, true, report)) return false;
    c.files.whiteNoiseDrive.clear();
    c.frf.sequentialDriveFile.clear();
    return true;
  };
  // Unlike on the drive side, the answer does not stop the save: the configuration lets go of the
  // response name whether or not the user keeps the file.
  const auto dropResponseNoise = [&](int reasonText) {
    const std::string reason = kv::LoadString(reasonText);
    DeleteNoiseResponseFile(c, reason, true, report);
    c.files.whiteNoiseResponse.clear();
  };
  // Each flag is cleared as soon as its files are dealt with, so a later refusal does not bring
  // the same question back. When rate and block size have both changed, the second block finds the
  // names already empty and asks nothing.
  if (c.sampleRateChanged) {
    if (!dropDriveNoise(39871)) return false;
    dropResponseNoise(39871);
    c.sampleRateChanged = false;
  }
  if (c.fftSizeChanged) {
    if (!dropDriveNoise(39872)) return false;
    dropResponseNoise(39872);
    c.fftSizeChanged = false;
  }
  if (c.driveCountChanged) {
    if (!dropDriveNoise(39873)) return false;
    dropResponseNoise(39873);
    c.driveCountChanged = false;
  }
  // A new response count leaves the drive noise as it is, so only the response file is dropped and
  // the save cannot be abandoned here.
  if (c.responseCountChanged) {
    dropResponseNoise(39874);
    c.responseCountChanged = false;
  }

  // From here on changes go into the copy. `c` takes them over in the last step, so a failed write
  // leaves it with its old file name and definition names.
  ViConfig next = c;
  next.configFile = target;
  next.configFolder = probe.configFolder;
  const bool sameName = !next.files.driveDefinition.empty() &&
                        SamePathIgnoringCase(next.files.driveDefinition, target, true);
  // A first save or a new name: car.xml saved as van.xml gets van.dde and van.rde, and the results
  // worked out for car are no longer named. Saving under the old name keeps them.
  if (!sameName) {
    next.files.driveDefinition = withExtension(target, "dde");
    next.files.responseDefinition = withExtension(target, "rde");
    clearResults(next);
  } else if (next.files.responseDefinition.empty() ||
             !SamePathIgnoringCase(next.files.responseDefinition, target, true)) {
    next.files.responseDefinition = withExtension(target, "rde");
  }
  // The two remote Simpack entries of kSolverNames. Their model field follows the remote path:
  // /sim/run/car.spck gives car.spck in the configuration's folder.
  if (next.solverIndex == 3 || next.solverIndex == 5) {
    const std::string& remote = next.solver.remoteModelPath;
    const std::size_t slash = remote.rfind('/');
    next.files.model =
        JoinKeepCase(next.configFolder, slash == std::string::npos ? remote : remote.substr(slash + 1));
  }
  next.numberBlocks = std::to_string(CheckBlockCount(static_cast<int>(kv::parseInt(next.numberBlocks))));

  CXXMLFile doc;
  BuildViDocument(next, doc, kv::clock().now());
  std::string xml;
  if (!doc.WriteToString(xml)) {
    std::string t = kv::LoadString(39875);
    for (const std::string& m : doc.messages) t += m + "\n";
    report.show(t, kConfigErrorCaption, kv::MsgIcon::Error);
    return false;
  }

  // Saving a configuration again over its own file keeps the time the file was made, so that a
  // save that changes nothing leaves the file's bytes as they were.
  const std::filesystem::path xmlPath = target.ToPath();
  std::string before;
  int readCause = CFileException::none;
  // Ends the save before anything is written if the present XML file exists but cannot be read,
  // since its creation comment would be lost.
  if (!readExisting(xmlPath, before, readCause)) {
    report.show(FileOpenFailureText(target, readCause), "Fehler! ", kv::MsgIcon::Error);
    return false;
  }
  KeepCreationComment(xml, before);
  // Must follow the exchange of the creation comment, or the time in it would always differ. An
  // empty `before` stands for a file that is not there yet and has to be written.
  const bool xmlUnchanged = !before.empty() && xml == before;

  // All three files go to temporary names first; only when every one was written are they
  // renamed into place, so a failure never leaves an XML file without its channel layouts.
  const std::filesystem::path ddePath = next.files.driveDefinition.ToPath();
  const std::filesystem::path rdePath = next.files.responseDefinition.ToPath();
  // Appended to the full path, so each temporary lies in the folder of its target and the rename
  // stays within one file system. The process id keeps two running programs from writing to the
  // same temporary name.
  const std::string suffix = kv::format(".%d.part", static_cast<int>(::getpid()));
  const std::filesystem::path xmlTmp = xmlPath.string() + suffix;
  const std::filesystem::path ddeTmp = ddePath.string() + suffix;
  const std::filesystem::path rdeTmp = rdePath.string() + suffix;
  // May be called at any stage: the error code form of remove does not throw, and a temporary that
  // was never written is no problem.
  const auto removeTemporaries = [&] {
    std::error_code ec;
    for (const auto* p : {&xmlTmp, &ddeTmp, &rdeTmp}) std::filesystem::remove(*p, ec);
  };
  // Names the file that went wrong and is the only sign of failure from here on. `cause` will not
  // do, as writeDefinition sets it on success too.
  std::string failed;
  int cause = CFileException::none;
  // The chain stops at the first failure. With an unchanged XML file the first condition is false
  // without writing, and the chain goes on to the two definition files.
  if (!xmlUnchanged && !kv::writeFileAtomically(xmlTmp, xml)) {
    failed = target;
    cause = CFileException::CauseFromErrno(errno);
  } else if (!writeDefinition(ddeTmp, next.files.driveDefinition, true, next, programTitle, cause)) {
    failed = next.files.driveDefinition;
  } else if (!writeDefinition(rdeTmp, next.files.responseDefinition, false, next, programTitle, cause)) {
    failed = next.files.responseDefinition;
  }
  // The channel layouts there now and the new ones, read before any file takes its place.
  std::string ddeBefore, rdeBefore, ddeNew, rdeNew;
  if (failed.empty() && (!readExisting(ddePath, ddeBefore, cause) || !readExisting(ddeTmp, ddeNew, cause)))
    failed = next.files.driveDefinition;
  else if (failed.empty() && (!readExisting(rdePath, rdeBefore, cause) || !readExisting(rdeTmp, rdeNew, cause)))
    failed = next.files.responseDefinition;
  // Up to this point only temporary files have been written, so a failure leaves all three files
  // on disk as they were.
  if (!failed.empty()) {
    removeTemporaries();
    report.show(FileOpenFailureText(failed, cause), "Fehler! ", kv::MsgIcon::Error);
    return false;
  }
  std::error_code ec;
  // The layouts go first and the XML last, so a new XML file takes its place only after both
  // layouts it names have been dealt with.
  for (const auto& [from, to] : {std::pair{&ddeTmp, &ddePath}, std::pair{&rdeTmp, &rdePath},
                                 std::pair{&xmlTmp, &xmlPath}}) {
    // No temporary was written for an unchanged XML file, so there is nothing to rename.
    if (from == &xmlTmp && xmlUnchanged) continue;
    // A channel layout as it was stays the file it was, with the date it was made.
    if (from != &xmlTmp && (from == &ddeTmp ? SameLayoutFile(ddeNew, ddeBefore) : SameLayoutFile(rdeNew, rdeBefore))) {
      std::filesystem::remove(*from, ec);
      continue;
    }
    kv::renameFile(*from, *to, ec);
    if (ec) {
      removeTemporaries();
      report.show(FileOpenFailureText(to->string(), CFileException::CauseFromErrno(ec.value())), "Fehler! ",
                  kv::MsgIcon::Error);
      return false;
    }
  }
  c = std::move(next);
  return true;
}

// ---- Reading -----------------------------------------------------------------------------------

bool LoadViConfiguration(ViConfig& config, const CFilename& file, kv::UserReport& report,
                         kv::Profile& profile) {
  // Data-file messages raised while the definition files are read go to the caller's report for
  // the length of this function.
  kv::ThreadUserReport routed(report);
  CXXMLFile doc;
  if (!LoadConfigXml(&doc, file, &report)) return false;
  Element* module = CheckConfigXmlHeader(&doc, "VirtuelleIteration", &report);
  if (!module) return false;
  Element* root = find(doc, module, "Config");
  if (!root) {
    report.show("in XML: Modul \"VirtuelleIteration\\Config\" missing", "KOLVAR-Lab");
    return false;
  }
  // Returns false every time, so that a check can tell the user and leave the load in one
  // statement.
  const auto refuse = [&](const std::string& why) {
    report.show(file + ":\n" + why, kConfigErrorCaption, kv::MsgIcon::Error);
    return false;
  };

  // Works on a copy of the caller's configuration: each refusal below returns without touching the
  // original. Whatever the file does not set keeps the caller's value, for instance the shapes
  // when there is no "Shape" element.
  ViConfig c = config;
  if (!SetConfigFile(c, file)) return refuse(kDefinitionError);
  const CFilename& folder = c.configFolder;
  ViFiles& f = c.files;

  Element* names = find(doc, root, "Filenames");
  {
    // The model has to be settled before the solver files below, whose folder is taken from it. A
    // model that cannot be found is told and left empty, but the load goes on.
    const std::string model = kv::trim(text(doc, names, "ModelFile"));
    CFilename resolved = model.empty() ? CFilename() : ResolveInFolder(folder, CFilename(model));
    if (!exists(resolved)) {
      report.show(kv::LoadString(39877) + model, "Achtung", kv::MsgIcon::Information);
      resolved.clear();
    }
    f.model = resolved;
    // The stored text is kept only for a relative name that was found, so that the next save can
    // write it again unchanged. An absolute path needs no such memory.
    f.modelAsStored = resolved.empty() || std::filesystem::path(model).is_absolute() ? std::string() : model;
  }
  f.whiteNoiseDrive = ResolveStoredName(folder, text(doc, names, "WhiteNoiseDriveFile"));
  f.shape = ResolveStoredName(folder, text(doc, names, "ShapeFile"));
  f.scl = ResolveStoredName(folder, text(doc, names, "SCLFile"));
  f.tri = ResolveStoredName(folder, text(doc, names, "TRIFile"));
  f.solverInBatch = inModelFolder(f.model, text(doc, names, "SolverInBatchFile"));
  f.solverOutMessage = inModelFolder(f.model, text(doc, names, "SolverOutMessageFiles"));
  f.solverInCommand = inModelFolder(f.model, text(doc, names, "SolverInCommandFiles"));
  f.solverOutReq = inModelFolder(f.model, text(doc, names, "SolverOutREQFiles"));
  f.whiteNoiseResponse = ResolveStoredName(folder, text(doc, names, "WhiteNoiseResponseFile"));
  f.driveSpectrum = ResolveStoredName(folder, text(doc, names, "DRVSpectrumFile"));
  f.crossSpectrum = ResolveStoredName(folder, text(doc, names, "CrossSpectrumFile"));
  f.transferMatrix = ResolveStoredName(folder, text(doc, names, "TransferMatrixFile"));
  f.inverseTransferMatrix =
      ResolveStoredName(folder, text(doc, names, "InverseTransferMatrixFile"));
  f.expandedFrf = ResolveStoredName(folder, text(doc, names, "ExpandedMatrixFileFRF"));
  // These three are taken as they stand, without being resolved against a folder, just as
  // BuildViDocument writes them.
  f.driveFile = CFilename(text(doc, names, "DriveFile"));
  f.desiredFile = CFilename(text(doc, names, "DesiredFile"));
  f.expandedMatrixIt = CFilename(text(doc, names, "ExpandedMatrixFileIT"));

  Element* settings = find(doc, root, "Settings");
  const int index = SolverIndexFromName(text(doc, settings, "UsedSolver"));
  // An unknown or missing solver name falls back to index 0, "Adams (local)".
  c.solverIndex = index < 0 ? 0 : index;
  // The file wins over the profile: the lines below set each field of the solver settings again,
  // and an element missing from the file gives empty text.
  ReadSolverSettings(profile, c.solverIndex, c.solver);
  c.solver.call = text(doc, settings, "SolverCall");
  c.solver.init = text(doc, settings, "SolverInit");
  c.solver.batchFile = text(doc, settings, "SolverBatchFile");
  c.solver.database = text(doc, settings, "DatabaseDirectory");
  c.useInputFile = kv::parseInt(text(doc, settings, "UseInputFile")) != 0;
  Element* remote = find(doc, settings, "RemoteCall");
  c.solver.host = text(doc, remote, "Hostname");
  c.solver.user = text(doc, remote, "Username");
  // A "Password" of an older file is not taken: it is never shown, passed on or written back.
  c.solver.remoteModelPath = text(doc, remote, "ModelPathOnRemoteSystem");
  {
    // Compared as long long before the cast, so a huge number cannot wrap round into a valid
    // index. 0 to 2 select a shell; 7 or -4 gives -1, no shell.
    const long long shell = kv::parseInt(text(doc, remote, "RemoteShell"));
    c.solver.shell = shell >= 0 && shell < static_cast<long long>(kShellNames.size())
                         ? static_cast<int>(shell)
                         : -1;
  }

  Element* general = find(doc, root, "General");
  c.fftSize = text(doc, general, "FFTSize");
  // A wrong block size is told and kept as read, so that the page marks it; it never replaces
  // the channel lists, which the channel-definition files give.
  if (!kv::trim(c.fftSize).empty())
    if (const std::string fault = FftSizeFault(c.fftSize); !fault.empty())
      report.show(file + ":\n" + fault, kConfigErrorCaption, kv::MsgIcon::Warning);
  c.sampleRate = text(doc, general, "SampRate");
  c.floating = kv::parseDouble(text(doc, general, "DataFormat")) == 2.0;
  c.useDriveFile = kv::parseInt(text(doc, general, "UseRPCBinaryFile")) != 0;
  c.kindOfDrive = text(doc, general, "KindOfDrive") == "XDrives" ? 1 : 0;

  if (Element* shape = find(doc, root, "Shape")) {
    const std::vector<Element*> channels = children(doc, shape, "Channel");
    // The limit is checked before the old shapes are dropped and before anything is built, so a
    // file with too many channels is refused early.
    if (channels.size() > static_cast<std::size_t>(kMaxConfigChannels))
      return refuse(kv::format(kv::LoadString(39878).c_str(), "Shape",
                               channels.size(), kMaxConfigChannels));
    c.shapes.clear();
    for (Element* ch : channels) {
      Cwhite_noise_channel s;
      s.scaleFactor = finite(kv::parseDouble(text(doc, ch, "scalefactor")));
      const std::vector<Element*> ranges = children(doc, ch, "FrequencyRange");
      if (ranges.size() > static_cast<std::size_t>(kMaxShapeBands))
        return refuse(kv::format(kv::LoadString(39879).c_str(),
                                 ranges.size(), kMaxShapeBands));
      for (std::size_t i = 0; i < ranges.size(); ++i) {
        // A new channel may already hold bands. Those are overwritten first and further ones added
        // only when they run out, so the file's bands start at position 0.
        if (i >= s.bands.size()) s.bands.emplace_back();
        Cwhite_noise_fa& b = s.bands[i];
        b.from = finite(kv::parseDouble(attribute(ranges[i], "from")));
        b.to = finite(kv::parseDouble(attribute(ranges[i], "to")));
        b.kind = text(doc, ranges[i], "kind");
        b.amplitude = finite(kv::parseDouble(text(doc, ranges[i], "amplitude")));
      }
      c.shapes.push_back(std::move(s));
    }
    // An empty "Shape" element still leaves one default shape.
    if (c.shapes.empty()) c.shapes.resize(1);
  }

  f.driveDefinition = ResolveStoredName(folder, text(doc, names, "ConfigDRVFile"));
  f.responseDefinition = ResolveStoredName(folder, text(doc, names, "ConfigRSPFile"));
  // Both names are needed. If one is missing, the message is shown, the channel lists stay as the
  // caller had them and the load still succeeds.
  if (!f.driveDefinition.empty() && !f.responseDefinition.empty()) {
    // readDefinition appends, so the lists must be empty before it runs. If a file cannot be read,
    // its list stays empty and the load goes on after the message.
    c.drives.clear();
    c.responses.clear();
    if (!readDefinition(f.driveDefinition, true, c, report))
      report.show(kDefinitionError, kConfigErrorCaption, kv::MsgIcon::Error);
    if (!readDefinition(f.responseDefinition, false, c, report))
      report.show(kDefinitionError, kConfigErrorCaption, kv::MsgIcon::Error);
  } else {
    report.show(kDefinitionError, kConfigErrorCaption, kv::MsgIcon::Error);
  }

  c.numberBlocks = std::to_string(CheckBlockCount(static_cast<int>(kv::parseInt(text(doc, general, "NumberBlocks")))));
  c.repeat = text(doc, general, "Repeat");

  Element* frf = find(doc, root, "FRF");
  c.frf.dynamicDomain = text(doc, frf, "DynamicDomain");
  c.frf.windowType = text(doc, frf, "WindowType");
  c.frf.dcUsed = text(doc, frf, "DC-used");
  Element* zero = find(doc, frf, "FrequencyToZero");
  for (int side = 0; side < 2; ++side) {
    std::vector<ViFrequencyRanges>& list = side == 0 ? c.frf.drive : c.frf.response;
    list.clear();
    const std::vector<Element*> channels =
        children(doc, find(doc, zero, side == 0 ? "Drive" : "Response"), "Channel");
    if (channels.size() > static_cast<std::size_t>(kMaxConfigChannels))
      return refuse(kv::format(kv::LoadString(39880).c_str(), "FRF"));
    for (Element* ch : channels) {
      ViFrequencyRanges r;
      // Only the word "unused", in upper or lower case, switches a channel off; a missing element
      // or any other text counts as used.
      r.used = !kv::iequals(kv::trim(text(doc, ch, "ChannelUsed")), "unused");
      const std::vector<Element*> ranges = children(doc, ch, "FrequencyRange");
      if (ranges.size() > static_cast<std::size_t>(kMaxShapeBands))
        return refuse(kv::LoadString(39881));
      for (Element* e : ranges)
        r.ranges.emplace_back(finite(kv::parseDouble(attribute(e, "from"))),
                              finite(kv::parseDouble(attribute(e, "to"))));
      list.push_back(std::move(r));
    }
  }

  Element* iter = find(doc, root, "Iter");
  // Limited while still a long long, so the cast to int cannot overflow: -5 becomes 0 and 5000000
  // becomes 1000000.
  c.iter.startIteration = static_cast<int>(std::clamp<long long>(
      kv::parseInt(text(doc, iter, "start_iteration")), 0, 1000000));
  c.iter.numberIteration = text(doc, iter, "number_iteration");
  Element* gain = find(doc, iter, "Gain");
  for (int side = 0; side < 2; ++side) {
    std::vector<double>& list = side == 0 ? c.iter.driveGains : c.iter.responseGains;
    // The gains are replaced even when the file has none, so those of the previous configuration
    // do not carry over. The list is as long as the file's, and is not matched to the channel
    // count here.
    list.clear();
    const std::vector<Element*> channels =
        children(doc, find(doc, gain, side == 0 ? "Drive" : "Response"), "Channel");
    if (channels.size() > static_cast<std::size_t>(kMaxConfigChannels))
      return refuse(kv::format(kv::LoadString(39880).c_str(), "Iter"));
    for (Element* ch : channels) list.push_back(finite(kv::parseDouble(text(doc, ch, "Gain"))));
  }

  // What was just read counts as unchanged. A flag carried over from the caller's configuration
  // would make the next save ask about deleting white noise that fits this one.
  c.sampleRateChanged = c.fftSizeChanged = c.driveCountChanged = c.responseCountChanged = false;
  config = std::move(c);
  return true;
}

}  // namespace kv::vi
