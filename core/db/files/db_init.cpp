// Database initialisation, run on an empty store for a new design, on the
// design the work file still holds, and after every load of a design file or
// template and every pack.
//
// NOTES ON THE DESIGN
//
// (1) The steps run in the fixed order of kSteps: later modules read pages
//     the earlier ones made (the check parameters size themselves by the
//     level table; the grid object lives in the system table).
// (2) Each step finds its page or makes it with its defaults; a step that
//     fails changes nothing else, and the result of every step is ignored, so
//     a file written before a page existed still loads.
// (3) The module pointers are process-wide: the design initialised last is
//     the one the accessors serve.
//
#include "core/db/files/db_init.h"

#include "core/db/pages/environ_table.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/via_kind.h"
#include "core/db/files/record_marks.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/inner_table.h"
#include "core/db/pages/quillet_param_page.h"
#include "core/db/pages/window_map_page.h"
#include "core/db/parts/part_class.h"
#include "core/db/planes/plane_class.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/rule_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "core/tables/work_list.h"

namespace {

using InitStep = int (*)(DDMContext* ctx, void* instance);

// The order of initialisation (page code of each step's page in the comment).
constexpr InitStep kSteps[] = {
    [](DDMContext* c, void*) { return SYS_ModuleInit(c, 0); },  // 1  0x2000, and the grid object
    [](DDMContext* c, void*) { return WIN_ModuleInit(c, 0); },  // 2  0x2010
    [](DDMContext* c, void*) { return ENV_Initialize(c); },     // 3  0x2100
    [](DDMContext* c, void*) { return TSZ_ModuleInit(c, 0); },  // 4  0x2040
    [](DDMContext* c, void*) { return TLV_ModuleInit(c, 0); },  // 5  0x2030
    [](DDMContext* c, void*) { return TLL_ModuleInit(c, 0); },  // 6  0x2080
    [](DDMContext* c, void*) { return TTL_ModuleInit(c, 0); },  // 7  0x20A0
    [](DDMContext* c, void*) { return TPL_ModuleInit(c, 0); },  // 8  0x2090
    [](DDMContext* c, void*) { return TDV_ModuleInit(c, 0); },  // 9  0x2060
    [](DDMContext* c, void*) { return TVT_ModuleInit(c, 0); },  // 10 0x2070
    [](DDMContext* c, void*) { return THL_ModuleInit(c, 0); },  // 11 0x2050
    [](DDMContext* c, void*) { return TRL_ModuleInit(c, 0); },  // 12 0x20B0
    [](DDMContext* c, void*) { return DDM_Init_InnerTable(c); },  // 13 0x20D0
    [](DDMContext* c, void*) { return PDV_ModuleInit(c); },     // 14 0x2300
    [](DDMContext* c, void*) { return PZL_ModuleInit(c); },     // 15 0x2380
    [](DDMContext* c, void*) { return PDL_ModuleInit(c); },     // 16 0x2310
    [](DDMContext* c, void*) { return PZB_ModuleInit(c); },     // 17 0x2330
    [](DDMContext* c, void*) { return PZT_ModuleInit(c); },     // 18 0x2390
    [](DDMContext* c, void*) { return PDT_ModuleInit(c); },     // 19 0x23A0
    [](DDMContext* c, void*) { return PDP_ModuleInit(c); },     // 20 0x2350
    [](DDMContext* c, void*) { return PDS_ModuleInit(c); },     // 21 0x23B0
    [](DDMContext* c, void*) { return DDM_Init_DRCParam(c); },  // 22 0x23D0
    [](DDMContext* c, void* i) { return DDM_Init_QuilletParam(c, i); },  // 23 0x20E0
    [](DDMContext* c, void*) { return WRK_ModuleInit(c, 0); },  // 24 0x1050
    [](DDMContext* c, void* i) { return DDM_Init_WindowMap(c, i); },  // 25 0x20F0
};

int RunSteps(DDMContext* ctx, void* instance) {
  if (!ctx) return 1;
  for (InitStep step : kSteps) step(ctx, instance);
  return 1;
}

}  // namespace

int DDM_Initialize(DDMContext* ctx, void* instance) {
  RunSteps(ctx, instance);
  if (ctx) DDM_ResetRecordMarks(ctx);
  return 1;
}

int DDM_InitializeChild(DDMContext* ctx, void* instance) {
  RunSteps(ctx, instance);
  if (ctx) DDM_ResetRecordMarksChild(ctx);
  return 1;
}
