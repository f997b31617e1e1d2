// The window-map page: finding, creating and initialising it.
#include "core/db/pages/window_map_page.h"

#include "core/db/pages/table_page_find_internal.h"

namespace {

void FillCreationValues(void* data, void*) {
  auto* p = static_cast<WindowMapPage*>(data);
  p->mode = 1;
  p->setting = 1;
  // Indexes 0, 2, ..., 14 get 15; odd ones from 3 to 13 keep the new page's zeros.
  for (int i = 0; i < kWindowMapSettings; i += 2) p->settings[i] = 15;
  p->settings[1] = 2;
}

}  // namespace

WindowMapPage* DDM_Open_WindowMap(DDMContext* ctx) {
  // A stored page that is too short grows with zero bytes, not with the creation values.
  return static_cast<WindowMapPage*>(
      PGS_OpenCachedTable(ctx, kDdmWindowMap, kPageCodeWindowMap, false, sizeof(WindowMapPage)));
}

WindowMapPage* DDM_Create_WindowMap(void*, DDMContext* ctx) {
  return static_cast<WindowMapPage*>(PGS_CreateTablePage(ctx, kDdmWindowMap, kPageCodeWindowMap,
                                                         sizeof(WindowMapPage), false, FillCreationValues, nullptr));
}

int DDM_Init_WindowMap(DDMContext* ctx, void* instance) {
  // Creation runs only when opening gives null, so an existing page keeps its stored state.
  return DDM_Open_WindowMap(ctx) || DDM_Create_WindowMap(instance, ctx) ? 1 : 0;
}
