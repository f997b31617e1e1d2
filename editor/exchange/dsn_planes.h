// Copper fills of the routing-tool export: their contours with arcs cut into
// chords, the per-export marks of the fills already taken, the nets of a
// level's fills, and the keepout and plane blocks of the structure section.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "editor/exchange/dsn_levels.h"
#include "editor/exchange/dsn_text.h"

// Element flags.
enum : int32_t { kDsnElemWindow = 0x100, kDsnElemContourEnd = 0x200 };

struct DsnContourElem {
  int32_t flags;  // kDsnElemWindow, kDsnElemContourEnd
  int32_t x, y;   // the start point, the one written
};
struct DsnPlaneContour {
  int32_t net;  // -1 none
  std::vector<DsnContourElem> elems;  // the outline first, then each window
};

// Forgets the fills taken; the number of live fill pages.
int32_t DsnPlaneMarksClear();
// The next fill of the level not yet taken, in page order, now taken: its
// net (-1 none) in *net and 1; 0 when none is left. Fills without points are
// taken and passed over.
int DsnPlaneNetNext(int16_t level, int32_t* net);
// The contours of the level's fills not yet taken, now taken, in page order.
// A fill that cannot be converted is left out and named (level, net by its
// name through ctx when given, first point) in the run's error list.
std::vector<DsnPlaneContour> DsnPlaneContours(plat::Hwnd owner, int16_t level, DDMContext* ctx);

// Keepouts of the chosen entries of the kind (1 Signal, 3 via keepout,
// 4 wiring keepout): fills without a net (-1 or 0) only; on the level's layer
// when allSignal is 0, on every signal layer otherwise. 0, or 3 after a
// failed write.
int DsnKeepoutsWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list, int allSignal,
                     int kind);
// The planes of the chosen Power entries with a layer: every fill with a net
// (0 included). 0, or 3 after a failed write.
int DsnPlanesWrite(DDMContext* ctx, plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list,
                   int kind);
