#pragma once
// HDF5 1.10 does not refuse every damaged file: crafted bytes make it read and write outside its
// buffers (a variable-length string's global-heap entry read past its collection, found by the
// results-file fuzz harness), inside the library, where this program cannot mend it. So an
// existing results file is first read whole in a forked child with a limit of time and memory
// (office/LimitedChild.h), as the old binary workbooks are: every object, every attribute the
// readers read, every dataset's values in the types the readers take. A file that kills the
// child, or takes longer than the limit, is refused at its open; one that the child read is
// opened in the program's process. The answer is kept per file (device, inode, size, time of
// change), so a file is read in a child once while it stays the same.
#include <hdf5.h>

#include <functional>
#include <string>

namespace kv::krs {

// Reads what the readers may read of the open file: every link of every group followed by its
// index (at most 1,000,000 objects, each once), attributes
// (strings, integers, floats), datasets of rank 1 and 2 whose extents pass the readers' check
// (checkedExtents), in slabs of at most 16 MB: integers and floats as native values, strings
// fixed or variable-length, variable-length float rows (reclaimed).
void ReadHdf5Whole(hid_t file);

// Whether `open` (which returns an open file id or a negative one) and ReadHdf5Whole of what it
// opened end normally in a limited child. A file that does not open counts as read: the open
// in the program's process then fails on its own, without a crash.
bool Hdf5ReadsInChild(const std::function<hid_t()>& open);

// Hdf5ReadsInChild for the file at `path` opened read-only, its answer kept per file. A path
// that names no file is true (nothing to parse: the open says it).
bool Hdf5FileIsSafeToOpen(const std::string& path);

// After this process has written and closed the file: its bytes are the library's own, and the
// next open of it needs no child (a file filled in many sessions is not read again each time).
void Hdf5FileWrittenHere(const std::string& path);

}  // namespace kv::krs
