// An index of the signal data and parts kept over several voids, each on a
// context of its own (as the automatic void command voids pick after pick):
// it writes and says what voids reading everything afresh write and say.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/tables/level_table.h"
#include "core/void/passes/auto_void.h"
#include "core/void/passes/void_net_index.h"
#include "tests/support/seeded_board.h"

namespace {

using namespace void_passes_test;

struct Board : VoidDesign {
  void TestBody() override {}
};

struct VoidsRun {
  std::vector<int> codes;
  std::vector<std::string> pages;
  std::vector<std::string> progress;
};

// Voids every fill of a fresh tenth-scale board one after another, each on
// a new context, borrowing a kept index when asked to.
VoidsRun VoidEachOnItsContext(bool kept) {
  Board d;
  d.SetUp();
  TZMC_ReqInitElementNo(TZMC_GetClient(), 1000);
  const std::vector<DAMPageNo> fills = seeded_board::Build(d, seeded_board::kTenth);
  VoidNetIndexKept index;
  VoidsRun run;
  RecordingPort port;
  for (DAMPageNo no : fills) {
    DDMContext* ctx = DDM_Open(d.store);
    DataPH* fill = DAM_GetPageHeader(DAM_GetPage(ctx->dam, no));
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), int16_t(fill->key[0].value));
    const VoidSettings vs = seeded_board::SettingsFor(fill);
    int code = -1;
    VoidOpeBack* ob = nullptr;
    {
      std::unique_ptr<VoidNetIndexBorrow> lent;
      if (kept) lent = std::make_unique<VoidNetIndexBorrow>(index, ctx);
      ob = DDM_AutoVoid(nullptr, ctx, fill, &vs, &port, &code);
    }
    run.codes.push_back(code);
    for (int32_t k = 0; ob && ob->newFills && k < ob->newFills->count; ++k) {
      void* page = DAM_GetPage(ctx->dam, ob->newFills->Entries()[k].pageNo);
      run.pages.emplace_back(reinterpret_cast<const char*>(DAM_GetPageHeader(page)), DAM_GetPageSize(ctx->dam, page));
    }
    DDM_AutoVoidOpeBackFlush(nullptr, ctx, ob);
    DDM_Close(ctx);
  }
  run.progress = std::move(port.log);
  d.TearDown();
  return run;
}

TEST(VoidNetIndexKept, LentToVoidsOnContextsOfTheirOwnItWritesAndSaysWhatFreshReadsDo) {
  const VoidsRun fresh = VoidEachOnItsContext(false);
  const VoidsRun kept = VoidEachOnItsContext(true);
  ASSERT_FALSE(fresh.pages.empty());
  EXPECT_EQ(fresh.codes, kept.codes);
  ASSERT_EQ(fresh.pages.size(), kept.pages.size());
  for (size_t i = 0; i < fresh.pages.size(); ++i) EXPECT_TRUE(fresh.pages[i] == kept.pages[i]) << "page " << i;
  EXPECT_TRUE(fresh.progress == kept.progress);
}

}  // namespace
