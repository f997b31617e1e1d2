// The geometry of pair routing: each click gives a point of the guide path
// (the centre line between two traces) and the two trace points beside it
// are computed here, each trace kept on its own side through turns, with the
// previous corner of each trace moved so that every trace segment runs
// parallel to its guide segment at the offset distance. Also the two rubber
// bands of the pair-routing requests and the settings bar's lock controls.
//
// Side angles are whole degrees times 1000 (a stored 360000 reads as 0);
// direction codes are those of Get_AngleCode16. Nothing here touches the
// design.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"

struct DDMContext;

// The crossing of the line p1 p2 with the horizontal line y = r.y
// (respectively the vertical line x = r.x), rounded; (0, 0) when there is
// none (p1 = p2, or the lines are parallel).
FmtXY SigCrossHorzLine(FmtXY p1, FmtXY p2, FmtXY r);
FmtXY SigCrossVertLine(FmtXY p1, FmtXY p2, FmtXY r);

// The first trace points beside guide point p for the traces that start at
// s1 and s2, at distance d: a[0], b[0], their side angles and the direction
// code from the starts' midpoint to p. 1.
int SigPairFirstPoints(FmtXY s1, FmtXY s2, FmtXY p, int32_t d, FmtXY* a, FmtXY* b, int32_t* sa, int32_t* sb,
                       int* code);
// The trace points beside guide point p reached from q: *a, *b, sa[k] and
// sb[k] (sa[k-1], sb[k-1] of 360000 are rewritten as 0); c is the previous
// direction code. 1.
int SigPairNextPoints(FmtXY p, FmtXY q, int32_t d, FmtXY* a, FmtXY* b, int32_t* sa, int32_t* sb, int k, int c);
// The corner points of index n-1 (n >= 2) of both traces so that the
// segments on either side run parallel to their guide segments; a corner
// whose two guide segments are parallel stays. 1.
int SigPairCornerPoints(int n, FmtXY* a, FmtXY* b, const FmtXY* g, const FmtXY* ta, const FmtXY* tb);
// The same for index 0 (n = 1): each trace's first segment keeps its
// direction from its start point s1 or s2. 1.
int SigPairFirstCornerPoints(int n, FmtXY* a, FmtXY* b, const FmtXY* g, const FmtXY* ta, const FmtXY* tb, FmtXY s1,
                             FmtXY s2);

// The band of the second pick: one line from the cursor to the target. The
// band of the routing request: four lines from the cursor to p1..p4. Wide
// (half the active line plus the clearance) when wide is set, else thin. The
// band passed in is freed; null when the block cannot be had.
RubberList* SigPairRubberLine(DDMContext* ctx, RubberList* old, int32_t wide, double clearanceMm, FmtXY target);
RubberList* SigPairRubber(DDMContext* ctx, RubberList* old, int32_t wide, double clearanceMm, FmtXY p1, FmtXY p2,
                          FmtXY p3, FmtXY p4);

// The settings bar's lock-mode button and lock-angle field on or off.
void SigPairEnableLockCtrls(int enable);
