/*
 * Writes a run's drive samples into copies of an XML model, has the solver compute these copies
 * one after another and gathers its result files into response files. ReadRunSettings opens the
 * drive and WriteDriveToModel makes the copies; SetOutputFiles then derives the file names, queues
 * one solver call per copy in m_calls and starts the first. From there FetchResults is called
 * repeatedly and moves the run through m_stage until finishRun or a failure ends it. The model is
 * changed as byte ranges of its text, so whatever lies outside the edited values stays as it was.
 */
#include "core/iteration/MotionSolve.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/general/ConfigXml.h"
#include "core/general/Globals.h"
#include "core/general/ProcessRun.h"
#include "core/general/XXMLFile.h"
#include "core/iteration/RemoteHost.h"
#include "core/iteration/Responses.h"
#include "core/iteration/SolverLog.h"
#include "core/iteration/ViPaths.h"
#include "platform/AtomicFile.h"
#include "platform/CLocale.h"
#include "platform/ProgressSink.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFilenames = "KOLVAR-Lab\\VirtuelleIteration\\Config\\Filenames";
constexpr const char* kSettings = "KOLVAR-Lab\\VirtuelleIteration\\Config\\Settings";
constexpr const char* kGeneral = "KOLVAR-Lab\\VirtuelleIteration\\Config\\General";
// Besides being the factory index, this number makes FetchResults wait longer for the result files
// of a solver that is still alive.
constexpr int kMotionSolveIndex = 6;

// An integer attribute as the solver's files give it: the leading number, 0 when there is none.
long leadingNumber(const char* text) { return std::strtol(text ? text : "", nullptr, 10); }

// The encoding is fixed so that pugixml converts nothing: the offsets it reports then count bytes
// of the caller's text, which MsApplyModelEdit relies on.
bool parse(pugi::xml_document& doc, std::string_view bytes) {
  return doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
}

// Where an element's start tag ends ('>' position) in the original bytes, quotes honoured.
std::size_t startTagEnd(std::string_view doc, std::size_t from) {
  // Holds the quote character that opened the current attribute value, 0 outside one. A '>' inside
  // a value, as in "x>y", is legal XML and must not end the tag.
  char quote = 0;
  for (std::size_t i = from; i < doc.size(); ++i) {
    const char ch = doc[i];
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

// Where the end tag `close` of an element holding text only starts, searched from `from`: a
// CDATA section, comment or processing instruction may hold the same bytes without ending the
// element (npos when one of them is never closed or there is no end tag).
std::size_t contentEnd(std::string_view doc, std::size_t from, std::string_view close) {
  static constexpr struct {
    std::string_view open, close;
  } kSkipped[] = {{"<![CDATA[", "]]>"}, {"<!--", "-->"}, {"<?", "?>"}};
  // Goes from one '<' to the next. In the text 1<!--</R-->2</R> with `close` </R the comment at 1
  // is skipped as a whole, so the result is 12 and not the 5 inside the comment.
  for (std::size_t i = doc.find('<', from); i != std::string_view::npos; i = doc.find('<', i)) {
    const std::string_view rest = doc.substr(i);
    if (rest.substr(0, close.size()) == close) return i;
    std::size_t next = i + 1;
    for (const auto& s : kSkipped) {
      if (rest.substr(0, s.open.size()) != s.open) continue;
      const std::size_t end = doc.find(s.close, i + s.open.size());
      if (end == std::string_view::npos) return std::string_view::npos;
      next = end + s.close.size();
      break;
    }
    i = next;
  }
  return std::string_view::npos;
}

// One replacement of a byte range.
struct Splice {
  // Offsets into the unedited document, `to` exclusive; equal values make a pure insertion.
  std::size_t from, to;
  std::string text;
};

// Sets attribute `name` in the start tag tag[begin..end) (end at '>'): its value replaced, or
// the attribute added before the tag's end.
void setAttribute(std::string_view doc, std::size_t begin, std::size_t end, std::string_view name,
                  const std::string& value, std::vector<Splice>& out) {
  // `begin` is at '<'. The loop below reads one name and value per pass and relies on the document
  // having been parsed before; a tag it cannot read on ends the search, and the attribute is then
  // added.
  std::size_t i = begin + 1;
  while (i < end && !kv::isSpace(doc[i]) && doc[i] != '/' && doc[i] != '>') ++i;  // element name
  while (i < end) {
    while (i < end && (kv::isSpace(doc[i]) || doc[i] == '/')) ++i;
    const std::size_t nameStart = i;
    while (i < end && doc[i] != '=' && !kv::isSpace(doc[i]) && doc[i] != '/') ++i;
    const std::string_view attr = doc.substr(nameStart, i - nameStart);
    while (i < end && kv::isSpace(doc[i])) ++i;
    if (i >= end || doc[i] != '=') break;
    ++i;
    while (i < end && kv::isSpace(doc[i])) ++i;
    if (i >= end) break;
    const char quote = doc[i];
    if (quote != '"' && quote != '\'') break;
    // Just the bytes between the quotes are replaced, so the quote style stays. The value goes in
    // without escaping, which is enough for the numbers the callers pass.
    const std::size_t valueStart = ++i;
    while (i < end && doc[i] != quote) ++i;
    if (attr == name) {
      out.push_back({valueStart, i, value});
      return;
    }
    ++i;
  }
  // In a self-closing tag the new attribute has to go before the '/', or the tag would no longer
  // be well formed.
  std::size_t at = end;
  if (at > begin && doc[at - 1] == '/') --at;
  out.push_back({at, at, " " + std::string(name) + "=\"" + value + "\""});
}

}  // namespace

// Without a precision argument std::to_chars gives the shortest text that reads back as the same
// double, whatever the locale: 0.005 gives "0.005". It writes no terminating zero, so the length
// comes from r.ptr.
std::string ShortestNumberText(double v) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// Appends to `out` without clearing it. The lines have the form UpdateChannelLists takes apart
// again at the first '/' and at the blanks, so the two must change together. A model without
// candidates still gives true; false means that the text is not XML.
bool MsModelCandidates(std::string_view document, std::vector<std::string>& out) {
  pugi::xml_document doc;
  if (!parse(doc, document)) return false;
  for (const pugi::xpath_node& n : doc.select_nodes("//Reference_Spline")) {
    const pugi::xml_node e = n.node();
    // A missing id attribute reads as an empty text and so counts as 0.
    const auto id = static_cast<unsigned long>(
        static_cast<unsigned>(leadingNumber(e.attribute("id").value())));
    out.push_back("Reference_Spline/" + std::to_string(id) + " " + e.attribute("label").value() +
                  " UNIT");
  }
  for (const pugi::xpath_node& n : doc.select_nodes("//Post_Request")) {
    const pugi::xml_node e = n.node();
    const auto id = static_cast<unsigned long>(
        static_cast<unsigned>(leadingNumber(e.attribute("id").value())));
    // A request gives six lines, one per component: id 12 gives Post_Request/12/1 to
    // Post_Request/12/6. They stay next to each other, which UpdateChannelLists needs.
    for (int k = 1; k <= 6; ++k)
      out.push_back("Post_Request/" + std::to_string(id) + "/" + std::to_string(k) + " " +
                    e.attribute("comment").value() + " UNIT");
  }
  return true;
}

namespace {
// One number of a spline line, "%.7E" right-aligned in `width` characters when its exponent has
// two digits and in one more when it has three: the columns are those of the solver's own
// three-digit exponents, whose leading zero is dropped where there is one.
void appendSplineColumn(std::string& out, double v, int width) {
  char digits[48];
  const int n = kv::snprintfC(digits, sizeof digits, "%.7E", v);
  const char* e = std::strchr(digits, 'E');
  // 1.5 becomes 1.5000000E+00, 13 characters, and gets 3 blanks at width 16. 1.5E-100 has the
  // five-character exponent part E-100 and 14 characters; its width is 17, so again 3 blanks come
  // before it.
  const int w = width + (e && std::strlen(e) == 5 ? 1 : 0);
  if (n < w) out.append(static_cast<std::size_t>(w - n), ' ');
  out.append(digits, static_cast<std::size_t>(n));
}
}  // namespace

// A line normally has 16 + 1 + 15 + 1 = 33 characters, and at most one more per number with a
// three-digit exponent; the reserve of 36 covers both.
std::string MsSplineLine(double time, double value) {
  std::string line;
  line.reserve(36);
  appendSplineColumn(line, time, 16);
  line += ' ';
  appendSplineColumn(line, value, 15);
  line += '\n';
  return line;
}

std::string MsSplineText(const double* values, std::size_t count, double dt) {
  // The leading line break separates the first pair from the start tag. The reserve counts this
  // character and 33 per line.
  std::string text = "\n";
  text.reserve(1 + count * 33);
  // The time is computed from the index instead of being summed up, so rounding errors do not grow
  // along the drive.
  for (std::size_t k = 0; k < count; ++k)
    text += MsSplineLine(static_cast<double>(k) * dt, values[k]);
  return text;
}

// Parses the document to find the elements, gathers the edits as byte ranges of the original text,
// applies them to a copy and parses that once more. `document` changes on success alone.
// `missingId` is set when a spline is not in the model; the other failures leave it untouched.
bool MsApplyModelEdit(std::string& document, const MsModelEdit& edit, long* missingId) {
  pugi::xml_document doc;
  if (!parse(doc, document)) return false;
  std::vector<pugi::xml_node> splines;
  for (const pugi::xpath_node& n : doc.select_nodes("//Reference_Spline")) splines.push_back(n.node());
  std::vector<Splice> splices;
  const std::string_view bytes(document);
  std::map<std::size_t, std::size_t> done;  // element start -> index in edit, one write each
  for (const MsSplineWrite& w : edit.splines) {
    // The first spline in document order with this id.
    auto it = std::find_if(splines.begin(), splines.end(), [&](const pugi::xml_node& e) {
      return leadingNumber(e.attribute("id").value()) == w.id;
    });
    if (it == splines.end()) {
      if (missingId) *missingId = w.id;
      return false;
    }
    // A spline holds its values as text only; one that holds elements would lose them when its
    // content is written, so the model is left alone.
    for (const pugi::xml_node child : it->children())
      if (child.type() == pugi::node_element) return false;
    // pugixml gives the offset of the element's name, one byte after its '<', and a negative value
    // when it knows none. A spline starting at byte 120 reports 121.
    const std::ptrdiff_t offset = it->offset_debug();
    if (offset < 1 || static_cast<std::size_t>(offset) > bytes.size()) return false;
    const std::size_t begin = static_cast<std::size_t>(offset) - 1;  // at '<'
    // Identifier 0 may be shared by several channels, as CheckDriveChannels lets it pass. Without
    // this line the second write would replace the same bytes, and the overlap check below would
    // refuse the model.
    if (done.count(begin)) continue;  // two channels on one spline: the first one's values
    done[begin] = 1;
    const std::size_t end = startTagEnd(bytes, begin);
    if (end == std::string_view::npos) return false;
    setAttribute(bytes, begin, end, "num_x", std::to_string(edit.points), splices);
    // The replaced range is the two bytes '/' and '>'. A num_x that has to be added is inserted at
    // the same '/', which the sort order below takes care of.
    if (bytes[end - 1] == '/') {
      // <Reference_Spline .../> gets a content and an end tag.
      splices.push_back({end - 1, end + 1, ">" + w.text + "</Reference_Spline>"});
    } else {
      // No elements are left inside the spline at this point, so the first end tag outside CDATA
      // sections, comments and processing instructions is its own.
      const std::size_t close = contentEnd(bytes, end + 1, "</Reference_Spline");
      if (close == std::string_view::npos) return false;
      splices.push_back({end + 1, close, w.text});
    }
  }
  for (const pugi::xpath_node& n : doc.select_nodes("//Simulate")) {
    const pugi::xml_node e = n.node();
    // Other kinds of analysis keep the times the model gives them.
    if (std::string_view(e.attribute("analysis_type").value()) != "Transient") continue;
    const std::ptrdiff_t offset = e.offset_debug();
    if (offset < 1 || static_cast<std::size_t>(offset) > bytes.size()) return false;
    const std::size_t begin = static_cast<std::size_t>(offset) - 1;
    const std::size_t end = startTagEnd(bytes, begin);
    if (end == std::string_view::npos) return false;
    setAttribute(bytes, begin, end, "end_time", ShortestNumberText(edit.endTime), splices);
    setAttribute(bytes, begin, end, "print_interval", ShortestNumberText(edit.printInterval), splices);
  }
  // Edits run from the back to the front, so a replacement does not shift the offsets still to
  // come. At an equal start the longer range goes first: for a self-closing spline with its '/' at
  // byte 40, the content replaces 40 to 42 before num_x is inserted at 40, and the attribute ends
  // up inside the start tag.
  std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
    return a.from != b.from ? a.from > b.from : a.to > b.to;
  });
  std::string result = document;
  std::size_t floor = result.size() + 1;
  for (const Splice& s : splices) {
    // `floor` is the start of the edit applied last; the next one must end at or before it. Two
    // insertions at one place, such as end_time and print_interval both missing, pass because `to`
    // then equals `floor`.
    if (s.to > floor || s.from > s.to) return false;  // overlapping edits: a damaged document
    result.replace(s.from, s.to - s.from, s.text);
    floor = s.from;
  }
  // The edited text must still be XML before it replaces the caller's document.
  pugi::xml_document check;
  if (!parse(check, result)) return false;
  document = std::move(result);
  return true;
}

// ---- The adapter -------------------------------------------------------------------------------

CMotionSolve::CMotionSolve(ViContext& context, int solverIndex) : CMBS(context, solverIndex) {}

// m_ending has to be set before the stop, because the base class then leaves the remote waits
// behind instead of holding the caller. The qualified name states what dispatch in a destructor
// does anyway: this class's StopSolver runs.
CMotionSolve::~CMotionSolve() {
  m_ending = true;
  CMotionSolve::StopSolver();
}

// Follows the run state, so m_ConfigFile must be set before resolve is used.
CFilename CMotionSolve::configFolder() const { return FolderOf(m_pTabCtrl->RunState().m_ConfigFile); }

// An empty name stays empty instead of turning into the folder, which lets WriteDriveToModel
// notice a missing model name.
CFilename CMotionSolve::resolve(const std::string& name) const {
  if (name.empty()) return {};
  return ResolveInFolder(configFolder(), CFilename(name));
}

// The extension may be in any case. A file with another one leaves `channels` as it was, while a
// file that cannot be read or parsed leaves it empty.
bool CMotionSolve::ReadModelChannels(CFilename modelFile, std::vector<std::string>* channels) {
  if (modelFile.size() < 4 || !kv::iequals(std::string_view(modelFile).substr(modelFile.size() - 4), ".xml"))
    return false;
  channels->clear();
  std::string bytes;
  if (!kv::readWholeFile(modelFile.ToPath(), bytes)) return false;
  std::vector<std::string> list;
  if (!MsModelCandidates(bytes, list)) return false;
  *channels = std::move(list);
  return true;
}

// "Post_Request/12/3 Force UNIT" gives the id 12/3, the name Force, the unit UNIT and the request
// 12. A response header is made for each component, but a response id once per request, so six
// lines give six headers and one id. Lines with another prefix are skipped.
bool CMotionSolve::UpdateChannelLists(std::vector<std::string>* driveIds,
                                      std::vector<std::string>* responseIds,
                                      std::vector<ViChannel>* driveHeaders,
                                      std::vector<ViChannel>* responseHeaders,
                                      std::vector<std::string>* channels) {
  driveIds->clear();
  responseIds->clear();
  driveHeaders->clear();
  responseHeaders->clear();
  std::string previousRequest;
  bool havePrevious = false;
  for (const std::string& text : *channels) {
    const bool drive = kv::istartsWith(text, "Reference_Spline/");
    const bool response = !drive && kv::istartsWith(text, "Post_Request/");
    if (!drive && !response) continue;
    const std::string rest = text.substr(text.find('/') + 1);
    const auto blank = rest.find(' ');
    const std::string id = rest.substr(0, blank);
    const std::string tail = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
    const auto blank2 = tail.find(' ');
    ViChannel r;
    r.name = tail.substr(0, blank2);
    r.unit = blank2 == std::string::npos ? std::string() : tail.substr(blank2 + 1);
    r.id = id;
    r.idNumber = static_cast<int>(kv::parseInt(id));
    if (drive) {
      driveIds->push_back("Reference_Spline/" + id);
      driveHeaders->push_back(std::move(r));
    } else {
      const std::string request = rest.substr(0, rest.find('/'));
      // Compares with the preceding request alone, so the lines of one request have to be
      // adjacent. havePrevious lets the first request through even when its text is empty.
      if (!havePrevious || request != previousRequest) {
        previousRequest = request;
        havePrevious = true;
        responseIds->push_back("Post_Request/" + request);
      }
      responseHeaders->push_back(std::move(r));
    }
  }
  return true;
}

// Checks the drive, has its samples written into the model copies and saves the configuration
// last. When a step before that fails, the configuration file on disk keeps its old content.
bool CMotionSolve::ReadRunSettings(CFilename configFile, CFilename driveFile, int kindOfDrive) {
  kv::UserReport& report = m_pTabCtrl->Report();
  ViRunState& run = m_pTabCtrl->RunState();
  m_Config.Clear();
  if (!LoadConfigXml(&m_Config, configFile, &report)) {
    report.show("Konnte XML-Datei nicht öffnen", "Fehler! ", kv::MsgIcon::Error);
    return false;
  }
  run.m_ConfigFile = configFile;
  // Keeps the bare name, so the drive is looked for in the configuration's folder whatever path
  // was passed. This is why m_ConfigFile is set one line earlier.
  run.m_DriveFile = CFilename(driveFile.ToPath().filename().string());
  std::unique_ptr<CInputfile> drive(OpenInputFile(resolve(run.m_DriveFile), FT_RPC, report));
  if (!drive) {
    report.show("Fehler beim Öffnen der WDR-Datei", "Datei-Fehler", kv::MsgIcon::Error);
    return false;
  }
  drive->AllocateBuffers(nullptr, 0, 0);
  const double rate = drive->GetSampleRate(-1);
  m_nDriveChannels = drive->GetChannelCount();
  // Every way out from here on must call this, as the buffers are already allocated and the file
  // is open.
  auto closeDrive = [&] {
    drive->FreeBuffers();
    drive->Close();
  };
  // Written as a negation so that a rate that is not a number is refused too.
  if (!(rate > 0)) {
    report.show("Simulation Abgebrochen:\nAbtastrate ist 0", "Parameterfehler", kv::MsgIcon::Error);
    closeDrive();
    return false;
  }
  m_ModelFile = CFilename(kv::trim(m_Config.GetValue(kFilenames, "ModelFile")));
  if (!WriteDriveToModel(drive.get(), &m_Config, kindOfDrive)) {
    closeDrive();
    return false;
  }
  m_pTabCtrl->StepProgress(1);
  closeDrive();
  m_pTabCtrl->StepProgress(2);
  m_Config.SetValue(kFilenames, "SolverInBatchFile", "");
  // The save carries the names of the model copies, which WriteDriveToModel put into m_Config,
  // over to SetOutputFiles, which loads the file anew.
  if (!SaveConfigXml(&m_Config, configFile, &report)) return false;
  m_pTabCtrl->StepProgress(1);
  return true;
}

// The caller opens and closes `drive`. The work on the samples runs as a job of RunOwnWork, which
// fills failedFile and `written` by reference; messages and the change to `config` follow after it
// has returned, so a cancelled or failed job leaves `config` alone.
bool CMotionSolve::WriteDriveToModel(CInputfile* drive, CXXMLFile* config, int kindOfDrive) {
  kv::UserReport& report = m_pTabCtrl->Report();
  const CInputfile::HEADER& h = drive->Header();
  // Negative header values count as 0 and lead to the message below. The product is taken in 64
  // bits, so a long drive does not overflow an int; 12 frames of 1024 points give 12288 samples.
  const std::uint64_t N = static_cast<std::uint64_t>(std::max(0, h.frameCount + h.halfFrames)) *
                          static_cast<std::uint64_t>(std::max(0, h.pointsPerFrame));
  const double rate = drive->GetSampleRate(-1);
  const double dt = rate > 0 ? 1.0 / rate : 0.0;
  const int n = drive->GetChannelCount();
  m_nDriveChannels = n;
  if (N == 0) {
    report.show(kv::LoadString(64813), "Parameterfehler",
                kv::MsgIcon::Error);
    return false;
  }
  m_pTabCtrl->ShowProgress(0, kindOfDrive == 1 ? n * (3 * n + 5) + 7 : 3 * n + 12, 0);
  m_pTabCtrl->SetProgressText(kv::LoadString(64811));
  m_pTabCtrl->StepProgress(1);
  const std::string modelText = kv::trim(config->GetValue(kFilenames, "ModelFile"));
  const CFilename model = resolve(modelText);
  const CFilename base = model.RemoveExtension();
  if (base.empty()) {
    report.show("Modell-Datei wurde nicht gefunden!", "Datei-Fehler", kv::MsgIcon::Error);
    return false;
  }
  m_pTabCtrl->StepProgress(1);
  m_pTabCtrl->SetProgressText(kv::LoadString(64812));
  if (!CheckDriveChannels(drive)) return false;
  const int inputs = kindOfDrive == 1 ? n : 1;
  m_pTabCtrl->SetProgressText(kv::LoadString(64809));
  m_pTabCtrl->StepProgress(1);
  const CFilename modelFile = base + ".xml";

  // The drive's samples into the model copies, on a worker as the adapter's waits are: their
  // time grows with the drive (seconds for a long one). What could not be read or written is
  // told here afterwards; a cancel ends the run without a message.
  std::string failedFile;
  std::vector<std::string> written;
  const int status = RunOwnWork(kv::LoadString(64809), [&](kv::ProgressSink& sink) -> int {
    std::vector<std::vector<double>> values(static_cast<std::size_t>(n),
                                            std::vector<double>(static_cast<std::size_t>(N), 0.0));
    std::vector<double*> rows;
    for (auto& v : values) rows.push_back(v.data());
    drive->ReadBlockPhysical(1, N, rows.data());
    // Each channel is turned into text once and the text is reused for every copy, since
    // formatting is repeated work that grows with the drive. At 33 bytes a line, 10 channels of
    // 100000 samples take about 33 MB here.
    std::vector<std::string> texts(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
      if (sink.processEvents()) return kClientCancelled;
      texts[static_cast<std::size_t>(c)] = MsSplineText(values[static_cast<std::size_t>(c)].data(), N, dt);
    }
    const std::vector<double> zeros(static_cast<std::size_t>(N), 0.0);
    const std::string zeroText = kindOfDrive == 1 ? MsSplineText(zeros.data(), N, dt) : std::string();
    std::string original;
    if (!kv::readWholeFile(modelFile.ToPath(), original)) {
      failedFile = modelFile;
      return 1;
    }
    for (int r = 1; r <= inputs; ++r) {
      if (sink.processEvents()) return kClientCancelled;
      MsModelEdit edit;
      // For 1000 samples at 200 Hz this is 1000 points, a step of 0.005 and an end time of 5, one
      // step after the spline's last time of 4.995.
      edit.points = N;
      // Full precision: a whole-second end time or a 7-decimal step would end the response short.
      edit.endTime = static_cast<double>(N) * dt;
      edit.printInterval = dt;
      for (int c = 1; c <= n; ++c) {
        // With one run per channel a run drives its own channel and holds the others at zero: of 3
        // channels, run 2 writes samples for channel 2 and zeros for 1 and 3.
        const bool own = kindOfDrive != 1 || c == r;
        // The leading number of the channel's identifier names the spline; without one it is 0. A
        // model lacking that spline fails the edit. Channels count from 1, `texts` from 0.
        edit.splines.push_back({std::strtol(drive->GetChannelSimId(c).c_str(), nullptr, 10),
                                own ? texts[static_cast<std::size_t>(c - 1)] : zeroText});
      }
      // Each run starts from the untouched text, so no samples of the previous run's channel
      // remain in it.
      std::string document = original;
      if (!MsApplyModelEdit(document, edit)) {
        failedFile = modelFile;
        return 1;
      }
      // The drive goes into copies beside the model, which stays as the user made it: one copy
      // for a run with all channels, one per channel for a run per channel (even for a single
      // channel). The run lists name the copies.
      const CFilename target = kindOfDrive != 1 ? CFilename(base + kDriveModelSuffix + ".xml")
                                                : CFilename(base + "_noise_ch" + std::to_string(r) + ".xml");
      if (!kv::writeFileAtomically(target.ToPath(), document)) {
        failedFile = target;
        return 1;
      }
      written.push_back(target.ToPath().filename().string());
    }
    return 0;
  });
  if (status == kClientCancelled) return false;
  if (status != 0) {
    report.show(kv::LoadString(39600) + failedFile, "Datei-Fehler", kv::MsgIcon::Error);
    return false;
  }
  std::string joined;
  // Two runs of car.xml give "car_noise_ch1.xml * car_noise_ch2.xml".
  for (std::size_t i = 0; i < written.size(); ++i) joined += (i ? " * " : "") + written[i];
  config->SetValue(kFilenames, "SolverInModelFiles", joined);
  return true;
}

// Needs a successful ReadRunSettings on this same object, because the channel count comes from
// m_nDriveChannels. Once the files are named and the calls queued, it starts the solver itself.
void CMotionSolve::SetOutputFiles(CFilename configFile) {
  kv::UserReport& report = m_pTabCtrl->Report();
  ViRunState& run = m_pTabCtrl->RunState();
  run.m_ConfigFile = configFile;
  m_Config.Clear();
  // A configuration that could not be read (told) is never saved over with what is missing.
  if (!LoadConfigXml(&m_Config, configFile, &report)) {
    EndRun(false);
    return;
  }
  run.m_WorkDir = configFolder();
  // The names for the configuration are derived as text: car_drive.xml gives car_drive.log and
  // then car_drive.plt. These lists are in lower case; the run's own lists further down are built
  // from ModelFile and keep its case, which matters where file names are case-sensitive.
  const std::string inputs = kv::toLower(m_Config.GetValue(kFilenames, "SolverInModelFiles"));
  const std::string logs = kv::replaceAll(inputs, ".xml", ".log");
  const std::string results = kv::replaceAll(logs, ".log", ".plt");
  m_Config.SetValue(kFilenames, "SolverOutMessageFiles", logs);
  m_Config.SetValue(kFilenames, "SolverOutREQFiles", results);
  m_pTabCtrl->Config().files.solverOutMessage = CFilename(logs);
  m_pTabCtrl->Config().files.solverOutReq = CFilename(results);

  const fs::path batch = (configFolder() + "extern.bat");
  if (!SaveConfigXml(&m_Config, configFile, &report)) {
    EndRun(false);
    return;
  }
  run.m_RunInputs.clear();
  run.m_RunLogs.clear();
  run.m_RunResults.clear();
  const std::string call = kv::trim(m_Config.GetValue(kSettings, "SolverCall"));
  const std::string modelText = kv::trim(m_Config.GetValue(kFilenames, "ModelFile"));
  std::vector<std::string> batchInputs;
  const std::string stem = CFilename(modelText).RemoveExtension();
  // The names are built a second time here and must match those WriteDriveToModel gives its
  // copies. An iteration run uses the single copy with all channels.
  if (run.m_nKindOfDrive != 1 || run.m_bIterationRun) {
    batchInputs.push_back(stem + kDriveModelSuffix + ".xml");
  } else {
    for (int k = 1; k <= m_nDriveChannels; ++k)
      batchInputs.push_back(stem + "_noise_ch" + std::to_string(k) + ".xml");
  }
  std::string text;
  m_calls.clear();
  const std::vector<std::string> program = SplitCommandLine(call);
  // The batch file gets the call as one line of text, while m_calls gets it split into arguments
  // with the resolved path. The solver is started from m_calls, not through the batch file.
  for (const std::string& input : batchInputs) {
    text += "call " + call + " " + input + "\r\n";
    const CFilename full = resolve(input);
    run.m_RunInputs.push_back(full);
    std::vector<std::string> argv = program;
    argv.push_back(full);
    m_calls.push_back(std::move(argv));
  }
  if (!kv::writeFileAtomically(batch, text)) {
    ReportFileOpenFailure(report, "extern.bat", CFileException::accessDenied);
    m_calls.clear();
    return;
  }
  // Inputs, logs and results stay parallel: the same index means the same run.
  for (const std::string& input : run.m_RunInputs) {
    CFilename log(input), plt(input);
    log.SetExtension("log");
    plt.SetExtension("plt");
    run.m_RunLogs.push_back(log);
    run.m_RunResults.push_back(plt);
  }
  // Allows StartSolver exactly one start; a further call without a new SetOutputFiles returns at
  // once.
  m_nStartsLeft = 1;
  m_nStarts = 1;
  StartSolver(configFile);
}

void CMotionSolve::StopSolver() {
  // Emptied first, so a poll arriving while the base class is still stopping finds no next call to
  // start.
  m_calls.clear();
  CMBS::StopSolver();
}

// m_calls must not be empty; both callers check this. The call is taken from the queue before it
// is tried, so a failed one is not started again.
bool CMotionSolve::startNextCall() {
  std::vector<std::string> argv = std::move(m_calls.front());
  m_calls.pop_front();
  // argv is the split solver call and the input: a call with no program is a start that failed.
  if (argv.size() >= 2 && StartProcess(argv, configFolder().ToPath())) return true;
  const std::string program = argv.size() >= 2 ? argv.front() : std::string();
  m_pTabCtrl->Report().show(kv::format(kv::LoadString(39930).c_str(), program.c_str()),
                            "Fehler! ", kv::MsgIcon::Error);
  return false;
}

void CMotionSolve::StartSolver(CFilename) {
  if (m_nStartsLeft < 1) return;
  --m_nStartsLeft;
  ViRunState& run = m_pTabCtrl->RunState();
  // Another start's solver still running would write into this run's files.
  if (m_process && m_process->Running()) m_process->Kill();
  m_process.reset();
  m_stage = 0;
  m_openTries = 0;
  // The logs go too: one left from the last run holds its end text, and a poll before the new
  // solver has rewritten it would take that run for this one's and read results being written.
  for (const std::vector<std::string>* files : {&run.m_RunResults, &run.m_RunLogs})
    for (const std::string& f : *files) {
      // With an error code the removal does not throw, and a file that does not exist is no error.
      std::error_code ec;
      fs::remove(f, ec);
    }
  // Just the first call starts here; FetchResults starts the others, each after its predecessor
  // has ended.
  if (m_calls.empty()) return;
  if (!startNextCall()) {
    // The run never began: nothing to poll for.
    m_calls.clear();
    run.m_bRunning = false;
    m_pTabCtrl->EnableSimulateButton(true);
    m_pTabCtrl->ShowTrayFinished(false);
  }
}

bool CMotionSolve::IsSolverFinished(CFilename logFile) {
  return LogHoldsEndText(logFile.ToPath(), kMotionSolveEndTexts);
}

// One step per poll. Stage 0 starts queued calls and waits for the solver, stage 1 waits until the
// result files can be opened and then finishes the run. False is returned for a nested call alone;
// failures are shown, end the run and return true.
bool CMotionSolve::FetchResults() {
  // Waits and messages can let the window's timer in again, so a second poll may arrive while this
  // one is still at work. The Reset object clears the flag on every return.
  if (m_bFetching) return false;
  m_bFetching = 1;
  struct Reset {
    int& flag;
    ~Reset() { flag = 0; }
  } reset{m_bFetching};
  ViRunState& run = m_pTabCtrl->RunState();
  m_nDataFormat = static_cast<int>(m_Config.GetDouble(kGeneral, "DataFormat"));

  if (m_stage == 0) {
    // The calls of extern.bat run one after the other.
    if (m_process && !m_process->Running() && !m_calls.empty() && !startNextCall()) {
      m_calls.clear();
      EndRun(false);
      return true;
    }
    const RunCheck check = CheckRuns();
    // The logs of all runs are checked, including those not begun. A process that ended just after
    // the test above therefore looks like a death while calls are still queued; the next poll
    // starts the next call.
    if (check == RunCheck::Running || (check == RunCheck::Died && !m_calls.empty())) return true;
    if (check == RunCheck::Died) {
      ReportSolverDied();
      EndRun(false);
      return true;
    }
    if (run.m_RunLogs.empty()) return true;
    // Finished: a solver that is still there may be closing its result files; one that has
    // ended has closed them.
    m_stage = 1;
    m_openTries = 0;
    const bool ended = !m_process || !m_process->Running();
    // Asks for the next poll in 1 ms when the solver has ended, since 0 would mean no request.
    // Otherwise it is 1000 ms, or 6000 ms for the index of this adapter.
    m_retryMs = ended ? 1 : 1000 + (m_nSolver == kMotionSolveIndex ? 5000 : 0);
    return true;
  }

  for (const std::string& result : run.m_RunResults) {
    // Opening for reading is the whole test; the stream closes again at the end of the pass.
    std::ifstream probe(result, std::ios::binary);
    if (probe.is_open()) continue;
    // The count is shared by all result files of the run, not kept per file. After kResultRetries
    // waits of one second the run ends with a message.
    if (++m_openTries <= kResultRetries) {
      m_retryMs = 1000;
      return true;
    }
    m_pTabCtrl->Report().show(kv::LoadString(39882) + result +
                                  kv::LoadString(39931),
                              "Solver-Fehler", kv::MsgIcon::Error);
    m_stage = 0;
    EndRun(false);
    return true;
  }
  m_stage = 0;
  finishRun();
  return true;
}

// Turns each result file into a response file, stopping at the first failure; response files
// already written stay. For a white-noise run it then hands the noise response to the
// configuration and the page.
void CMotionSolve::finishRun() {
  ViRunState& run = m_pTabCtrl->RunState();
  kv::UserReport& report = m_pTabCtrl->Report();
  m_pTabCtrl->ShowProgress(0, 1, 1);
  m_pTabCtrl->SetProgressText("Iteration fertig!");
  m_pTabCtrl->SetProgressText(kv::LoadString(64000));
  const std::string title = GetProgramTitle();
  bool ok = true;
  std::string collected;
  for (const std::string& result : run.m_RunResults) {
    if (result.empty()) continue;
    CFilename response;
    // Three ways to name the response: an iteration run takes the drive's name, so car_3.DRV gives
    // car_3.RSP; several results are named by RunResponseFile from the result file; a single
    // white-noise run takes the configuration's name.
    if (run.m_bIterationRun) {
      // base_n.DRV answers in base_n.RSP beside it; the name keeps its case, the folder's too.
      response = run.m_DriveFile;
      response.SetExtension("RSP");
      response = resolve(response);
    } else if (run.m_RunResults.size() > 1) {
      response = RunResponseFile(result);
    } else {
      response = run.m_ConfigFile;
      response.SetExtension("rsp");
    }
    CollectRequest request;
    request.requestFile = result;
    request.outputFile = response;
    request.driveFile = run.m_DriveFile;
    request.formatCode = FT_RPC;
    request.dataType = m_nDataFormat;
    // Must come before the collecting, which writes this file anew.
    m_pTabCtrl->CloseTimePlotOf(response);
    if (!CollectResponses(run, report, title, request)) {
      ok = false;
      break;
    }
    collected = response;
  }
  if (ok && !run.m_bIterationRun) {
    // `collected` is the last response written. With all channels in one run there is just that
    // one, and it serves as the noise response directly.
    CFilename noise = collected;
    if (run.m_nKindOfDrive == 1) ok = CreateNoiseResponseFile(run, report, title, noise);
    if (ok) {
      m_pTabCtrl->Config().files.whiteNoiseResponse = noise;
      m_pTabCtrl->SetNoiseResponseFile(noise);
    }
  }
  m_pTabCtrl->SetProgressText(kv::LoadString(64001));
  EndRun(ok);
  // Saved after the run has ended, and a failed save then takes back m_bRunOk, so that an
  // iteration does not go on from a configuration that was not stored.
  if (ok && !m_pTabCtrl->SaveConfiguration()) run.m_bRunOk = false;
}

void RegisterMotionSolveAdapter() {
  RegisterSolverAdapter(kMotionSolveIndex, [](ViContext& c, int index) -> std::unique_ptr<CMBS> {
    return std::make_unique<CMotionSolve>(c, index);
  });
}

// Empty on purpose: a reference to it makes the linker take this object file out of a static
// library, and with it the initialiser below that registers the adapter.
void LinkMotionSolveAdapter() {}

namespace {
const bool registered = (RegisterMotionSolveAdapter(), true);
}  // namespace

}  // namespace kv::vi
