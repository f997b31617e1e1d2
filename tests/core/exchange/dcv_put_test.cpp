// The exchange interface's insertion, called the way a converter tool calls
// it (sequences through the C harness).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/exchange/dcv_internal.h"
#include "core/nets/sym_pages_internal.h"
#include "core/tables/via_table.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/core/exchange/dcv_fixture.h"
#include "tests/support/test_env.h"

namespace dcv_test {
namespace {

// Checks what the exchange interface's insertion calls leave in the design: lines, vias, texts,
// planes, symbols and whole shapes are put in, then read back from the stored pages, the
// registration reports or the enumeration. The base fixture supplies the readers, one for records
// by page code, one for plane pages and one for registrations. Reports are shared state, so a test
// takes the old ones just before the puts it counts. Planes and shapes arrive over several calls,
// and the shape tests share one put context that is opened before the test body and ended after
// it.
struct DcvPut : DcvDesign {
  // Every live record of the pages of 'pageCode' on the level pages.
  template <typename Rec>
  std::vector<std::pair<int16_t, Rec>> Stored(uint32_t pageCode) {
    std::vector<std::pair<int16_t, Rec>> out;
    ForEachLevelEntry(ctx, [&](int16_t level, DataPH* h, void*) {
      if (h->dataCode != pageCode) return;
      const Rec* recs = static_cast<const Rec*>(DAM_GetPageData(h));
      for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(Rec)); i < n; ++i) out.push_back({level, recs[i]});
    });
    return out;
  }
  std::vector<DataPH*> PlanePages() {
    std::vector<DataPH*> out;
    ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void*) {
      if (h->dataCode == kPageCodePlanePage) out.push_back(h);
    });
    return out;
  }
  static std::vector<TzmcReport> Registered(uint32_t code) {
    std::vector<TzmcReport> out;
    for (TzmcReport& r : TZMC_TestTakeReports())
      if (r.operation == kTzmcRegister && r.dataCode == code) out.push_back(r);
    return out;
  }
};

// The line runs from (0,0) to (3000,4000), so its stored length is the 3-4-5 distance 5000. The
// arc has its centre at (100,0) and goes from A (600,0) to B (100,500), a quarter turn
// counterclockwise.
TEST_F(DcvPut, LinesAndArcsStoredAsGivenWithLengthAndElementNumbers) {
  DcvLine line{};
  line.level = 3;
  line.lineNo = 2;
  line.x2 = 3000;
  line.y2 = 4000;
  line.status = 0x10;
  DcvArc arc{};
  arc.level = 3;
  arc.lineNo = 4;
  arc.radius = 500;
  arc.cx = 100;
  arc.x1 = 600;  // A
  arc.y2 = 500;  // B
  arc.x2 = 100;
  TZMC_TestTakeReports();
  // The third argument chooses which of the two records is read: 0 takes the line and 1 the arc,
  // though both pointers are passed each time.
  EXPECT_EQ(DDM_DCV_PutQNLine(0, 0, 0, &line, &arc), 1);
  EXPECT_EQ(DDM_DCV_PutQNLine(0, 0, 1, &line, &arc), 1);

  const auto stored = Stored<QNFigRec>(kPageCodeFigLinePage);
  ASSERT_EQ(stored.size(), 2u);
  const QNFigRec& l = stored[0].second;
  EXPECT_EQ(stored[0].first, 3);
  EXPECT_EQ(l.kind, kFigKindLine);
  EXPECT_EQ(l.length, 5000);
  EXPECT_EQ(l.p.d.dx, 3000);
  EXPECT_EQ(l.p.d.dy, 4000);
  EXPECT_EQ(l.status, 0x10u);
  EXPECT_EQ(l.phNet, -1);
  const QNFigRec& a = stored[1].second;
  EXPECT_EQ(a.kind, kFigKindArcCcw) << "kind 1 stores a counterclockwise arc";
  EXPECT_EQ(a.u.ends.x1, 600);
  EXPECT_EQ(a.u.ends.y2, 500);
  EXPECT_EQ(a.p.centre.x, 100);
  // An arc keeps its radius, 500, in the field where a line keeps its length.
  EXPECT_EQ(a.length, 500);
  EXPECT_NE(l.elementNo, 0);
  EXPECT_NE(a.elementNo, l.elementNo);
  EXPECT_EQ(Registered(kPageCodeFigLinePage).size(), 2u);
}

TEST_F(DcvPut, ViasAndTextsTakeElementNumbersAndAreReported) {
  DcvVia via{};
  via.viaNo = 2;
  via.x = 10;
  via.y = 20;
  // Sixteen characters go in, the last two of them blanks. Thirteen are expected back, so the
  // stored name loses the final 0 as well as the blanks.
  std::strcpy(via.name, "VIA-NAME-OF-20  ");
  DcvText text{};
  text.level = 2;
  text.textLineNo = 1;
  text.x = 5;
  text.angle = 90000;
  text.mirrorX = 1;
  text.height = 1000;
  std::strcpy(text.text, "REF");
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_DCV_PutQNVia(0, 0, &via), 1);
  EXPECT_EQ(DDM_DCV_PutQNText(ctx, 0, &text), 1);
  const auto vias = Stored<QNFigRec>(kPageCodeFigViaPage);
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0].second.tableNo, 2);
  EXPECT_EQ(std::string(vias[0].second.u.via.name), "VIA-NAME-OF-2");
  EXPECT_NE(vias[0].second.elementNo, 0);
  const auto texts = Stored<TextRec>(kPageCodeTextPage);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].first, 2);
  // The angle sits above the low eight bits and the X mirror in bit 0. Angles count in thousandths
  // of a degree, so 90000 is a quarter turn.
  EXPECT_EQ(texts[0].second.flags, (90000u << 8) | 1u);
  EXPECT_EQ(texts[0].second.count, 3);
  EXPECT_NE(texts[0].second.elementNo, 0);
  const auto reports = TZMC_TestTakeReports();
  int registered = 0;
  for (const TzmcReport& r : reports) registered += r.operation == kTzmcRegister;
  EXPECT_EQ(registered, 2);
}

// The modes steer the vertices: 0 goes on with the current contour, 1 begins a void at this vertex
// and 2 marks the last vertex of the plane. The outline has four vertices and the void three.
TEST_F(DcvPut, PlaneWithAVoidFillsAPageOfTheSmallestPowerOfTwo) {
  DcvPlane plane{};
  plane.level = 4;
  plane.lineNo = 7;
  plane.word = 450;
  plane.vertices = 7;
  const std::vector<DcvPoint> pts = {{0, 0, 0},    {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0},
                                     {100, 100, 0}, {200, 100, 0}, {200, 200, 0}};
  const std::vector<int> modes = {0, 0, 0, 0, 1, 0, 2};
  // One more result than there are vertices, because the call that starts the plane gives a result
  // of its own.
  std::vector<int> results(8);
  TZMC_TestTakeReports();
  dcvh_put_plane(ctx, nullptr, &plane, pts.data(), modes.data(), 7, results.data());
  EXPECT_EQ(results, std::vector<int>(8, 1));

  const auto pages = PlanePages();
  ASSERT_EQ(pages.size(), 1u);
  DataPH* h = pages[0];
  EXPECT_EQ(h->pageSize, 1024u);
  // Each contour is stored as a head, its vertices and a closing vertex: 1 + 4 + 1 for the outline
  // and 1 + 3 + 1 for the void make 11 records. The void's head therefore stands at index 6, and
  // the heads' n of 5 and 4 counts the closing vertex too.
  EXPECT_EQ(h->cnt, 11);
  EXPECT_EQ(h->max, 22);
  EXPECT_EQ(h->key[0].value, 4);
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(h));
  EXPECT_EQ(recs[0].head.kind, kPzbOutlineHead);
  EXPECT_EQ(recs[0].head.n, 5);
  EXPECT_EQ(recs[0].head.lineNo, 7);
  EXPECT_EQ(recs[0].head.hatchAngle, 450);
  EXPECT_EQ(recs[0].head.pinNo, -1);
  EXPECT_EQ(recs[1].pt.kind, kPzbPoint);
  EXPECT_EQ(recs[2].pt.kind, kPzbStartPoint);
  EXPECT_EQ(recs[6].head.kind, kPzbIslandHead);
  EXPECT_EQ(recs[6].head.n, 4);
  EXPECT_NE(recs[0].head.elementNo, 0);
  EXPECT_EQ(Registered(kPageCodePlanePage).size(), 1u);

  // The enumeration gives the same outline and void back.
  DcvhWalk w;
  dcvh_walk_planes(ctx, 4, &w);
  // Each contour comes back as a 1 for its first vertex and a 2 for each later one, closing vertex
  // included: five results for the outline, then four for the void. The two zeros at the end say
  // that nothing is left. Point 5 is thus the void's first vertex, (100,100).
  EXPECT_EQ(std::vector<int>(w.results, w.results + w.calls), (std::vector<int>{1, 2, 2, 2, 2, 1, 2, 2, 2, 0, 0}));
  EXPECT_EQ(w.points[5].x, 100);
}

// The announced vertex count is only a starting size. One vertex is announced and nine arrive, and
// with heads and closing vertices the page has to hold 13 records.
TEST_F(DcvPut, PlaneBufferGrowsWhenMoreVerticesComeThanAnnounced) {
  DcvPlane plane{};
  plane.level = 1;
  plane.vertices = 1;  // announces one vertex, sends six and a void of three
  std::vector<DcvPoint> pts;
  std::vector<int> modes;
  // Points and modes are pushed in one statement so that both arrays stay the same length; the
  // vertex at index i is sent with the mode at index i.
  for (int i = 0; i < 6; ++i) pts.push_back({i * 100, (i % 2) * 100, 0}), modes.push_back(0);
  pts.push_back({10, 10, 0}), modes.push_back(1);
  pts.push_back({20, 10, 50}), modes.push_back(0);
  pts.push_back({20, 20, -50}), modes.push_back(2);
  std::vector<int> results(pts.size() + 1);
  dcvh_put_plane(ctx, nullptr, &plane, pts.data(), modes.data(), int(pts.size()), results.data());
  EXPECT_EQ(results, std::vector<int>(results.size(), 1));
  const auto pages = PlanePages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0]->cnt, 1 + 7 + 1 + 4);
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(pages[0]));
  // The third number of a vertex is the radius of the edge that leaves it, and the sign gives the
  // direction. It is stored on the record where that edge ends: the 50 given with (20,10) makes
  // record 11 a counterclockwise arc, and the -50 given with (20,20) makes the closing record 12 a
  // clockwise one. The stored length is the magnitude, 50.
  EXPECT_EQ(recs[11].pt.kind, kPzbArcCcw);
  EXPECT_EQ(recs[12].pt.kind, kPzbArcCw);
  EXPECT_EQ(recs[12].pt.length, 50);
}

// Vertices come one per call, so a plane needs a put context to carry it from call to call.
// Without one, or with a context in which no plane was started, the calls answer 0 and no plane
// page may appear.
TEST_F(DcvPut, PlaneCallsWithoutAContextOrAStartedPlaneRefuse) {
  DcvPlane plane{};
  DcvPoint pt{};
  EXPECT_EQ(DDM_DCV_PutQNPlane(0, nullptr, &plane), 0);
  DcvPutCtx* put = DDM_DCV_PutStart(0);
  EXPECT_EQ(DDM_DCV_PutQNPlaneComponent(0, put, 0, &pt), 0);
  EXPECT_EQ(DDM_DCV_PutQNPlaneComponent(0, nullptr, 0, &pt), 0);
  DDM_DCV_PutEnd(put);
  EXPECT_TRUE(PlanePages().empty());
}

TEST_F(DcvPut, SymbolsOfExistingShapesOnlyAndNeverTwiceAnAssignName) {
  DataPH* shape = MakeShape("DIP", {{1, "1", 0, 0}, {2, "2", 100, 0}});
  // The format shape has to exist before the symbol is put, since PutSymbol places shapes that the
  // design already knows and does not make them.
  ASSERT_NE(DDM_CreateFmtSymShape_FromQNShape(ctx, shape, nullptr), nullptr);
  DcvSymbol s{};
  std::strcpy(s.shapeName, "DIP  ");
  std::strcpy(s.partName, "DIP-PART");
  std::strcpy(s.assign, "U3 ");
  s.x = 1000;
  s.y = 2000;
  s.angle = 90000;
  TZMC_TestTakeReports();
  EXPECT_EQ(DDM_DCV_PutSymbol(ctx, 0, &s), 1);
  int parts = 0, pins = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    if (r.operation != kTzmcRegister) continue;
    // A record counts only if its report carries an element number, so the totals of one part and
    // two pins also prove that the numbers were given before the report.
    parts += r.dataCode == kPageCodeSymbol && r.elementNo != 0;
    pins += r.dataCode == kPageCodeSymPin && r.elementNo != 0;
  }
  EXPECT_EQ(parts, 1);
  EXPECT_EQ(pins, 2);
  // The lookup takes a non-const char pointer, so the name must be in a writable array. The part
  // is found as "U3" although it was put with a trailing blank.
  char probe[] = "U3";
  SymPlace* part = DDM_GetSymFromName(ctx, probe);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->originX, 1000);
  EXPECT_EQ(part->placement, 90000u << 8);

  // The image is taken after the successful put. Both refused puts must leave the store exactly as
  // it was, with no half-placed part behind.
  const tolva::test::StoreImage before = tolva::test::SnapshotStore(store);
  EXPECT_EQ(DDM_DCV_PutSymbol(ctx, 0, &s), 0) << "the assign name is placed already";
  // A free assign name is set first, so that the next refusal can come only from the unknown
  // shape.
  std::strcpy(s.assign, "U4");
  std::strcpy(s.shapeName, "NOSUCH");
  EXPECT_EQ(DDM_DCV_PutSymbol(ctx, 0, &s), 0) << "no such shape";
  EXPECT_TRUE(tolva::test::SameStore(before, tolva::test::SnapshotStore(store)));
}

// The second argument chooses how the pin is found: 0 goes by the name in the record, 1 by its
// position. Blanks after the part name or the pin name do not matter.
TEST_F(DcvPut, ChangeViaNoByNameOrPosition) {
  DataPH* shape = MakeShape("SOT", {{1, "B", 0, 0}, {2, "C", 100, 0}});
  Place(shape, "Q1", "SOT-PART", 0, 0);
  // The part and its pin page are looked up anew on each call, so the value read is the current
  // one and no pointer is kept across a change.
  auto pinVia = [&](int k) {
    char probe[] = "Q1";
    SymPlace* part = DDM_GetSymFromName(ctx, probe);
    const auto* pins = static_cast<const QNFigRec*>(DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure));
    return pins[k].tableNo;
  };
  DcvVia v{};
  v.defViaNo = -1;
  v.viaNo = 5;
  std::strcpy(v.name, "C   ");
  EXPECT_EQ(DDM_DCV_ChangeViaNo(ctx, 0, "Q1  ", &v), 1);
  EXPECT_EQ(pinVia(1), 5);

  v.viaNo = 1500;
  EXPECT_EQ(DDM_DCV_ChangeViaNo(ctx, 0, "Q1", &v), 1) << "handled, though nothing changes";
  EXPECT_EQ(pinVia(1), 5);

  v.viaNo = 7;
  v.x = 100;
  EXPECT_EQ(DDM_DCV_ChangeViaNo(ctx, 1, "Q1", &v), 1);
  EXPECT_EQ(pinVia(1), 7);
  v.x = 55;
  EXPECT_EQ(DDM_DCV_ChangeViaNo(ctx, 1, "Q1", &v), 0) << "no pin at that position";
  EXPECT_EQ(DDM_DCV_ChangeViaNo(ctx, 0, "Q9", &v), 0) << "no such part";
}

// The put context is opened after the design and ended before it in TearDown, because the design
// has to outlive whatever the context still holds.
struct DcvShapePut : DcvPut {
  DcvPutCtx* put = nullptr;
  void SetUp() override {
    DcvPut::SetUp();
    put = DDM_DCV_PutStart(0);
  }
  void TearDown() override {
    DDM_DCV_PutEnd(put);
    DcvPut::TearDown();
  }
  // Returns the answer of the start call, 1 when the shape is begun and 0 when it is refused. The
  // name is copied without a length check, so it must fit the record's field.
  int Start(const char* name) {
    DcvShape s{};
    std::strcpy(s.name, name);
    return DDM_DCV_PutShapeStart(ctx, put, &s);
  }
};

TEST_F(DcvShapePut, ShapeOfViasLinesTextsAndAPlane) {
  ASSERT_EQ(Start("NEWSHAPE"), 1);
  ASSERT_EQ(DDM_DCV_PutShapeEnd(ctx, put), 1);
  EXPECT_EQ(Start("newshape"), 0) << "names compare without case";
  ASSERT_EQ(Start("NEWSHAPE2"), 1);

  std::vector<DcvVia> vias(12);
  for (int i = 0; i < 12; ++i) {
    vias[size_t(i)] = DcvVia{};
    vias[size_t(i)].viaNo = 1;
    // The pads stand 100 apart from x = 0, which puts the twelfth at 1100, the right edge expected
    // of the shape's extent.
    vias[size_t(i)].x = 100 * i;
    vias[size_t(i)].pinNo = i + 1;
    std::snprintf(vias[size_t(i)].name, sizeof vias[size_t(i)].name, "P%d", i + 1);
  }
  std::vector<int> r(12);
  dcvh_put_shape_vias(ctx, put, vias.data(), 12, r.data());
  EXPECT_EQ(r, std::vector<int>(12, 1)) << "the buffer grows past its first ten slots";

  // The three arrays run in parallel: kind 0 reads the line at that index and kind 1 the arc, so
  // lines[1], arcs[0] and arcs[2] stay unused.
  std::vector<int> kinds = {0, 1, 0};
  std::vector<DcvLine> lines(3);
  std::vector<DcvArc> arcs(3);
  lines[0].level = 2;
  lines[0].x2 = 300;
  lines[0].y2 = 400;
  lines[0].pinNo = 3;
  arcs[1].level = 1;
  arcs[1].radius = 50;
  arcs[1].lineNo = 6;
  lines[2].level = 1;
  // The results are set back to 0 before each batch, so that ones left from the previous batch
  // cannot pass for success.
  r.assign(3, 0);
  dcvh_put_shape_lines(ctx, put, kinds.data(), lines.data(), arcs.data(), 3, r.data());
  EXPECT_EQ(r, std::vector<int>(3, 1));

  std::vector<DcvText> texts(2);
  texts[0].level = 3;
  texts[0].angle = -90000;
  texts[0].height = 1000;
  std::strcpy(texts[0].text, "T1  ");
  texts[1].level = 3;
  texts[1].angle = 720000;
  texts[1].height = 1000;
  std::strcpy(texts[1].text, "T2");
  r.assign(2, 0);
  dcvh_put_shape_texts(ctx, put, texts.data(), 2, r.data());
  EXPECT_EQ(r, std::vector<int>(2, 1));

  DcvPlane plane{};
  plane.level = 1;
  plane.vertices = 3;
  plane.pinNo = 2;
  const std::vector<DcvPoint> pts = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  const std::vector<int> modes = {0, 0, 2};
  r.assign(4, 0);
  dcvh_put_plane(ctx, put, &plane, pts.data(), modes.data(), 3, r.data());
  EXPECT_EQ(r, std::vector<int>(4, 1));
  EXPECT_EQ(DDM_DCV_PutShapeEnd(ctx, put), 1);
  EXPECT_EQ(DDM_DCV_PutShapeEnd(ctx, put), 0) << "no shape started";

  // The finished shape as the enumeration gives it back.
  DcvhWalk w;
  dcvh_walk_shapes(ctx, 0, &w);
  ASSERT_EQ(w.calls, 2);
  EXPECT_EQ(std::string(w.shapes[0].name), "NEWSHAPE");
  const DcvShape& s = w.shapes[1];
  EXPECT_EQ(std::string(s.name), "NEWSHAPE2");
  EXPECT_EQ(s.pins, 12);
  EXPECT_EQ(s.pinRecords, 12);
  EXPECT_EQ(s.lines, 2);
  EXPECT_EQ(s.arcs, 1);
  EXPECT_EQ(s.texts, 2);
  EXPECT_EQ(s.planes, 1);
  EXPECT_EQ(s.maxX, 1100) << "the extent covers the pads";
  EXPECT_EQ(std::string(w.vias[11].name), "P12");
  // Angles are brought into one turn on the way out: -90000 plus 360000 gives 270000.
  EXPECT_EQ(w.texts[0].angle, 270000);
  EXPECT_EQ(w.texts[1].angle, 0) << "two full turns down to one, delivered as 0";
  EXPECT_EQ(std::string(w.texts[0].text), "T1");
  // Lines by level: the level-1 page first (arc, line), then level 2.
  EXPECT_EQ(w.kinds[0], 1);
  EXPECT_EQ(w.arcs[0].lineNo, 6) << "the arc mark is taken off the line number";
  // Entry 2 is the line put first: it lies on level 2, while the arc and the other line lie on
  // level 1 and come before it.
  EXPECT_EQ(w.kinds[2], 0);
  EXPECT_EQ(w.lines[2].status & 0x1000000, 0x1000000) << "a pin's line is marked as a pad element";
  EXPECT_EQ(w.lines[2].x2, 300);
}

// The last-call flag decides the state: a via put with 0 leaves the collection open for more, and
// one put with 1 closes it. While it is open, neither the end of the shape nor a text is accepted,
// and the refusals do not spoil the collection, which can still be closed.
TEST_F(DcvShapePut, EndRefusedWhileACollectionIsOpenAndKindsDoNotMix) {
  ASSERT_EQ(Start("OPEN"), 1);
  DcvVia v{};
  v.viaNo = 1;
  EXPECT_EQ(DDM_DCV_PutShapeQNVia(ctx, put, 0, &v), 1);
  EXPECT_EQ(DDM_DCV_PutShapeEnd(ctx, put), 0);
  DcvText t{};
  EXPECT_EQ(DDM_DCV_PutShapeQNText(ctx, put, 1, &t), 0) << "another kind's collection is open";
  EXPECT_EQ(DDM_DCV_PutShapeQNVia(ctx, put, 1, &v), 1);
  EXPECT_EQ(DDM_DCV_PutShapeEnd(ctx, put), 1);
  EXPECT_EQ(DDM_DCV_PutShapeQNVia(nullptr, nullptr, 1, &v), 0);
}

TEST_F(DcvShapePut, PartLibraryFileNames) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  };
  // The name is cut at its first blank, so "SOP 8" gives SOP.chi. In the folder only trailing
  // blanks go, and a missing backslash is added, except after the single letter C. An empty
  // folder, a name of two dots or a name with a slash or backslash gives an empty path.
  for (const Case& c : {Case{"C", "SHAPE", "CSHAPE.chi"}, Case{"c:\\lib", "SOP 8", "c:\\lib\\SOP.chi"},
                        Case{"c:\\lib\\  ", "R1  ", "c:\\lib\\R1.chi"}, Case{"c:\\my lib\\", "R1", "c:\\my lib\\R1.chi"},
                        Case{"", "R1", ""}, Case{"c:\\lib\\", "..", ""}, Case{"c:\\lib\\", "a\\b", ""},
                        Case{"c:\\lib\\", "x/y", ""}})
    EXPECT_EQ(DcvChildPath(c.folder, c.name), c.path) << c.folder << " + " << c.name;
}

// The answers tell the outcomes apart: 0 for a shape newly made from the file, 1 for one the
// design already has, -1 when no file can be found and -2 when the file is there but cannot be
// read as a part.
TEST_F(DcvShapePut, ShapeFromAPartLibraryFile) {
  const std::string folder = plat::WindowsPath(tolva::test::TempDir());
  chi_test::ChiImage img;
  chi_test::Pad p;
  img.pads = {p};
  ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "CHILD.chi", img.Build()));
  ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "BROKEN.chi", std::string(10, 'x')));
  tolva::test::MsgBoxScript::AllowAll();
  EXPECT_EQ(DDM_DCV_PutShapeByChild(ctx, folder.c_str(), "CHILD"), 0);
  EXPECT_NE(PDP_SameShapeUseCheck("CHILD", nullptr), nullptr);
  EXPECT_EQ(DDM_DCV_PutShapeByChild(ctx, folder.c_str(), "child "), 1) << "already a shape";
  EXPECT_EQ(DDM_DCV_PutShapeByChild(ctx, folder.c_str(), "MISSING"), -1);
  EXPECT_EQ(DDM_DCV_PutShapeByChild(ctx, "", "MISSING"), -1);
  EXPECT_EQ(DDM_DCV_PutShapeByChild(ctx, folder.c_str(), ".."), -1);
  EXPECT_EQ(DDM_DCV_PutShapeByChild(ctx, folder.c_str(), "BROKEN"), -2);
}

}  // namespace
}  // namespace dcv_test
