// The automatic void command over a seeded board, driven as the command
// engine drives it (the handler's start, then one answered pick per fill)
// with the confirmation answered by script: each fill picked with its level
// active and its net spared. Shared by the void command's bench and the test
// that keeps the ten-times board's fills voiding without a fault.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/view/view_port_recording.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/planes/plane_class.h"
#include "core/tables/level_table.h"
#include "editor/planes/auto_void_confirm_model.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/planes_commands.h"
#include "editor/planes/void_cmd_common.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_internal.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/void/passes/void_design.h"
#include "tests/support/seeded_board.h"

namespace auto_void_seeded {

struct Board : void_passes_test::VoidDesign {
  void TestBody() override {}
};

inline void Confirm(plat::Hwnd, AutoVoidConfirm* c) { std::snprintf(c->answer, sizeof c->answer, "1"); }

inline const FuncTblRec* Row(int menu) {
  for (const FuncTblRec* r = FuncTbl; r->menuId >= 0; ++r)
    if (r->menuId == menu) return r;
  return nullptr;
}

// A board with the engine's request layer and a view over the whole board.
struct CmdBoard {
  std::unique_ptr<Board> board;
  std::unique_ptr<MainWndState> main = std::make_unique<MainWndState>();
  RecordingViewPort port;
  plat::Hwnd window = reinterpret_cast<plat::Hwnd>(static_cast<intptr_t>(0x7102));
  std::vector<DAMPageNo> fills;

  CmdBoard(uint32_t storeMb, const seeded_board::Params* def) {
    board = std::make_unique<Board>();
    board->storeBytes = storeMb * 1048576u;
    board->SetUp();
    PZB_ModuleInit(board->ctx);
    if (def) fills = seeded_board::Build(*board, *def);
    EnvironTable* env = ENV_Of(board->ctx) ? ENV_Of(board->ctx) : tolva::test::NewEnvTable(board->ctx);
    ENV_SetZoom(env, 1.0);
    ENV_SetCenter(env, FmtXY{0, 0});
    ViewWndState* v = port.State();
    v->clientWidth = 1000, v->clientHeight = 800;
    v->unitsPerPixel = v->unitsPerPixelY = 100;
    VPT_Register(window, &port);
    *main = MainWndState{};
    MAIN_SetState(main.get());
    ENGENV_SetWorkStore(board->store);
    FUNC_ResetEngine();
    DINinitialize(nullptr);
    AutoVoidConfirm_SetWindow(Confirm, nullptr);
  }
  ~CmdBoard() {
    AutoVoidConfirm_SetWindow(nullptr, nullptr);
    ENGENV_SetWorkStore(nullptr);
    MAIN_SetState(nullptr);
    VPT_Register(window, nullptr);
    board->TearDown();
  }
  CmdBoard(const CmdBoard&) = delete;
  CmdBoard& operator=(const CmdBoard&) = delete;

  DataPH* Fill(DAMPageNo no) { return DAM_GetPageHeader(DAM_GetPage(DDM_GetDamHandle(board->ctx), no)); }
  // Answers the request on top with the points (kind 0) or the kind.
  void Answer(const FuncTblRec* row, std::initializer_list<FmtXY> points, int kind = DIN_ANS_INPUT) {
    DinRequest* req = nullptr;
    DIN_GetTopRequest(&req);
    for (FmtXY p : points) DIN_AddItem(req, p.x, p.y, p.x, p.y, p.x, p.y, p.x, p.y, 4);
    DIN_SetAnswerKind(req, kind);
    row->handler(row, 1, req);
  }
};

// Voids the board's first COUNT fills (all when COUNT is larger) through
// one run of the command, then finishes it. NOT_VOIDED hears each fill left
// in place (its index), so that a refused fill can be named.
inline void VoidFills(CmdBoard& b, size_t count, const std::function<void(size_t)>& notVoided) {
  const FuncTblRec* row = Row(40238);
  VoidPanelParam p{};
  for (double& c : p.clearances) c = seeded_board::kClearanceMm;
  p.maxFigures = 1 << 30;
  p.nonTargetBits = kVoidSpareAll;
  row->handler(row, 0, nullptr);
  for (size_t index = 0; index < b.fills.size() && index < count; ++index) {
    const DAMPageNo no = b.fills[index];
    DataPH* fill = b.Fill(no);
    const auto level = static_cast<int16_t>(fill->key[0].value);
    std::snprintf(p.netName, sizeof p.netName, "%s", seeded_board::NetName(fill->key[2].value).c_str());
    VoidPanels_Write(false, p);
    TLV_SetActiveLevel(DDM_Open_LevelTable(b.board->ctx), level);
    b.Answer(row, {{fill->area[0], (fill->area[1] + fill->area[3]) / 2}});
    if (!(b.Fill(no)->status & kPageStsDeleted)) notVoided(index);
  }
  b.Answer(row, {}, DIN_ANS_FINISH);
}

}  // namespace auto_void_seeded
