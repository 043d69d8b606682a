#pragma once
// HDF5 1.10 does not refuse every damaged file: crafted bytes make it read and write outside its
// buffers (a variable-length string's global-heap entry read past its collection, found by the
// results-file fuzz harness), spin (a heap object of size 0 read without end) or ask for
// gigabytes (variable-length texts that claim such lengths), inside the library, where this
// program cannot mend it. So an existing results file is first read whole in a forked child
// with a limit of processor time and memory that follow the file's size (office/LimitedChild.h),
// as the old binary workbooks are: every object, every attribute the readers read, every
// dataset's values in the types the readers take, variable-length data under the readers' bound
// (Hdf5VlenBudget). A file that kills the child, takes more processor time than the limit,
// stops getting on, or whose read fails for want of memory is refused at its open; one that the child read is opened in the
// program's process. The answer is kept per file (device, inode, size, time of change), so a
// file is read in a child once while it stays the same. The child dies with its parent.
#include <hdf5.h>

#include <cstdint>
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
// opened end normally in a limited child, the limits those of a file of `bytes`. A file that
// does not open counts as read: the open in the program's process then fails on its own,
// without a crash.
bool Hdf5ReadsInChild(const std::function<hid_t()>& open, std::uint64_t bytes = 0);

enum class Hdf5ProbeAnswer { Safe, Unsafe, Cancelled };

// The file at `path` read whole in a child (Hdf5ReadsInChild), its answer kept per file. A path
// that names no file is safe (nothing to parse: the open says it). `cancelled`, when given, is
// asked a few times a second while the child reads (from the calling thread, a worker's); true
// stops the child, and the answer is Cancelled and kept for no file. `progress`, when given, is
// told how far the child read the file (0 to 99 percent), from the same thread. The child may
// take as long as its reading takes while it reads on: it is stopped only when its processor
// time passes what the file's size allows, or when it has not got on for a minute.
Hdf5ProbeAnswer Hdf5ProbeFile(const std::string& path, const std::function<bool()>& cancelled = {},
                              const std::function<void(int)>& progress = {});
// Hdf5ProbeFile under the thread's read watch (Hdf5ReadWatch: its Cancel and its progress), or
// without a Cancel when it has none: whether the file is safe to open (not when cancelled).
bool Hdf5FileIsSafeToOpen(const std::string& path);

// After this process has written and closed the file: its bytes are the library's own, and the
// next open of it needs no child (a file filled in many sessions is not read again each time).
void Hdf5FileWrittenHere(const std::string& path);

}  // namespace kv::krs
