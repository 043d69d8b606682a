/*
 * Runs the same block requests twice against one open file, first spread over four threads and
 * then one after another, and compares the counts and values. Each request has its own result
 * block, so the threads share the file but no output.
 */
#pragma once
// Blocks read positionally, by several threads at once, must hold what the block read through
// the file object gives, value for value, also where they pass the end of the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/dataio/Inputfile.h"

namespace dataiotest {

struct BlockRequest {
  std::uint64_t first, count;
};

inline void expectPositionalReadsMatch(CInputfile& f, const std::vector<BlockRequest>& requests,
                                       const std::string& label) {
  ASSERT_TRUE(f.ReadsBlocksConcurrently()) << label;
  const int n = f.GetChannelCount();
  struct Block {
    BlockRequest at;
    std::uint64_t got = 0;
    std::vector<std::vector<double>> values;
  };
  std::vector<Block> blocks;
  for (const BlockRequest& r : requests) blocks.push_back({r, 0, {}});
  // The -7.0 fill marks values a read did not touch, so a short read past the end must leave the
  // same tail both ways. The pointers hold while b.values is not resized.
  auto outsOf = [n](Block& b) {
    b.values.assign(static_cast<std::size_t>(n), std::vector<double>(b.at.count, -7.0));
    std::vector<double*> outs;
    for (auto& v : b.values) outs.push_back(v.data());
    return outs;
  };
  std::vector<Block> positional = blocks;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      std::vector<unsigned char> scratch;
      // Thread t takes every fourth request: with eight, thread 1 reads 1 and 5. No block is
      // written by two threads.
      for (std::size_t i = t; i < positional.size(); i += 4) {
        Block& b = positional[i];
        const std::vector<double*> outs = outsOf(b);
        b.got = f.ReadBlockPhysicalAt(b.at.first, b.at.count, outs.data(), scratch);
      }
    });
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    Block& b = blocks[i];
    const std::vector<double*> outs = outsOf(b);
    b.got = f.ReadBlockPhysical(b.at.first, b.at.count, outs.data());
    EXPECT_EQ(positional[i].got, b.got) << label << " from " << b.at.first << ", " << b.at.count;
    EXPECT_EQ(positional[i].values, b.values) << label << " from " << b.at.first << ", " << b.at.count;
  }
}

}  // namespace dataiotest
