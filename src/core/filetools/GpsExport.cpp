/*
 * Turns the GPS channels of a document's data files into one KML text, which is built in memory
 * and written in a single step at the end. ExportGpsTracks checks the settings and hands over to
 * an Export object, which goes through the files once for the track lines and, when a time source
 * is set, once before that for the markers. Each sample read replaces m_step, and the coordinates
 * and stamps are taken from there, so a read must come before them. The last good stamp and the
 * list of files already reported carry over from file to file.
 */
#include "core/filetools/GpsExport.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/documents/KolvarDoc.h"
#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// Every index starts at n, which means none, and a match overwrites it. The tests are independent
// of each other, so a later channel replaces an earlier match. A channel named "Latitude" with
// unit "deg" sets latDegrees, while "Latitude min" with unit "min" sets latMinutes.
CGpsChannels DetectGpsChannels(const std::vector<std::string>& names, const std::vector<std::string>& units) {
  CGpsChannels g;
  const int n = static_cast<int>(names.size());
  g.channelCount = n;
  g.latDegrees = g.latMinutes = g.lonDegrees = g.lonMinutes = g.time = g.date = n;
  for (int k = 0; k < n; ++k) {
    const std::string name = kv::toLower(names[static_cast<std::size_t>(k)]);
    // The units list may be shorter than the names; a channel without a unit gets an empty one,
    // which matches none of the tests below.
    const std::string unit = k < static_cast<int>(units.size()) ? kv::toLower(units[static_cast<std::size_t>(k)]) : "";
    const bool lonWord = has(name, "län") || has(name, "laen") || has(name, "lon");
    const bool latWord = has(name, "bre") || has(name, "lat");
    const bool minuteName = has(name, "min");
    const bool degreeUnit = has(unit, "°") || has(unit, "gra") || has(unit, "deg");
    // A minutes channel may also carry a degree unit, so the word "min" in its name is what
    // separates it from the degrees channel.
    const bool minuteUnit = degreeUnit || has(unit, "'") || has(unit, "min");
    if (lonWord && !minuteName && degreeUnit) g.lonDegrees = k;
    if (lonWord && minuteName && minuteUnit) g.lonMinutes = k;
    if (latWord && !minuteName && degreeUnit) g.latDegrees = k;
    if (latWord && minuteName && minuteUnit) g.latMinutes = k;
    // The letters may stand in any order and number: "ddmmyy" passes the first group and "ttmmjj"
    // the second.
    if ((has(unit, "y") && has(unit, "m") && has(unit, "d")) || (has(unit, "t") && has(unit, "m") && has(unit, "j")))
      g.date = k;
    if ((has(unit, "h") && has(unit, "m") && has(unit, "s")) || (has(unit, "st") && has(unit, "m") && has(unit, "se")))
      g.time = k;
  }
  return g;
}

// The checks run in a fixed order and the first failure decides the id. One channel each for
// latitude and longitude, in degrees or in minutes, is enough.
int CheckGpsSettings(const CGpsExportSettings& s) {
  if (s.output.empty()) return 61208;
  const std::string f = kv::trim(s.frequencyText);
  // Written as a negated comparison so that a NaN is refused along with zero and negative numbers.
  if (!(kv::parseDouble(f) > 0.0)) return 61209;
  if ((s.latDegrees < 0 && s.latMinutes < 0) || (s.lonDegrees < 0 && s.lonMinutes < 0)) return 61206;
  // kNone and kFromFile are negative, so a date is demanded just for a time taken from a channel.
  if (s.time >= 0 && s.date < 0) return 61210;
  return 0;
}

// Both values are cut to whole numbers, padded to six digits and read in pairs. A clock of 93005
// becomes "093005", that is 09:30:05, and a date of 10224 becomes "010224", that is 1 February
// 2024 with tm_mon 1 and tm_year 124.
std::optional<std::tm> GpsStamp(double clock, double date) {
  auto digits = [](double v) {
    // The bound lies below the largest int, so the cast that follows is defined; NaN and infinity
    // give an empty text, which the length test then refuses.
    if (!std::isfinite(v) || std::fabs(v) > 2.0e9) return std::string();
    return kv::format("%06d", static_cast<int>(v));
  };
  const std::string c = digits(clock), d = digits(date);
  if (c.size() < 6 || d.size() < 6 || c[0] == '-' || d[0] == '-') return std::nullopt;
  auto two = [](const std::string& s, std::size_t at) { return static_cast<int>(kv::parseInt(s.substr(at, 2))); };
  std::tm t{};
  t.tm_hour = two(c, 0);
  t.tm_min = two(c, 2);
  t.tm_sec = two(c, 4);
  t.tm_mday = two(d, 0);
  t.tm_mon = two(d, 2) - 1;
  const int yy = two(d, 4);
  t.tm_year = 2000 + yy - 1900;
  // A year of 00 is refused, which also rejects the all-zero date "000000".
  if (yy == 0 || t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 ||
      t.tm_min > 59 || t.tm_sec > 59)
    return std::nullopt;
  return t;
}

std::string XmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = kv::decodeUtf8(text, pos);
    if (pos == start) ++pos;  // never stall on a broken byte
    // U+FFFD stands for a decoding failure here, unless the source bytes are that very character,
    // in which case it is kept.
    if (c == 0xFFFD && text.compare(start, 3, "\xEF\xBF\xBD") != 0) continue;  // broken UTF-8
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) continue;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: kv::appendUtf8(out, c);
    }
  }
  return out;
}

namespace {

constexpr unsigned kRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr const char* kEol = "\r\n";

// The data file's creation time where the file system keeps one, else its last change.
std::time_t creationTime(const std::filesystem::path& path) {
  // The mask tells whether the file system supplied a birth time. If the call fails the result is
  // 0, so the markers count from the start of 1970.
  struct statx stx {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &stx) == 0)
    return static_cast<std::time_t>((stx.stx_mask & STATX_BTIME) ? stx.stx_btime.tv_sec : stx.stx_mtime.tv_sec);
  return 0;
}

// Expects the tm conventions, years since 1900 and months from 0, and writes the trailing Z
// because the stamps are in UTC.
std::string stampText(const std::tm& t) {
  return kv::format("%4d-%02d-%02dT%02d:%02d:%02dZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                    t.tm_min, t.tm_sec);
}

// Serves one export: the text, the last stamp and the reported files pile up in the object and are
// not reset by run. It keeps references to its four arguments, which must outlive it.
class Export {
 public:
  Export(const CKolvarDoc& doc, const CGpsExportSettings& s, kv::ProgressSink& progress, kv::UserReport& report)
      : m_doc(doc), m_s(s), m_progress(progress), m_report(report) {}

  CGpsOutcome run() {
    const bool markers = m_s.time != CGpsExportSettings::kNone;
    const std::string name = XmlText(m_doc.m_files.size() == 1 ? std::string(m_doc.m_files.front().FileName)
                                                              : std::string(m_doc.m_projectPath));
    const std::string description = XmlText(m_doc.m_objectText);
    // KML orders a colour as alpha, blue, green, red. Red 255 with alpha 128 gives "800000ff"; the
    // masks hold each part to two digits.
    const std::string colour = kv::format("%02x%02x%02x%02x", m_s.alpha & 255, m_s.blue & 255, m_s.green & 255, m_s.red & 255);
    line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    line("<kml xmlns=\"http://www.opengis.net/kml/2.2\">");
    line("  <Document>");
    line("  <name>" + name + "</name>");
    line("  <description>" + description + "</description>");
    line("    <Style id=\"kolvarstyle\">");
    line("      <LineStyle>");
    line("        <color>" + colour + "</color>");
    line("        <width>4</width>");
    line("      </LineStyle>");
    line("      <PolyStyle>");
    line("        <color>" + colour + "</color>");
    line("     </PolyStyle>");
    line("    </Style>");
    if (markers) {
      line("    <Style id=\"kolvariconstyle\">");
      line("      <IconStyle>");
      // The icons take the opposite of the line colour at full opacity, so they stand out on the
      // track: red 255, 0, 0 gives "FFffff00".
      line("        <color>" + kv::format("FF%02x%02x%02x", 255 - (m_s.blue & 255), 255 - (m_s.green & 255),
                                          255 - (m_s.red & 255)) + "</color>");
      line("        <scale>0.6</scale>");
      line("        <icon><href>" + XmlText(m_s.iconUrl) + "</href></icon>");
      line("      </IconStyle>");
      line("    </Style>");
      line("    <Folder>");
      line("  <name>" + name + "</name>");
      line("  <description>" + description + "</description>");
    }
    const std::size_t n = m_doc.m_files.size();
    if (markers) {
      // The task counter runs down over both rounds: two files with markers show 4 and 3 here,
      // then 2 and 1 for the lines.
      for (std::size_t i = 0; i < n; ++i)
        if (!pass(i, 2 * n - i, true)) return CGpsOutcome::Cancelled;
      line("    </Folder>");
    }
    for (std::size_t i = 0; i < n; ++i)
      if (!pass(i, n - i, false)) return CGpsOutcome::Cancelled;
    line("  </Document>");
    line("  </kml>");
    // Nothing has touched the output before this point, so the cancel returns above leave an older
    // file as it was.
    if (!kv::writeFileAtomically(m_s.output, m_text)) {
      m_report.show(kv::format(kv::LoadString(62141).c_str(), m_s.output.string().c_str()), kv::LoadString(61212),
                    kv::MsgIcon::Error);
      return CGpsOutcome::Failed;
    }
    return CGpsOutcome::Written;
  }

  bool failedFiles() const { return m_failedFiles; }

 private:
  void line(const std::string& text) {
    m_text += text;
    m_text += kEol;
  }

  // The value of combo index k in the last step read: the channel the document's list holds at
  // position k + 1 (channel k + 1 when the list is shorter), 0 for none or a channel the file
  // has not.
  double value(int k) const {
    if (k < 0) return 0.0;
    const std::size_t pos = static_cast<std::size_t>(k) + 1;
    const int c = pos < m_doc.m_channels.size() ? static_cast<int>(m_doc.m_channels[pos]) : k + 1;
    // Slot 0 of m_step is unused because channels count from 1; an index outside the file's
    // channels yields 0.0 instead of a read past the end.
    if (c < 1 || c >= static_cast<int>(m_step.size())) return 0.0;
    return m_step[static_cast<std::size_t>(c)];
  }

  // Callers count samples from 0 and the reader is asked for sample + 1. The buffer is zeroed
  // first, so a read that returns null leaves zeros and not the values of the step before.
  void readStep(CInputfile& f, std::uint64_t sample) {
    const double* v = f.ReadStepPhysical(sample + 1);
    const int nch = f.GetChannelCount();
    m_step.assign(static_cast<std::size_t>(nch) + 1, 0.0);
    if (v)
      for (int c = 1; c <= nch; ++c) m_step[static_cast<std::size_t>(c)] = v[c];
  }

  void position(double& lat, double& lon, double& height) const {
    // Minutes are added as sixtieths of a degree: 48 in the degrees channel and 30 in the minutes
    // channel give 48.5. A part that is not chosen adds 0.
    lat = (m_s.latDegrees >= 0 ? value(m_s.latDegrees) : 0.0) + (m_s.latMinutes >= 0 ? value(m_s.latMinutes) / 60.0 : 0.0);
    lon = (m_s.lonDegrees >= 0 ? value(m_s.lonDegrees) : 0.0) + (m_s.lonMinutes >= 0 ? value(m_s.lonMinutes) / 60.0 : 0.0);
    height = m_s.height >= 0 ? value(m_s.height) : 0.0;
    lon = std::clamp(lon, -180.0, 180.0);
    lat = std::clamp(lat, -90.0, 90.0);
  }

  // False when the person cancelled.
  bool showProgress(double t, std::uint64_t step, std::uint64_t& next) {
    // A thinning step of a rate near infinity can carry t past any count of samples.
    const std::uint64_t s = static_cast<std::uint64_t>(std::min(t, 1.8e19));
    if (s <= next) return true;
    // The division by 100 that makes the step rounds down, so 199 samples give a step of 1 and the
    // quotient can pass 100; hence the cap.
    m_progress.setBar(static_cast<int>(std::min<std::uint64_t>(100, s / step)), "");
    next = step + s;
    // processEvents returns true for a cancel, hence the negation.
    return !m_progress.processEvents();
  }

  // Handles one file in one round and returns false on a cancel. A file that cannot be read
  // returns true unless the person cancelled, so the export goes on with the next one.
  bool pass(std::size_t index, std::size_t task, bool markers) {
    const CInputfileinfo& r = m_doc.m_files[index];
    m_progress.setCounter(kv::ProgressCounter::Task, std::to_string(task));
    m_progress.setStatusText(kv::LoadString(61212));
    m_progress.setBarColour(0x808000);  // RGB(0, 128, 128)
    const CFilename path = r.Directory.empty() ? CFilename(m_doc.m_folder + r.FileName) : r.GetPath();
    std::unique_ptr<CInputfile> f(CreateInputFile(path, 0));
    if (!f || !f->Open(kRead, true) || !f->ReadHeader(0)) {
      // A file that cannot be read contributes nothing; it is said once, in the first pass.
      if (m_reported.insert(index).second)
        m_report.show(kv::format(kv::LoadString(62140).c_str(), path.c_str()), kv::LoadString(61212), kv::MsgIcon::Error);
      m_failedFiles = true;
      return !m_progress.processEvents();
    }
    f->AllocateBuffers(nullptr, 0, 0);
    m_progress.setFileLines(path, m_s.output.string());
    const std::uint64_t samples = f->GetSampleCount(-1);
    const double rate = f->GetSampleRate(-1);
    // At least 1, since showProgress divides by it and a file may hold fewer than 100 samples.
    const std::uint64_t step = std::max<std::uint64_t>(1, samples / 100);
    std::uint64_t next = step;
    bool going = true;
    if (markers) {
      const std::time_t born = m_s.time == CGpsExportSettings::kFromFile ? creationTime(path.ToPath()) : 0;
      // At least one sample per marker, whatever rate the file states.
      const double advance = std::max(1.0, rate * m_s.intervalSeconds);
      // At 100 samples per second and an interval of 60 seconds, t moves by 6000. The lower limit
      // of 1 on the advance lets the loop end even with a rate of 0.
      for (double t = 0.0; going && t < static_cast<double>(samples); t += advance) {
        const std::uint64_t s = static_cast<std::uint64_t>(t);
        readStep(*f, s);
        if (m_s.time == CGpsExportSettings::kFromFile) {
          // Whole seconds since the file's start: sample 6000 at 100 per second gives 60.
          const double offset = rate > 0 ? std::trunc(static_cast<double>(s) / rate) : 0.0;
          // A rate near zero puts the time beyond any calendar: the marker keeps the last stamp.
          std::tm tm{};
          if (std::fabs(offset) < 1e12) {
            const std::time_t at = born + static_cast<std::time_t>(offset);
            if (gmtime_r(&at, &tm)) m_lastStamp = tm;
          }
        } else if (auto stamp = GpsStamp(value(m_s.time), value(m_s.date))) {
          m_lastStamp = *stamp;
        }
        // No marker is written until some stamp was valid. After that an invalid one repeats the
        // last good stamp, even one from the file before.
        if (m_lastStamp) marker(*m_lastStamp);
        going = showProgress(t, step, next);
      }
    } else {
      line("    <Placemark>");
      line("      <name>" + XmlText(r.FileName) + "</name>");
      line("      <description>" + XmlText(r.Description) + "</description>");
      line("      <styleUrl>#kolvarstyle</styleUrl>");
      line("      <LineString>");
      line("        <extrude>1</extrude>");
      line("        <tessellate>1</tessellate>");
      line(m_s.height >= 0 ? "        <altitudeMode>absolute</altitudeMode>"
                           : "        <altitudeMode>clamptoground</altitudeMode>");
      line("        <coordinates>");
      const double f0 = kv::parseDouble(kv::trim(m_s.frequencyText));
      const double thin = rate / f0;
      // Positions are clamped to 90 and 180 degrees, so -1000 cannot be a real one and marks that
      // no point has been accepted yet.
      double prevLat = -1000.0, prevLon = -1000.0;
      const double total = static_cast<double>(samples);
      for (double t = 0.0; going && t < total;) {
        int attempts = 0;
        double lat = 0, lon = 0, height = 0;
        for (;;) {
          readStep(*f, static_cast<std::uint64_t>(t));
          position(lat, lon, height);
          // The first position read becomes its own reference and therefore passes the jump test.
          if (prevLat < -500.0) {
            prevLat = lat;
            prevLon = lon;
          }
          ++attempts;
          t += 1.0;
          // The search for a plausible fix ends after 6000 samples or at the end of the file. The
          // position read last is then taken and becomes the new reference, so a track that really
          // continues elsewhere is picked up again.
          if (t >= total || attempts >= 6000) break;
          // A jump of more than a tenth of a degree is a bad fix, not a move.
          if (std::fabs(lat - prevLat) > 0.1 || std::fabs(lon - prevLon) > 0.1) continue;
          break;
        }
        prevLat = lat;
        prevLon = lon;
        // KML wants the longitude before the latitude.
        line(kv::format("%3.14f,%3.14f,%3.14f", lon, lat, height));
        // A rate of 0 or an infinite quotient adds nothing here; t still grows by one for each
        // sample read, so the loop ends.
        if (std::isfinite(thin) && thin > 0) t += thin;
        going = showProgress(t, step, next);
      }
      line("        </coordinates>");
      line("      </LineString>");
      line("    </Placemark>");
    }
    // Reached after a cancel too, so the buffers and the file are released either way.
    f->FreeBuffers();
    f->Close();
    return going;
  }

  // Uses the sample that readStep loaded last, so pass must read the step before it calls this.
  void marker(const std::tm& t) {
    double lat = 0, lon = 0, height = 0;
    position(lat, lon, height);
    line("    <Placemark>");
    line("      <TimeStamp>");
    line("         <when>" + stampText(t) + "</when>");
    line("      </TimeStamp>");
    line("      <styleUrl>#kolvariconstyle</styleUrl>");
    line("      <Point>");
    line("        <coordinates>");
    m_text += kv::format("%3.14f,%3.14f", lon, lat);  // the end tag follows on the same line
    line("        </coordinates>");
    line("      </Point>");
    line("    </Placemark>");
  }

  const CKolvarDoc& m_doc;
  const CGpsExportSettings& m_s;
  kv::ProgressSink& m_progress;
  kv::UserReport& m_report;
  std::string m_text;
  // Physical values of the current sample, indexed by channel number from 1.
  std::vector<double> m_step;
  std::optional<std::tm> m_lastStamp;
  // Indices of unreadable files already reported, so that the second round does not repeat the
  // message.
  std::set<std::size_t> m_reported;
  bool m_failedFiles = false;
};

}  // namespace

CGpsOutcome ExportGpsTracks(const CKolvarDoc& doc, const CGpsExportSettings& s, kv::ProgressSink& progress,
                            kv::UserReport& report) {
  // Refused settings or an empty document give Failed without a message; CheckGpsSettings supplies
  // the id for callers that want to show one.
  if (CheckGpsSettings(s) != 0 || doc.m_files.empty()) return CGpsOutcome::Failed;
  Export e(doc, s, progress, report);
  return e.run();
}
