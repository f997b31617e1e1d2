// Work-data redraw: the sources are drawn in order, their colours mapped for
// the context, and every block they hand over is freed.
#include "editor/edit/work_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "platform/dc_recording.h"
#include "tests/core/display/display_fixture.h"

namespace {

std::vector<std::string> gLog;
int gTextsLeft = 0;

// Makes a text as two separate blocks, the record and its character codes. Both pass to the
// receiver, so the live-block count in the tests shows a leak of either one.
DspDat* NewText(uint32_t colour) {
  auto* t = static_cast<DspDat*>(MemAlloc(nullptr, sizeof(DspDat), "test"));
  auto* codes = static_cast<uint16_t*>(MemAlloc(nullptr, 2 * sizeof(uint16_t), "test"));
  codes[0] = 'A';
  t->codes = codes;
  t->count = 1;
  t->height = 1;  // drawn as its box: no text-line table needed
  t->colour = colour;
  return t;
}

// Replaces the sources of the work-data redraw with logging ones.
struct WorkDataTest : tolva::test::DisplayFixture {
  // Copied when the fixture is constructed, before SetUp replaces the sources, so it holds the
  // program's own set for TearDown and for the test that runs them.
  WorkDataSources saved = gWorkDataSources;
  void SetUp() override {
    DisplayFixture::SetUp();
    gLog.clear();
    gWorkDataSources.figureWorkPaint = [](DDMContext*, plat::Hwnd, DisplaySC*, const DspRect& a) {
      gLog.push_back("work " + std::to_string(a.x1) + " " + std::to_string(a.y1));
    };
    // A first call refills the supply of two. The texts come out with colours 2 and 1, and the
    // third call returns null, which ends the loop of the caller.
    gWorkDataSources.pinNameText = [](DDMContext*, const DspRect&, int first) -> DspDat* {
      if (first) gTextsLeft = 2;
      if (gTextsLeft == 0) return nullptr;
      gLog.push_back(std::string("pin ") + (first ? "first" : "next"));
      return NewText(static_cast<uint32_t>(gTextsLeft--));
    };
    gWorkDataSources.planeAreaList = [](DDMContext*, const DspRect&, int which) -> DispList* {
      gLog.push_back("plane " + std::to_string(which));
      if (which == 1) return nullptr;
      // DispList already has room for one step, so a single extra DispListStep makes the two that
      // are filled below.
      auto* l = static_cast<DispList*>(MemAlloc(nullptr, sizeof(DispList) + sizeof(DispListStep), "test"));
      l->colour = 7;
      l->stepCount = 2;
      l->steps[0] = {kDspMove, 0, 0, 0, 0, 0};
      l->steps[1] = {kDspLine, 0, 10, 0, 0, 0};
      return l;
    };
    gWorkDataSources.pendingText = [](DDMContext*, const DspRect&, int first) -> DspDat* {
      if (!first) return nullptr;
      gLog.push_back("pending");
      return NewText(9);
    };
  }
  void TearDown() override {
    gWorkDataSources = saved;
    DisplayFixture::TearDown();
  }
  // The pen of each stroke that reached the surface.
  std::vector<uint32_t> PenColours(const plat::RecordingDc& dc) {
    std::vector<uint32_t> out;
    // A LineTo inside a path is not counted, because the StrokePath that follows carries the pen;
    // counting both would list one stroke twice.
    for (const auto& e : dc.Entries())
      if (e.call == "StrokePath" || (e.call.rfind("LineTo", 0) == 0 && !e.inPath)) out.push_back(e.pen.color);
    return out;
  }
};

TEST_F(WorkDataTest, DrawsEverySourceInOrderAndFreesWhatItTook) {
  plat::RecordingDc dc;
  DisplaySC* sc = Context(&dc);
  ASSERT_NE(sc, nullptr);
  for (int palette : {1, 0}) {
    SCOPED_TRACE(palette);
    sc->paletteFlag = palette;
    gLog.clear();
    dc.Clear();
    // Taken before the redraw, which must free two pin texts, one plane list and one pending text
    // to come back to this count.
    const long live = MemTestLiveBlocks();
    EXPECT_EQ(DisplayWorkData(ctx, window, sc), 1);
    EXPECT_EQ(MemTestLiveBlocks(), live);
    EXPECT_EQ(gLog, (std::vector<std::string>{"work -100 50", "pin first", "pin next", "plane 0", "plane 1",
                                              "pending"}));
    // With the palette flag set, a colour becomes a palette index with 0x1000000 added, so 7 gives
    // 0x1000007. With the flag clear, these four colours come out as 0. The order is pin texts 2
    // and 1, plane 7, pending text 9.
    const std::vector<uint32_t> want =
        palette ? std::vector<uint32_t>{0x1000002, 0x1000001, 0x1000007, 0x1000009} : std::vector<uint32_t>{0, 0, 0, 0};
    EXPECT_EQ(PenColours(dc), want);
  }
  DSP_ReleaseSC(window, sc);
}

// The program's own sources, with no board work under way, have nothing to draw.
TEST_F(WorkDataTest, TheProgramsSourcesDrawNothingWhenNoWorkIsUnderWay) {
  // SetUp has put the logging sources in place; this brings back the real ones.
  gWorkDataSources = saved;
  plat::RecordingDc dc;
  DisplaySC* sc = Context(&dc);
  dc.Clear();
  EXPECT_EQ(DisplayWorkData(ctx, window, sc), 1);
  EXPECT_TRUE(PenColours(dc).empty());
  DSP_ReleaseSC(window, sc);
}

TEST_F(WorkDataTest, TheWorkBlockFreeReleasesTheBlockAndReportsDone) {
  const long live = MemTestLiveBlocks();
  void* block = MemAlloc(nullptr, 8, "test");
  EXPECT_EQ(WorkMemFree(nullptr, block, "caller"), 1);
  EXPECT_EQ(MemTestLiveBlocks(), live);
}

}  // namespace
