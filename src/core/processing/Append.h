#pragma once
// CAppend: joins the time histories of a project's files one after another into one file. Each
// row of the file table contributes a range of samples, repeated a whole number of times; the
// joints can be smoothed, and the time marks of the inputs move to their new positions, with an
// optional mark at the end of every piece.
#include "core/general/MarkInfo.h"
#include "core/processing/ProcessingCommand.h"

class CAppend : public CProcessingCommand {
 public:
  struct Row {
    std::string name;
    std::string factor = "1";
    std::string start, end;  // points or seconds, as the display mode shows them
    std::size_t record = 0;  // index in the document's file list
  };
  enum class Result { KeepOpen, Done, Refused };

  CAppend(CKolvarDoc& doc, kv::UserReport& report);
  bool IsReady() const { return m_ready && m_writable; }

  std::vector<Row> m_rows;
  int m_display = 2;  // 1 seconds, 2 points
  void ShowSeconds();
  void ShowPoints();
  std::uint32_t m_transitionPoints = 100;
  int m_smoothJoints = 0;
  int m_endMarks = 0;

  // The OK button: plans the pieces from the table and writes the output. KeepOpen: a message
  // was shown and the dialog stays; Refused: an input could not be opened (the dialog ends,
  // nothing written); Done: written (also after a cancel, with the samples so far).
  // The project's log goes in place once the run has ended (a failure is told).
  Result Run(CAbort& progress);

  // What the last run produced, for the caller and the tests.
  const std::vector<std::uint64_t>& Joints() const { return m_joints; }
  const std::vector<CMarkInfo>& Marks() const { return m_marks; }
  CFilename OutputPath() const;

 private:
  struct Piece {
    std::size_t row;
    std::uint64_t start, end;
    int factor;
  };
  Result writeOutput(CAbort& progress);
  bool m_writable = false;
  std::vector<std::uint64_t> m_joints;
  std::vector<CMarkInfo> m_marks;
};
