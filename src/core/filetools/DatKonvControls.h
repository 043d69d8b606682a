#pragma once
// The controls of the data conversion's dialog as the conversion sees them: texts, enabled and
// checked states by control number. The dialog window mirrors this record; every rule of the
// dialog (its first values, the format table, the checks of OK) runs on it in CDatKonv, so it
// is tested without a display.
#include "core/filetools/DialogControls.h"

struct CDatKonvControls : CDialogControls {
  // Control numbers of dialog 166.
  enum Id {
    kRpc = 338, kLuran = 337, kDiadem = 663, kAscii = 341,
    kKeepDates = 1007, kNumberFormat = 324, kSeparator = 325, kTimeColumn = 372,
    kRateOriginal = 359, kRate1024 = 360, kRate2048 = 232, kRate256 = 233, kRate4096 = 234,
    kRate512 = 235, kRate1024Hz = 236, kRateAny = 237,
    kInputRate = 339, kOutputRate = 371, kInputPath = 668, kInputFormat = 670,
    kHeaderName = 666, kHeaderExtension = 1083, kDataName = 667, kDataExtension = 665,
    kOutputFolder = 389, kChooseFolder = 664,
  };
};
