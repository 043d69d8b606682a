#pragma once
// CMyPlotDoc: what every plot document shares — the plotted files and their open data files,
// the curve list (which channel of which file is drawn), one range record per curve or axis,
// the sheet layout record, the fonts, pens and colours of its plot kind (read from the profile
// at construction and written back at the end), the flag word, the text items on the sheet
// and the report-output settings. Its range getters are what the axis code of every plot view
// asks.
//
// A curve is a 32-bit pair: the channel number in the upper 16 bits and the file number
// (1-based position in the file list) in the lower 16 bits. The matrix plot keeps curve
// objects instead. Always ask through the curve operations, never read the lists directly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/plots/PlotM.h"
#include "core/general/BlattInfo.h"
#include "core/general/Filename.h"
#include "core/general/GraphText3.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/Key_for_Word.h"
#include "core/general/NumberText.h"
#include "core/plots/PlotInformation.h"
#include "core/general/ScaleInfo.h"
#include "core/general/Standard.h"
#include "core/general/XXMLFile.h"
#include "core/services/MyWord.h"

class CInputfile;
namespace kv {
class Profile;
}

// Flag word bits used by the plot bases.
inline constexpr std::uint32_t kPlotShowHeaders = 0x8000;
inline constexpr std::uint32_t kPlotShowSection = 0x80000;
inline constexpr std::uint32_t kPlotFixedPicture = 0x10000;  // only while a fixed-size picture is drawn

// Layout modes: how the range records map to axes.
inline constexpr std::uint32_t kLayoutOneStrip = 0x2;
inline constexpr std::uint32_t kLayoutShiftedStrip = 0x4;
inline constexpr std::uint32_t kLayoutStripPerPosition = 0x8;
inline constexpr std::uint32_t kLayoutXY = 0x10;
inline constexpr std::uint32_t kLayoutPairs = 0x20;
inline constexpr std::uint32_t kLayoutAllRecords = 0x100;

class CMyPlotDoc {
 public:
  // `kind` names the concrete plot ("CTPlotDoc", "C1DimPlot", "C3DimPlot", "CMatrixPlot", ...);
  // it selects the profile keys. The profile is the user's unless another is given.
  explicit CMyPlotDoc(std::string kind, kv::Profile* profile = nullptr);
  virtual ~CMyPlotDoc();
  CMyPlotDoc(const CMyPlotDoc&) = delete;
  CMyPlotDoc& operator=(const CMyPlotDoc&) = delete;

  // The class name of the concrete document; together with the kind it decides whether the
  // curves are matrix curve objects.
  virtual std::string ClassName() const { return "CMyPlotDoc"; }
  bool IsMatrixPlot() const { return m_kind == "CMatrixPlot" || ClassName() == "CMatrixPlot"; }
  const std::string& Kind() const { return m_kind; }

  // Range getters; the x getters ignore the index. A single-record lookup outside the list
  // throws std::invalid_argument; cases over several records give 0 for too few records.
  virtual double GetMaxX(int i);
  virtual double GetMaxY(int i);
  virtual double GetMinX(int i);
  virtual double GetMinY(int i);
  double GetRangeX(int i) { return GetMaxX(i) - GetMinX(i); }
  double GetRangeY(int i) { return GetMaxY(i) - GetMinY(i); }

  // Files and curves.
  // Copies the file records into a new list owned by the document (std::invalid_argument when
  // the copy is empty); null makes the current list null. The channel numbers are copied at
  // their indices.
  void SetFileList(const std::vector<CInputfileinfo>* files, const std::vector<unsigned>* channels);
  void SetFileNames(const std::vector<std::string>& names);
  int GetFileCount() const { return static_cast<int>(m_fileNames.size()); }
  int AddFileChannel(int file, int channel);
  int GetCurveCount() const;
  // Curve i's file number; 1 for an index at or beyond the pairs (std::invalid_argument for a
  // negative one, or, for the matrix plot, any index outside the list).
  int GetCurveFileNumber(int i) const;
  // The open data file of curve i; CKOLVARException "GetAt failed" when its file number is
  // above the open files, std::invalid_argument for file number 0.
  CInputfile* GetCurveFile(int i);
  // Makes curve i current (its channel clipped to the file's channel count, the matrix
  // columns set by the file's matrix type) and returns the channel.
  int SelectCurveChannel(int i);
  int GetChannelsOfFile(int file, std::vector<unsigned>* channels);
  int GetMatrixCurvesOfFile(int file, std::vector<CPlotM*>* curves);
  // Removes the curves of file `file` and renumbers the pairs of later files.
  void RemoveFileCurves(int file);

  // Settings.
  void LoadPlotSettings();
  // The page orientation the person chose last ("Last_used"/"Format_Plot": 1 portrait,
  // 2 landscape, anything else portrait).
  void ReadPageOrientation();
  // The third header line and the text item that shows it (the fourth) take the description of
  // record `index` of the current file list, when there is such a record.
  void ShowFileRecordText(int index);
  // What the end of the document writes back to the profile.
  void SaveSettings();
  void SetScaleInfos(const std::vector<std::unique_ptr<CScaleInfo>>& scales);
  void ApplyScaleInfos();

  // Fills the keys of the attached report document. std::invalid_argument for an empty list
  // of names, even when report output is off. False when the picture could not be put in (a
  // picture file that cannot be read is told).
  bool ReplaceHeaderPlaceholders(const std::vector<std::string>& fileNames,
                                 const std::string& channelName, const std::string& channelUnit,
                                 const std::string& testTrack, const std::string& pictureKey,
                                 const CFilename& pictureFile);
  bool WriteCurvesXml(CXXMLFile& xml, CXXMLFile::CElementPart* parent, const std::string& name) const;
  bool ReadCurvesXml(CXXMLFile& xml, CXXMLFile::CElementPart* parent, const std::string& name);

  // The open input files, index = file number - 1.
  void AddOpenFile(std::unique_ptr<CInputfile> file);
  int GetOpenFileCount() const { return static_cast<int>(m_openFiles.size()); }
  CInputfile* GetOpenFile(int index) const { return m_openFiles.at(index).get(); }
  // Removes and closes the open file at `index` with its name (a file of a plot, 0-based).
  void RemoveOpenFile(int index);
  // Closes every open file; the file names stay, so that the next load opens them again.
  void CloseOpenFiles();
  // Puts `file` in the place of the open file at `index` (the old object is closed) and hands
  // the old one back; an index at the end appends. Used by edits that reopen a file.
  std::unique_ptr<CInputfile> ReplaceOpenFile(int index, std::unique_ptr<CInputfile> file);

  kv::Profile& Profile() const { return *m_profile; }

  // Members shared with the views and the derived documents.
  CStandard m_standard;
  std::vector<CInputfileinfo>* m_currentFileInfo = nullptr;
  std::vector<std::unique_ptr<std::vector<CInputfileinfo>>> m_fileInfoLists;
  int m_unattendedOutput = 0;
  CInputfile* m_currentFile = nullptr;
  int m_orientation = 1;  // 1 portrait, 2 landscape
  std::vector<unsigned> m_selectedChannels;
  int m_currentChannel = 0;
  int m_xColumn = 0, m_yColumn = 0, m_zColumn = 0;
  int m_swapAxes = 0;
  int m_allRecords = 0;
  std::vector<std::unique_ptr<CScaleInfo>> m_scaleInfos;
  std::vector<std::unique_ptr<CPlotInformation>> m_plotInfos;
  std::uint32_t m_layoutMode = 0;
  std::vector<std::string> m_fileNames;
  int m_fileCount = 0;
  std::vector<std::vector<std::string>> m_fileTexts = std::vector<std::vector<std::string>>(1024);
  CFilename m_pictureFile;
  CBlattInfo m_sheet;
  std::string m_header1, m_header2, m_header3;
  std::vector<std::unique_ptr<CGraphText3>> m_texts;
  int m_stripOffset = 600;
  int m_lineWidth = 15;
  std::uint32_t m_background = 0xFFFFFF;
  std::uint32_t m_flags = 0x0000000C;
  LogFontDesc m_axisFont, m_commentFont, m_axisFont2;
  std::uint32_t m_markColour = 0;
  std::vector<std::unique_ptr<CPlotM>> m_matrixCurves;
  CXUIntArray m_curves;
  int m_wordOutput = 0;
  int m_wordOutput2 = 0;
  std::string m_wordTemplate, m_wordKey;
  int m_pictureWidth = 0, m_pictureHeight = 0;  // millimetres; 0 = the window's size
  CMyWord* m_word = nullptr;
  int m_perPage = 1;
  // Word output of a picture batch: one report per file or channel group instead of one for
  // the batch; and whether the batch takes every chosen group of a file before the next file.
  int m_severalWordFiles = 0;
  int m_filesFirst = 1;
  std::vector<std::string> m_pictureTitles;
  std::vector<unsigned> m_pictureChannels;
  CKey_for_Word m_key;

  // What the last layout found for the legend.
  int m_legendLines = 1;
  double m_channelLegendLines = 0, m_fileLegendLines = 0;

 private:
  std::string m_kind;
  kv::Profile* m_profile;
  std::vector<std::unique_ptr<CInputfile>> m_openFiles;
};

// "r;g;b;" as a colour 0x00BBGGRR (each a whole-number prefix taken as one byte), and back.
std::uint32_t ParseMarkColour(const std::string& text);
std::string FormatMarkColour(std::uint32_t colour);
