// The fill pair checks of the wiring layer and the same-net fill check.
//
// The four checks the wiring-layer pass calls (pieces of one fill set
// against each other, two fill sets against each other, part fills against
// part fills and against a fill set) are declared with the other wiring
// checks in editor/drc/drc_wiring_checks.h; they follow the clearance scheme
// of editor/drc/drc_check_pads.h and hand each pair to the fill-fill copper
// recorder.
//
// With the same-net fill option on (DrcOpt_SameNetFill), the two fill-set
// checks also measure every pair of pieces, and every piece's outline
// against itself, with the same-net fill clearance E: fills that come closer
// than E, or pinch into a neck narrower than E, become check-55 findings of
// kind 29 on both sides.
#pragma once
#include <cstdint>

#include "editor/drc/drc_records.h"

struct DDMContext;
struct DrcFillPiece;

// Check number and element kind of the same-net fill findings.
inline constexpr int32_t kDrcCheckSameNetFill = 55;

// The same-net fill clearance E in design units. The environment table has
// no field for it yet: until it does the value comes from the source set
// here (0 with none), as the settings summary's does.
void DrcChk_SetSameNetFillClearanceSource(int32_t (*source)(DDMContext* ctx));
int32_t DrcChk_SameNetFillClearance(DDMContext* ctx);

// Every outline element of A against every outline element of B with
// drcCheck_LinLin and the image's clearance: a nonzero result becomes the
// image's class (3-6 as 7), a 1 names the two elements as the image's
// items; the search ends at class 7. A class of 0 or 1 becomes 7 when the
// start of either outline lies inside the other. The class is appended
// through DrcErr_AddSameNetFill (which records 1-6); returns that append's
// result, or 0. The image is left with the class found.
int DrcChk_SameNetFillPair(DrcFillPiece* a, DrcFillPiece* b, DrcPairRec* image);

// The self check of one fill piece: the piece's plane (its source page) is
// converted again into outline primitives (arcs kept), and within each
// contour of more than two primitives every pair of non-neighbouring
// elements is measured with the plane check's pair test in zero-width mode
// and the image's clearance as reach. A conflict becomes a conflict record
// of the image and the two elements (DrcErr_AddPrimPair); the contour's first
// and last element are neighbours and never recorded, nor are two elements
// joined through one straight element or through an arc shorter than half
// the plane line's width. A plane that cannot be converted is passed over.
void DrcChk_FillSelf(DDMContext* ctx, DrcPairRec* image, DrcFillPiece* piece);

// The plane page converted on the level with the plane-line row into a fill
// piece (source the page, the outer contour's last index, the primitives,
// the level). 1, or 0 when it cannot be converted (nothing is changed then).
int DrcChk_PlaneOutline(DDMContext* ctx, const void* plane, int16_t level, int32_t planeLine, DrcFillPiece* out);

// Appends a conflict record of the pair image with markers drawn from two
// outline primitives (their flags and seven geometry words); the list's new
// count.
int32_t DrcErr_AddPrimPair(const DRCLA* a, const DRCLA* b, const DrcPairRec* image);
