// Placed parts under a point, in a box or in a polygon, tested on the view's
// device pixels (the tolerance is one pixel at the current zoom), and the
// resumable searches that step through every part a probe hits.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct DisplaySC;

// The probe: n design points mapped through the view context (identity when
// sc is null). One point hits a part whose quadrilateral holds it (border
// included); four points (a box) hit a part with a corner inside their
// bounding box (bounds included), else one whose quadrilateral meets their
// polygon; other counts above 1 hit by the polygons meeting alone; n <= 0
// hits every part.
struct PartProbe {
  int32_t n = 0;
  std::vector<FmtXY> pts;  // mapped
  const DisplaySC* sc = nullptr;
  MinMaxRect box{};  // of pts
};
PartProbe PdpSymProbe(const DisplaySC* sc, int32_t n, const FmtXY* points);
// Whether the probe hits the quadrilateral of four design corners (x, y pairs).
bool PdpSymProbeHits(const PartProbe& probe, const int32_t corners[8]);

// The next part page the points hit among the parts not deleted, in use or
// held, in the chain of part pages; restart starts a new series. Each part
// of a series is returned once, then null. Tested on the pick corners; the
// unlocked form skips locked parts.
DataPH* PdpSymSearch(const DisplaySC* sc, int restart, int32_t n, const FmtXY* points);
DataPH* PdpSymSearchUnlocked(const DisplaySC* sc, int restart, int32_t n, const FmtXY* points);
// The next part the points hit after the environment's part search position,
// round to the part at that position last (tested on the extent corners);
// the position moves to it. Repeated calls cycle through the parts there.
DataPH* PdpSymSearchResume(const DisplaySC* sc, int32_t n, const FmtXY* points);

// The mapping of the view (the one view when null) into *sc, or null when
// there is none: the searches then test in design units.
const DisplaySC* PdpSymViewMapping(plat::Hwnd view, DisplaySC* sc);

// The part page with the page number, or null.
DataPH* PdpSymPageByNo(DAMPageNo no);
