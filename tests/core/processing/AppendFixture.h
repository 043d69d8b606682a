#pragma once
// The project the append tests join: file A counts 1..1000, file B 10001..10500, both at
// 100 Hz with their whole ranges, no factors remembered.
#include "core/processing/Append.h"
#include "ProcessingFixture.h"
#include "platform/Profile.h"

namespace proctest {

class AppendFixture : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    kv::Profile::user().writeString("Last_used", "Repeats_Append", "1");
    write("A.RMS", 1000, 0.0);
    write("B.RMS", 500, 10000.0);
  }
  void write(const std::string& name, std::uint64_t n, double base) {
    SignalSpec spec;
    spec.samples = n;
    spec.range = 1e5;
    writeSignal(dir.path(), name, spec, [=](std::uint64_t s, int) { return base + static_cast<double>(s); });
  }
  CKolvarDoc project() {
    CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN, 1, 1000), record("B.RMS", FT_LURAN, 1, 500)});
    for (auto& r : doc.m_files) r.SampleRate = 100;
    return doc;
  }
};

}  // namespace proctest
