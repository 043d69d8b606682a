#pragma once
// CIntegrate2: integration or differentiation of the chosen channels of every file of a
// document; the other channels are copied. The integral is the trapezoidal rule with the time
// step 1/rate, starting from 0 before the first sample (whose predecessor is taken as itself),
// optionally with the mean trapezoid value removed so that the integral ends at 0. The
// derivative is the backward difference times the rate; its first sample is the forward one.
#include "core/processing/ProcessingCommand.h"

class CIntegrate2 : public CProcessingCommand {
 public:
  CIntegrate2(CKolvarDoc& doc, kv::UserReport& report);

  // 1 integrate, 0 differentiate; changing it proposes the output name anew.
  int Mode() const { return m_mode; }
  void SetMode(int mode);
  int m_subtractMean = 1;

  // The single-file OK: an RPC III input named ".RMS" is written as ".RSP"; then the overwrite
  // question. False keeps the dialog open.
  bool AcceptOutput(const std::string& typed);
  // The OK of both variants: the selection is remembered, the first input closed.
  void Accept();

  virtual void ProcessFiles(CAbort& progress);

  // The ".RMS" -> ".RSP" rule alone.
  static std::string RpcOutputName(std::string name, int family);

 private:
  int Integrate(CInputfile& in, CInputfile& out, std::uint64_t first, std::uint64_t last,
                CAbort& progress);
  int Differentiate(CInputfile& in, CInputfile& out, std::uint64_t first, std::uint64_t last,
                    CAbort& progress);
  const char* Suffix() const { return m_mode ? "I" : "D"; }

  int m_mode = 1;
};
