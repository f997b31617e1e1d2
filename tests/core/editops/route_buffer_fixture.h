// A routing buffer on the trace-editing board for the tests of the appends,
// the rollback and the registration, and the via item they put into it.
#pragma once
#include "core/editops/sig_place_buffer.h"
#include "tests/core/editops/route_board.h"

namespace route_board {

// A via item of the net at the point.
inline SigPlaceTmpItem ViaItem(int32_t viaNo, int32_t net, FmtXY c) {
  SigPlaceTmpItem it{};
  it.type = kPlaceItemVia;
  it.number = viaNo;
  it.net = net;
  it.u.via.x = c.x;
  it.u.via.y = c.y;
  return it;
}

// The board brought up, with a fresh buffer b that is ended after the test.
struct BufferBoard : RouteBoard {
  SigPlaceTmp* b = nullptr;
  void SetUp() override {
    RouteBoard::SetUp();
    Up();
    b = DDM_SigPlace_TmpStart(ctx);
    ASSERT_NE(b, nullptr);
  }
  void TearDown() override {
    if (b) DDM_SigPlace_TmpEnd(ctx, b);
    RouteBoard::TearDown();
  }
  // Appends an item unchecked.
  void Put(const SigPlaceTmpItem& it) { b = DDM_SigPlace_TmpAppendItem(ctx, b, &it, view); }
};

}  // namespace route_board
