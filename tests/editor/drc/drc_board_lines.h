// The pads, signal lines and fills of one level of a seeded void-pass board
// as check shapes of the design rule check (pads as drc_board_pads.h reads
// them, lines and fills as the run's own conversions make them), for checks
// run on another design: the board is built, read and closed again. The
// shapes keep their logical nets and rules; physical nets are -1 and the
// sources null, since the board's pages are gone.
#pragma once
#include <memory>
#include <vector>

#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_state.h"
#include "tests/editor/drc/drc_board_pads.h"

namespace drc_test {

struct BoardLayer {
  std::vector<DrcFlashRec> pins, vias;
  std::vector<DRCLA> lines;
  DrcFillSet fills;
};

inline BoardLayer DrcBoardLayer_Read(const seeded_board::Params& def, uint32_t storeBytes, int16_t level) {
  BoardLayer out;
  const BoardPads pads = DrcBoardPads_Read(def, storeBytes);
  out.pins = pads.pins, out.vias = pads.vias;
  auto board = std::make_unique<board_pads_detail::Board>();
  board->storeBytes = storeBytes;
  board->SetUp();
  seeded_board::Build(*board, def);
  DrcKept_Reset();
  const DrcRunScope run(board->ctx);  // the conversions run as in a check
  DrcConv_Run().currentLevel = level;
  DrcTable<DRCLA> lines;
  DrcSLinConv_Lin(board->ctx, level, &lines);
  DrcPZbConv_DrcPln(board->ctx, level, 0);
  out.lines.assign(lines.rows.begin(), lines.rows.begin() + lines.count);
  out.fills = DrcRun_State().shapes.levelFills;
  DrcKept_Reset();
  board->TearDown();
  for (DRCLA& d : out.lines) d.net = -1, d.source = nullptr;
  for (DrcFillPiece& p : out.fills.pieces) {
    p.source = nullptr;
    for (DRCLA& d : p.prims) d.net = -1, d.source = nullptr;
  }
  return out;
}

}  // namespace drc_test
