#pragma once
// The rules of the endurance monitor that need neither threads nor files: the names of a
// pass's files, the texts it shows, the frame header of a rig file, the counting of the rig's
// trend file, the status of the file being written and the plan of which old pass files are
// archived or deleted.
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace flex {

// The pass of a file whose newest complete pass copy is not known yet.
inline constexpr int PASS_NONE = 61444;

// "_%04i" of the pass: 7 gives "_0007", 12345 "_12345", -3 "_-003".
std::string FormatPassSuffix(int pass);
// Whole minutes "%02i", ":", the remaining whole seconds "%02i" (3725 s: "62:05").
std::string FormatMinSec(double seconds);

// The name part of a path (after the last "/" or "\").
std::string NamePart(const std::string& path);
// name.ext with the pass gives name_pppp.ext (name_pppp without an extension); `infix` goes
// between the pass suffix and the extension ("_last" for the working copy, "F" for a filtered
// copy).
std::string PassFileName(const std::string& fileName, int pass, const std::string& infix = {});
// name.ext gives name + "_" + ext (the base of its counting result); a name without
// extension stays as it is.
std::string ResultBaseName(const std::string& fileName);

// Whether `candidate` (a name, any folder ignored) is one of the pass files of data file
// `fileName`: a pass copy name_pppp.ext (any pass, "_%04i" written), its ".part" temporary,
// its working copy "_last", its filtered copy "F" and filter settings "F.FIL", or the counting
// result ".RAI" / ".EKO" of any of them. Case is ignored. `pass`, when given, receives the
// pass the name carries.
bool IsPassFileOf(const std::string& fileName, const std::string& candidate, int* pass = nullptr);

// Files the watch never looks at: ".LOG", ".FML", ".RAI", ".EKO" or ".PRJ" in any case and
// anywhere in the name.
bool IsExcludedName(const std::string& name);
// The log text of a change code 1..5 (each begins and ends with a blank); empty otherwise.
const char* ActionText(int action);

// The "FRAMES" value of a rig file: "done:planned" while it is written, or just "planned".
// On hold when it has a colon and the number before it is smaller than the one after it (an
// empty number reads as 0).
struct Frames {
  bool onHold = false;
  std::int64_t planned = 0;  // frames of a complete file
};
Frames ParseFrames(const std::string& value);

// The passes the trend file counts: after the first line holding "STATISTISCHE" or "STATICAL"
// (in any case) two lines are skipped, then every line is a pass unless it has a "*" after its
// first character. `progress` (may be empty) receives the bytes read after each data line.
struct TrendCount {
  int passes = 0;
  bool headingFound = false;
};
TrendCount CountTrendPasses(std::istream& in, const std::function<void(std::uint64_t)>* progress = nullptr);

// What the status display shows of the file being written.
struct FileStatusView {
  std::string text;         // short name + status (+ stop text)
  int barMaximum = 0;       // bar 604: 0 .. duration in whole seconds
  int barPosition = 0;
  double presentSeconds = 0.0;
  bool durationKnown = false;
};
// `elapsed`: seconds since the file's last write; `stopTime` >= 0 adds the stop text.
FileStatusView FileStatusFor(const std::string& file, std::uint64_t present, std::uint64_t planned,
                             double rate, std::int64_t elapsed, std::int64_t stopTime = -1);

// The passes texts of the trend reading (statics 596, 1013, 109 and bar 601).
struct PassesView {
  std::string passes, hours, percent;
  int barMaximum = 0, barPosition = 0;
};
PassesView PassesFor(int done, int target, double passDuration);

// One operation of the thinning: delete `name`, or move it into the archive folder.
struct ThinStep {
  enum Kind { Delete, Archive } kind = Delete;
  std::string name;  // without folder
  int pass = 0;      // the pass the file belongs to
};
// For k = 3..12 and every file of `fileNames` (with its pass in `passNo`), what the thinning
// does, in order. `saveEachXth` below 1 is taken as 1.
std::vector<ThinStep> PlanThinning(const std::vector<std::string>& fileNames,
                                   const std::vector<int>& passNo, int saveEachXth, bool filtered);

// A status table (header line, then tab-separated rows whose third field is the pass or "REF")
// without the rows of pass `pass`: a row left by a pass whose commit was cut short before its
// FlexTest file named it evaluated is replaced when that pass is evaluated again, not doubled.
std::string WithoutStatusRow(const std::string& table, int pass);
// The same for pass 0, keeping the first `kept` rows of pass 0: those of the reference passes
// of "Flexdatei erstellen" (the first of them is the "REF" row, which always stays); a pass run
// by the button before the rig's first pass replaces the row such a pass left before.
std::string WithoutStatusRow(const std::string& table, int pass, int kept);

}  // namespace flex
