// The class pages of the plane modules: finding them, making them with their
// defaults, and the getters that find them in the session's design.
#include "core/db/planes/plane_class.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/db/figures/class_page.h"
#include "core/db/store/design_session.h"
#include "platform/sjis.h"

namespace {

// Fields not set here are 0 from the initialisation, and the whole struct is copied, so the page
// data starts with no stale bytes.
void PzbDefaults(DDMContext*, void* data) {
  PzbClass c{};
  c.first = 1;
  c.size8 = 100000;
  c.size12 = 100000;
  c.value20 = 0.3;
  c.value28 = 0.3;
  c.value36 = 0.5;
  c.value44 = 0.5;
  c.value52 = -1.0;
  // The page stores the name in Shift-JIS, where it takes 8 bytes. The copy stops at 31 bytes,
  // which leaves a closing zero in name60.
  std::string name = plat::ToSjis("設定なし");
  std::memcpy(c.name60, name.data(), std::min(name.size(), sizeof c.name60 - 1));
  c.value96 = 5.0;
  std::memcpy(data, &c, sizeof c);
}

void PzlDefaults(DDMContext*, void* data) {
  PzlClass c{1};
  std::memcpy(data, &c, sizeof c);
}

void PztDefaults(DDMContext*, void* data) {
  PztClass c{1, 200000, 0};
  std::memcpy(data, &c, sizeof c);
}

// Reduces the page pointer to the 1 or 0 of the module init functions; size and defaults serve the
// case that the page has to be made.
int Init(DDMContext* ctx, DdmPageSlot slot, uint32_t code, uint32_t bytes, void (*defaults)(DDMContext*, void*)) {
  return FigOpenOrCreateClassPage(ctx, slot, code, bytes, defaults) ? 1 : 0;
}

}  // namespace

// These getters only look: a design without the page gives null until the matching ModuleInit has
// made it.
DataPH* PZB_Get_PzbClass() { return DDM_Open_PzbClass(DDM_SessionContext()); }
DataPH* PZL_Get_PzlClass() { return DDM_Open_PzlClass(DDM_SessionContext()); }
DataPH* PZT_GetPZTClass() { return DDM_Open_PztClass(DDM_SessionContext()); }

// Slot and page code must be the same pair as in the matching ModuleInit below, or the page made
// there would not be found here.
DataPH* DDM_Open_PzbClass(DDMContext* ctx) { return FigOpenClassPage(ctx, kDdmClassPlane, kPageCodePzbClass); }
DataPH* DDM_Open_PzlClass(DDMContext* ctx) { return FigOpenClassPage(ctx, kDdmClassPlaneLine, kPageCodePzlClass); }
DataPH* DDM_Open_PztClass(DDMContext* ctx) { return FigOpenClassPage(ctx, kDdmClassPlaneText, kPageCodePztClass); }

int PZB_ModuleInit(DDMContext* ctx) {
  return Init(ctx, kDdmClassPlane, kPageCodePzbClass, sizeof(PzbClass), PzbDefaults);
}
int PZL_ModuleInit(DDMContext* ctx) {
  return Init(ctx, kDdmClassPlaneLine, kPageCodePzlClass, sizeof(PzlClass), PzlDefaults);
}
int PZT_ModuleInit(DDMContext* ctx) {
  return Init(ctx, kDdmClassPlaneText, kPageCodePztClass, sizeof(PztClass), PztDefaults);
}
