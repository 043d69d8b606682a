#pragma once
// CDumpFile: the samples of one time-history file shown a block of points at a time and edited
// value by value. Edits are kept as whole time steps of raw values, per point, and written back
// into the file only by WriteBack (the dialog's OK); closing without it leaves the file as it
// was.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/general/Filename.h"

class CInputfile;
class CKolvarDoc;

class CDumpFile {
 public:
  static constexpr std::uint64_t kBlockPoints = 1000;
  static constexpr int kMaxColumns = 300;  // channels shown

  CDumpFile();
  ~CDumpFile();
  CDumpFile(const CDumpFile&) = delete;
  CDumpFile& operator=(const CDumpFile&) = delete;

  // Opens the document's first file for reading and writing, exclusively; false when it cannot
  // be opened or its header read (the file layer has said why).
  bool Open(const CKolvarDoc& doc);
  bool IsOpen() const { return m_file != nullptr; }
  void Close();

  int Channels() const { return m_n; }
  int ShownChannels() const { return m_n < kMaxColumns ? m_n : kMaxColumns; }
  std::uint64_t Samples() const { return m_s; }
  std::string Title() const;
  int DataType() const;
  bool ChannelSigned(int c) const;
  std::string ChannelName(int c) const;
  std::string ChannelUnit(int c) const;

  // Blocks: 1 when S <= 1,000, else (S - 1) / 1,000 + 1. Block 1 starts at point 1, block b > 1
  // at (b - 1) * 1,000 - 1, so neighbouring blocks overlap by three points; the rows of block 1
  // are 1,001 (S when it is the only block), of a later block 1,003, of the last S - 1,000 (b - 1)
  // + 2.
  std::uint64_t BlockCount() const;
  std::uint64_t BlockFirstPoint(std::uint64_t block) const;
  std::uint64_t BlockRows(std::uint64_t block) const;
  // The block a point is shown in when it is chosen: min((p - 1) / 1,000 + 1, B).
  std::uint64_t BlockOfPoint(std::uint64_t point) const;

  // The raw value at a point (a pending edit when there is one) and its physical value.
  double Raw(std::uint64_t point, int c);
  double Physical(std::uint64_t point, int c);

  // Why a value typed in technical units cannot be taken (the message text), or empty.
  std::string CheckTechnicalValue(int c, double value);
  // Why a raw text cannot be taken in raw mode (outside the storage type's range, not a
  // number), or empty.
  std::string CheckRawText(int c, const std::string& text) const;
  // The raw value an edit stands for: the text read as a number in raw mode, else the physical
  // value turned raw within the channel's raw range; whole numbers for integer storage
  // (truncated toward zero), the value itself for real-valued files.
  double RawFromText(int c, const std::string& text, bool rawMode);

  // Keeps the edit: the point's whole step of raw values, the channel's one replaced.
  void RecordChange(std::uint64_t point, int c, double raw);
  std::size_t PendingSteps() const { return m_changes.size(); }
  bool HasPending() const { return !m_changes.empty(); }
  // Writes every pending step into the file (one time step each) and forgets them; false when
  // a write failed (what was not written stays pending).
  bool WriteBack();

 private:
  std::unique_ptr<CInputfile> m_file;
  int m_n = 0;
  std::uint64_t m_s = 0;
  std::map<std::uint64_t, std::vector<double>> m_changes;  // point -> raw values 0..N
};
