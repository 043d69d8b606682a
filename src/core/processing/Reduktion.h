#pragma once
// CReduktion: data-point reduction of every file of a document by a factor n. Per block of n
// steps one of six rules keeps the maximum, the minimum, both extremes in their time order, the
// mean, the block's first sample or a random one; a negative factor drops every |n|-th step.
// The output holds the document's channel list and the rate divided accordingly, which is also
// written back into the document's record.
#include "core/processing/ProcessingCommand.h"

class CReduktion : public CProcessingCommand {
 public:
  enum Rule { Maxima = 0, Minima, Extrema, Means, Sample, RandomSample };

  CReduktion(CKolvarDoc& doc, kv::UserReport& report);

  // The handler shows the dialog only when the data folder is writable and the first input
  // was read.
  bool IsReady() const { return m_ready && m_writable; }
  // "Frequenz: \n" + rate + "Hz".
  std::string FrequencyText() const;
  // The factor proposed: the rate rounded for rates of at least 1 Hz, else 1000.
  int ProposedFactor() const;

  int m_factor = 0;
  int m_rule = Maxima;

  // The OK rule of both variants: a factor of 0 (no reduction) or -1 (every step dropped) is
  // refused with a message and the dialog stays open.
  bool AcceptFactor();
  void ProcessFiles(CAbort& progress);

  // The number of output steps of `count` input steps for factor n and a rule.
  static std::uint64_t OutputCount(std::uint64_t count, int n, int rule);
  // The rate of the output.
  static double ReducedRate(double rate, int n);

 private:
  int RunRule(CInputfile& in, CInputfile& out, std::uint64_t first, std::uint64_t last,
              const std::vector<int>& list, CAbort& progress, std::uint64_t& written);
  bool m_writable = false;
};
