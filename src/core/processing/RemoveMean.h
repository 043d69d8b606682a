#pragma once
// CRemove_Mean: the level correction of the chosen channels of every file of a document: remove
// the mean, centre between the extremes, remove the initial offset (the middle of the first two
// samples), or remove a linear drift estimated from the means of the first and last m points.
// Unselected channels are copied.
#include "core/processing/ProcessingCommand.h"

class CRemove_Mean : public CProcessingCommand {
 public:
  enum Operation { RemoveMean = 0, Centre, RemoveOffset, RemoveDrift };

  CRemove_Mean(CKolvarDoc& doc, kv::UserReport& report);

  Operation m_operation = RemoveMean;
  std::uint64_t m_points = 1;  // m of the drift estimate

  // The points proposed: half the first input's rate, at least 1.
  std::uint64_t ProposedPoints() const;
  // "_CE", "_RM", "_RO" or "_RD".
  const char* BuildSuffix() const;
  // A new operation proposes its output name.
  void SetOperation(Operation op);
  bool AcceptOutput(const std::string& typed) { return AcceptOutputName(typed); }
  void Accept();

  virtual void ProcessFiles(CAbort& progress);

 private:
  int CorrectFile(CInputfile& in, CInputfile& out, std::uint64_t first, std::uint64_t last,
                  CAbort& progress);
};
