// The board of board_fixture.h as the work file, centred in the view at
// zoom 1, and a walk over the live records of one kind in the work file.
#pragma once
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "editor/shell/engine_env.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"

namespace tolva::program {

inline bool MakeCentredBoard() {
  return MakeWorkFile([](DDMContext* ctx) {
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    ENV_SetCenter(env, {kBoardW / 2, kBoardH / 2});
    ENV_SetZoom(env, 1.0);
    return BuildBoard(ctx);
  });
}

// fn(level, record) for every record of kind K not deleted.
template <typename K, typename Fn>
void ForEachLive(Fn fn) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  by_flag::ForEachRecord<K>([&](DataPH*, int16_t level, typename K::Rec& r) {
    if (!(r.status & K::kDeleted)) fn(level, r);
    return true;
  });
  if (ctx) DDM_Close(ctx);
}

}  // namespace tolva::program
