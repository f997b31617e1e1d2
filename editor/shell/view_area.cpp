// The view's area, zoom and history.
//
// NOTES ON THE DESIGN
// (1) Scales are computed in doubles: a box of zero width gives an infinite
//     scale on that side, so the other side alone decides, and a box of zero
//     size gets the zoom maximum.
// (2) The history cursor keeps its two direction flags in bits 0-1 and a
//     signed slot index above them.
#include "editor/shell/view_area.h"

#include <cmath>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#include "core/base/geometry/coordinates.h"
#include "core/base/view/view_port.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/view_widget.h"

namespace {

// Atomic, so setting and reading the limit need no lock; the other variables here are plain.
std::atomic<double> g_zoom_max{3200.0};
// The pointer is stored as given and not owned; the functions that take no state argument work on
// this one and return early while it is null.
ViewWndState* g_state = nullptr;
// The environment's zoom and centre while no design is open.
double g_zoom = 1.0;
int32_t g_cx = 0, g_cy = 0;

// The flag tells which way the last history step went. The cursor already points one slot beyond
// the area that step showed, so a turn has to correct it.
constexpr int kFwd = 1, kBack = 2;

// The right shift keeps the sign, so an index of -1 survives the packing: -1 with kFwd is stored
// as -3, and -3 >> 2 is -1 again while -3 & 3 is 1.
int HistIndex(const ViewWndState* st) { return st->historyCursor >> 2; }
int HistFlags(const ViewWndState* st) { return st->historyCursor & 3; }
void SetHist(ViewWndState* st, int index, int flags) {
  st->historyCursor = static_cast<int32_t>(static_cast<uint32_t>(index) << 2) | flags;
}

ViewArea Shown(const ViewWndState* st) { return {st->x1, st->y1, st->x2, st->y2}; }
// An area of four zeros marks an empty history slot or an unset navStart.
bool IsZero(const ViewArea& a) { return !a.x1 && !a.y1 && !a.x2 && !a.y2; }
bool Same(const ViewArea& a, const ViewArea& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The visible size is the client size in design units at zoom 1, so dividing by the zoom gives the
// size shown: 1000 units at zoom 2 show 500. The zoom must not be zero; callers see to that.
void AreaAboutCentre(ViewWndState* st, double zoom) {
  int32_t cx = 0, cy = 0;
  VIEW_EnvCenter(&cx, &cy);
  VIEW_SetArea(st, cx, cy, dtol(st->visibleWidth / zoom), dtol(st->visibleHeight / zoom));
}

// Slot 0 is the newest of eight. The ranges overlap, hence memmove, and the area in slot 7 drops
// out.
void InsertSlot0(ViewWndState* st, const ViewArea& a) {
  std::memmove(&st->history[1], &st->history[0], 7 * sizeof(ViewArea));
  st->history[0] = a;
}

}  // namespace

void VIEW_SetZoomMax(double zoom_max) {
  // A NaN read from the settings file takes the default as any value out of range does.
  const bool usable = std::isfinite(zoom_max) && zoom_max >= 200 && zoom_max <= 3200;
  g_zoom_max.store(usable ? zoom_max : 3200.0);
}
double VIEW_GetZoomMax() { return g_zoom_max.load(); }
ViewWndState* VIEW_GetState() { return g_state; }
void VIEW_SetState(ViewWndState* st) { g_state = st; }

// The fallback is used only without an environment. A zoom set while a design is open does not
// reach g_zoom, so the earlier value counts again once none is open.
double VIEW_EnvZoom() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetZoom(env) : g_zoom;
}
void VIEW_EnvSetZoom(double zoom) {
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetZoom(env, zoom);
  else g_zoom = zoom;
  BTNBAR_SetZoom(zoom);
}
void VIEW_EnvCenter(int32_t* x, int32_t* y) {
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) {
    const FmtXY c = ENV_GetCenter(env);
    *x = c.x;
    *y = c.y;
  } else {
    *x = g_cx;
    *y = g_cy;
  }
}
void VIEW_EnvSetCenter(int32_t x, int32_t y) {
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetCenter(env, FmtXY{x, y});
  else {
    g_cx = x;
    g_cy = y;
  }
}

// y1 is the upper edge and the larger value. Halves truncate and the far edge takes the remainder,
// so the size stays exact: cx 10 and w 5 give x1 8 and x2 13.
void VIEW_SetArea(ViewWndState* st, int32_t cx, int32_t cy, int32_t w, int32_t h) {
  st->x1 = cx - w / 2;
  st->x2 = cx + w - w / 2;
  st->y1 = cy + h / 2;
  st->y2 = st->y1 - h;
}

// Needs unitsPerPixel set beforehand. A zoom that is not positive is replaced by 1 for this area
// only; the environment keeps its value.
static void Sizes(ViewWndState* st, int client_w, int client_h) {
  st->clientWidth = client_w < 0 ? -client_w : client_w;
  st->clientHeight = client_h < 0 ? -client_h : client_h;
  st->visibleWidth = st->clientWidth * st->unitsPerPixel;
  st->visibleHeight = st->clientHeight * st->unitsPerPixel;
  double zoom = VIEW_EnvZoom();
  if (zoom <= 0) zoom = 1.0;
  AreaAboutCentre(st, zoom);
}

void VIEW_InitState(ViewWndState* st, int32_t units_per_pixel, int client_w, int client_h, int16_t view_mode) {
  st->unitsPerPixel = units_per_pixel;
  st->unitsPerPixelY = units_per_pixel;
  st->viewMode = view_mode;
  Sizes(st, client_w, client_h);
  std::memset(st->history, 0, sizeof st->history);
  st->navStart = {};
  st->historyCursor = 0;
  // With slot 0 equal to the shown area, VIEW_PreviousArea has nothing to do until another area is
  // shown.
  st->history[0] = Shown(st);
}

int32_t VIEW_ScreenUnitsPerPixel() {
  const MainWndState* m = MAIN_GetState();
  const int32_t mm = m && m->screenMmWidth > 0 ? m->screenMmWidth : 270;
  const int32_t px = m && m->screenWidth > 0 ? m->screenWidth : 1024;
  // Integer division drops the fraction: the default screen gives 270 * 100000 / 1024 = 26367. The
  // product fits 32 bits up to a width of 21474 mm.
  return mm * 100000 / px;
}

void VIEW_InitStateFromScreen() {
  ViewWndState* st = g_state;
  if (!st) return;
  const EnvironTable* env = ENV_Of(DDM_SessionContext());
  VIEW_InitState(st, VIEW_ScreenUnitsPerPixel(), st->clientWidth, st->clientHeight,
                 static_cast<int16_t>(env ? env->viewMode : 0));
  BTNBAR_SetZoom(VIEW_EnvZoom());
}

void VIEW_Resize(ViewWndState* st, int client_w, int client_h) {
  // Only a size of zero on both sides is ignored.
  if (client_w == 0 && client_h == 0) return;
  Sizes(st, client_w, client_h);
  // Here the new area is pushed, not the old one. The push goes to the state held by g_state,
  // whichever state was passed in.
  VIEW_PushArea(st->x1, st->y1, st->x2, st->y2);
}

void VIEW_PushArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  ViewWndState* st = g_state;
  if (!st) return;
  InsertSlot0(st, {x1, y1, x2, y2});
  // A push ends any walk through the history: with the cursor and navStart cleared, the next back
  // or forward step starts from rest.
  st->historyCursor = 0;
  st->navStart = {};
}

void VIEW_GetHistoryArea(ViewArea* out, int n) {
  // Without a state, or with a slot outside 0 to 7, the output is left untouched.
  if (g_state && n >= 0 && n < 8) *out = g_state->history[n];
}

void VIEW_ZoomArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int push) {
  ViewWndState* st = g_state;
  if (!st) return;
  if (push == 1) VIEW_PushArea(st->x1, st->y1, st->x2, st->y2);
  // The corners may come in any order; afterwards x1 is the left edge and y1 the upper one, so
  // width and height are not negative.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 < y2) std::swap(y1, y2);
  // Adding as doubles keeps two large coordinates of the same sign from overflowing.
  const int32_t cx = dtol((static_cast<double>(x1) + x2) / 2.0);
  const int32_t cy = dtol((static_cast<double>(y1) + y2) / 2.0);
  VIEW_ShowScaled(cx, cy, static_cast<double>(x2) - x1, static_cast<double>(y1) - y2);
  VIEW_Invalidate(nullptr, 1, 1);
}

void VIEW_ShowScaled(int32_t cx, int32_t cy, double w, double h) {
  ViewWndState* st = g_state;
  if (!st) return;
  const double inf = std::numeric_limits<double>::infinity();
  const double sx = w > 0 ? st->visibleWidth / w : inf;
  const double sy = h > 0 ? st->visibleHeight / h : inf;
  // The smaller scale makes the whole box fit: a visible size of 1000 x 800 over a box of 500 x
  // 200 gives 2 and 4, so 2 is used and 500 x 400 is shown. The area thus takes the window's
  // proportions, not the box's.
  const double scale = std::clamp(std::min(sx, sy), kZoomMin, VIEW_GetZoomMax());
  VIEW_EnvSetZoom(scale);
  VIEW_EnvSetCenter(cx, cy);
  VIEW_SetArea(st, cx, cy, dtol(st->visibleWidth / scale), dtol(st->visibleHeight / scale));
}

// Push is 0 because a push would shift the slots and reset the cursor in the middle of a history
// walk.
void VIEW_ShowArea(const ViewArea& a) { VIEW_ZoomArea(a.x1, a.y1, a.x2, a.y2, 0); }

void VIEW_CenteredBounds(const int32_t p[2], const int32_t c[8], int32_t out_min[2], int32_t out_max[2]) {
  const int32_t minx = std::min({c[0], c[2], c[4], c[6]}), maxx = std::max({c[0], c[2], c[4], c[6]});
  const int32_t miny = std::min({c[1], c[3], c[5], c[7]}), maxy = std::max({c[1], c[3], c[5], c[7]});
  // The corners alternate x and y. Half sizes truncate, so an odd spread loses one unit: 5 gives a
  // box 4 wide.
  const int32_t hw = (maxx - minx) / 2, hh = (maxy - miny) / 2;
  out_min[0] = p[0] - hw;
  out_min[1] = p[1] - hh;
  out_max[0] = p[0] + hw;
  out_max[1] = p[1] + hh;
}

void VIEW_ZoomStep(bool up, int rate) { VIEW_ZoomStepAt(up, rate, nullptr); }

void VIEW_ZoomStepAt(bool up, int rate, const ViewZoomAnchor* at) {
  ViewWndState* st = g_state;
  if (!st) return;
  const double zoom = VIEW_EnvZoom();
  // A step at the limit returns before the push, so repeating it does not fill the history with
  // the same area.
  if (up ? zoom == VIEW_GetZoomMax() : zoom == kZoomMin) return;
  VIEW_PushArea(st->x1, st->y1, st->x2, st->y2);
  // Down divides by the factor up multiplies with, so the two cancel: a rate of 25 takes 1 to 1.25
  // and back to 1.
  const double next = up ? std::min(zoom * (rate + 100) / 100.0, VIEW_GetZoomMax())
                         : std::max(zoom * 100.0 / (rate + 100), kZoomMin);
  int32_t before[2] = {};
  // Must be read before the zoom is set, since the mapping takes zoom and centre from the
  // environment.
  if (at) VIEW_PixelToDesign(st, at->x, at->y, &before[0], &before[1]);
  VIEW_EnvSetZoom(next);
  AreaAboutCentre(st, next);
  if (at) {
    // The centre moves by what the pointer's design point moved.
    int32_t after[2], cx = 0, cy = 0;
    VIEW_PixelToDesign(st, at->x, at->y, &after[0], &after[1]);
    VIEW_EnvCenter(&cx, &cy);
    const auto moved = [](int32_t c, int32_t from, int32_t to) {
      return static_cast<int32_t>(std::clamp<int64_t>(int64_t(c) + from - to, -kWorkAreaLimit, kWorkAreaLimit));
    };
    // With centre 1000 and a point at 1400, going from zoom 1 to 1.25 puts 1320 under the pixel.
    // The centre moves by 80 to 1080, and the pixel shows 1400 again. At the work area limit the
    // centre is clamped and the point may shift.
    VIEW_EnvSetCenter(moved(cx, before[0], after[0]), moved(cy, before[1], after[1]));
    // The area still lies about the old centre, so it is computed again.
    AreaAboutCentre(st, next);
  }
  VIEW_Invalidate(nullptr, 1, 1);
}

void VIEW_FitExtent(int32_t minx, int32_t miny, int32_t maxx, int32_t maxy) {
  ViewWndState* st = g_state;
  if (!st) return;
  VIEW_PushArea(st->x1, st->y1, st->x2, st->y2);
  // The 5 per cent is the total, half of it on each side: an extent of 1000 becomes 1050.
  const int32_t w = dtol((static_cast<double>(maxx) - minx) * 1.05);
  const int32_t h = dtol((static_cast<double>(maxy) - miny) * 1.05);
  const int32_t cx = dtol((static_cast<double>(minx) + maxx) / 2.0);
  const int32_t cy = dtol((static_cast<double>(miny) + maxy) / 2.0);
  VIEW_ShowScaled(cx, cy, w, h);
  VIEW_Invalidate(nullptr, 1, 0);
}

void VIEW_PreviousArea() {
  ViewWndState* st = g_state;
  if (!st || Same(st->history[0], Shown(st))) return;
  // Nothing is pushed, so the area being left is not recorded.
  VIEW_ShowArea(st->history[0]);
}

// A step from rest records where navigation began and inserts the shown area.
static int StartWalk(ViewWndState* st, int from_rest_index) {
  // At rest means no direction flag and an index not above 0. The shown area goes into slot 0,
  // which moves the one before it to slot 1, where a first step back begins.
  if (HistFlags(st) == 0 && HistIndex(st) <= 0) {
    if (IsZero(st->navStart)) st->navStart = Shown(st);
    InsertSlot0(st, Shown(st));
    return from_rest_index;
  }
  return HistIndex(st);
}

void VIEW_HistoryBack() {
  ViewWndState* st = g_state;
  if (!st) return;
  int index = StartWalk(st, 1);
  int flags = HistFlags(st);
  if (flags & kFwd) {
    // After a forward step the cursor is one below the shown slot, so the next older one is two
    // up. Example: two steps back show slots 1 and 2 and leave 3; forward shows 3 - 2 = 1 and
    // leaves 0; back then shows 0 + 2 = 2.
    index += 2;
    flags &= ~kFwd;
  }
  // Past the oldest slot the step shows slot 7 again.
  if (index == 8) index = 7;
  const ViewArea a = st->history[index < 0 ? 0 : index];
  // At an empty slot the view stays as it is and the cursor rests there, so another step back
  // tries the same slot.
  if (IsZero(a)) {
    SetHist(st, index, flags);
    return;
  }
  VIEW_ShowArea(a);
  if (index < 8) ++index;
  SetHist(st, index, kBack);
}

void VIEW_HistoryForward() {
  ViewWndState* st = g_state;
  if (!st) return;
  int index = StartWalk(st, -1);
  int flags = HistFlags(st);
  if (flags & kBack) {
    // The mirror of the step back: the cursor is one above the shown slot, so the next newer one
    // is two down.
    index -= 2;
    flags &= ~kBack;
  }
  // Past the newest slot the step shows slot 0 again.
  if (index == -1) index = 0;
  const ViewArea a = st->history[index > 7 ? 7 : index < 0 ? 0 : index];
  if (IsZero(a)) {
    if (index == 0) index = -1;
    SetHist(st, index, flags);
    return;
  }
  VIEW_ShowArea(a);
  if (index > -1) --index;
  SetHist(st, index, kFwd);
}

void VIEW_ScrollBy(int answer_value, int rate) {
  ViewWndState* st = g_state;
  if (!st) return;
  const int axes = answer_value & 0xFFFF, dirs = (answer_value >> 16) & 0xFFFF;
  VIEW_PushArea(st->x1, st->y1, st->x2, st->y2);
  DisplaySC sc{};
  if (!VIEW_Transform(st, &sc)) return;
  // The step is rate per cent of the client size in pixels, turned into design units: 800 pixels
  // at rate 25 move by 200 pixels' worth.
  const FmtXY step = DSP_DDtoLDz(&sc, dtol(st->clientWidth / 100.0 * rate), dtol(st->clientHeight / 100.0 * rate));
  int32_t sx = step.x, sy = step.y;
  if (st->viewMode == 1) sx = -sx;
  if (st->viewMode == 2) sy = -sy;
  int32_t dx = 0, dy = 0;
  if (axes & 1) {
    const bool plus = dirs & 1;
    // The test looks at the present edge, not the result, so one step may pass the limit; further
    // steps that way then do nothing. An answer of 0x00010003 moves both axes, x towards plus and
    // y up.
    if (plus ? st->x2 <= kWorkAreaLimit : st->x1 >= -kWorkAreaLimit) dx = plus ? sx : -sx;
  }
  if (axes & 2) {
    const bool down = dirs & 2;
    if (down ? st->y2 >= -kWorkAreaLimit : st->y1 <= kWorkAreaLimit) dy = down ? -sy : sy;
  }
  int32_t cx = 0, cy = 0;
  VIEW_EnvCenter(&cx, &cy);
  cx += dx;
  cy += dy;
  VIEW_EnvSetCenter(cx, cy);
  // The zoom does not change, so the area keeps its size and only moves.
  VIEW_SetArea(st, cx, cy, st->x2 - st->x1, st->y1 - st->y2);
  VIEW_Invalidate(nullptr, 1, 1);
}

void VIEW_Invalidate(const int32_t* rect, int erase, int now) {
  ViewWndState* st = g_state;
  plat::Hwnd view = VPT_DefaultWindow();
  if (!view) return;
  if (st) st->painting = 1;
  DisplaySC sc{};
  // Without a valid mapping both corners would come out as pixel 0,0 and only a speck would be
  // redrawn, so the whole view is invalidated instead.
  if (!rect || !st || !VIEW_Transform(st, &sc)) {
    VPT_Invalidate(view, nullptr, erase != 0);
  } else {
    int ax = 0, ay = 0, bx = 0, by = 0;
    VIEW_DesignToPixel(st, rect[0], rect[1], &ax, &ay);
    VIEW_DesignToPixel(st, rect[2], rect[3], &bx, &by);
    // The y axis is flipped, so the corners are sorted again. The margin is one pixel before and
    // two after: 10 to 20 becomes 9 to 22.
    const plat::Rect r{std::min(ax, bx) - 1, std::min(ay, by) - 1, std::max(ax, bx) + 2, std::max(ay, by) + 2};
    VPT_Invalidate(view, &r, erase != 0);
  }
  // The painting mark stays set until an immediate repaint has returned.
  if (now) VIEW_PaintNow();
  if (st) st->painting = 0;
}

bool VIEW_Transform(const ViewWndState* st, DisplaySC* out) {
  *out = DisplaySC{};
  const double zoom = VIEW_EnvZoom();
  // Written as !(zoom > 0) so that a NaN fails too. On failure the output is left in its default
  // state.
  if (!st || st->unitsPerPixel <= 0 || st->unitsPerPixelY <= 0 || !(zoom > 0)) return false;
  out->colourFlag = out->paletteFlag = 1;
  out->viewMode = st->viewMode;
  out->x1 = st->x1, out->y1 = st->y1, out->x2 = st->x2, out->y2 = st->y2;
  out->unitsX = st->unitsPerPixel;
  out->unitsY = st->unitsPerPixelY;
  VIEW_EnvCenter(&out->centreX, &out->centreY);
  out->zoom = zoom;
  return true;
}

void VIEW_PixelToDesign(const ViewWndState* st, int px, int py, int32_t* x, int32_t* y) {
  DisplaySC sc{};
  if (!VIEW_Transform(st, &sc)) {
    *x = *y = 0;
    return;
  }
  // Offsets count from the middle of the client area with y upwards: in 800 x 600, pixel (500,
  // 200) becomes (100, 100).
  const FmtXY p = DSP_DPtoLPz(&sc, px - st->clientWidth / 2, st->clientHeight / 2 - py);
  *x = p.x;
  *y = p.y;
}

void VIEW_DesignToPixel(const ViewWndState* st, int32_t x, int32_t y, int* px, int* py) {
  DisplaySC sc{};
  if (!VIEW_Transform(st, &sc)) {
    *px = *py = 0;
    return;
  }
  // The inverse of VIEW_PixelToDesign. Limiting the results to half the int range leaves room for
  // the margin VIEW_Invalidate adds.
  const FmtXY p = DSP_LPtoDPz(&sc, x, y);
  // Far points saturate; the sums stay inside int.
  *px = static_cast<int>(std::clamp<int64_t>(int64_t(p.x) + st->clientWidth / 2, INT32_MIN / 2, INT32_MAX / 2));
  *py = static_cast<int>(std::clamp<int64_t>(int64_t(st->clientHeight / 2) - p.y, INT32_MIN / 2, INT32_MAX / 2));
}
