// The check area, the check options and the part outline shapes of the
// design rule check.
//
// The check area is one run-wide box (DrcRun_State().area) that a pair check
// sets around its first item and tests every candidate second item against
// before anything is measured; these operations only compare boxes, ends and
// extents. The net check command uses them for its own clearance checks.
// The option words are copied from the check parameter page once per run.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/check/drc_records.h"

struct DRCParam;
struct DDMContext;
struct TextRec;
struct DrcFlashRec;
struct DrcFillPiece;

// A box in design units, borders inclusive.
struct DrcCheckArea {
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Option bits of DrcCheckOptions::flags (DrcOpt_Flags).
inline constexpr uint16_t kDrcOptCross = 0x1;
inline constexpr uint16_t kDrcOptTBranch = 0x2;
inline constexpr uint16_t kDrcOptOverlap = 0x4;
inline constexpr uint16_t kDrcOptNetCompare = 0x8;
inline constexpr uint16_t kDrcOptNoUnroutedPins = 0x10;
inline constexpr uint16_t kDrcOptDrill = 0x20;

// Order of the connection allowances in DrcCheckOptions::pairTolerance.
enum DrcPairTol : int {
  kDrcTolViaVia, kDrcTolViaLine, kDrcTolViaFill, kDrcTolViaPin, kDrcTolLineLine,
  kDrcTolLineFill, kDrcTolLinePin, kDrcTolFillFill, kDrcTolFillPin, kDrcTolPinPin,
  kDrcTolCount
};

// The run's option words.
struct DrcCheckOptions {
  uint16_t flags = 0;         // DrcOpt_Flags: kDrcOpt...
  int32_t signalTable = 0;    // DrcOpt_SignalTable: 1 per-net rules from the signal-line table
  int16_t ratsDelete = 0;     // DrcOpt_RatsDelete: 1 routed rats are deleted after the run
  int32_t netDigits = 0;      // DrcOpt_NetDigits: digits of net names in the net files
  int32_t pairTolerance[kDrcTolCount] = {};  // DrcPairTolerance
};

// ---- Boxes ----------------------------------------------------------------------

// The primitive's box grown by c: its ends, and for an arc (flag 0x80,
// counter-clockwise from its first end) the quadrant points it sweeps.
DrcCheckArea DrcArea_LineBox(const DRCLA& prim, int32_t c);
// The box of primitives 0 .. secondCount of the piece (its outer contour),
// each grown by c, then grown by c once more.
DrcCheckArea DrcArea_FillBox(const DrcFillPiece& piece, int32_t c);
// The box DrcArea_FillApart tests: the outer contour's box (a single full
// circle from its rightmost point), grown by g and widened by 3.
DrcCheckArea DrcArea_FillApartBox(const DrcFillPiece& piece, int32_t g);

// ---- The run-wide check area -------------------------------------------------

// area = centre +- c; 0.
int DrcArea_SetPoint(int32_t c, const DrcFlashRec* pad);
// area = the primitive's box grown by c; 0.
int DrcArea_SetLine(int32_t c, const DRCLA* prim);
// area = the text's placed box; 1.
int DrcArea_SetText(TextRec text);
// area = the outer contour's box grown by 2c; 0.
int DrcArea_SetFill(int32_t c, const DrcFillPiece* piece);
// area as given; 0.
int DrcArea_SetBox(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);

// 1 when the piece's box widened by 3 lies apart from the area, else 0.
int DrcArea_FillApart(const DrcFillPiece* piece);
// As DrcArea_FillApart with the box first grown by g.
int DrcArea_FillApartGrown(const DrcFillPiece* piece, int32_t g);
// 1 when the arc's full-circle box widened by 3 meets the area, else 0.
int DrcArea_HitFlash(DRCLA arc);
// 0 apart, 1 first end side inside, 2 second end side inside, 4 the
// segment's extent overlaps the area; w is the width (halved, truncated).
int DrcArea_HitLine(DRCLA line, int32_t w);
// The two tests above against a given area instead of the run-wide one
// (worker threads of the pair loops read the area they computed).
int DrcArea_HitFlashIn(const DrcCheckArea& a, const DRCLA& arc);
int DrcArea_HitLineIn(const DrcCheckArea& a, const DRCLA& line, int32_t w);
// 0, 1 or 2 as an end lies inside, else the crossing test against the edges.
int DrcArea_HitLineExact(DRCLA line);
// Clears bit m of primitives first .. count - 1, sets it on those that meet
// the area (arcs as full circles, lines with width w); the number marked.
int32_t DrcArea_MarkItems(int32_t w, uint32_t m, int32_t first, int32_t count, DRCLA* prims);
// Box of the primitives' ends.
void DrcArea_LinesBox(const DRCLA* prims, int32_t count, int32_t* minX, int32_t* minY, int32_t* maxX,
                      int32_t* maxY);

// ---- Options ----------------------------------------------------------------------

// Copies the option words of the parameter page into the run's options; 1.
int DrcOpt_Load(const DRCParam* param);

// ---- Part outline shapes ---------------------------------------------------------

// The placed part's outline on its outline level (layer 0: any layer) chained
// into one closed fill piece appended to 'shapes' (its source the part page,
// its part the given part index). 0 the part has no outline level, 1 a piece
// was appended, 2 an outline level exists but no closed outline was found.
int DrcPart_OutlineShape(DDMContext* ctx, int16_t layer, int32_t shapeNo, int32_t originX, int32_t originY,
                         uint32_t placement, std::vector<DrcFillPiece>* shapes, const void* partPage,
                         int32_t part);
