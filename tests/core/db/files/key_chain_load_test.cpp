// Key chains of part pages as a design file gives them: a chain link that
// names its own page, in either direction and on any of the four keys, must
// not hang the part lookups nor the part emulation after the load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/db/files/design_file.h"
#include "core/db/parts/chi_reader.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store_internal.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/core/db/parts/chi_builder.h"

namespace {

using namespace tolva::test;

struct KeyChainLoad : DesignStore {
  // A shape read from a part file (two pads, lines on two levels) and a part
  // placed from it, saved as "parts.tpw".
  void SaveDesignWithAPart() {
    chi_test::ChiImage img;
    img.pads.resize(2);
    img.pads[1].pinNo = 2;
    img.pads[1].name = "2";
    for (int16_t level : {1, 2}) {
      chi_test::Line l;
      l.level = level;
      l.x2 = 1000;
      img.lines.push_back(l);
    }
    const std::string bytes = img.Build();
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    ASSERT_EQ(PartLoadChiShape(ctx, &f, nullptr, "SHP", 1, nullptr, "load"), 1);
    DataPH* shape = PDP_SameShapeUseCheck("SHP", nullptr);
    ASSERT_NE(shape, nullptr);
    DataPH* part = PDP_AllocNewDataArea_Sym();
    ASSERT_NE(part, nullptr);
    PDP_MakeQnSymbolData(ctx, part, shape, "P", "U1", 1000, 2000, 0x5A0001u, kPdpSideFront);
    PDP_MakeQnSymbolViaData(ctx, part, shape, 1000, 2000, 0x5A0001u);
    ASSERT_EQ(DDM_OneSymAndShpEmulationQN(ctx, part), 1);
    DdmPathRecord p = PathOf("parts.tpw");
    ASSERT_EQ(DDM_SaveTPW(nullptr, ctx, &p, 0, "save", nullptr), 1);
  }
  int Load(const char* name) {
    DdmPathRecord p = PathOf(name);
    int32_t version = 0;
    return DDM_LoadTPW(nullptr, ctx, &p, 0, &version, "load", nullptr, 0, 0);
  }
};

TEST_F(KeyChainLoad, SelfLinkedKeyChainsOfShapePartAndPinPagesEnd) {
  SaveDesignWithAPart();
  const std::string good = ReadFileBytes(Native("parts.tpw"));
  // The records of shape (code 5), part (6) and pin (7) pages.
  std::vector<uint32_t> records;
  for (uint32_t at = kTpwFirstRecord; at + kDataPHBytes <= good.size(); at += At<uint32_t>(good, at + 4)) {
    uint32_t code = DAM_GetDamCode(At<DAMPageNo>(good, at));
    if (code >= 5 && code <= 7) records.push_back(at);
  }
  std::vector<uint32_t> codes;
  for (uint32_t at : records) codes.push_back(DAM_GetDamCode(At<DAMPageNo>(good, at)));
  for (uint32_t code : {5u, 6u, 7u}) EXPECT_NE(std::count(codes.begin(), codes.end(), code), 0) << code;

  MsgBoxScript::AllowAll();
  for (uint32_t at : records) {
    for (int k = 0; k < 4; ++k) {
      for (uint32_t link : {offsetof(DataPHKey, newer), offsetof(DataPHKey, older)}) {
        SCOPED_TRACE(::testing::Message() << "page " << std::hex << At<DAMPageNo>(good, at) << " key " << k
                                          << (link == offsetof(DataPHKey, newer) ? " newer" : " older"));
        std::string bad = good;
        PutAt<DAMPageNo>(bad, at + offsetof(DataPH, key) + sizeof(DataPHKey) * k + link, At<DAMPageNo>(good, at));
        WriteFileBytes(Native("self.tpw"), bad);
        ASSERT_EQ(Load("self.tpw"), 1);
        const DataPH* loaded = DAM_LookupPage(store, At<DAMPageNo>(good, at));
        ASSERT_NE(loaded, nullptr);
        EXPECT_NE(loaded->key[k].newer, loaded->pageNo) << "the link was dropped on load";
        EXPECT_NE(loaded->key[k].older, loaded->pageNo);
        int32_t key = -1;
        EXPECT_NE(PDP_SameShapeUseCheck("SHP", &key), nullptr);
        EXPECT_NE(DDM_GetSymShape_name(ctx, "SHP"), nullptr);
        EXPECT_EQ(DDM_SymAndShpEmulationQN(ctx), 1);
      }
    }
  }
}

}  // namespace
