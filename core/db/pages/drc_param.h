// The check parameter page of a design (DRCParam): which checks the design
// rule check runs, where its reports go, the error limits, the connection
// tolerances and the level that receives the error marks of each level. The
// real-time check reads the page directly; editors change it through an
// editable copy: DDM_OpenDRCParam, edit, DDM_UpdateDRCParam when confirmed,
// DDM_CloseDRCParam always.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

inline constexpr uint32_t kPageCodeDRCParam = 0x23D0;
inline constexpr int kDrcOutputSlots = 5;
inline constexpr int kDrcOutputPathBytes = 260;
inline constexpr int kDrcTolerances = 10;

// Check flags.
enum : uint32_t {
  kDrcRoutingParts = 0x1, kDrcParts = 0x2, kDrcSilkResist = 0x4, kDrcProhibited = 0x8,
  kDrcCross = 0x10, kDrcTBranch = 0x20, kDrcOverlapCheck = 0x40, kDrcNetRulesFirst = 0x80,
  kDrcNetCompare = 0x100, kDrcNoUnroutedPins = 0x200, kDrcDrill = 0x400, kDrcDeleteRats = 0x800,
  kDrcCommonLevel = 0x1000, kDrcDefinedVias = 0x2000, kDrcFloating = 0x4000, kDrcBroken = 0x8000,
  kDrcHatching = 0x10000, kDrcNoDuplicatePins = 0x20000, kDrcSameNetPinVia = 0x40000,
  kDrcNoHoleCheck = 0x80000, kDrcStopOnFillError = 0x100000, kDrcSameNetFill = 0x200000,
  kDrcNoDefinedViaCorrection = 0x400000, kDrcSolidConduction = 0x800000,
};
// The flags a new or reset page has; the two "kept" flags keep their value.
inline constexpr uint32_t kDrcDefaultFlags = 0x0034D473;
inline constexpr uint32_t kDrcKeptFlags = kDrcNoDefinedViaCorrection | kDrcSolidConduction;

// Output slots.
enum : int { kDrcOutErrors, kDrcOutNet, kDrcOutIndex, kDrcOutEmptyPins, kDrcOutLineLength };

#pragma pack(push, 1)
struct DrcOutputSlot {
  int32_t on;
  char path[kDrcOutputPathBytes];  // as the design file gave it; the check treats it as a default
};

// The level on which the error marks of a checked level are drawn.
struct DrcLevelEntry {
  int32_t level;
  int16_t errorLevel;
};

struct DRCParam {
  int32_t errorMax;        // 0
  int32_t errorCount;      // 4
  int32_t errorLine;       // 8: line-table row (1-based) of error marks
  int32_t netListDigits;   // 12
  int32_t lineLenMin;      // 16
  uint32_t flags;          // 20
  int16_t commonErrorLevel;      // 24
  int16_t netCompareErrorLevel;  // 26
  DrcOutputSlot outputs[kDrcOutputSlots];  // 28
  int32_t tolerance[kDrcTolerances];       // 1348: VIA-VIA ... pin-pin
  int32_t entryCount;      // 1388
  int32_t capacity;        // 1392
  DrcLevelEntry entries[1];  // 1396: capacity entries
};
#pragma pack(pop)

inline constexpr uint32_t kDrcFixedBytes = 1396;

static_assert(sizeof(DrcOutputSlot) == 264);
static_assert(sizeof(DrcLevelEntry) == 6);
static_assert(offsetof(DRCParam, flags) == 20);
static_assert(offsetof(DRCParam, commonErrorLevel) == 24);
static_assert(offsetof(DRCParam, netCompareErrorLevel) == 26);
static_assert(offsetof(DRCParam, outputs) == 28);
static_assert(offsetof(DRCParam, tolerance) == 1348);
static_assert(offsetof(DRCParam, entryCount) == 1388);
static_assert(offsetof(DRCParam, capacity) == 1392);
static_assert(offsetof(DRCParam, entries) == kDrcFixedBytes);

// The bytes of a page or copy with room for 'capacity' level entries.
constexpr uint32_t DrcParamBytes(int32_t capacity) { return kDrcFixedBytes + 6 * static_cast<uint32_t>(capacity); }

// The design's page (cached in the context), or null when it has none.
QNT_API DRCParam* DDM_Open_DRCParam(DDMContext* ctx);
// The editable copy (kept by the context; a second call gives the same copy),
// its entries in use sorted by level. Null without a page, for capacity 0, or
// when the heap fails (after its message).
QNT_API DRCParam* DDM_OpenDRCParam(DDMContext* ctx);
// Writes a copy from DDM_OpenDRCParam back: the fixed part with the entry
// count, and the entries; the page keeps its own capacity. Returns 1 (also
// without a page).
QNT_API int DDM_UpdateDRCParam(DDMContext* ctx, const DRCParam* copy);
// Forgets and frees the copy. MemFree's result.
QNT_API int DDM_CloseDRCParam(DDMContext* ctx, DRCParam* copy);
// At design initialisation: the design's page, created when missing with
// room for one entry per level in use. 1 when the page exists, else 0.
QNT_API int DDM_Init_DRCParam(DDMContext* ctx);
// Re-sizes the page to the levels now in use (its number stays) and returns
// every setting to its default: what a level edit that changes the count
// needs. The page, or null (no page, or the store is full: the page then
// stays as it was).
QNT_API DRCParam* DDM_ReSize_FmtDrcTable(DDMContext* ctx);
