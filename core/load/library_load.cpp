// The core library's load-time set-up and its instance handle.
//
// When the library is loaded it keeps its instance handle, creates the
// database lock, registers the header window class and installs the readers
// that lower layers take from higher ones (the font reads the text-line
// table, the angle lock the environment table): a lower folder never includes
// a higher one, so the connection is made here, at the top. Nothing else runs
// before the editor calls in. Registering only records the class, so no
// widget is made before the application object exists. A class that cannot be
// registered makes loading fail, as the library is unusable without it.
#include <cstdio>
#include <cstdlib>

#include "core/base/check/realtime_port.h"
#include "core/base/font/font.h"
#include "core/base/geometry/angle_lock_settings.h"
#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/db_lock.h"
#include "core/db/store/header_wnd.h"
#include "core/editops/realtime_check.h"
#include "core/editops/via_plane_check.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_numbers.h"

namespace {

int g_instanceMarker;  // its address is the instance handle: unique to this library

bool ReadAngleLock(int* mode, int* angle) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (!env) return false;
  *mode = ENV_GetLock(env);
  *angle = ENV_GetLockAngle(env);
  return true;
}

bool WriteAngleLock(int mode, int angle) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (!env) return false;
  ENV_SetLock(env, mode);
  ENV_SetLockAngle(env, angle);
  return true;
}

}  // namespace

// External (C) linkage so the static twin of the library can be linked with
// this member forced in (see core/CMakeLists.txt): its tests get the same
// load-time set-up as the shared library.
extern "C" __attribute__((constructor)) void qnt_library_load() {
  DDM_InitCriticalSection();
  FNT_SetTextLineReaders({&TTL_GetFontGap, &TTL_GetWidthScale});
  SetAngleLockStore({&ReadAngleLock, &WriteAngleLock});
  drcSetRealTimeCheck(&RealTimeDRC);
  TVT_SetViaPlaneTest(&DDM_SigVia_PlnCheck);
  if (DDM_RegisterHeaderWndClass(DLL_GetInstance()) == 0) {
    std::fprintf(stderr, "qntdll: the header window class cannot be registered\n");
    std::abort();
  }
}

void* DLL_GetInstance() { return &g_instanceMarker; }
