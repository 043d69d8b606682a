// The FIR run the filter benchmarks time: every selected channel low-passed at 0.02 Hz with the
// length rule's taps (65,535 at 1024 Hz), Hanning window, zero phase.
#pragma once

#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/processing/FIRFilter.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

namespace kvbench {

// False when the run failed.
inline bool RunFirZeroPhase65535(CKolvarDoc& doc, kv::UserReport& report) {
  FIRFilter cmd(doc, report);
  for (FIRChannel& r : cmd.m_records) {
    r.type = FirLowPass;
    r.f1 = 0.02;
    r.length = cmd.LengthRule(r.f1);
    r.window = FirHanning;
  }
  cmd.m_zeroPhase = true;
  kv::NullProgressSink sink;
  CAbort progress(sink, report);
  return cmd.FilterFiles(progress);
}

}  // namespace kvbench
