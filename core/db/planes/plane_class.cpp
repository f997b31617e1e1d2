// The class pages of the plane modules: finding them, making them with their
// defaults, and the process-wide pointers the modules' getters return.
#include "core/db/planes/plane_class.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/db/figures/class_page.h"
#include "core/db/store/page_followers.h"
#include "platform/sjis.h"

namespace {

PagePointer g_pzb;  // follows its page (see page_followers.h)
PagePointer g_pzl;  // follows its page (see page_followers.h)
PagePointer g_pzt;  // follows its page (see page_followers.h)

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

int Init(DDMContext* ctx, PagePointer* pointer, DdmPageSlot slot, uint32_t code, uint32_t bytes,
         void (*defaults)(DDMContext*, void*)) {
  DataPH* page = FigOpenOrCreateClassPage(ctx, slot, code, bytes, defaults);
  pointer->Set(page);
  return page ? 1 : 0;
}

}  // namespace

DataPH* PZB_Get_PzbClass() { return static_cast<DataPH*>(g_pzb.Get()); }
DataPH* PZL_Get_PzlClass() { return static_cast<DataPH*>(g_pzl.Get()); }
DataPH* PZT_GetPZTClass() { return static_cast<DataPH*>(g_pzt.Get()); }

DataPH* DDM_Open_PzbClass(DDMContext* ctx) { return FigOpenClassPage(ctx, kDdmClassPlane, kPageCodePzbClass); }
DataPH* DDM_Open_PzlClass(DDMContext* ctx) { return FigOpenClassPage(ctx, kDdmClassPlaneLine, kPageCodePzlClass); }
DataPH* DDM_Open_PztClass(DDMContext* ctx) { return FigOpenClassPage(ctx, kDdmClassPlaneText, kPageCodePztClass); }

int PZB_ModuleInit(DDMContext* ctx) {
  return Init(ctx, &g_pzb, kDdmClassPlane, kPageCodePzbClass, sizeof(PzbClass), PzbDefaults);
}
int PZL_ModuleInit(DDMContext* ctx) {
  return Init(ctx, &g_pzl, kDdmClassPlaneLine, kPageCodePzlClass, sizeof(PzlClass), PzlDefaults);
}
int PZT_ModuleInit(DDMContext* ctx) {
  return Init(ctx, &g_pzt, kDdmClassPlaneText, kPageCodePztClass, sizeof(PztClass), PztDefaults);
}
