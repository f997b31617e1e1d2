// The via and pin kind (PDV) and the common settings page (PDS): their class
// pages, the pin height, the largest pad of a via and the checks whether a
// via or pin number is in use.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodePdvClass = 0x2300;
constexpr uint32_t kPageCodePdsCommon = 0x23B0;
constexpr int32_t kViaLayerCount = 128;  // via-layer indexes 1..128

#pragma pack(push, 1)
// Settings of the via and pin commands (page data, 32 bytes).
struct PdvClass {
  int32_t first;     // 1
  char name[8];      // "*"
  int16_t value12;   // 1
  int16_t value14;   // 1
  int32_t value16;   // 254000
  int32_t value20;   // 1
  int32_t value24;   // 0
  int32_t pinHeight;  // 100000
};

// Two text fields of an option panel's group.
struct PdsGroup {
  int16_t head;
  char text1[260];
  char text2[258];
};
struct PdsTextPair {
  char text1[260];
  char text2[260];
};
// The equal-length groups' settings (data offsets 4258-4353 of PdsCommon).
// Limits in design units, 0 = not set; sort flags: bit 0 sorting on, key bit
// 16 net 3, 20 net 2, 24 net 1, 28 the row total.
struct GroupLengthSettings {
  int32_t unused4258;
  int32_t rightAlign1;     // 4262: names of column 1 flush right
  int32_t rightAlign2;     // 4266
  int32_t shortestFirst;   // 4270: 1 sorts ascending
  int32_t sortFlags;       // 4274
  int32_t currentGroup;    // 4278: 1-7
  int32_t limits[7][2];    // 4282: MIN, MAX of each group
  int32_t showLengths;     // 4338
  int32_t otherWord4342;   // another feature's word (the pair clearance)
  int32_t showNet3;        // 4346
  int32_t rightAlign3;     // 4350
};
inline constexpr uint32_t kGroupSortOn = 0x1;
inline constexpr uint32_t kGroupSortNet3 = 1u << 16, kGroupSortNet2 = 1u << 20, kGroupSortNet1 = 1u << 24,
                          kGroupSortTotal = 1u << 28;

// The stored settings of the editor's option panels (page data, 4358 bytes).
struct PdsCommon {
  PdsGroup group[5];
  int16_t reserved2600;
  int16_t value2602[5];  // 25 each
  int32_t value2612[4];  // 1 each
  int32_t value2628;     // 129
  int16_t value2632;
  PdsTextPair pair[3];
  int32_t value4194;  // 1
  int32_t value4198;
  int32_t taper[7];  // the taper panels' settings (PdsTaper, pds_taper.h)
  // The routing panels' settings.
  int32_t routeClearanceOn;  // clearance shown on the rubber band
  double routeClearanceMm;   // unaligned: read and written bytewise
  int32_t routeAutoScale;
  int32_t routeMode;  // bit 0 finish mode, 2048 added for the real-time check
  int32_t routeContrast;
  int32_t routeAngleLock;
  // The equal-length groups' settings share bytes 4258-4353 with the pair
  // clearance word at 4342, which they never touch.
  union {
    GroupLengthSettings groupLength;
    struct {
      char reserved4258[84];
      int32_t pairClearance;  // 1/100000 mm
      char reserved4346[8];
    };
  };
  int32_t taperWidth;  // the surface-mount taper width, design units
};
#pragma pack(pop)
static_assert(sizeof(PdvClass) == 32);
static_assert(offsetof(PdvClass, name) == 4);
static_assert(offsetof(PdvClass, value12) == 12);
static_assert(offsetof(PdvClass, value14) == 14);
static_assert(offsetof(PdvClass, value16) == 16);
static_assert(offsetof(PdvClass, value20) == 20);
static_assert(offsetof(PdvClass, value24) == 24);
static_assert(offsetof(PdvClass, pinHeight) == 28);
static_assert(sizeof(PdsGroup) == 520);
static_assert(offsetof(PdsGroup, text1) == 2);
static_assert(offsetof(PdsGroup, text2) == 262);
static_assert(sizeof(PdsCommon) == 4358);
static_assert(offsetof(PdsCommon, value2602) == 2602);
static_assert(offsetof(PdsCommon, value2612) == 2612);
static_assert(offsetof(PdsCommon, value2628) == 2628);
static_assert(offsetof(PdsCommon, value2632) == 2632);
static_assert(offsetof(PdsCommon, pair) == 2634);
static_assert(offsetof(PdsCommon, pair[0].text2) == 2894);
static_assert(offsetof(PdsCommon, value4194) == 4194);
static_assert(offsetof(PdsCommon, value4198) == 4198);
static_assert(offsetof(PdsCommon, taper) == 4202);
static_assert(offsetof(PdsCommon, routeClearanceOn) == 4230);
static_assert(offsetof(PdsCommon, routeClearanceMm) == 4234);
static_assert(offsetof(PdsCommon, routeAutoScale) == 4242);
static_assert(offsetof(PdsCommon, routeMode) == 4246);
static_assert(offsetof(PdsCommon, routeContrast) == 4250);
static_assert(offsetof(PdsCommon, routeAngleLock) == 4254);
static_assert(offsetof(PdsCommon, pairClearance) == 4342);
static_assert(offsetof(PdsCommon, taperWidth) == 4354);
static_assert(sizeof(GroupLengthSettings) == 96);
static_assert(offsetof(PdsCommon, groupLength) == 4258);
static_assert(offsetof(PdsCommon, groupLength.rightAlign1) == 4262);
static_assert(offsetof(PdsCommon, groupLength.rightAlign2) == 4266);
static_assert(offsetof(PdsCommon, groupLength.shortestFirst) == 4270);
static_assert(offsetof(PdsCommon, groupLength.sortFlags) == 4274);
static_assert(offsetof(PdsCommon, groupLength.currentGroup) == 4278);
static_assert(offsetof(PdsCommon, groupLength.limits) == 4282);
static_assert(offsetof(PdsCommon, groupLength.limits[6][1]) == 4334);
static_assert(offsetof(PdsCommon, groupLength.showLengths) == 4338);
static_assert(offsetof(PdsCommon, groupLength.otherWord4342) == 4342);
static_assert(offsetof(PdsCommon, groupLength.showNet3) == 4346);
static_assert(offsetof(PdsCommon, groupLength.rightAlign3) == 4350);

// Class pages of the session's design (their headers), or null.
QNT_API DataPH* PDV_Get_PdvClass();
QNT_API DataPH* PDS_Get_PdsClass();
// Find or make the class page (cached in the context); 1, or 0.
QNT_API int PDV_ModuleInit(DDMContext* ctx);
QNT_API int PDS_ModuleInit(DDMContext* ctx);
// The common settings page (its header) of the design, or null.
QNT_API DataPH* DDM_Open_PDSCommon(DDMContext* ctx);

QNT_API int32_t PDV_Get_PinHeight(const DataPH* pdvClass);
// Sets the pin height; returns it.
QNT_API int32_t PDV_Set_PinHeight(DataPH* pdvClass, int32_t height);
// Writes the initial values again. Returns 1.
QNT_API int PDV_CommonInit(DataPH* pdvClass);

// The largest outer width and the largest outer height of the via row's pads
// over its via layers (up to the first layer without a layer number); (0, 0)
// when the via number is not a row in use.
QNT_API FmtXY PDV_GetViaMaxSize(DDMContext* ctx, int32_t viaNo);

// 1 when a live figure via carries the pin number (as 16 bits), else 0.
QNT_API int DDM_SamePinNoUseCheck_Via(DDMContext* ctx, int32_t pinNo);
// 1 when a live figure via uses the via number, else 0.
QNT_API int DDM_SameViaNoUseCheck_Via(DDMContext* ctx, int32_t viaNo);
// 1 when a live pin of a placed part uses the via number, else 0.
QNT_API int DDM_SameViaNoUseCheck_Pin(DDMContext* ctx, int32_t viaNo);
// 1 when a live signal via uses the via number, else 0.
QNT_API int DDM_SameViaNoUseCheck_QVVia(DDMContext* ctx, int32_t viaNo);
