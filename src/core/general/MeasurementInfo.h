#pragma once
// The small text files that describe a measurement beside its data file P (B is P without the
// text from its last "."; the whole of P when it holds no dot):
//   B.SSF or B.INF  the information file: line 1 the measured object, line 2 the description;
//   B.PRO           the acquisition's protocol: the end time of the measurement and, at its
//                   end, a comment block holding the measured object and the description.
// They are for people and never needed to process the data.
#include <string>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"
#include "platform/TextFile.h"

// The base name of the side files of a data path.
CFilename MeasurementInfoBase(const CFilename& dataPath);

// Completes the measured object and the record's Description from the information file and the
// protocol (values the caller gives are kept), rewrites the information file when a protocol
// was read, and adds the summary lines of this data file to `summary` when `summaryOpen` is set
// (with the header lines first when `withHeader` is set). Always returns 1.
int WriteMeasurementInfo(int summaryOpen, int withHeader, const CFilename& dataPath,
                         kv::TextFileWriter* summary, std::string* measuredObject,
                         CInputfileinfo* record);

class CStandard;
// The same through the utility object: its two texts receive the measured object and the
// description.
int WriteMeasurementInfo(CStandard& standard, int summaryOpen, int withHeader,
                         const CFilename& dataPath, kv::TextFileWriter* summary,
                         std::string* measuredObject, CInputfileinfo* record);

// Read-only view of the same files for display: the information file B.INF when it is not
// empty, else the comment block of the protocol B.PRO.
class CProFile {
 public:
  explicit CProFile(const CFilename& dataPath);
  virtual ~CProFile() = default;
  std::string GetMeasuredObject() const { return m_measuredObject; }
  std::string GetDescription() const { return m_description; }

 private:
  CFilename m_protocolPath;
  CFilename m_infoPath;
  std::string m_measuredObject;
  std::string m_description;
};
