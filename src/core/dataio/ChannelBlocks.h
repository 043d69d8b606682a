#pragma once
// Block caches of the formats that keep their samples in separate channel data files (the
// DIAdem-style files and nCode DAC files).
//
// A cache holds one block of consecutive elements of one data file. An element is one value of
// a channel stored channel by channel, or one whole row of an interleaved file. Reading fetches
// the block that holds an element with one seek and one read; writing changes elements inside
// the cached block and writes the block back when another block is wanted, when the caller asks
// for it, or when the file is closed, so a sequential pass touches the disk once per block.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/dataio/File.h"
#include "core/dataio/PageStart.h"
#include "core/general/DS_Typ.h"

namespace kv_dataio {

// Bytes per value of a storage code; 0 for codes that have no binary values.
inline int BytesOfStorage(int code) {
  switch (code) {
    case DS_STORE_UINT8: return 1;
    case DS_STORE_INT16:
    case DS_STORE_UINT16: return 2;
    case DS_STORE_FLOAT32:
    case DS_STORE_INT32:
    case DS_STORE_UINT32: return 4;
    case DS_STORE_FLOAT64: return 8;
    default: return 0;
  }
}

// One stored value as double; `swap` reverses the bytes first (the other byte order).
inline double DecodeValue(const std::uint8_t* p, int code, bool swap) {
  std::uint8_t b[8];
  const int n = BytesOfStorage(code);
  if (n == 0) return 0.0;
  std::memcpy(b, p, static_cast<std::size_t>(n));
  if (swap) std::reverse(b, b + n);
  switch (code) {
    case DS_STORE_UINT8: return b[0];
    case DS_STORE_INT16: { std::int16_t v; std::memcpy(&v, b, 2); return v; }
    case DS_STORE_UINT16: { std::uint16_t v; std::memcpy(&v, b, 2); return v; }
    case DS_STORE_INT32: { std::int32_t v; std::memcpy(&v, b, 4); return v; }
    case DS_STORE_UINT32: { std::uint32_t v; std::memcpy(&v, b, 4); return v; }
    case DS_STORE_FLOAT32: { float v; std::memcpy(&v, b, 4); return v; }
    case DS_STORE_FLOAT64: { double v; std::memcpy(&v, b, 8); return v; }
    default: return 0.0;
  }
}

// Stores a raw value in the type of the storage code, little-endian. Integers are cut toward
// zero and keep their low bits, as the typed value arrays do; callers clip before.
inline void EncodeValue(std::uint8_t* p, int code, double v) {
  const double finite = (v == v && v < 9.2e18 && v > -9.2e18) ? v : 0.0;
  const std::int64_t i = static_cast<std::int64_t>(finite);
  switch (code) {
    case DS_STORE_UINT8: { std::uint8_t x = static_cast<std::uint8_t>(i); std::memcpy(p, &x, 1); break; }
    case DS_STORE_INT16:
    case DS_STORE_UINT16: { std::uint16_t x = static_cast<std::uint16_t>(i); std::memcpy(p, &x, 2); break; }
    case DS_STORE_INT32:
    case DS_STORE_UINT32: { std::uint32_t x = static_cast<std::uint32_t>(i); std::memcpy(p, &x, 4); break; }
    case DS_STORE_FLOAT32: { float x = static_cast<float>(v); std::memcpy(p, &x, 4); break; }
    case DS_STORE_FLOAT64: std::memcpy(p, &v, 8); break;
    default: break;
  }
}

class BlockCache {
 public:
  // Elements of `elementBytes` bytes from byte `origin` of the file, `perBlock` to a block.
  void Configure(std::uint64_t elementBytes, std::uint64_t perBlock, std::uint64_t origin) {
    m_elementBytes = std::max<std::uint64_t>(elementBytes, 1);
    m_perBlock = std::max<std::uint64_t>(perBlock, 1);
    m_origin = origin;
    m_block = -1;
    m_valid = 0;
    m_dirty = false;
    m_bytes.clear();
  }
  bool Configured() const { return m_perBlock > 0 && m_elementBytes > 0; }
  std::uint64_t PerBlock() const { return m_perBlock; }
  std::int64_t CachedBlock() const { return m_block; }
  bool Dirty() const { return m_dirty; }

  // The bytes of element i (from 0) and in `run` how many elements follow it in the cache
  // (itself included). Elements past the end of the file read as zero bytes.
  const std::uint8_t* Fetch(CFile& file, std::uint64_t i, std::uint64_t* run) {
    load(file, static_cast<std::int64_t>(i / m_perBlock));
    const std::uint64_t at = i % m_perBlock;
    if (run) *run = m_perBlock - at;
    return start() + at * m_elementBytes;
  }

  // The bytes of element i for changing; the element counts as written.
  std::uint8_t* Modify(CFile& file, std::uint64_t i) {
    load(file, static_cast<std::int64_t>(i / m_perBlock));
    const std::uint64_t at = i % m_perBlock;
    m_valid = std::max(m_valid, at + 1);
    m_dirty = true;
    return start() + at * m_elementBytes;
  }

  // Writes the cached block's valid elements back when they were changed.
  void Flush(CFile& file) {
    if (!m_dirty || m_block < 0) return;
    file.Seek(static_cast<std::int64_t>(position(m_block)), CFile::begin);
    file.Write(start(), static_cast<std::size_t>(m_valid * m_elementBytes));
    m_dirty = false;
  }

  // Forgets the cached block without writing it.
  void Drop() {
    m_block = -1;
    m_valid = 0;
    m_dirty = false;
  }

 private:
  // The block's bytes, from the first page of the memory on (see PageStart.h).
  std::uint8_t* start() { return m_bytes.data() + kv::PageLead(m_bytes.data(), 1); }
  std::uint64_t position(std::int64_t block) const {
    return m_origin + static_cast<std::uint64_t>(block) * m_perBlock * m_elementBytes;
  }
  void load(CFile& file, std::int64_t block) {
    if (block == m_block) return;
    Flush(file);
    const std::size_t size = static_cast<std::size_t>(m_perBlock * m_elementBytes);
    if (m_bytes.size() != size + kv::kPageSize) m_bytes.assign(size + kv::kPageSize, 0);
    std::size_t got = 0;
    const std::uint64_t pos = position(block);
    if (file.GetLength() > pos) {
      file.Seek(static_cast<std::int64_t>(pos), CFile::begin);
      got = file.Read(start(), size);
    }
    // A short block at the end of the file must not show what an earlier block held.
    std::memset(start() + got, 0, size - got);
    m_block = block;
    m_valid = got / m_elementBytes;
    m_dirty = false;
  }

  std::uint64_t m_elementBytes = 0;
  std::uint64_t m_perBlock = 0;
  std::uint64_t m_origin = 0;
  std::int64_t m_block = -1;
  std::uint64_t m_valid = 0;
  bool m_dirty = false;
  std::vector<std::uint8_t> m_bytes;
};

}  // namespace kv_dataio
