#include "core/iteration/RequestFile.h"

#include <system_error>

#include "core/general/Abort.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace {

std::string_view field(std::string_view line, std::size_t start, std::size_t width) {
  if (start >= line.size()) return {};
  return line.substr(start, width);
}

void setPercent(CAbort* progress, std::uint64_t position, std::uint64_t length) {
  if (progress && length > 0) progress->SetPercent(static_cast<int>(position * 100 / length));
}

std::string errorText(const std::error_code& ec) { return ec.message().substr(0, 255); }

}  // namespace

ReqLineReader::ReqLineReader(const std::filesystem::path& path) {
  m_in.open(path, std::ios::binary);
  if (!m_in.is_open()) return;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  m_length = ec ? 0 : static_cast<std::uint64_t>(size);
}

bool ReqLineReader::Next(std::string& line) {
  line.clear();
  if (!std::getline(m_in, line)) {
    if (m_in.eof() && !line.empty()) {
      // The last line without a line end.
      m_position += line.size();
      m_in.clear(std::ios::eofbit);
      return true;
    }
    return false;
  }
  m_position += line.size() + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool ReqLineReader::Seek(std::uint64_t position) {
  m_in.clear();
  m_in.seekg(static_cast<std::streamoff>(position));
  if (!m_in) return false;
  m_position = position;
  return true;
}

bool ReqLineReader::Skip(std::uint64_t count) {
  std::string line;
  for (std::uint64_t i = 0; i < count; ++i)
    if (!Next(line)) return false;
  return true;
}

int ReqCount(std::string_view countLine) {
  const long long r = kv::parseInt(kv::trim(field(countLine, 0, 5)));
  return r > 0 ? static_cast<int>(r) : 0;
}

bool ReqIsBlankLine(std::string_view line) { return !line.empty() && line[0] == ' '; }

std::string ReqIdText(std::string_view idLine) { return kv::trim(field(idLine, 0, 12)); }

int ReqId(std::string_view idLine) {
  return static_cast<int>(kv::parseInt(ReqIdText(idLine)));
}

double ReqComponent(std::string_view valueLine, int c) {
  if (c < 1) return 0.0;
  return kv::parseDouble(kv::trim(field(valueLine, static_cast<std::size_t>(13 * c - 11), 12)));
}

double ReqTime(std::string_view timeLine) {
  std::string t = kv::trim(timeLine);
  const auto comma = t.find(',');
  if (comma != std::string::npos && t.find('.') == std::string::npos) t[comma] = '.';
  return kv::parseDouble(t);
}

bool ReadReqFile(const CFilename& file, std::vector<ViChannel>& list, ReqTimeBase& base,
                 kv::UserReport& report, CAbort* progress) {
  ReqLineReader in(file.ToPath());
  auto ioError = [&](const std::string& why) {
    report.show("I/O-Error in REQFile: " + why.substr(0, 255), "Error", kv::MsgIcon::Error);
    return false;
  };
  if (!in.IsOpen())
    return ioError(errorText(std::make_error_code(std::errc::no_such_file_or_directory)));
  const std::uint64_t length = in.Length();
  setPercent(progress, 0, length);

  std::string line, countLine;
  // A file shorter than its head lines reads as R = 0, as empty head lines do.
  for (int i = 0; i < 3; ++i) {
    if (!in.Next(line)) {
      if (in.Failed()) return ioError("read error");
      line.clear();
    }
    if (i == 2) countLine = line;
  }
  const int R = ReqCount(countLine);
  const std::uint64_t afterHead = in.Position();

  list.clear();

  // Request pass: id lines append six records, name lines name them.
  int h = 3;
  long long last = -1;
  for (int k = 0; k <= R;) {
    const std::uint64_t before = in.Position();
    if (!in.Next(line)) {
      if (in.Failed()) {
        report.show("Fehler in REQFile: read error", "Fehler! ", kv::MsgIcon::Error);
        return false;
      }
      break;
    }
    const bool firstTime =
        k == R && (line.find("0.00") != std::string::npos || line.find("0,00") != std::string::npos);
    if (!firstTime) ++h;
    setPercent(progress, before, length);
    const bool blank = ReqIsBlankLine(line);
    if (blank && k < R) {
      const std::string idText = ReqIdText(line);
      const int id = ReqId(line);
      for (int c = 1; c <= 6; ++c) {
        ViChannel r;
        r.id = idText + "/" + kv::format("%i", c);
        r.name = "Request " + r.id;
        r.halfRange = 0.0;
        r.scale = 1.0;
        r.offset = 0.0;
        r.idNumber = id;
        list.push_back(std::move(r));
      }
      last = static_cast<long long>(list.size()) - 1;
      ++k;
      continue;
    }
    if (!blank && k < R) --k;  // the name line belongs to the request just read
    if (last >= 0 && !blank) {
      const std::string name = kv::trim(line);
      for (long long i = last - 5; i <= last; ++i) list[static_cast<std::size_t>(i)].name = name;
    }
    ++k;
  }

  // Step pass: a time line and R value lines per step.
  (void)afterHead;
  if (!in.Seek(0) || !in.Skip(static_cast<std::uint64_t>(h))) {
    // A file that ends within its header has no steps.
    if (in.Failed()) return ioError("read error");
  }
  std::uint64_t n = 0;
  double t0 = 0.0, tn = 0.0;
  while (in.Next(line)) {
    if (kv::trim(line).empty()) break;
    setPercent(progress, in.Position(), length);
    const double t = ReqTime(line);
    if (n == 0) t0 = t;
    tn = t;
    std::string value;
    for (int r = 0; r < R; ++r)
      if (!in.Next(value)) break;
    ++n;
    if (in.Failed()) break;
  }
  if (in.Failed()) {
    report.show("Fehler in REQFile: read error", "Fehler! ", kv::MsgIcon::Error);
    return false;
  }
  base.pointCount = static_cast<double>(n);
  base.sampleRate = n > 1 && tn != t0 ? static_cast<double>(n - 1) / (tn - t0) : 0.0;
  setPercent(progress, length, length);
  return true;
}

}  // namespace kv::vi
