// Drawing one text at once, the pending texts of a command as the view's
// repaint sees them, their append, take-back and commit, and the stroke
// rubber bands.
#include "editor/parts/text_draw.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/base/heap/heap.h"
#include "core/tables/text_line_table.h"
#include "editor/edit/work_data.h"
#include "editor/parts/text_pending.h"
#include "editor/parts/text_pick_list.h"
#include "editor/parts/text_settings.h"
#include "tests/editor/parts/text_test_fixture.h"

namespace {

// The pending texts form one current list that outlives a single call, so a test that stops early
// would leave it to the next. Tests append to the list and then look at it from two sides: the
// strokes painted on the device context, and the walk the repaint uses.
struct TextDraw : tolva::test::TextFixture {
  void TearDown() override {
    ElemPickList* left = PdtTempGetList();
    // The commit inserts into the design, so it has to come before the base class tears the design
    // down.
    if (left) PdtTempCommit(left);
    TextFixture::TearDown();
  }
  int32_t LineColour(int16_t level) { return TTL_Get_TLtblDsts_color(DDM_Open_TextLineTable(ctx), 1, level) & 0xFFFF; }
  // The pending texts the repaint would draw, by their first code.
  std::string Shown() {
    std::string out;
    for (DspDat* d = PdtTempDispFirst(ctx); d; d = PdtTempDispNext(ctx)) {
      // The caller frees each item, so its code is read first. The walk keeps its own position and
      // does not need the freed item to go on.
      out += char(d->codes[0]);
      PdtDispDataFree(d);
    }
    return out;
  }
};

TEST_F(TextDraw, ModeAndStateChooseColourAndRasterOperation) {
  const std::string copy = std::to_string(plat::R2_COPYPEN), merge = std::to_string(plat::R2_MERGEPEN);
  const std::string line = std::to_string(LineColour(1));
  struct Case {
    const char* what;
    uint32_t status;
    int mode;
    std::string stroke;
  } cases[] = {
      {"normal: merged in its colour", 0, 0, "colour " + line + " rop " + merge},
      {"just deleted: painted out", kTextDeleted, 0, "colour 0 rop " + copy},
      {"in use: painted out", kTextInUse, 0, "colour 0 rop " + copy},
      {"highlight of a held text", kTextHeld, 1, "colour 2 rop " + copy},
      {"highlight of a free text: its colour", 0, 1, "colour " + line + " rop " + copy},
  };
  const int32_t no = Put(1, "A", 0, 0);
  DataPH* page = nullptr;
  TextRec* t = Find(no, nullptr, &page);
  ASSERT_NE(t, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dc.Clear();
    // The status is written straight into the stored record, so one text serves for each case.
    t->status = c.status;
    PdtDraw(page, t, c.mode);
    EXPECT_EQ(Strokes(), std::vector<std::string>{c.stroke});
    // Each draw has to leave the painting state at 0 again.
    EXPECT_EQ(port.State()->painting, 0);
  }
  dc.Clear();
  // The level is taken from the page, so without a page nothing can be drawn.
  PdtDraw(nullptr, t, 0);
  EXPECT_FALSE(Painted()) << "no page, no level";
}

TEST_F(TextDraw, AHiddenLevelIsNeitherDrawnNorOfferedAsPending) {
  const int32_t no = Put(3, "A", 0, 0);
  DataPH* page = nullptr;
  TextRec* t = Find(no, nullptr, &page);
  PdtDraw(page, t, 0);
  PdtDraw(page, t, 1);
  EXPECT_FALSE(Painted());

  ElemPickList* list = PdtTempAppend(ctx, nullptr, 0, 3, 1, "A", 0, 0, 0, 32);
  EXPECT_FALSE(Painted()) << "appended on a hidden level";
  list = PdtTempAppend(ctx, list, 0, 1, 1, "B", 0, 0, 0, 32);
  EXPECT_TRUE(Painted());
  // The text on hidden level 3 is in the list as well, but the walk passes over it.
  EXPECT_EQ(Shown(), "B");
  PdtTempCommit(list);
}

TEST_F(TextDraw, PendingDisplaySkipsDeletedAndInUseAndStaysAtItsEnd) {
  ElemPickList* list = nullptr;
  // The returned list is passed to the next append, since appending may replace the list. Of the
  // four, B is in use and the last A is deleted; were that one shown too, the result would read
  // AIA.
  list = PdtTempAppend(ctx, list, 0, 1, 1, "A", 0, 0, 0, 32);
  list = PdtTempAppend(ctx, list, kTextInUse, 1, 1, "B", 0, 0, 0, 32);
  list = PdtTempAppend(ctx, list, 0, 2, 1, "I", 0, 0, 0, 32);
  list = PdtTempAppend(ctx, list, kTextDeleted, 1, 1, "A", 0, 0, 0, 32);
  EXPECT_EQ(PdtTempGetList(), list);
  EXPECT_EQ(Shown(), "AI");
  EXPECT_EQ(PdtTempDispNext(ctx), nullptr) << "after the end";
  EXPECT_EQ(PdtTempDispNext(ctx), nullptr) << "still";
  // Starting again from the first is the way out of the end state.
  DspDat* again = PdtTempDispFirst(ctx);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->codes[0], 'A');
  EXPECT_EQ(again->colour, uint32_t(LineColour(1))) << "normal colour, palette index";
  PdtDispDataFree(again);
  PdtTempCommit(list);
  EXPECT_EQ(PdtTempDispFirst(ctx), nullptr) << "no list";
}

TEST_F(TextDraw, TheRepaintDrawsThePendingTextsThroughItsSource) {
  ElemPickList* list = PdtTempAppend(ctx, nullptr, kTextDeleted, 1, 1, "A", 0, 0, 0, 32);
  dc.Clear();
  DisplaySC* view = &sc;
  // DisplayWorkData draws from the installed sources, so the table has to be set before the call.
  gWorkDataSources = kWorkDataSources;
  DisplayWorkData(ctx, nullptr, view);
  EXPECT_TRUE(Strokes().empty()) << "the follower before its first click";
  // Clearing the status in the pending record is enough for the next repaint to draw the text; it
  // need not be appended again.
  PdtEntryRecord(list->entries[0])->status = 0;
  DisplayWorkData(ctx, nullptr, view);
  EXPECT_EQ(Strokes().size(), 1u);
  PdtTempCommit(list);
}

TEST_F(TextDraw, AppendDrawsAtOnceOnlyWithoutDeletedOrInUse) {
  struct Case {
    uint32_t status;
    bool drawn;
  } cases[] = {{0, true}, {kTextDeleted, false}, {kTextInUse, false}};
  for (const Case& c : cases) {
    dc.Clear();
    ElemPickList* list = PdtTempAppend(ctx, nullptr, c.status, 1, 1, "A", 0, 0, 0, 32);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Painted(), c.drawn) << c.status;
    EXPECT_EQ(PdtEntryRecord(list->entries[0])->status, c.status);
    // Taking back the only text frees the list and returns null, so each case begins without a
    // list.
    EXPECT_EQ(PdtTempUndoLast(list), nullptr);
  }
}

TEST_F(TextDraw, CommitInsertsEveryTextAsItIsAndFlushesOnce) {
  EXPECT_EQ(PdtTempCommit(nullptr), nullptr);
  EXPECT_TRUE(Reports().empty()) << "a null list sends no flush";

  ElemPickList* list = PdtTempAppend(ctx, nullptr, 0, 2, 1, "A", 100, 200, 0, 32);
  list = PdtTempAppend(ctx, list, kTextDeleted, 1, 1, "B", 300, 400, 0, 32);
  EXPECT_EQ(PdtTempCommit(list), nullptr);
  EXPECT_EQ(PdtTempGetList(), nullptr);
  // The texts are numbered on commit in the order they were appended, each is reported, and a
  // single flush closes the run.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"1:101", "1:102", "3:flush"}));
  int16_t level = 0;
  TextRec* a = Find(101, &level);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(a->x, 100);
  // The follower the user never clicked goes in as it is: numbered, reported
  // and deleted.
  TextRec* b = Find(102, &level);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(b->status, kTextDeleted);
}

TEST_F(TextDraw, UndoTakesTheLastBackAndFreesAnEmptyList) {
  EXPECT_EQ(PdtTempUndoLast(nullptr), nullptr);
  ElemPickList* list = PdtTempAppend(ctx, nullptr, 0, 1, 1, "A", 0, 0, 0, 32);
  list = PdtTempAppend(ctx, list, 0, 1, 1, "B", 0, 0, 0, 32);
  // The strokes of the two appends are cleared away so that the next check sees just the erasing
  // one.
  dc.Clear();
  list = PdtTempUndoLast(list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 1);
  EXPECT_EQ(PdtTempGetList(), list);
  EXPECT_EQ(Strokes(), std::vector<std::string>{"colour 0 rop " + std::to_string(plat::R2_COPYPEN)}) << "erased";
  EXPECT_EQ(Shown(), "A");
  EXPECT_EQ(PdtTempUndoLast(list), nullptr);
  EXPECT_EQ(PdtTempGetList(), nullptr) << "none current";
  EXPECT_TRUE(Reports().empty()) << "nothing of it reached the design";
}

// The repaint reads the list on its own thread while the command appends and
// takes back: it always meets a whole list (run under the sanitizers).
TEST_F(TextDraw, TheRepaintNeverMeetsAListBeingReplaced) {
  std::atomic<bool> done{false};
  // This thread alone moves the display walk, so the position in it is not shared; what both
  // threads touch is the list.
  std::thread reader([&] {
    while (!done)
      for (DspDat* d = PdtTempDispFirst(ctx); d; d = PdtTempDispNext(ctx)) PdtDispDataFree(d);
  });
  ElemPickList* list = nullptr;
  for (int round = 0; round < 200; ++round) {
    // The text goes in as deleted and is made visible by the status change that follows, so the
    // reader meets both states. Every third round takes one back: 66 of 200, which leaves 134
    // texts.
    list = PdtTempAppend(ctx, list, kTextDeleted, 1, 1, "AB", round, 0, 0, 32);
    PdtEntryRecord(list->entries[list->count - 1])->status = 0;
    if (round % 3 == 2) list = PdtTempUndoLast(list);
  }
  done = true;
  // The reader has ended before the commit, so the test covers appending and taking back, not the
  // commit.
  reader.join();
  PdtTempCommit(list);
}

TEST_F(TextDraw, TheNewDesignsTextSettings) {
  DataPH* cls = PDT_GetPDTClass();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(PdtGetTextHeight(cls), 200000);
  EXPECT_EQ(PdtGetTextAngle(cls), 0u);
  for (PdtTxKind k : {kPdtTxAssign, kPdtTxPart}) {
    const PdtTxSettings s = PdtGetTxSettings(cls, k);
    EXPECT_EQ(s.mode, kPdtPlaceFree);
    EXPECT_EQ(s.angle, 0u);
    EXPECT_EQ(s.angleFixed, 0);
    EXPECT_EQ(s.mirrorFixed, 0);
    EXPECT_EQ(s.height, 200000);
  }
  // Each setter writes its own field only.
  PdtSetAsnTxHeight(cls, 1);
  PdtSetPartTxAngle(cls, 0x5A0001);
  EXPECT_EQ(PdtGetAsnTxHeight(cls), 1);
  EXPECT_EQ(PdtGetPartTxHeight(cls), 200000);
  EXPECT_EQ(PdtGetPartTxAngle(cls), 0x5A0001u);
  EXPECT_EQ(PdtGetAsnTxAngle(cls), 0u);
}

// The defaulted comparison lets whole step lists be compared in one expectation.
struct Step {
  uint16_t kind;
  int32_t x, y;
  bool operator==(const Step&) const = default;
};
// Takes over the rubber list: the steps are copied out before it is freed. A null list gives an
// empty result.
std::vector<Step> Steps(RubberList* r) {
  std::vector<Step> out;
  for (int32_t i = 0; r && i < r->stepCount; ++i) {
    const RubberStep& s = RubberListSteps(r)[i];
    out.push_back({s.kind, s.x, s.y});
  }
  RubberListFree(nullptr, r, "test");
  return out;
}

TEST_F(TextDraw, RubberBandsFollowTheGlyphs) {
  const uint16_t move = RUBBER_REL_MOVE, line = RUBBER_REL_LINE;
  // The turned case can be followed by hand: the apex of A at (10, 32) is mirrored to (-10, 32)
  // and turned to (-32, -10), and its foot at (20, 0) goes through (-20, 0) to (0, -20). In BI the
  // second letter starts at 25, the advance and gap of B together.
  struct Case {
    const char* what;
    const char* text;
    uint32_t flags;
    std::vector<Step> steps;
  } cases[] = {
      {"reference at the origin: the first point relative to (0, 0)", "A", 0,
       {{move, 0, 0}, {line, 10, 32}, {line, 20, 0}}},
      {"a pen lift starts a new stroke; the pen moves by advance and gap", "BI", 0,
       {{move, 0, 0}, {line, 0, 32}, {move, 10, 0}, {line, 10, 32}, {move, 25, 0}, {line, 25, 32}}},
      {"mirrored in x, then turned by 90 degrees", "A", (90000u << 8) | 1u,
       {{move, 0, 0}, {line, -32, -10}, {line, 0, -20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataPH* head = nullptr;
    TextRec t = Make(c.text, 500, 700, 32, c.flags);
    ElemPickList* list = PdtListAppend(nullptr, head, &t, "test");
    // The reference point is the text's own position, so the offsets come out as if it stood at
    // the origin.
    EXPECT_EQ(Steps(PztMakeRubber(ctx, list, 500, 700)), c.steps);
    MemFree(nullptr, list, "test");
  }
  TextRec none = Make("A", 0, 0);
  // A code without a glyph yields no steps, and both makers then return null and not an empty
  // list.
  none.codes[0] = 0x7F;  // no glyph
  ElemPickList* list = PdtListAppend(nullptr, nullptr, &none, "test");
  EXPECT_EQ(PztMakeRubber(ctx, list, 0, 0), nullptr);
  EXPECT_EQ(PztMakeChangeRubber(ctx, list), nullptr);
  MemFree(nullptr, list, "test");
}

TEST_F(TextDraw, TheChangeRubberDrawsEveryTextWhereItStands) {
  TextRec a = Make("I", 100, 0), b = Make("I", 0, 200);
  // The inner call starts the list with a and the outer one adds b, which makes b the last text,
  // the one PztMakeRubber uses below. The change rubber uses absolute steps instead, so each text
  // starts with a move to its own position.
  ElemPickList* list = PdtListAppend(PdtListAppend(nullptr, nullptr, &a, "test"), nullptr, &b, "test");
  EXPECT_EQ(Steps(PztMakeChangeRubber(ctx, list)),
            (std::vector<Step>{{RUBBER_MOVE, 100, 0}, {RUBBER_LINE, 100, 32}, {RUBBER_MOVE, 0, 200}, {RUBBER_LINE, 0, 232}}));
  EXPECT_EQ(Steps(PztMakeRubber(ctx, list, 0, 0)), (std::vector<Step>{{RUBBER_REL_MOVE, 0, 200}, {RUBBER_REL_LINE, 0, 232}}))
      << "the last text only";
  MemFree(nullptr, list, "test");
}

}  // namespace
