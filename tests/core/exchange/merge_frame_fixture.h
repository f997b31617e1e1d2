// Two designs for the merge: the other design is built in the store and
// written to a file, then the store is emptied and the open design built in
// its place; the merge then takes the file into the open design.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/files/design_file.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/root_pages.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_name.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/core/exchange/merge_designs.h"

namespace merge_frame_test {

struct FrameDesign : tolva::test::DesignStore {
  TzmcReportRecorder recorder;
  TpwMergeOptions options;
  TpwMergeInfo info{};

  void SetUp() override {
    DesignStore::SetUp();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    TZMC_TestTakeReports();
    ResetInfo();
  }
  void TearDown() override {
    FreeInfo();
    DesignStore::TearDown();
  }

  // The merge record as the editor's command starts it, for a file of this version.
  void ResetInfo() {
    FreeInfo();
    std::memset(static_cast<void*>(&info), 0, sizeof info);
    info.scale = 1000;
    info.unitCount = 1;
    info.pass = 1;
    info.step = 1;
    info.version = kTpwDesignVersion;
    info.extentMin = {-100000, -100000};
    info.extentMax = {100000, 100000};
  }
  void FreeInfo() {
    auto release = [](void*& p) {
      if (p) MemFree(nullptr, p, nullptr);
      p = nullptr;
    };
    for (void*& p : info.buffers) release(p);
    for (void*& p : info.moreBuffers) release(p);
    release(info.lastBuffer);
    release(info.bulletinBuffer);
    void* renames = info.renames;
    release(renames);
    info.renames = nullptr;
  }

  // An empty design in place of whatever the store held.
  void Fresh() {
    TPW_ClearDesign(ctx);
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
  }

  DataPH* Shape(const char* name, const std::vector<Pad>& pads) { return MergeShape(dam(), name, pads); }
  DataPH* TwoPadShape(const char* name) { return MergeTwoPadShape(dam(), name); }
  void Place(DataPH* shape, const char* assign, int32_t x = 0, int32_t y = 0, PlaceFlags f = 0) {
    ASSERT_TRUE(MergePlace(ctx, shape, assign, x, y, f));
  }
  void Net(int32_t no, const char* name) { ASSERT_TRUE(MergeNet(ctx, no, name)); }

  // Writes the store's design as 'name' in the test's folder.
  void Save(const char* name) {
    DdmPathRecord p = PathOf(name);
    ASSERT_EQ(DDM_SaveTPW(nullptr, ctx, &p, 0, "save", nullptr), 1);
  }

  int Merge(const char* name, int mode = kMergeAsIs, int32_t x = 0, int32_t y = 0,
            EditSink& sink = EditSink_Members()) {
    DdmPathRecord p = PathOf(name);
    return DDM_TPWMarge_DataMarge(nullptr, ctx, sink, &p, x, y, &options, &info, "ＴＰＷ合成", nullptr, mode);
  }

  SymPlace* Part(const char* assign) {
    char name[64] = {};
    std::strncpy(name, assign, sizeof name - 1);
    return DDM_GetSymFromName(ctx, name);
  }
  NetGrpData* NetNamed(const char* name) { return DDM_GetNetGrpData_Name(ctx, name); }
  std::vector<std::pair<std::string, std::string>> Renames() {
    std::vector<std::pair<std::string, std::string>> out;
    if (!info.renames) return out;
    for (int32_t i = 0; i < info.renames->count; ++i) {
      const MergeRenameEntry& e = MergeRenameEntries(info.renames)[i];
      out.emplace_back(e.oldName, e.newName);
    }
    return out;
  }
};

}  // namespace merge_frame_test
