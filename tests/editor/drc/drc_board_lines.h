// The pads and the string segments of one level of a seeded void-pass board
// as check shapes of the design rule check (pads as drc_board_pads.h reads
// them; segments 0.2 mm wide with the string's logical net), for checks run
// on another design: the board is built, read and closed again.
#pragma once
#include <memory>
#include <vector>

#include "core/nets/string_record_walk_internal.h"
#include "tests/editor/drc/drc_board_pads.h"
#include "tests/editor/drc/drc_line_shapes.h"

namespace drc_test {

struct BoardLayer {
  std::vector<DrcFlashRec> pins, vias;
  std::vector<DRCLA> lines;
};

inline BoardLayer DrcBoardLayer_Read(const void_board::Spec& spec, uint32_t storeBytes, int16_t level) {
  BoardLayer out;
  const BoardPads pads = DrcBoardPads_Read(spec, storeBytes);
  out.pins = pads.pins, out.vias = pads.vias;
  auto board = std::make_unique<board_pads_detail::Board>();
  board->storeBytes = storeBytes;
  board->SetUp();
  void_board::Build(*board, spec);
  ForEachNetString(board->ctx, [&](NetGrpData& net, SigStringData* s) {
    if (s->level != level) return false;
    for (int32_t i = 1; i < s->used; ++i) {
      const SigPoint* a = SigStringPoint(s, i - 1);
      const SigPoint* b = SigStringPoint(s, i);
      DRCLA d = Wire(a->x, a->y, b->x, b->y);
      d.logicalNet = net.netNo;
      out.lines.push_back(d);
    }
    return false;
  });
  board->TearDown();
  return out;
}

}  // namespace drc_test
