// The value-input parameter page: finding and creating it.
//
// NOTES ON THE DESIGN
//
// (1) The page is the whole 0x9000 bytes of the stored layout; a page found
//     shorter (an older or damaged file) is grown before the library gets it,
//     so the library never writes past it.
// (2) The check word at 36136 is always 0 in the store: the character check is
//     a function of this process, handed to the library with the page.
#include "core/db/pages/quillet_param_page.h"

#include "core/base/font/font.h"
#include "core/db/pages/table_page_find_internal.h"
#include "keyin/quillet.h"
#include "platform/screen.h"

namespace {

void FillCreationValues(void* data, void*) {
  auto* p = static_cast<QuilletParam*>(data);
  plat::ScreenSize screen = plat::PrimaryScreenSize();
  p->posX = screen.width / 3;
  p->posY = screen.height / 3;
  p->charCheckWord = 0;
}

}  // namespace

QuilletParam* DDM_Open_QuilletParam(DDMContext* ctx) {
  if (!ctx) return nullptr;
  bool cached = DDM_GetCachedPage(ctx, kDdmQuilletParam) != nullptr;
  auto* p = static_cast<QuilletParam*>(PGS_OpenCachedTable(ctx, kDdmQuilletParam, quillet::kQuilletParamPageCode,
                                                           false, quillet::kQuilletParamPageSize));
  if (p && !cached) p->charCheckWord = 0;
  return p;
}

QuilletParam* DDM_Create_QuilletParam(void*, DDMContext* ctx) {
  return static_cast<QuilletParam*>(PGS_CreateTablePage(ctx, kDdmQuilletParam, quillet::kQuilletParamPageCode,
                                                        quillet::kQuilletParamPageSize, false, FillCreationValues,
                                                        nullptr));
}

int DDM_Init_QuilletParam(DDMContext* ctx, void* instance) {
  QuilletParam* p = DDM_Open_QuilletParam(ctx);
  if (!p) p = DDM_Create_QuilletParam(instance, ctx);
  if (!p) return 0;
  QuilletInitialize(instance, p, FNT_CharLimitCheck);
  return 1;
}
