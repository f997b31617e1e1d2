// The class pages of the plane modules: PZB (planes), PZL (plane lines) and
// PZT (plane texts, whose values the text kind's class page starts from).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodePzbClass = 0x2330;
constexpr uint32_t kPageCodePzlClass = 0x2380;
constexpr uint32_t kPageCodePztClass = 0x2390;

#pragma pack(push, 1)
// Settings of the plane commands (page data, 628 bytes). Doubles lie at
// unaligned offsets, as stored.
struct PzbClass {
  int32_t first;        // 1
  uint32_t flags4;      // bits 0 and 1 flags, bits 8-31 a field
  int32_t size8;        // 100000
  int32_t size12;       // 100000
  int32_t hatchAngle;   // given to new planes, tenths of a degree
  double value20;       // 0.3
  double value28;       // 0.3
  double value36;       // 0.5
  double value44;       // 0.5
  double value52;       // -1.0
  char name60[32];      // "設定なし"
  int32_t value92;
  double value96;       // 5.0
  int32_t value104;
  int32_t value108;
  uint32_t flags112;    // bits 0-4 flags
  int32_t value116;
  int32_t value120;
  double voidClearance[5][6];  // rows pin, via, line, fill, hole
  int32_t voidChoice;          // 0 to 4
  char reserved368[4];
  char reserved372[256];
};

struct PzlClass {
  int32_t first;  // 1
};

struct PztClass {
  int32_t first;    // 1
  int32_t value4;   // 200000
  uint32_t flags8;  // bits 0 and 1 flags, bits 8-31 a field
};
#pragma pack(pop)

static_assert(sizeof(PzbClass) == 628);
static_assert(offsetof(PzbClass, flags4) == 4);
static_assert(offsetof(PzbClass, size8) == 8);
static_assert(offsetof(PzbClass, size12) == 12);
static_assert(offsetof(PzbClass, hatchAngle) == 16);
static_assert(offsetof(PzbClass, value20) == 20);
static_assert(offsetof(PzbClass, value28) == 28);
static_assert(offsetof(PzbClass, value36) == 36);
static_assert(offsetof(PzbClass, value44) == 44);
static_assert(offsetof(PzbClass, value52) == 52);
static_assert(offsetof(PzbClass, name60) == 60);
static_assert(offsetof(PzbClass, value92) == 92);
static_assert(offsetof(PzbClass, value96) == 96);
static_assert(offsetof(PzbClass, value104) == 104);
static_assert(offsetof(PzbClass, value108) == 108);
static_assert(offsetof(PzbClass, flags112) == 112);
static_assert(offsetof(PzbClass, value116) == 116);
static_assert(offsetof(PzbClass, value120) == 120);
static_assert(offsetof(PzbClass, voidClearance) == 124);
static_assert(offsetof(PzbClass, voidChoice) == 364);
static_assert(offsetof(PzbClass, reserved368) == 368);
static_assert(offsetof(PzbClass, reserved372) == 372);
static_assert(sizeof(PzlClass) == 4);
static_assert(sizeof(PztClass) == 12);
static_assert(offsetof(PztClass, value4) == 4);
static_assert(offsetof(PztClass, flags8) == 8);

// The class page of the session's design (its header), or null.
QNT_API DataPH* PZB_Get_PzbClass();
QNT_API DataPH* PZL_Get_PzlClass();
QNT_API DataPH* PZT_GetPZTClass();

// The design's class page: cached, else the first of its code in the
// table-page list (then cached), else null.
QNT_API DataPH* DDM_Open_PzbClass(DDMContext* ctx);
QNT_API DataPH* DDM_Open_PzlClass(DDMContext* ctx);
QNT_API DataPH* DDM_Open_PztClass(DDMContext* ctx);

// Finds the class page or makes it with its defaults (cached in the
// context). 1 when the design then has the page, else 0 (the getter then
// gives null).
QNT_API int PZB_ModuleInit(DDMContext* ctx);
QNT_API int PZL_ModuleInit(DDMContext* ctx);
QNT_API int PZT_ModuleInit(DDMContext* ctx);
