// The sample board the program ships: seeded into the program folder beside
// the template, and read back by the design reader with what its writer put
// in.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/base/font/font.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/figures/table_no_check.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tools/sample_board/sample_board.h"

namespace {

namespace fs = std::filesystem;
using namespace sample_board;

struct SampleBoard : ::testing::Test {
  WPSHandle store = WPS_OpenInMemory(16u << 20);
  DDMContext* ctx = DDM_Open(store);

  void SetUp() override {
    ASSERT_NE(ctx, nullptr);
    DDM_Initialize(ctx, nullptr);
  }
  void TearDown() override {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // The live rats of a net.
  int LiveRats(const NetGrpData* grp) {
    int n = 0;
    for (int32_t k = 0; k < grp->count; ++k)
      if (void* page = NetGrpDataPage(ctx, grp, k, kPageCodeRats))
        for (int32_t i = 0; i < SigPageCount(ctx, page); ++i)
          n += !(static_cast<const ::Rats*>(SigFixedSlot(page, kRatsBytes, i))->status & kSigStsDeleted);
    return n;
  }
};

TEST_F(SampleBoard, IsSeededBesideTheTemplateAndReadsBackWhole) {
  const std::string folder = plat::ProgramFolder();
  ASSERT_TRUE(fs::is_regular_file(folder + kFileName)) << "seeded into " << folder;
  EXPECT_TRUE(fs::is_regular_file(folder + plat::FromSjis(plat::ToSjis("ｵﾙﾆｸｽPCB.tqp"))));

  DdmPathRecord path{};
  std::snprintf(path.folder, sizeof path.folder, "%s", plat::WindowsPath(folder).c_str());
  std::snprintf(path.file, sizeof path.file, "%s", kFileName);
  int32_t version = 0;
  ASSERT_EQ(DDM_LoadTPW(nullptr, ctx, &path, 0, &version, "t", nullptr, 0, 0), 1);
  // Every record names rows its tables have: the load's range check repairs nothing.
  EXPECT_EQ(DDM_TabalNoCheck(ctx, nullptr, plat::WindowsPath(folder + "check.log").c_str()), 1);

  FmtXY maxPt{}, minPt{};
  int32_t lines = 0, vias = 0, texts = 0, planes = 0, parts = 0, sigPoints = 0, sigVias = 0;
  FIG_AllDataCount(ctx, &maxPt, &minPt, &lines, &vias, &texts, &planes, &parts, &sigPoints, &sigVias);
  int points = 0;
  for (const Trace& t : kTraces) points += t.count;
  EXPECT_EQ(parts, int32_t(std::size(kParts)));
  EXPECT_EQ(texts, int32_t(std::size(kTexts)));
  EXPECT_EQ(planes, 2) << "the ground plane and the board's shape";
  EXPECT_EQ(lines, 8) << "the board's edge and the routing edge";
  EXPECT_EQ(sigPoints, points);
  EXPECT_EQ(sigVias, int32_t(std::size(kVias)));
  // The outline's corners, grown by half its line's width.
  for (int32_t v : {-minPt.x, -minPt.y, maxPt.x - kBoardW, maxPt.y - kBoardH}) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, sample_board::kUnitsPerMm);
  }

  // The pins' and vias' pads are found on both copper levels, which lie on
  // copper layers (so that clicks catch the pads and the levels can be
  // designated for routing).
  void* viaTable = DDM_Open_ViaTable(ctx);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  ASSERT_NE(viaTable, nullptr);
  ASSERT_NE(levels, nullptr);
  for (int16_t level : {kTopLevel, kBottomLevel}) {
    EXPECT_GT(TLV_Get_Layer(levels, level), 0) << level;
    for (int32_t row : {kPinRow, kViaRow})
      EXPECT_GT(TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(viaTable), TVT_Get_QNViaTblRec(viaTable, row), level), 0)
          << "row " << row << " on level " << level;
  }

  // Each pin's own record stands at its place and carries its net, as the
  // net-in leaves it: the part commands find a pin's traces and rats that way.
  ASSERT_EQ(SymPartCount(ctx), int32_t(std::size(kParts)));
  for (int32_t i = 0; i < SymPartCount(ctx); ++i) {
    SymPlace* place = SymPartAt(ctx, i);
    ASSERT_NE(place, nullptr);
    const Part* part = nullptr;
    for (const Part& p : kParts)
      if (std::string(p.name) == place->assignName) part = &p;
    ASSERT_NE(part, nullptr) << place->assignName;
    void* pins = DDM_SymGetPageByCode(ctx, place, kPageCodePartPinPage);
    ASSERT_NE(pins, nullptr);
    ASSERT_EQ(PinRecCount(ctx, pins), part->pins);
    for (int k = 0; k < part->pins; ++k) {
      const auto* pin = reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, pins, k));
      EXPECT_EQ(pin->lgNet, part->nets[k]) << part->name << "." << k + 1;
      EXPECT_EQ(pin->p.pos.x, PinPosition(*part, k).x) << part->name << "." << k + 1;
      EXPECT_EQ(pin->p.pos.y, PinPosition(*part, k).y) << part->name << "." << k + 1;
    }
  }

  // The ground plane on its level keeps its island.
  DataPH* plane = dam_NextPage(nullptr, kKindPlanes, 1, kPlaneLevel);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->key[2].value, kGroundNet);
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(plane));
  ASSERT_EQ(recs[0].head.kind, kPzbOutlineHead);
  const int32_t island = 1 + recs[0].head.n;
  ASSERT_LT(island, plane->cnt);
  EXPECT_EQ(recs[island].head.kind, kPzbIslandHead);

  // The texts read as written.
  std::set<std::string> words;
  for (DataPH* p = dam_NextPage(nullptr, kKindTexts, 0, 0); p; p = dam_NextPage(p, kKindTexts, 0, 0)) {
    const auto* t = static_cast<const TextRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < p->cnt; ++i) {
      char bytes[2 * kTextMaxCodes + 1];
      Short2Char(bytes, t[i].codes, t[i].count);
      words.insert(plat::FromSjis(bytes));
    }
  }
  EXPECT_EQ(words, (std::set<std::string>{"TOLVA SAMPLE", "サンプル"}));

  // Every net is there by name; the ones with pins no trace joins show rats.
  ASSERT_EQ(NetListCount(ctx), int32_t(std::size(kNets)));
  std::set<std::string> names;
  int withRats = 0;
  for (int32_t i = 0; i < NetListCount(ctx); ++i) {
    const NetGrpData* grp = NetListGroup(ctx, i);
    ASSERT_NE(grp, nullptr);
    names.insert(grp->netName);
    withRats += LiveRats(grp) > 0;
  }
  EXPECT_EQ(names, (std::set<std::string>{"GND", "VCC", "SIG1", "SIG2", "SIG3"}));
  EXPECT_GE(withRats, 3) << "GND, VCC and SIG3 are not routed";
}

}  // namespace
