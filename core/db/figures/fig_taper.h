// The figure taper: a teardrop on a figure line or arc where it meets a pad.
// A line's tapers (at most two) live in one figure-taper page that the line's
// taperPage field names; the page is also listed in its level's level page.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

inline constexpr uint32_t kPageCodeFigTaper = 0xA50E0;
inline constexpr uint32_t kDamCodeFigTaper = 10;
inline constexpr int16_t kFigTaperKind = 14;
inline constexpr int32_t kFigTaperBytes = 74;
inline constexpr int32_t kFigTaperSlots = 2;
inline constexpr int32_t kFigTaperPageHead = 16;
inline constexpr uint32_t kFigTaperPageBytes = 168;

// Status bits of a figure taper.
inline constexpr uint32_t kFigTaperAtFirst = 0x8000000;   // at the line's first point
inline constexpr uint32_t kFigTaperAtSecond = 0x4000000;  // at the line's second point

// Line form: 0 straight; 1 an arc that, from B to A, runs as a kind-1313 arc;
// 2 the other way.
inline constexpr int32_t kFigTaperStraight = 0;
inline constexpr int32_t kFigTaperArcCw = 1;
inline constexpr int32_t kFigTaperArcCcw = 2;

#pragma pack(push, 1)
struct FigTaperRec {
  int16_t size;  // 74
  int16_t kind;  // 14
  uint32_t status;
  int16_t level;
  int32_t lineNo;
  int32_t wholeLine;  // non-zero: the teardrop runs to the line's far end
  int32_t length;     // 0 or less: the pad's width
  int32_t lineForm;
  int32_t ax, ay;  // A: the line's far end
  int32_t bx, by;  // B: the line's end at the pad
  int32_t cx, cy;  // arc centre
  int32_t radius;
  int32_t halfLineWidth;
  int32_t padX, padY;
  int32_t halfPadWidth;
  int32_t elementNo;
};
#pragma pack(pop)
static_assert(sizeof(FigTaperRec) == kFigTaperBytes);
static_assert(offsetof(FigTaperRec, lineForm) == 22);
static_assert(offsetof(FigTaperRec, ax) == 26);
static_assert(offsetof(FigTaperRec, bx) == 34);
static_assert(offsetof(FigTaperRec, halfLineWidth) == 54);
static_assert(offsetof(FigTaperRec, elementNo) == 70);

// Fills *out (size and kind set, the element number left 0); returns out.
QNT_API FigTaperRec* DDM_MakeFmtFigTaper(DDMContext* ctx, int16_t level, int32_t lineNo, int32_t wholeLine,
                                         int32_t length, int32_t lineForm, int32_t ax, int32_t ay, int32_t bx,
                                         int32_t by, int32_t cx, int32_t cy, int32_t radius, int32_t halfLineWidth,
                                         int32_t padX, int32_t padY, int32_t halfPadWidth, uint32_t status,
                                         FigTaperRec* out);
// A new empty figure-taper page (its data), or null.
QNT_API void* DDM_CreateFigTaperPage(DDMContext* ctx);
// Stores the record on the line whose taper link is *link: an empty link gets
// a new page (listed in the level's level page). The stored record, or null
// (no page could be made, the page is missing or already holds two).
// Announces nothing: the caller reports the new taper.
QNT_API FigTaperRec* DDM_RegistorFigTaper(DDMContext* ctx, const FigTaperRec* rec, int16_t level, DAMPageNo* link);
// The stored tapers of a figure-taper page (bounded by its two slots).
QNT_API int32_t FigTaperPageCount(DDMContext* ctx, const void* page);
QNT_API FigTaperRec* FigTaperPageRecord(void* page, int32_t i);

struct DDMLHead;
// The fan of a figure taper by its line form: lines for a straight line,
// arcs for 1 to 3; none for another form, no record or a taper that gives no
// fan (a far point on the pad end, a base radius of 0). The list (null in:
// a new one when anything is added).
QNT_API DDMLHead* DDM_FigTaper2ddml(DDMContext* ctx, const FigTaperRec* taper, DDMLHead* list);
// Every taper of a figure-taper page (data) into one list, or null.
QNT_API DDMLHead* DDM_FigTaperPage2ddml(DDMContext* ctx, void* page);
// The figure-taper page the line names and its record count, or null when the
// line names none or the page is missing or empty.
QNT_API void* drcLineTaperData(DDMContext* ctx, QNFigRec line, int32_t* count);
