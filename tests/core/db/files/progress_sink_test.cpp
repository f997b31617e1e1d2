// Save, load and pack report through the progress port: a recording port
// behind PROGRESS_AsDdm sees their phases and steps in order.
#include "core/db/files/progress_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/db/files/design_file.h"
#include "core/db/files/pack.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using namespace tolva::test;

// Both kinds of call go into one list as plain strings, so a test can check how texts and
// positions interleave, not just each kind alone. Pos(0, 4) is kept as "0/4".
struct RecordingPort : ProgressPort {
  std::vector<std::string> calls;
  void Text(const char* utf8) override { calls.push_back(utf8); }
  void Pos(int32_t done, int32_t total) override {
    calls.push_back(std::to_string(done) + "/" + std::to_string(total));
  }
  // The answer is 0 at every poll, so each operation below runs through to its result of 1.
  int IsCancel() override { return 0; }
  void Clear() { calls.clear(); }
};

using ProgressSink = WorkFileDesign;

TEST_F(ProgressSink, SaveLoadAndPackReportThroughThePort) {
  RecordingPort port;
  DdmProgress sink = PROGRESS_AsDdm(&port);
  DdmPathRecord path = PathOf("progress.tpw");

  ASSERT_EQ(DDM_SaveTPW(nullptr, ctx, &path, 0, "save", &sink), 1);
  ASSERT_GE(port.calls.size(), 2u);
  EXPECT_EQ(port.calls[0], "表データ保存中");
  // rfind with start position 0 can match only at the beginning, so this is a prefix test: the
  // first step must be 0, whatever the total. The load's first step below is 1 instead.
  EXPECT_EQ(port.calls[1].rfind("0/", 0), 0u) << port.calls[1];

  port.Clear();
  int32_t version = 0;
  ASSERT_EQ(DDM_LoadTPW(nullptr, ctx, &path, 0, &version, "load", &sink, 0, 0), 1);
  ASSERT_GE(port.calls.size(), 2u);
  EXPECT_EQ(port.calls[0], "表データ読込中");
  EXPECT_EQ(port.calls[1].rfind("1/", 0), 0u) << port.calls[1];

  // Emptying the list makes the indexes below count from the pack's own first call.
  port.Clear();
  ASSERT_EQ(DDM_pack(nullptr, ctx, &sink), 1);
  ASSERT_GE(port.calls.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(port.calls.begin(), port.calls.begin() + 6),
            (std::vector<std::string>{"削除データの処理中", "0/4", "1/4", "2/4", "3/4", "4/4"}));
  EXPECT_NE(std::find(port.calls.begin(), port.calls.end(), "表データ保存中"), port.calls.end())
      << "the pack's write reports too";
}

}  // namespace
