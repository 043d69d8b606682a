#pragma once
// CFestFile: one text file that receives the counting results of one run, in the FEST ASCII
// result format (fixed-width "FEST" or tab-separated "EXCEL" variant) or as an LMS XML
// rainflow-matrix file. The run constructs it, opens it, writes the file head, lets the dataset
// writers append one block per channel, writes the XML end where there is one, and closes it.
//
// Every writer takes the channel's from-to matrix: (n+1) x (n+1) cycle counts, the cycle from
// class i to class j in cell i + (n+1) * j. A matrix of another size, or a class count below 1,
// writes nothing and gives 0.
//
// The file appears under its name only on Close: a file that is deleted unclosed, or whose
// writing failed, leaves nothing behind.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/counting/ResultTextFile.h"
#include "core/general/Filename.h"

class CEvaluationSettings;
class CInputfile;
class CMainClassInfo;

// What the writers read of the counted channel from its input file.
struct CCountedChannel {
  // Channel ch of the file: name and unit unpadded, the file's largest rate and sample count.
  static CCountedChannel Of(const CInputfile& file, int ch);

  std::string Name;                  // trailing blanks removed
  std::string Unit;
  double PreLoad = 0.0;              // centre of the channel's full-scale range
  double SampleRate = 1.0;           // the file's sample rate (the largest of all channels)
  std::uint64_t FileSampleCount = 0; // the largest sample count of all channels
};

enum : int {
  FEST_MODE_FIXED = 0,  // ".F..."
  FEST_MODE_TAB = 1,    // ".E..."
  FEST_MODE_XML = 4,    // ".ERFM"
  FEST_RESULT_RAINFLOW = 400,
};

class CFestFile {
 public:
  using Matrix = std::span<const std::uint64_t>;

  // Derives the output name from `path` (its extension of up to three characters replaced by
  // the suffixes of the file mode and the result type); does not open the file.
  CFestFile(const CFilename& path, int fileMode, int resultType, int classCount,
            std::string title1, std::string title2, std::uint64_t sampleCount);
  ~CFestFile();
  CFestFile(const CFestFile&) = delete;
  CFestFile& operator=(const CFestFile&) = delete;

  // 1 when open; on failure asks Retry/Cancel and gives 0 after Cancel.
  int OpenForWrite();
  // Puts the file in place; false when writing failed (then no file is left under the name).
  bool Close();

  // The FEST file header, dataset 201; `suffix` follows the output name's stem in its name line.
  int WriteHeader(std::string_view suffix);

  // FEST datasets of one channel.
  int WriteRainflow(Matrix m, int symmetry, const CCountedChannel& file, int ch,
                    const CMainClassInfo& ci);            // 212
  // The text WriteRainflow writes (empty where it writes nothing). It reads only what the file
  // was made with, so other threads may format channels while the file is being written; and
  // WriteRainflowText writes such a text as WriteRainflow would have (0 for an empty one).
  std::string RainflowText(Matrix m, int symmetry, const CCountedChannel& file, int ch,
                           const CMainClassInfo& ci) const;
  int WriteRainflowText(std::string_view text);
  int WritePeakValley(Matrix m, int symmetry, const CCountedChannel& file, int ch,
                      const CMainClassInfo& ci);          // 211
  int WriteStaircase(Matrix m, int symmetry, const CCountedChannel& file, int ch,
                     const CMainClassInfo& ci);           // 224
  int WriteRangeCount(Matrix m, int symmetry, const CCountedChannel& file, int ch,
                      const CMainClassInfo& ci);          // 226
  int WriteLevelCrossing(Matrix m, int symmetry, const CCountedChannel& file, int ch,
                         const CMainClassInfo& ci);       // 227
  // The plain rainflow table; the first thing written replaces the file header.
  int WriteRainflowTable(Matrix m, int symmetry, const CCountedChannel& file, int ch,
                         const CMainClassInfo& ci);

  // Time-at-level datasets of one channel combination: 213 (one axis), 214 (two), 215 (three).
  // `m` holds (n+1)^d sample counts, axis 1 varying fastest; the settings choose the unit of
  // the printed values (none: seconds). Always 1.
  int WriteTimeAtLevel(Matrix m, const CInputfile& file, int ch, const CMainClassInfo& ci,
                       double mean, double rms, const CEvaluationSettings* settings);
  int WriteTimeAtLevel2D(Matrix m, const CInputfile& file, int ch1, int ch2,
                         const CMainClassInfo& ci1, const CMainClassInfo& ci2,
                         const CEvaluationSettings* settings);
  int WriteTimeAtLevel3D(Matrix m, const CInputfile& file, int ch1, int ch2, int ch3,
                         const CMainClassInfo& ci1, const CMainClassInfo& ci2,
                         const CMainClassInfo& ci3, const CEvaluationSettings* settings);

  // LMS XML. Names and units are escaped; the file is ISO-8859-1 as its declaration says.
  int WriteXmlHeader(int entityCount);
  int WriteXmlRainflowMatrix(Matrix m, int symmetry, const CCountedChannel& file, int ch,
                             const CMainClassInfo& ci);  // 0
  int WriteXmlFooter();

  const CFilename& GetPath() const { return m_path; }
  bool IsTabSeparated() const { return m_tab; }
  bool IsXml() const { return m_xml; }
  int GetClassCount() const { return m_classCount; }
  std::uint64_t GetSampleCount() const { return m_sampleCount; }
  // 1 until the run has written dataset 212 (or a plain table has replaced the header).
  int GetFirstWrite() const { return m_firstWrite; }
  void ClearFirstWrite() { m_firstWrite = 0; }

 private:
  bool validMatrix(Matrix m) const;
  void line(std::string_view content);    // prefix + content + "\n"
  void raw(std::string_view text);
  std::string commonHead(int dataset, std::string_view label, int classField,
                         const CCountedChannel& file, int ch, const CMainClassInfo& ci) const;

  CFilename m_path;
  bool m_tab = false;
  bool m_xml = false;
  int m_classCount = 0;
  std::string m_title1;
  std::string m_title2;
  std::uint64_t m_sampleCount = 0;
  int m_firstWrite = 1;
  CResultTextFile m_file;
};

// The output name rule on its own: the extension (a dot after the last separator, followed by
// at most three characters) is cut off and the suffixes appended.
CFilename FestOutputPath(const CFilename& path, int fileMode, int resultType);

// A duration in seconds as the damage report prints it: "250ms", "12.5s", "1.0h", "3.2d",
// "1.5y".
std::string FormatDuration(double seconds);
