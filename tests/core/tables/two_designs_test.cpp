// Two designs open in one process (the design and a second store, as a merge
// source or a library is): each context finds its own tables and class
// pages, and the getters that take no context answer for the session's
// design, whichever design ran its initialisation last, while a function
// given a design reads the tables of that design.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/base/grid/grid.h"
#include "core/db/figures/class_page.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/via_kind.h"
#include "core/base/heap/heap.h"
#include "core/db/files/db_init.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_class.h"
#include "core/db/planes/plane_hatch.h"
#include "core/db/planes/plane_hit.h"
#include "core/db/store/design_session.h"
#include "core/db/store/work_file_internal.h"
#include "core/display/draw_state.h"
#include "core/display/pass_lookups.h"
#include "core/editops/assign_support.h"
#include "core/editops/edit_ops_state.h"
#include "core/nets/rats.h"
#include "core/nets/sig_data_rect.h"
#include "core/nets/sig_lin_table.h"
#include "core/select/hit_primitives.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "tests/core/db/planes/plane_page_builder.h"

namespace {

struct Design {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  void Open() {
    store = WPS_OpenInMemory(8 * 1048576);  // becomes the session's design
    ctx = DDM_Open(store);
    ASSERT_NE(ctx, nullptr);
    DDM_Initialize(ctx, nullptr);
  }
  void Close() {
    if (ctx) DDM_Close(ctx);
    if (store) WPS_Close(store);
    ctx = nullptr;
    store = nullptr;
  }
};

// Every page a getter without a context hands out, as the context finds it.
struct Pages {
  const void* line;
  const void* planeLine;
  const void* textLine;
  const void* via;
  const void* aperture;
  const void* level;
  const void* figLineClass;
  const void* viaClass;
  const void* partCommon;
  const void* textClass;
  const void* planeClass;
  const void* planeLineClass;
  const void* planeTextClass;
  const void* grid;
  bool operator==(const Pages&) const = default;
  bool AllFound() const {
    for (const void* p : {line, planeLine, textLine, via, aperture, level, figLineClass, viaClass, partCommon,
                          textClass, planeClass, planeLineClass, planeTextClass, grid})
      if (!p) return false;
    return true;
  }
};

Pages OfContext(DDMContext* ctx) {
  return {DDM_Open_LineLineTable(ctx),
          DDM_Open_PlaneLineTable(ctx),
          DDM_Open_TextLineTable(ctx),
          DDM_Open_ViaTable(ctx),
          DDM_Open_APSizeTable(ctx),
          DDM_Open_LevelTable(ctx),
          FigOpenClassPage(ctx, kDdmClassFigLine, kPageCodePdlClass),
          FigOpenClassPage(ctx, kDdmClassFigVia, kPageCodePdvClass),
          DDM_Open_PDSCommon(ctx),
          FigOpenClassPage(ctx, kDdmClassText, kPageCodePdtClass),
          DDM_Open_PzbClass(ctx),
          DDM_Open_PzlClass(ctx),
          DDM_Open_PztClass(ctx),
          SYS_GetGridBlock(ctx)};
}

Pages OfGetters() {
  return {TLL_Get_TllClass(), TPL_Get_TplClass(), TTL_Get_TtlClass(), TVT_Get_TvtClass(), TSZ_Get_TszClass(),
          TLV_Get_TlvClass(), PDL_Get_PdlClass(), PDV_Get_PdvClass(), PDS_Get_PdsClass(), PDT_GetPDTClass(),
          PZB_Get_PzbClass(), PZL_Get_PzlClass(), PZT_GetPZTClass(),  SYS_GetGridBlock(DDM_SessionContext())};
}

class TwoDesigns : public ::testing::Test {
 protected:
  Design first, second;
  void SetUp() override {
    EditOpsStateReset();
    first.Open();
    second.Open();
  }
  void TearDown() override {
    EditOpsStateReset();
    second.Close();
    first.Close();
  }
  // The session's design becomes 'd' (as when the program shows it again).
  static void Show(const Design& d) { DAM_SetStoreHandle(d.store, 0, 0, nullptr); }
};

TEST_F(TwoDesigns, EachContextFindsItsOwnTablesAndClassPages) {
  const Pages a = OfContext(first.ctx), b = OfContext(second.ctx);
  EXPECT_NE(a.line, b.line);
  EXPECT_NE(a.level, b.level);
  EXPECT_NE(a.figLineClass, b.figLineClass);
  EXPECT_NE(a.planeClass, b.planeClass);
  EXPECT_NE(a.grid, b.grid);
  // A change in one design's table is not seen in the other's.
  TLV_SetActiveLevel(DDM_Open_LevelTable(first.ctx), 3);
  TLV_SetActiveLevel(DDM_Open_LevelTable(second.ctx), 5);
  EXPECT_EQ(TLV_GetActiveLevel(DDM_Open_LevelTable(first.ctx)), 3);
  EXPECT_EQ(TLV_GetActiveLevel(DDM_Open_LevelTable(second.ctx)), 5);
}

TEST_F(TwoDesigns, TheGettersAnswerForTheSessionsDesignNotTheOneInitialisedLast) {
  const Pages a = OfContext(first.ctx), b = OfContext(second.ctx);
  ASSERT_TRUE(a.AllFound());
  ASSERT_TRUE(b.AllFound());
  EXPECT_TRUE(OfGetters() == b);
  Show(first);
  EXPECT_TRUE(OfGetters() == a);
  // The second design going away leaves the first one's pages in place.
  second.Close();
  EXPECT_TRUE(OfGetters() == a);
  EXPECT_NE(TLL_Get_TllClass(), nullptr);
  EXPECT_NE(SYS_GetGridBlock(DDM_SessionContext()), nullptr);
}

TEST_F(TwoDesigns, TheAssignEntrysPartBelongsToItsDesign) {
  Show(first);
  auto* part = static_cast<SymbolRec*>(DAM_CreatePage(DDM_GetDamHandle(first.ctx), 7, kPageCodeSymbol, sizeof(SymbolRec)));
  ASSERT_NE(part, nullptr);
  part->elementNo = 41;
  std::strcpy(part->assignName, "U1");
  ASSERT_EQ(DDM_PanAssSetQnSymAdr(part), part);
  Show(second);
  EXPECT_EQ(DDM_PanAssGetQnSymAdr(), nullptr);
  Show(first);
  ASSERT_NE(DDM_PanAssGetQnSymAdr(), nullptr);
  EXPECT_STREQ(DDM_PanAssGetQnSymAdr()->assignName, "U1");
  // Another part taking the page's number is not the one the entry found.
  const DAMPageNo no = DAM_GetPageHeader(part)->pageNo;
  ASSERT_EQ(DAM_DeletePage(DDM_GetDamHandle(first.ctx), no), 1);
  EXPECT_EQ(DDM_PanAssGetQnSymAdr(), nullptr);
}

// Writes the line table of the design through its edit copy, as the table's
// dialog does: edit(rows, count) changes the copy's rows and row count.
void EditLineTable(DDMContext* ctx, const std::function<void(ZLinTbl* rows, int32_t* count)>& edit) {
  auto* copy = static_cast<int32_t*>(DDM_OpenLineLineTable(ctx));
  ASSERT_NE(copy, nullptr);
  edit(reinterpret_cast<ZLinTbl*>(copy + 3), copy);
  ASSERT_EQ(DDM_UpdateLineLineTable(ctx, copy), 1);
  ASSERT_EQ(DDM_CloseLineLineTable(ctx, copy), 1);
}

// Line-table number 1 drawn with its own width.
void OwnWidthOfLine1(DDMContext* ctx, int32_t width) {
  EditLineTable(ctx, [&](ZLinTbl* rows, int32_t* count) {
    for (int32_t i = 0; i < *count; ++i)
      if (rows[i].number == 1) rows[i].aptNo = 0, rows[i].width = width;
  });
}

// Aperture number 1 with outer widths x, y and a shape, written through the
// table's edit copy.
void ApertureOne(DDMContext* ctx, int32_t x, int32_t y, uint16_t shape) {
  auto* copy = static_cast<char*>(DDM_OpenAPSizeTable(ctx));
  ASSERT_NE(copy, nullptr);
  auto* head = reinterpret_cast<TszCopyHead*>(copy);
  auto* rows = reinterpret_cast<TszTblRec*>(copy + kTszCopyHeadBytes);
  TszTblRec* one = nullptr;
  for (int32_t i = 0; i < head->useNum && !one; ++i)
    if (rows[i].number == 1) one = &rows[i];
  ASSERT_NE(one, nullptr);
  one->outX = x;
  one->outY = y;
  one->shape = shape;
  ASSERT_EQ(DDM_UpdateAPSizeTable(ctx, copy), 1);
  ASSERT_EQ(DDM_CloseAPSizeTable(ctx, copy), 1);
}

// Line-table number 1 drawn through aperture 1, wide in the first design and
// narrow and square in the second.
void LineOneThroughApertureOne(DDMContext* first, DDMContext* second) {
  for (DDMContext* ctx : {first, second})
    EditLineTable(ctx, [](ZLinTbl* rows, int32_t* count) {
      for (int32_t i = 0; i < *count; ++i)
        if (rows[i].number == 1) rows[i].aptNo = 1;
    });
  ApertureOne(first, 2000000, 3000000, 0);
  ApertureOne(second, 20, 30, 1);
}

// A square plane of the side given at the origin on plane-line 1, its area
// set, in the store the session shows.
DataPH* SquarePlane(int32_t side) {
  using plane_test::Pt;
  const std::vector<Pt> square{
      {kPzbPoint, 0, 0}, {kPzbStartPoint, 0, 0}, {kPzbPoint, side, 0}, {kPzbPoint, side, side}, {kPzbPoint, 0, side}};
  DataPH* h = plane_test::BuildPlanePage({{kPzbOutlineHead, 0, 0, square}});
  if (h) h->area[0] = h->area[1] = 0, h->area[2] = h->area[3] = side;
  return h;
}

// Plane-line 1 drawn through aperture 1, 2 mm in the first design and 1 mm in
// the second.
void PlaneLineOneTwoMillimetresAndOne(DDMContext* first, DDMContext* second) {
  ApertureOne(first, 200000, 200000, 0);
  ApertureOne(second, 100000, 100000, 0);
}

struct GivenDesignCase {
  const char* name;
  // Makes the two designs differ in the table the entry reads.
  std::function<void(DDMContext* first, DDMContext* second)> prepare;
  std::function<int(DDMContext*)> answer;
  int ofFirst, ofSecond;
};

void PrintTo(const GivenDesignCase& c, std::ostream* os) { *os << c.name; }

const GivenDesignCase kGivenDesignCases[] = {
    {"line rows in use",
     [](DDMContext* first, DDMContext*) { EditLineTable(first, [](ZLinTbl*, int32_t* count) { *count = 3; }); },
     [](DDMContext* ctx) { return int(SLN_LineRowsInUse(ctx) == 3); }, 1, 0},
    {"ratsnest line caught within its line's width",
     [](DDMContext* first, DDMContext* second) {
       OwnWidthOfLine1(first, 2000000);
       OwnWidthOfLine1(second, 20);
     },
     [](DDMContext* ctx) {
       Rats r{};
       r.lineNo = 1;
       r.x2 = 10000000;
       return DDM_RatsLineCatch(ctx, FmtXY{5000000, 500000}, 10, 300000, &r);
     },
     3, 0},
    {"signal box grown by half its line's aperture width",
     LineOneThroughApertureOne,
     [](DDMContext* ctx) {
       Rats r{};
       r.kind = kSigKindRats;
       r.lineNo = 1;
       r.x2 = 10000000;
       LtrbRect box;
       return DDM_SigDataRect(&box, ctx, &r, 0)->right - r.x2;
     },
     1000000, 10},
    {"line width through its aperture", LineOneThroughApertureOne,
     [](DDMContext* ctx) { return TLL_Get_ZLinWidth(ctx, TLL_Of(ctx), 1); }, 2000000, 20},
    {"a figure line's width through its row's aperture", LineOneThroughApertureOne,
     [](DDMContext* ctx) {
       QNFigRec line{};
       line.tableNo = 1;
       return PDL_GetLineWidth(ctx, &line);
     },
     2000000, 20},
    {"square ends of a square aperture", LineOneThroughApertureOne,
     [](DDMContext* ctx) { return TLL_GetTantenKeijyou(ctx, TLL_Of(ctx), 1); }, 0, 1},
    // New plane-line and text-line rows take the aperture of their number.
    {"plane-line width through its aperture", LineOneThroughApertureOne,
     [](DDMContext* ctx) { return TPL_GetLineWidth(ctx, TPL_Of(ctx), 1); }, 2000000, 20},
    {"text-line height through its aperture", LineOneThroughApertureOne,
     [](DDMContext* ctx) { return TTL_Get_TLtblTxtHeight(ctx, TTL_Of(ctx), 1); }, 3000000, 30},
    {"drawing pass's line width", LineOneThroughApertureOne,
     [](DDMContext* ctx) {
       DrawState ds = NewDrawState();
       return DDM_PassLookups(ctx, &ds).LineRow(1).width;
     },
     2000000, 20},
    // 0.5 mm below the plane's lower side: on the stroke of a 20 mm plane-line
    // only.
    {"plane stroke hit within half its plane-line's width", LineOneThroughApertureOne,
     [](DDMContext* ctx) { return pZB_PointOnPlane(ctx, SquarePlane(10000000), {5000000, -50000}, 10, 10, nullptr); },
     0, -1},
    // Strokes are spaced by the aperture width less an overlap of 0.175 mm.
    {"plane hatch spacing by its plane-line's aperture", PlaneLineOneTwoMillimetresAndOne,
     [](DDMContext* ctx) {
       HatchLineList* list = PZB_Hatching(ctx, SquarePlane(1000000));
       const int spacing = list && list->last >= 1 ? list->line[1].y1 - list->line[0].y1 : -1;
       if (list) MemFree(nullptr, list, "test");
       return spacing;
     },
     182500, 82500},
};

class GivenDesign : public TwoDesigns, public ::testing::WithParamInterface<GivenDesignCase> {};

// The second store, opened last, is the session's design: a function given
// the first design still answers from the first design's tables.
TEST_P(GivenDesign, AFunctionGivenADesignReadsItsTablesWhicheverTheSessionShows) {
  const GivenDesignCase& c = GetParam();
  c.prepare(first.ctx, second.ctx);
  EXPECT_EQ(c.answer(first.ctx), c.ofFirst);
  EXPECT_EQ(c.answer(second.ctx), c.ofSecond);
  Show(first);
  EXPECT_EQ(c.answer(first.ctx), c.ofFirst);
  EXPECT_EQ(c.answer(second.ctx), c.ofSecond);
}

INSTANTIATE_TEST_SUITE_P(Entries, GivenDesign, ::testing::ValuesIn(kGivenDesignCases));

}  // namespace
