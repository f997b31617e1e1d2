// Starting and stopping the editor's machinery with the main window.
#include "editor/shell/main_create.h"

#include "core/base/font/font.h"
#include "core/db/files/db_init.h"
#include "core/db/files/held_release.h"
#include "core/db/store/design_context.h"
#include "editor/shell/concurrent_hooks.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_internal.h"

namespace {
constexpr uint32_t kThreadStopSliceMs = 20;
}

int MAIN_BeginCreate(MainWndState* st) {
  st->workFile = ENGENV_WorkStore();
  // Texts are drawn without the font when it cannot be read; the view still works.
  FNT_Initialize();
  if (!DINinitialize(nullptr)) return 0;
  // The design data of the work file is made ready for drawing and editing:
  // a start with 継続 takes up the design the work file holds.
  if (DDMContext* ctx = st->workFile ? DDM_Open(st->workFile) : nullptr) {
    DDM_Initialize(ctx, nullptr);
    DDM_InitTZMData(ctx);
    DDM_Close(ctx);
  }
  return 1;
}

int MAIN_EndCreate() {
  TzmInfo_WriteForStart();
  return FUNC_StartCommandThread();
}

bool MAIN_StopCommandThread(void (*pump)(), int wait_ms) {
  bool stopped = FUNC_StopCommandThread(kThreadStopSliceMs) != 0;
  for (int waited = 0; !stopped && waited < wait_ms; waited += static_cast<int>(kThreadStopSliceMs)) {
    if (pump) pump();
    stopped = FUNC_StopCommandThread(kThreadStopSliceMs) != 0;
  }
  // A thread still running holds its requests and its place on the command
  // stack: emptying them under it would free what it goes on using.
  if (!stopped) return false;
  DINending();
  FUNC_ResetEngine();
  return true;
}
