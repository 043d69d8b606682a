#pragma once
// What the two workbook writers share in their use of libxlsxwriter.
#include <xlsxwriter.h>

namespace kv::office {

// The document's creation time from the program's clock (kv::clock()), so that the same data
// give the same bytes whenever the clock is fixed; libxlsxwriter would take the second of
// writing.
void setCreationTime(lxw_workbook* wb);

}  // namespace kv::office
