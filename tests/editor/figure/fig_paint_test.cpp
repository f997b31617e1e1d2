// Painting single figure elements on the view, the work list's paint and
// erase, and the pin-name texts of its pin vias.
#include "editor/figure/fig_paint.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "core/display/paint.h"
#include "editor/edit/work_data.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace {

using tolva::test::FigPaintFixture;

// The figure painters are checked against the display painters: the expected calls are recorded by
// drawing straight into a context of the view, then compared with what the function under test
// leaves in dc.
struct FigPaint : FigPaintFixture {
  // The calls of a fresh context of the view, what fn draws into it and its
  // release: what one of the element painters leaves.
  template <typename Fn>
  std::vector<std::string> Through(Fn fn) {
    // Cleared before the context is taken, so its set-up and release calls belong to the result; a
    // painter that takes its own context leaves them too. The second clear hands dc back empty for
    // the call under test.
    dc.Clear();
    DisplaySC* own = DSP_GetDisplaySC(&window, nullptr, nullptr);
    fn(own);
    DSP_ReleaseSC(&window, own);
    auto calls = dc.Calls();
    dc.Clear();
    return calls;
  }
  std::vector<std::string> Direct(decltype(&DDM_PaintLine) painter, int16_t level, const QNFigRec& r, int mode) {
    return Through([&](DisplaySC* own) { painter(&window, ctx, own, level, &r, mode); });
  }
  // Something was drawn (beyond the set-up of a context).
  bool Painted() const {
    // A recorded call is matched by how it begins, since rfind from position 0 looks at the start
    // alone. Set-up calls match none of these names, so a line on a hidden level can leave calls
    // behind and still count as not painted.
    for (const std::string& c : dc.Calls())
      for (const char* k : {"MoveTo", "LineTo", "Polygon", "Polyline", "Ellipse", "BeginPath", "Arc", "Rectangle"})
        if (c.rfind(k, 0) == 0) return true;
    return false;
  }
  // Both contexts and the view's paint-in-progress flag given back.
  void ExpectReleased(long liveBefore = -1) {
    // The heap is compared only when the caller took a count beforehand; the default -1 skips it.
    if (liveBefore >= 0) {
      EXPECT_EQ(MemTestLiveBlocks(), liveBefore);
    }
    EXPECT_EQ(port.Outstanding(), 0);
    EXPECT_EQ(port.State()->painting, 0);
  }
};

TEST_F(FigPaint, ALineWithoutAPageIsPaintedOnlyWhileAWorkListIsInUse) {
  const QNFigRec line = Line(-50, 50);
  const long live = MemTestLiveBlocks();
  PdlPaintLine(nullptr, &line, 1, 1);
  EXPECT_FALSE(Painted());
  ExpectReleased(live);
  // Mode 0 alone marks the list as in use. It still holds no element, and that is enough for a
  // line without a page to be drawn.
  PdlWorkGet().activeMode = 0;
  const auto want = Direct(DDM_PaintLine, 1, line, 1);
  ASSERT_FALSE(want.empty());
  PdlPaintLine(nullptr, &line, 1, 1);
  EXPECT_EQ(dc.Calls(), want);
  ExpectReleased(live);
}

TEST_F(FigPaint, APagesKeyGivesTheLevelAndTheEnvironmentSwitchThePainter) {
  LineRow(5)->dispMode = 3;  // outline: the second method fills it
  const QNFigRec line = Line(-50, 50);
  DataPH* shown = StorePage<QNFigRec>(0, kPageCodeFigLinePage, {line}, 1);
  DataPH* hidden = StorePage<QNFigRec>(0, kPageCodeFigLinePage, {line}, 3);
  struct Case {
    DataPH* page;
    int32_t figFill;
    decltype(&DDM_PaintLine) painter;
    bool drawn;
  } cases[] = {
      {shown, 0, DDM_PaintLine, true},
      {shown, 1, DDM_PaintLine2, true},
      {hidden, 0, DDM_PaintLine, false},  // the given level 1 is not used
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figFill);
    env->figFill = c.figFill;
    // For the hidden page the expected calls come from painting at level 3, the level in its key.
    // That leaves only the context's set-up, and the given level 1 would have drawn the line.
    const auto want = Direct(c.painter, c.drawn ? 1 : 3, line, 0);
    PdlPaintLine(c.page, &line, 1, 0);
    EXPECT_EQ(dc.Calls(), want);
    EXPECT_EQ(Painted(), c.drawn);
    ExpectReleased();
  }
  // Keeps the cases above meaningful: if both painters drew the same, a match could not tell which
  // one was chosen.
  EXPECT_NE(Direct(DDM_PaintLine, 1, line, 0), Direct(DDM_PaintLine2, 1, line, 0));
}

TEST_F(FigPaint, TheViaPaintersDrawWhatTheDisplayPaintersDraw) {
  WIN_SetViaDispMode(ctx, 3);
  const QNFigRec via = ViaRec(0, 0, 0x1000000, "P1");
  // Both expected sequences are recorded before the first call under test, because Through clears
  // dc.
  const auto plain = Through([&](DisplaySC* own) { DDM_PaintVia(&window, ctx, own, nullptr, &via, 1); });
  const auto more = Through([&](DisplaySC* own) { DDM_PaintViaMore(&window, ctx, own, &via, 1); });
  PdvPaintVia(nullptr, &via, 1);
  EXPECT_TRUE(Painted());  // its name
  EXPECT_EQ(dc.Calls(), plain);
  ExpectReleased();
  dc.Clear();
  PdvPaintViaMore(&via, 1);
  EXPECT_EQ(dc.Calls(), more);
  ExpectReleased();
}

TEST_F(FigPaint, NothingIsPaintedWithoutAViewOrADesign) {
  // With the mode set, the line could be painted, so the missing design is the only thing that
  // stops it.
  PdlWorkGet().activeMode = 0;
  const QNFigRec line = Line(-50, 50);
  ENGENV_SetWorkStore(nullptr);
  PdlPaintLine(nullptr, &line, 1, 1);
  PdvPaintVia(nullptr, &line, 1);
  EXPECT_FALSE(Painted());
  ExpectReleased();
  // The design is put back first, so that the busy surface alone is the reason in the second half.
  ENGENV_SetWorkStore(store);
  port.SetBusy(true);  // the surface cannot be had: nothing, and nothing held
  PdlPaintLine(nullptr, &line, 1, 1);
  EXPECT_FALSE(Painted());
  ExpectReleased();
}

TEST_F(FigPaint, TheWorkListIsPaintedInLinkOrderAtTheLinksLevels) {
  const QNFigRec a = Line(-50, 0), b = Line(0, 50), c = Line(10, 20), d = Line(-20, 20);
  Hold(a, 1);
  Hold(b, 2);
  Hold(c, 1);
  Hold(d, 3);  // on the hidden level
  // Only the next links are changed; previous still holds the order of adding. The painter
  // therefore has to follow 0, 2, 1, 3 through next, and d keeps next 4, the end of the list.
  PdlWorkGet().links[0].next = 2;  // the chain a, c, b, d
  PdlWorkGet().links[2].next = 1;
  PdlWorkGet().links[1].next = 3;
  DisplaySC* own = DSP_GetDisplaySC(&window, nullptr, nullptr);
  dc.Clear();
  const PdlWorkList& w = PdlWorkGet();
  // The element d is not among the expected calls: level 3 is hidden, and in a context already
  // taken it leaves no call at all.
  for (auto [r, level] : {std::pair{a, int16_t(1)}, std::pair{c, int16_t(1)}, std::pair{b, int16_t(2)}})
    DDM_PaintLine(&window, ctx, own, level, &r, 0);
  const auto want = dc.Calls();
  dc.Clear();
  EXPECT_EQ(PdlWorkPaintAll(&window, ctx, own, w.links, w.page), 1);
  EXPECT_EQ(dc.Calls(), want);
  struct Refused {
    int32_t nextIndex, activeMode;
    bool links, page;
  } refused[] = {{-1, 0, true, true}, {3, -1, true, true}, {3, 0, false, true}, {3, 0, true, false}};
  // Each row spoils one input: the next index, the mode, the links or the page. The result is 1
  // even then, so only the empty call list shows that nothing was painted.
  for (const Refused& r : refused) {
    dc.Clear();
    PdlWorkList& lw = PdlWorkGet();
    const int32_t keepNext = lw.nextIndex, keepMode = lw.activeMode;
    lw.nextIndex = r.nextIndex, lw.activeMode = r.activeMode;
    EXPECT_EQ(PdlWorkPaintAll(&window, ctx, own, r.links ? lw.links : nullptr, r.page ? lw.page : nullptr), 1);
    EXPECT_TRUE(dc.Calls().empty());
    lw.nextIndex = keepNext, lw.activeMode = keepMode;
  }
  DSP_ReleaseSC(&window, own);
}

TEST_F(FigPaint, ErasingTheWorkListPaintsEachElementAsRemovedAndEndsTheList) {
  WIN_SetViaDispMode(ctx, 3);
  EXPECT_EQ(PdlWorkErase(), 1);  // nothing in use: nothing painted, stays -1
  EXPECT_TRUE(dc.Calls().empty());
  EXPECT_EQ(PdlWorkGet().activeMode, -1);
  const QNFigRec line = Line(-50, 50);
  const QNFigRec via = ViaRec(30, 0, 0);
  Hold(line, 1);
  Hold(via, 0);
  // An erase draws the elements as if they were deleted, so copies with the deleted bit give the
  // expected calls. The list's own records must keep their status, which is checked at the end.
  QNFigRec goneLine = line, goneVia = via;
  goneLine.status |= kFigDeleted;
  goneVia.status |= kFigDeleted;
  std::vector<std::string> want = Direct(DDM_PaintLine, 1, goneLine, 0);
  // The via's calls are appended with their own set-up and release, because the erase takes a
  // fresh context for each element.
  for (const auto& c : Through([&](DisplaySC* own) { DDM_PaintVia(&window, ctx, own, nullptr, &goneVia, 0); }))
    want.push_back(c);
  EXPECT_EQ(PdlWorkErase(), 1);
  EXPECT_EQ(dc.Calls(), want);
  bool erased = false;
  for (const auto& e : dc.Entries()) erased |= e.pen.color == kToolErase;
  EXPECT_TRUE(erased);
  EXPECT_EQ(PdlWorkGet().activeMode, -1);
  EXPECT_EQ(PdlWorkRecords(PdlWorkGet())[0].status, 0u) << "the records themselves stay";
  ExpectReleased();
}

// The pin vias of the work list in the view's area, by their names.
std::vector<std::string> PinNames(DDMContext* ctx, const DspRect& area) {
  std::vector<std::string> out;
  // DspDatCreate2 starts the walk and DspDatCreate carries it on until it gives null, so the two
  // have to be called in this order.
  for (DspDat* d = DspDatCreate2(ctx, area); d; d = DspDatCreate(ctx, area)) {
    std::string name;
    for (int i = 0; i < d->count; ++i) name += char(d->codes[i]);
    out.push_back(name);
    // The item and its codes are separate blocks that the caller owns. The codes go first, because
    // their pointer is read from the item.
    MemFree(nullptr, const_cast<uint16_t*>(d->codes), "test");
    MemFree(nullptr, d, "test");
  }
  return out;
}

TEST_F(FigPaint, PinNamesComeForEachPinViaWithAPadInTheArea) {
  // Aperture 7 is 300 across, so a pad reaches 150 from its centre. At x 250 its left edge is at
  // 100, on the right edge of this area; at x 251 it is at 101 and the pad is left out.
  const DspRect area{-100, 50, 100, -50};
  EXPECT_TRUE(PinNames(ctx, area).empty()) << "no work list in use";
  Hold(ViaRec(-40, 0, kFigPinPad, "A1"), 0);
  Hold(Line(-50, 50), 1);
  Hold(ViaRec(0, 10, 0, "NOPIN"), 0);                  // not a pin via
  Hold(ViaRec(400, 0, kFigPinPad, "FAR"), 0);          // pad wholly outside
  Hold(ViaRec(250, 0, kFigPinPad, "EDGE"), 0);         // pad edge 100, grown by one: touches
  Hold(ViaRec(251, 0, kFigPinPad, "OFF"), 0);          // one unit further: apart
  Hold(ViaRec(40, 0, kFigPinPad | kFigHeld, "HELD"), 0);  // highlighted pads are not shown
  // Its 14 characters leave no room for a terminating zero, so the reader has to stop at the size
  // of the field.
  Hold(ViaRec(40, 0, kFigPinPad, "ABCDEFGHIJKLMN"), 0);   // a name filling its field
  EXPECT_EQ(PinNames(ctx, area), (std::vector<std::string>{"A1", "EDGE", "ABCDEFGHIJKLMN"}));
  // The elements are still there, but without an active mode the list counts as not in use and
  // gives no names.
  PdlWorkGet().activeMode = -1;
  EXPECT_TRUE(PinNames(ctx, area).empty());
}

TEST_F(FigPaint, APinNameItemHoldsTheViaCentreAndTheTextBox) {
  Hold(ViaRec(-40, 20, kFigPinPad, "A12"), 0);
  DspDat* d = DspDatCreate2(ctx, DspRect{-100, 50, 100, -50});
  ASSERT_NE(d, nullptr);
  uint16_t codes[3] = {'A', '1', '2'};
  // The height of 100 is the pin height set by the fixture, so this measures the text as the item
  // should have.
  const FmtXY size = FNT_CalcStrWidth(ctx, 0, codes, 100, 3);
  EXPECT_EQ(d->textLineRow, 0);
  EXPECT_EQ(d->colour, 2u);
  EXPECT_EQ(d->x, -40);
  EXPECT_EQ(d->y, 20);
  EXPECT_EQ(d->strokeWidth, 0);
  EXPECT_EQ(d->height, size.y);
  EXPECT_EQ(d->direction, 0u);
  // The box runs from the via centre, corner 1, to the centre plus the text size, corner 2.
  EXPECT_EQ(d->corner[1].x, -40);
  EXPECT_EQ(d->corner[1].y, 20);
  EXPECT_EQ(d->corner[2].x, -40 + size.x);
  EXPECT_EQ(d->corner[2].y, 20 + size.y);
  // Asserted, because three codes are read from the pointer next.
  ASSERT_EQ(d->count, 3);
  EXPECT_EQ(std::vector<uint16_t>(d->codes, d->codes + 3), std::vector<uint16_t>(codes, codes + 3));
  MemFree(nullptr, const_cast<uint16_t*>(d->codes), "test");
  MemFree(nullptr, d, "test");
  // The list has one pin via, so the next step of the walk ends it.
  EXPECT_EQ(DspDatCreate(ctx, DspRect{-100, 50, 100, -50}), nullptr);
}

TEST_F(FigPaint, TheViewsWorkDataRepaintDrawsTheRunningListUnlessItIsBusy) {
  const QNFigRec line = Line(-50, 50);
  Hold(line, 1);
  DisplaySC* own = DSP_GetDisplaySC(&window, nullptr, nullptr);
  dc.Clear();
  DDM_PaintLine(&window, ctx, own, 1, &line, 0);
  const auto want = dc.Calls();
  ASSERT_FALSE(want.empty());
  dc.Clear();
  DisplayWorkData(ctx, &window, own);
  EXPECT_EQ(dc.Calls(), want);
  // Another thread holds the list: nothing drawn, the view asked again.
  dc.Clear();
  // Counted just before the blocked repaint, so that only a new request to the view can raise it.
  const size_t invalidated = port.Invalidations().size();
  plat::Event held(true, false), done(true, false);
  std::thread holder([&] {
    std::lock_guard hold(PdlWorkLock());
    held.Set();
    done.Wait();
  });
  // The repaint may start only when the other thread surely has the lock, and that thread keeps it
  // until done is set afterwards. A repaint that waited for the lock instead of giving up would
  // therefore never return.
  held.Wait();
  DisplayWorkData(ctx, &window, own);
  done.Set();
  holder.join();
  EXPECT_TRUE(dc.Calls().empty());
  EXPECT_GT(port.Invalidations().size(), invalidated);
  DSP_ReleaseSC(&window, own);
}

}  // namespace
