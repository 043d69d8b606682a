#pragma once
// Request files: the text results of the multi-body solvers (".req"; MotionSolve's ".plt" has
// the same layout).
//
//   lines 1, 2    titles
//   line 3        R, the number of requests, in characters 0..4
//   per request   an id line (leading blank, the id in characters 0..11) and a name line
//   per step      a time line, then R value lines in the order of the id lines; component c
//                 (1..6) of a value line is the 12 characters from position 13c - 11
//
// Lines end in LF or CR LF. A value line shorter than a component's start gives 0 for it.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/general/Filename.h"
#include "core/iteration/ViConfig.h"

class CAbort;
namespace kv {
class UserReport;
}

namespace kv::vi {

// One line at a time with its line end removed; counts the bytes read for the progress bar.
class ReqLineReader {
 public:
  explicit ReqLineReader(const std::filesystem::path& path);
  bool IsOpen() const { return m_in.is_open(); }
  // False at the end of the file (nothing read) or on a read error (Failed() then true).
  bool Next(std::string& line);
  bool Failed() const { return m_in.bad(); }
  // Back to the start of the file, or to a byte position a pass remembered.
  bool Seek(std::uint64_t position);
  std::uint64_t Position() const { return m_position; }
  std::uint64_t Length() const { return m_length; }
  // Reads and drops `count` lines; false when the file ends first.
  bool Skip(std::uint64_t count);

 private:
  std::ifstream m_in;
  std::uint64_t m_position = 0;
  std::uint64_t m_length = 0;
};

// The number of requests: characters 0..4 of the count line as a decimal integer, 0 when they
// hold no number (or a negative one).
int ReqCount(std::string_view countLine);
// An id line begins with a blank; its id is characters 0..11.
bool ReqIsBlankLine(std::string_view line);
int ReqId(std::string_view idLine);
std::string ReqIdText(std::string_view idLine);
// Component c (1..6, larger c read the same way) of a value line; 0 when the line is shorter.
double ReqComponent(std::string_view valueLine, int c);
// The time of a time line; a decimal comma is read as a point (solvers under a German locale
// write "0,01").
double ReqTime(std::string_view timeLine);

// The time base of a request file.
struct ReqTimeBase {
  double pointCount = 0.0;  // output steps
  double sampleRate = 0.0;  // (n - 1) / (t_n - t_0); 0 for fewer than two steps
};

// Lists the channels of a request file, six per request: name "Request <id>/<c>" until the
// request's name line names them, id "<id>/<c>", unit empty, scale 1, map number the request
// id. The list is emptied first. False after a reported error (a read error in the step pass
// included: counts of a half-read file are not a time base).
bool ReadReqFile(const CFilename& file, std::vector<ViChannel>& list, ReqTimeBase& base,
                 kv::UserReport& report, CAbort* progress = nullptr);

}  // namespace kv::vi
