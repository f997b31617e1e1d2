// What the VIA and arc leaders label: a pin, figure VIA or signal VIA, or a
// figure arc, signal fillet or chamfer, or plane arc under the pick. The
// element is held in use from its pick until the leader is built or the
// start-point request is taken back: a figure VIA or arc and signal data by
// an edit batch, a pin (part of its part) shown selected, a plane by the
// plane edit work.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "core/editops/edit_batch.h"
#include "platform/msgbox.h"

struct DDMContext;
struct SelectObj;

struct LeaderPick {
  enum Kind : int { kNone, kPin, kHeld, kPlane };
  Kind kind = kNone;
  DataPH* page = nullptr;  // kPin
  QNFigRec* rec = nullptr;
  EditBatch held;     // kHeld: the figure VIA or arc, or the signal VIA, fillet or chamfer; kPlane: the plane
  int32_t plane = 0;  // kPlane: the page number under edit
};

// A pin, else a figure VIA, else a signal VIA at the point, marked in use;
// its via number. False when there is none.
bool LeaderPickVia(DDMContext* ctx, plat::Hwnd view, FmtXY at, LeaderPick* pick, int32_t* viaNo);
// A figure arc, else a signal fillet or chamfer corner within 3 x 3 pixels,
// else an arc side of a plane (loaded into the plane edit work, its arc
// marked), marked in use; its radius. False when there is none (a plane
// caught without an arc there is let go again).
bool LeaderPickArc(DDMContext* ctx, plat::Hwnd view, FmtXY at, LeaderPick* pick, int32_t* radius);
// Lets the element go: in use off (a held one's batch committed: reported
// let go, repainted), a plane's marked arc redrawn and the plane released
// and reported unlocked.
void LeaderRelease(DDMContext* ctx, plat::Hwnd view, LeaderPick* pick);
