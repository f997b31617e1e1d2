// The figure line and arc kind (PDL): its class page of settings, the
// constructors and updaters of line and arc records, their extents and
// widths, and the flash records made of a figure via or a line end.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodePdlClass = 0x2310;

#pragma pack(push, 1)
// The settings of the figure-line commands (page data, 86 bytes).
struct PdlClass {
  int32_t first;          // 1
  int32_t filletSize;     // 100000
  int32_t chamferSize;    // 100000
  int32_t sizePanel1;     // 1000000
  int32_t sizePanel2;     // 100000
  int32_t taperValue20;   // 0
  int32_t taperMode;      // 0 by length, 1 by radius
  int32_t taperLength;
  int32_t taperRadius;
  int32_t taperViaNo;
  int32_t errorOutput;    // error output of the taper command
  int16_t errorLevel;     // 23
  int32_t errorLineNo;    // 1
  int32_t setting50;      // 1000000
  char reserved54[28];
  int32_t taperLineNo;    // 0
};
#pragma pack(pop)
static_assert(sizeof(PdlClass) == 86);
static_assert(offsetof(PdlClass, filletSize) == 4);
static_assert(offsetof(PdlClass, chamferSize) == 8);
static_assert(offsetof(PdlClass, sizePanel1) == 12);
static_assert(offsetof(PdlClass, sizePanel2) == 16);
static_assert(offsetof(PdlClass, taperValue20) == 20);
static_assert(offsetof(PdlClass, taperMode) == 24);
static_assert(offsetof(PdlClass, taperLength) == 28);
static_assert(offsetof(PdlClass, taperRadius) == 32);
static_assert(offsetof(PdlClass, taperViaNo) == 36);
static_assert(offsetof(PdlClass, errorOutput) == 40);
static_assert(offsetof(PdlClass, errorLevel) == 44);
static_assert(offsetof(PdlClass, errorLineNo) == 46);
static_assert(offsetof(PdlClass, setting50) == 50);
static_assert(offsetof(PdlClass, reserved54) == 54);
static_assert(offsetof(PdlClass, taperLineNo) == 82);

// Arc construction modes.
enum : int {
  kPdlArcFullCircle = 0,  // centre and radius
  kPdlArcGiven = 1,       // start, end, centre and radius as given
  kPdlArcTwoPointsLeft = 2,
  kPdlArcTwoPointsRight = 3,
  kPdlArcThreePoints = 4,  // start, end and a middle point; decides the kind
};

// The class page (its header; the settings follow the 112-byte header) of the
// session's design (design_session.h), or null.
QNT_API DataPH* PDL_Get_PdlClass();
// Finds the class page (caching it in the context) or makes it with its
// defaults. 1, or 0 when it could not be made.
QNT_API int PDL_ModuleInit(DDMContext* ctx);

// Fills a new line record (status 0, page link empty, marks 0; the element
// number is left to the insertion). Returns rec.
QNT_API QNFigRec* PDL_MakeNewQNLine(int16_t kind, QNFigRec* rec, int32_t tableNo, int32_t phNet, int32_t lgNet,
                                    int16_t pinNo, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Rewrites table number, nets, pin, length, dx, dy and the ends; the rest stays.
QNT_API QNFigRec* PDL_UpdateQNLine(QNFigRec* rec, int32_t tableNo, int32_t phNet, int32_t lgNet, int16_t pinNo,
                                   int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Fills a new arc record by mode (see the enum). Modes 0 and 4 write the
// points they compute back to the caller (mode 0 start and end, modes 2 and 3
// the centre, mode 4 centre and radius). Modes 2 to 4 return the construction's
// status in the low 16 bits (0 success; on failure the caller's points and the
// given kind stay); modes 0 and 1 return 0. Another mode returns -1 and leaves
// the record as it was.
QNT_API int PDL_MakeNewQNArc(int16_t kind, QNFigRec* rec, int32_t tableNo, int32_t phNet, int32_t lgNet,
                             int16_t pinNo, int mode, FmtXY* start, FmtXY* end, FmtXY* mid, FmtXY* centre,
                             int32_t* radius);
// The same on an existing record: status, page link, marks and element number
// stay; mode 4 rewrites the kind.
QNT_API int PDL_UpdateQNArc(QNFigRec* rec, int32_t tableNo, int32_t phNet, int32_t lgNet, int16_t pinNo, int mode,
                            FmtXY* start, FmtXY* end, FmtXY* mid, FmtXY* centre, int32_t* radius);

// The width of the record's line-table row in ctx's design. The forms without
// a design read the session's, for the UI thread and callers not yet given
// their design.
QNT_API int32_t PDL_GetLineWidth(DDMContext* ctx, const QNFigRec* rec);
QNT_API int32_t PDL_GetLineWidth(const QNFigRec* rec);
// The box of the two end points.
QNT_API void PDL_Lin_MinMaxPointGet(const QNFigRec* rec, FmtXY* min, FmtXY* max);
// The box of the arc, swept counterclockwise ((end, start) for a 1313 record).
QNT_API void PDL_Arc_MinMaxPointGet(const QNFigRec* rec, FmtXY* min, FmtXY* max);
// The record's extent grown by width / 2 + 1 on every side. Returns rect.
QNT_API MinMaxRect* PDL_GetMinMaxPoint(DDMContext* ctx, MinMaxRect* rect, const QNFigRec* rec);
QNT_API MinMaxRect* PDL_GetMinMaxPoint(MinMaxRect* rect, const QNFigRec* rec);

// The flash of a figure via on a level (on the swap level for a mirrored via
// below 1024); aperture -1 when the level has no via layer. Returns out.
QNT_API QNFigRec* PDL_FigVia2Flash(DDMContext* ctx, QNFigRec* out, const QNFigRec* via, int16_t originWord,
                                   int16_t level);
QNT_API QNFigRec* PDL_FigVia2Flash(QNFigRec* out, const QNFigRec* via, int16_t originWord, int16_t level);
// The flash of the start (atStart != 0) or end point of a figure line, its
// aperture from ctx's line table.
QNT_API QNFigRec* PDL_FigLine2Flash(QNFigRec* out, DDMContext* ctx, const QNFigRec* rec, int unused, int atStart);
