#pragma once
// The largest cycle amplitude per channel over the counting results of a document.
#include <vector>

#include "platform/UserReport.h"

class CKolvarDoc;

// For every file of the document (folder + record's file name, opened by the record's format
// code) and every channel j of it: values[j] becomes the largest amplitude of a counted cycle
// of channel j over all the files, half the difference of the cycle's two class values, turned
// into the equivalent amplitude at the uncorrected endurance limit when the channel's damage
// record has a mean-stress correction. A channel no file counts a cycle of keeps the start
// value: the class value of class 0 without a mean-stress correction of the first record,
// else 0. `values` is indexed by channel number (element 0 unused) and as long as the largest
// channel count plus one.
//
// A file that cannot be opened, or that is not a from-to matrix (matrix type 400), ends the
// walk: the person is told which file it was and the result is 0. Otherwise 1.
int MaxMatrixAmplitudes(const CKolvarDoc& doc, std::vector<double>& values,
                        kv::UserReport& report);
