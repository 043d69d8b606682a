// RPC III files found by their content and opened through the factory.
#include <gtest/gtest.h>

#include <memory>

#include "RpcBytes.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace rpctest;

// For each kind of RPC III file, a header and just enough zero data are written, opened through
// OpenInputFile and checked for class and type code. The file type record decides the code: a
// rainflow file reports FT_RPC_RESULT, a time history and a matrix FT_RPC. The scripted report
// must stay empty.
TEST(RpcFactory, DetectsAndOpensEachKind) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  struct Case {
    const char* name;
    Records records;
    std::string data;
    int code;
  };
  // Data sizes follow the headers: 2 points of 2 bytes are 4, (2 + 1) * (2 + 1) cells of 4 bytes
  // are 36, and 2 lines of 8 bytes are 16.
  const Case cases[] = {
      {"th.rsp",
       {{"FORMAT", "BINARY"}, {"NUM_HEADER_BLOCKS", "*"}, {"NUM_PARAMS", "7"},
        {"FILE_TYPE", "TIME_HISTORY"}, {"CHANNELS", "1"}, {"PTS_PER_FRAME", "2"},
        {"PTS_PER_GROUP", "2"}},
       std::string(4, '\0'), FT_RPC},
      {"rf.rfl",
       {{"FORMAT", "BINARYM"}, {"NUM_HEADER_BLOCKS", "*"}, {"NUM_PARAMS", "6"},
        {"FILE_TYPE", "RAINFLOW VERSION 2.2"}, {"MATRIX_TYPE", "400"}, {"CLASSES", "2"}},
       std::string(36, '\0'), FT_RPC_RESULT},
      {"m.frf",
       {{"FORMAT", "BINARY_IEEE_LITTLE_END"}, {"NUM_HEADER_BLOCKS", "*"}, {"NUM_PARAMS", "7"},
        {"FILE_TYPE", "MATRIX"}, {"LINES", "2"}, {"ROWS", "1"}, {"COLUMNS", "1"}},
       std::string(16, '\0'), FT_RPC},
  };
  for (const Case& c : cases) {
    kvtest::writeBytes(dir / c.name, header(c.records) + c.data);
    std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(dir / c.name), 0));
    ASSERT_NE(dynamic_cast<CRPCFile*>(f.get()), nullptr) << c.name;
    EXPECT_EQ(f->GetFileType(), c.code) << c.name;
  }
  EXPECT_TRUE(report.requests().empty());
}
