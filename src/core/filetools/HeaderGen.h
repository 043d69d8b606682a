#pragma once
// CHeaderGen: makes a new RPC III file that holds only a header (a configuration "*.RCO" or a
// drive configuration "*.DCO") from a sample rate, a length and up to 16 channels with name,
// symmetric range and unit. The dialog shows five channel rows at a time over the records; the
// rows, the Enter buttons, the scrolling and the save are the rules below, on the record of the
// dialog's controls.
#include <cstdint>
#include <string>
#include <vector>

#include "core/counting/HeaderInformation.h"
#include "core/filetools/DialogControls.h"

class CKolvarDoc;
namespace kv {
class UserReport;
}

struct CHeaderGenControls : CDialogControls {
  // Control numbers of dialog 175.
  enum Id {
    kFileName = 110, kChooseFile = 361, kRate = 195, kRateEntry = 191, kEnterRate = 192,
    kSeconds = 128, kPoints = 129, kLength = 196, kEnterLength = 313, kCount = 197,
    kEnterCount = 314, kScroll = 184,
  };
  static constexpr int kRows = 5;
  static constexpr int kNumber[kRows] = {164, 165, 166, 167, 147};
  static constexpr int kName[kRows] = {168, 169, 170, 171, 148};
  static constexpr int kRange[kRows] = {172, 173, 174, 175, 149};
  static constexpr int kPreLoad[kRows] = {176, 177, 178, 179, 150};
  static constexpr int kUnit[kRows] = {180, 181, 182, 183, 151};
  // The scroll bar: range and position.
  int scrollMin = 1, scrollMax = 1, scrollPos = 1;
};

class CHeaderGen {
 public:
  static constexpr int kMaxChannels = 16;
  static constexpr std::size_t kMaxNameLength = 19;
  // Scroll codes of the bar (those of a vertical scroll bar's messages).
  enum ScrollCode { LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4, ThumbTrack = 5 };

  explicit CHeaderGen(CKolvarDoc* document, kv::UserReport* report = nullptr);

  void InitDialog(CHeaderGenControls& c);
  void ShowRows(int top, CHeaderGenControls& c);
  void StoreRows(CHeaderGenControls& c);
  void OnVScroll(int code, int position, CHeaderGenControls& c);
  void OnEnterSampleRate(CHeaderGenControls& c);
  void OnEnterLength(CHeaderGenControls& c);
  void OnShowSeconds(CHeaderGenControls& c);
  void OnShowPoints(CHeaderGenControls& c);
  void OnEnterChannelCount(CHeaderGenControls& c);
  // The file chosen in the save dialog: its folder becomes the document's, its name the edit's.
  void OnChooseFile(const std::string& path, CHeaderGenControls& c);
  // Writes the file; false keeps the dialog open (the person declined to overwrite or to take
  // a typed channel count, or the file could not be made).
  bool OnOK(CHeaderGenControls& c);

  const std::vector<CHeaderInformation>& Records() const { return m_records; }
  double SampleRate() const { return m_sampleRate; }
  std::uint32_t LengthInPoints() const { return m_lengthPoints; }
  double LengthInSeconds() const { return m_lengthSeconds; }
  int TopChannel() const { return m_top; }
  // The path of the last file written.
  const std::string& WrittenPath() const { return m_written; }

 private:
  static CHeaderInformation NewChannel(int number);
  void SetChannelCount(int count, CHeaderGenControls& c);
  void ShowScrollAndRows(CHeaderGenControls& c);
  bool ReadEntry(const CHeaderGenControls& c, int id, double& value);
  std::uint32_t SampleCount() const;
  kv::UserReport& report() const;

  CKolvarDoc* m_doc = nullptr;
  kv::UserReport* m_report = nullptr;
  int m_top = 1;
  int m_displayMode = 0;  // 0 none, 1 seconds, 2 points
  std::uint32_t m_lengthPoints = 2000;
  double m_lengthSeconds = 10.0;
  double m_sampleRate = 200.0;
  // halfRange holds the range as shown (the file's full scale is -halfRange..+halfRange),
  // centre the pre-load.
  std::vector<CHeaderInformation> m_records;
  std::string m_written;
};
