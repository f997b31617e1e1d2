// The design-file functions' progress sink over the progress port.
#include "core/db/files/progress_sink.h"

// The writer and the reader post the port's own messages.
static_assert(kTpwMsgPhase == WM_DOING_SETTEXT && kTpwMsgStep == WM_DOING_SETPOS);

DdmProgress PROGRESS_AsDdm(ProgressPort* port) {
  return DdmProgress{[](void* user, uint32_t message, intptr_t wParam, intptr_t lParam) {
                       PROGRESS_Send(static_cast<ProgressPort*>(user), message, wParam, lParam);
                     },
                     port};
}
