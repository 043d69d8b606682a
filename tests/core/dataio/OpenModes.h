#pragma once
// The open modes the reader and writer tests pass to their files.
#include "core/dataio/File.h"

namespace dataiotest {

inline constexpr unsigned kRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
inline constexpr unsigned kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;

}  // namespace dataiotest
