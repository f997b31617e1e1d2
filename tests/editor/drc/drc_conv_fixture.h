// A small board for the element conversions of the design rule check: the
// routed board of rt_board.h (levels 1 and 2 on layers 1 and 2, pad
// aperture 2 of 0.6 mm, via row 1 with a 0.3 mm through drill) with parts of
// named pins, shape lines and fills, and the run state reset around each
// test.
#pragma once
#include <cstring>
#include <optional>
#include <vector>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_pages.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_state.h"
#include "platform/paths.h"
#include "tests/core/editops/rt_board_fixture.h"
#include "tests/support/test_env.h"

namespace drc_test {

struct PinPlan {
  const char* name;
  int16_t pinNo;
  int32_t viaNo;
  int32_t x, y;  // relative to the part's origin
};

struct ConvBoard : rt_board::BoardDesign {
  std::optional<DrcRunScope> drcRun;  // the check's run the test stands in
  DrcRunState& RunState() { return drcRun->State(); }
  void SetUp() override {
    BoardDesign::SetUp();
    drcRun.emplace(ctx);
    DrcKept_Reset();
    DrcConv_Run().currentLevel = 1;
    // The design's folder is where a run writes its fill and hatching logs.
    ENV_SetPCBpathname(ENV_Of(DDM_SessionContext()), plat::WindowsPath(tolva::test::TempDir()).c_str());
  }
  void TearDown() override {
    DrcKept_Reset();
    BoardDesign::TearDown();
  }

  DataPH* NewShape(const std::vector<PinPlan>& pins) {
    DataPH* shape = PDP_AllocNewDataArea_Shp();
    ShapeRec* s = PdpRecords<ShapeRec>(shape);
    const int32_t body[4] = {-100000, -100000, 100000, 100000};
    std::memcpy(s->body, body, sizeof body);
    s->height = -1;
    const int32_t key = shape->key[3].value;
    DataPH* vias = PDP_AllocNewDataArea_ShpVia(key, static_cast<int32_t>(pins.size()));
    for (const PinPlan& p : pins) {
      QNFigRec& pad = PdpRecords<QNFigRec>(vias)[vias->cnt++];
      pad = QNFigRec{};
      pad.status = kPdpPinPad;
      pad.kind = kFigKindVia;
      pad.tableNo = p.viaNo;
      pad.p.pos.x = p.x;
      pad.p.pos.y = p.y;
      std::strncpy(pad.u.via.name, p.name, 13);
      pad.phNet = pad.lgNet = -1;
      pad.pinNo = p.pinNo;
    }
    return shape;
  }
  // A line (or, with 'arc', a counterclockwise half circle about its start)
  // of the shape on the level.
  void ShapeLine(DataPH* shape, int16_t level, int16_t pinNo, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 bool arc = false) {
    DataPH* lines = PDP_AllocNewDataArea_ShpLin(level, shape->key[3].value, 1);
    QNFigRec& l = PdpRecords<QNFigRec>(lines)[lines->cnt++];
    PDL_MakeNewQNLine(kFigKindLine, &l, 1, -1, -1, pinNo, x1, y1, x2, y2);
    if (arc) {
      l.kind = kFigKindArcCcw;
      l.p.centre.x = (x1 + x2) / 2;
      l.p.centre.y = (y1 + y2) / 2;
      l.length = std::abs(x2 - x1) / 2;
    }
  }
  // Places the shape; the part page and its pin records.
  DataPH* Place(DataPH* shape, int32_t x, int32_t y, PlaceFlags placement = 0, const char* assign = "U1") {
    DataPH* part = PDP_AllocNewDataArea_Sym();
    PDP_MakeQnSymbolData(ctx, part, shape, "PART", assign, x, y, placement, kPdpSideFront);
    lastPins = PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, placement);
    return part;
  }
  QNFigRec& Pin(int i) { return PdpRecords<QNFigRec>(lastPins)[i]; }

  DataPH* lastPins = nullptr;
};

}  // namespace drc_test
