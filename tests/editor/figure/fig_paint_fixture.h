// The display design of the redraw tests (levels 1-8, level 3 hidden, line
// row 5 of width 10, aperture 7 a 300 round pad) as the open work file, with
// a recording view of 200 x 100 pixels registered as the program's view, via
// row 5 shown on display slot 0 (level 1) with aperture 7, and an empty
// figure placement work list.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/base/view/view_port_recording.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/via_kind.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_work_list.h"
#include "editor/shell/engine_env.h"
#include "tests/core/display/display_fixture.h"
#include "tests/core/display/redraw_fixture.h"

namespace tolva::test {

struct FigPaintFixture : RedrawFixture {
  RecordingViewPort port;
  char window = 0;

  void SetUp() override {
    RedrawFixture::SetUp();
    tables2_test::Put<int32_t>(Level(1), 12, 1);  // level 1 lands on via layer 1
    TVT_Get_TvtViaLayerTbl(Vias())[1].layer = 1;
    Via(5)->apt[1] = 7;
    ASSERT_EQ(PDV_ModuleInit(ctx), 1);
    PDV_Set_PinHeight(PDV_Get_PdvClass(), 100);
    SetUpTestView(port, env);
    port.SetDc(&dc);
    VPT_Register(&window, &port);
    ENGENV_SetWorkStore(store);
    ASSERT_EQ(PdlWorkAlloc(nullptr), 1);
    PdlWorkReset();
    PdlPaintResetMarks();
  }
  void TearDown() override {
    PdlWorkFree(nullptr);
    ENGENV_SetWorkStore(nullptr);
    VPT_Register(&window, nullptr);
    RedrawFixture::TearDown();
  }

  static QNFigRec ViaRec(int32_t x, int32_t y, uint32_t status, const char* name = "") {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = 5;
    r.status = status;
    r.p.pos.x = x, r.p.pos.y = y;
    std::memcpy(r.u.via.name, name, std::min(std::strlen(name), sizeof r.u.via.name));
    return r;
  }
  // Appends an element to the work list as the adders leave it, without
  // drawing; the first one starts the list in mode 0.
  void Hold(const QNFigRec& r, int16_t level) {
    PdlWorkList& w = PdlWorkGet();
    const int32_t at = w.nextIndex;
    if (at == 0) w.activeMode = 0;
    PdlWorkRecords(w)[at] = r;
    w.links[at] = PdlWorkLink{};
    w.links[at].previous = at - 1;
    w.links[at].next = at + 1;
    w.links[at].elementClass = r.kind == kFigKindVia ? kFigKindVia : kFigKindLine;
    w.links[at].level = level;
    ++w.page->cnt;
    w.nextIndex = w.lastPosition = at + 1;
  }
};

}  // namespace tolva::test
