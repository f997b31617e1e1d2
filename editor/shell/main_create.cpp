// Starting and stopping the editor's machinery with the main window.
#include "editor/shell/main_create.h"

#include "core/base/font/font.h"
#include "editor/shell/concurrent_hooks.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_internal.h"

namespace {
constexpr uint32_t kThreadStopSliceMs = 20;
constexpr int kThreadStopSlices = 250;
}

int MAIN_BeginCreate(MainWndState* st) {
  st->workFile = ENGENV_WorkStore();
  // Texts are drawn without the font when it cannot be read; the view still works.
  FNT_Initialize();
  return DINinitialize(nullptr);
}

int MAIN_EndCreate() {
  TzmInfo_WriteForStart();
  return FUNC_StartCommandThread();
}

void MAIN_StopCommandThread(void (*pump)()) {
  for (int i = 0; i < kThreadStopSlices && !FUNC_StopCommandThread(kThreadStopSliceMs); ++i)
    if (pump) pump();
  DINending();
  FUNC_ResetEngine();
}
