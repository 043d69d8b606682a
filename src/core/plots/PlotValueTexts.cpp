/*
 * Builds the tab-separated value texts for cursor positions in time and frequency plots. Each
 * readout first passes its position to Record, which keeps the last two; TimeReadout measures
 * between them, while TwoCursorReadout gets both positions from the caller and still records the
 * second for a later TimeReadout. The curve lines move the document's current file along as they
 * go.
 */
#include "core/plots/PlotValueTexts.h"

#include <cmath>

#include "core/dataio/Inputfile.h"
#include "core/plots/MyPlotDoc.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

namespace {

constexpr const char* kCrLf = "\r\n";
// The second point count was computed in single precision: its 1.1 is the float's value.
constexpr double kFloatOnePointOne = static_cast<double>(1.1f);

std::string FirstWord(const std::string& s) {
  const auto blank = s.find(' ');
  return blank == std::string::npos ? s : s.substr(0, blank);
}

// The current file can be null, for instance after FrequencyReadout met an element without a file;
// the rate is then 0.
double CurrentRate(CMyPlotDoc& doc) {
  return doc.m_currentFile ? doc.m_currentFile->GetSampleRate() : 0.0;
}

std::string TimeLines(double x1, double x2, double d, double rate, bool undefined,
                      double firstAdd) {
  std::string text;
  // Sample numbers are 1-based, and the extra 0.1 absorbs products just below a whole number: 0.29
  // * 100 is 28.999999999999996 in double, which gives 30 with 1.1 but 29 with 1.0. The difference
  // line counts samples and gets no offset.
  text += kv::format(kv::LoadString(4101).c_str(), x1, static_cast<int>(x1 * rate + firstAdd)) + kCrLf;
  text += kv::format(kv::LoadString(4102).c_str(), x2, static_cast<int>(x2 * rate + kFloatOnePointOne)) + kCrLf;
  text += kv::format(kv::LoadString(4103).c_str(), d, static_cast<int>(d * rate)) + kCrLf;
  if (undefined)
    text += kv::LoadString(4104) + kCrLf;
  else
    text += kv::format(kv::LoadString(4106).c_str(), 1.0 / d) + kCrLf;
  return text;
}

}  // namespace

void CPlotValueReadout::Record(double position) {
  // On the first call there is no earlier position, so the first difference is measured from 0.
  if (m_firstCall) {
    m_previous = 0;
    m_firstCall = false;
  } else {
    m_previous = m_current;
  }
  m_current = position;
}

// Values are matched to curves by index, and a curve without a value shows 0.000. Afterwards the
// document's current file is that of the last curve.
std::string CPlotValueReadout::CurveLines(CMyPlotDoc& doc, const std::vector<double>& values) {
  std::string text;
  for (int i = 0; i < doc.GetCurveCount(); ++i) {
    const int c = doc.SelectCurveChannel(i);
    doc.m_currentFile = doc.GetCurveFile(i);
    const double v = i < static_cast<int>(values.size()) ? values[i] : 0.0;
    text += "CH" + kv::format("%02u", static_cast<unsigned>(c)) + " - " +
            doc.m_currentFile->GetChannelName(c) + ":\t" + kv::format("%.3f ", v) + "\t" +
            FirstWord(doc.m_currentFile->GetChannelUnit(c)) + kCrLf;
  }
  return text;
}

std::string CPlotValueReadout::TimeReadout(CMyPlotDoc& doc, double position,
                                           const std::vector<double>& values) {
  Record(position);
  const double x1 = m_previous, x2 = m_current, d = std::fabs(x2 - x1);
  // Positions that agree when cut to five decimals count as equal: 1.234561 and 1.234569 both give
  // 123456. The text then replaces 1/d, which would divide by zero or by a meaningless remainder.
  const bool undefined = static_cast<long long>(x2 * 100000) == static_cast<long long>(x1 * 100000);
  return TimeLines(x1, x2, d, CurrentRate(doc), undefined, 1.1) + CurveLines(doc, values);
}

std::string CPlotValueReadout::TwoCursorReadout(CMyPlotDoc& doc, double x1, double x2,
                                                const std::vector<double>& values) {
  Record(x2);
  // The sign is kept here, unlike in TimeReadout: a second cursor left of the first gives a
  // negative difference and a negative reciprocal.
  const double d = x2 - x1;
  const bool undefined =
      static_cast<long long>(x1 * 100000) == static_cast<long long>(x2 * 100000) || d == 0;
  return TimeLines(x1, x2, d, CurrentRate(doc), undefined, kFloatOnePointOne) + CurveLines(doc, values);
}

std::string CPlotValueReadout::FrequencyReadout(CMyPlotDoc& doc, double frequency,
                                                const std::vector<double>& first,
                                                const std::vector<double>& second, bool dB,
                                                int kind) {
  Record(frequency);
  std::string text = kv::format(kv::LoadString(4105).c_str(), frequency) + kCrLf;
  for (std::size_t n = 0; n < doc.m_matrixCurves.size(); ++n) {
    const CPlotM& curve = *doc.m_matrixCurves[n];
    const int i = curve.m_rowChannel, j = curve.m_columnChannel;
    CInputfile* file = nullptr;
    try {
      file = doc.GetCurveFile(static_cast<int>(n));
    } catch (const std::exception&) {
      // An element of a file outside the list: told below like a file that did not open.
    }
    // Set even when null, so the document does not go on pointing to the previous element's file.
    doc.m_currentFile = file;
    if (!file) {
      const int number = curve.m_fileNumber & 0xFFFF;
      const std::string name = number >= 1 && number <= static_cast<int>(doc.m_fileNames.size())
                                   ? std::string(doc.m_fileNames[static_cast<std::size_t>(number - 1)])
                                   : kv::format("%d", number);
      text += "CH" + kv::format("%02u", static_cast<unsigned>(i)) + " - CH" + kv::format("%02u", static_cast<unsigned>(j)) +
              "	" + name + kv::LoadString(35402) + kCrLf;
      // The values are indexed by n, so skipping an element does not shift those of the following
      // ones.
      continue;
    }
    const int t = file->GetMatrixType();
    const std::string ur = file->GetRowUnit(i), uc = file->GetColumnUnit(j);
    // Stays empty for matrix types or kinds not listed below. For type 2 with row unit g and
    // column unit N it becomes " [g/N]", followed by " [dB]" in decibel mode; type 8 shows only
    // "[dB]" then.
    std::string unit;
    if (t == 8 && !dB) {
      if (kind == 1) unit = " [" + ur + "*" + uc + "/Hz]";
      else if (kind == 2) unit = " [" + ur + "*" + uc + "]";
      else if (kind == 3) unit = " [" + uc + "/Hz]";
      else if (kind == 4) unit = " [" + uc + "]";
    } else if (t == 8) {
      unit = "[dB]";
    } else if (t == 2 || t == 3 || t == 15) {
      unit = " [" + ur + "/" + uc + "]" + (dB ? " [dB]" : "");
    }
    text += "CH" + kv::format("%02u", static_cast<unsigned>(i)) + "-" + file->GetRowDescription(i) +
            " - " + "CH" + kv::format("%02u", static_cast<unsigned>(j)) + "-" +
            file->GetColumnDescription(j) + "\t" +
            kv::format("%.4f", n < first.size() ? first[n] : 0.0) + "\t-\t" +
            kv::format("%.4g", n < second.size() ? second[n] : 0.0) + "\t" + unit + kCrLf;
  }
  return text;
}
