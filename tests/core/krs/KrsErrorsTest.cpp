// The library's exceptions own their texts and carry the place of the throw; a group's label sets.
#include <gtest/gtest.h>

#include "core/krs/KrsErrors.h"

using namespace kv::krs;

namespace {

TEST(KrsErrors, MessagesOutliveTheThrowersTextAndCopies) {
  std::string message = "Dataset read error";
  // This constructor takes no place, so file() gives "undefined" and line() gives 0.
  XKrsError plain(message, "readNewGroups", 1003);
  message.assign(64, 'x');  // the thrower's buffer is reused
  EXPECT_STREQ(plain.what(), "Dataset read error");
  EXPECT_EQ(plain.file(), "undefined");
  EXPECT_EQ(plain.line(), 0);
  EXPECT_EQ(plain.code(), 1003);

  // The text is a temporary that is gone once the lambda returns, so what() can only work if the
  // exception holds its own copy.
  auto make = [] { return XHdf5KrsError(std::string("group ") + "create failed", "init", "f", 3, 1002); };
  XHdf5KrsError copy = make();
  XHdf5KrsError second = copy;
  EXPECT_STREQ(second.what(), "group create failed");
  EXPECT_EQ(second.function(), "init");

  int line = 0;
  try {
    // The throw must stay on the very next line, or the expected number no longer matches.
    line = __LINE__ + 1;
    KRS_THROW_AT(XHdf5KrsError, "dataspace", "initTensorData", 1003);
  } catch (const XKrsError& e) {  // caught as its base
    EXPECT_NE(e.file().find("KrsErrorsTest.cpp"), std::string::npos);
    EXPECT_EQ(e.line(), line);
    EXPECT_STREQ(e.what(), "dataspace");
  }
}

TEST(KrsErrors, GroupsKeepEachLabelOnceInOrder) {
  CFeGroup g("Left");
  EXPECT_EQ(g.addNodes({5, 3, 5}), 2);
  EXPECT_EQ(g.getNodes(), (std::vector<int>{3, 5}));
  EXPECT_EQ(g.removeNodes({3, 7}), 1);
  // The result counts nodes and elements that are really new: node 5 is already there and 9 is
  // given twice, which leaves node 1 and elements 9 and 2, so 3.
  EXPECT_EQ(g.add({1, 5}, {9, 9, 2}), 3);
  EXPECT_EQ(g.getElements(), (std::vector<int>{2, 9}));
  EXPECT_EQ(g.remove({1}, {2, 4}), 2);
  EXPECT_EQ(g.getNodeCount(), 1);
  EXPECT_EQ(g.getElementCount(), 1);
  CFeGroup empty("E", {}, {});
  EXPECT_EQ(empty.getNodeCount() + empty.getElementCount(), 0);
  empty.setName("F");
  EXPECT_EQ(empty.getName(), "F");
}

}  // namespace
