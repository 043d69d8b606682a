#pragma once
// CInkrement: per file and channel the last increment of the range, d = x[last] - x[last - 1],
// is subtracted from every sample of the selected channels; the other channels are copied.
// Names and units come from the channel table.
#include "core/processing/ProcessingCommand.h"

class CInkrement : public CProcessingCommand {
 public:
  CInkrement(CKolvarDoc& doc, kv::UserReport& report);

  // Only the progress texts follow the mode: 0 remove mean, 1 centre.
  int m_centre = 0;

  // The single-file OK: the overwrite question concerns the file that is written.
  bool AcceptOutput(const std::string& typed) { return AcceptOutputName(typed); }
  virtual void ProcessFiles(CAbort& progress);

  // The output format of an input: LURAN stays LURAN, RPC III (300, 310) becomes 300, others
  // keep their own.
  static int OutputFormat(int inputType);

 private:
  int ProcessFile(CInputfile& in, CInputfile& out, std::uint64_t first, std::uint64_t last,
                  CAbort& progress, std::uint64_t& written);
};
