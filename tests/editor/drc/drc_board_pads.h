// The pads of level 1 of a seeded void-pass board (pins of five-pin parts,
// through vias) as pad records of the design rule check, for checks run on
// another design: the board is built, read and closed again. The pad
// apertures are the board's row numbers; DrcBoardPads_Apertures makes those
// rows on the open design.
#pragma once
#include <memory>
#include <vector>

#include "core/nets/pin_via_walk_internal.h"
#include "core/tables/aperture_table.h"
#include "editor/drc/drc_shapes.h"
#include "tests/support/seeded_board.h"

namespace drc_test {

struct BoardPads {
  std::vector<DrcFlashRec> pins, vias;
};

namespace board_pads_detail {

struct Board : void_passes_test::VoidDesign {
  void TestBody() override {}
};

inline int32_t PadAperture(int32_t viaRow) {
  switch (viaRow) {
    case seeded_board::kOblongPad: return seeded_board::kOblongApt;
    case seeded_board::kRectPad: return seeded_board::kRectApt;
    case seeded_board::kBallPad: return seeded_board::kBallApt;
    default: return seeded_board::kRoundApt;
  }
}

inline DrcFlashRec Pad(uint16_t kindWord, int32_t x, int32_t y, int32_t aperture, int32_t hole) {
  DrcFlashRec p{};
  p.kindWord = kindWord;
  p.x = x, p.y = y;
  p.aperture = aperture;
  p.holeX = p.holeY = hole;
  p.net = p.logicalNet = -1;
  p.pin = -1;
  return p;
}

}  // namespace board_pads_detail

// Pins take part index 1 + their order / 5 and their logical net.
inline BoardPads DrcBoardPads_Read(const seeded_board::Params& def, uint32_t storeBytes) {
  using namespace board_pads_detail;
  BoardPads out;
  auto board = std::make_unique<Board>();
  board->storeBytes = storeBytes;
  board->SetUp();
  DDMContext* ctx = board->ctx;
  seeded_board::Build(*board, def);
  int32_t i = 0;
  ForEachPresentPin(ctx, [&](QNFigRec& pin, void*, int32_t) {
    DrcFlashRec p = Pad(kDrcFlashPinFirst, pin.p.pos.x, pin.p.pos.y, PadAperture(pin.tableNo),
                        pin.tableNo == seeded_board::kThroughPad ? 80000 : 0);
    p.part = 1 + i++ / 5;
    p.logicalNet = pin.lgNet;
    out.pins.push_back(p);
    return false;
  });
  ForEachLiveVia(ctx, [&](SigVia& v, NetGrpData&) {
    out.vias.push_back(Pad(kDrcFlashVia, v.x, v.y, seeded_board::kViaApt, 30000));
    return false;
  });
  board->TearDown();
  return out;
}

// The board's pad aperture rows on the open design; the widest VIA pad.
inline int32_t DrcBoardPads_Apertures() {
  auto set = [](int32_t k, int32_t outX, int32_t outY, uint16_t shape) {
    TszTblRec* r = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), k);
    r->outX = outX, r->outY = outY, r->shape = shape;
    r->flags = kTszUseFlash;
  };
  set(seeded_board::kViaApt, 55000, 55000, 0);
  set(seeded_board::kRoundApt, 100000, 100000, 0);
  set(seeded_board::kOblongApt, 150000, 80000, 2);
  set(seeded_board::kRectApt, 120000, 80000, 3);
  set(seeded_board::kBallApt, 50000, 50000, 0);
  return 55000;
}

}  // namespace drc_test
