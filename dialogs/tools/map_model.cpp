/*
 * Holds the window map's state and arithmetic apart from its widgets. A button press changes the
 * model, writes slots or switches into the design's stored page, and asks the editor through the
 * owner port to show an area; slot presses and jumps also return what the mini view must repaint.
 * Each step opens its own context on the work file and closes it at the end, so page pointers are
 * fetched anew per step. The settings model reads the same page into rows and writes them back on
 * OK.
 */
#include "dialogs/tools/map_model.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/db/figures/figure_counts.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_store.h"
#include "core/tables/level_table.h"
#include "dialogs/tables/level_table_model.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Display sets 1-20 and 21-40 in button order.
constexpr int kSetIds[kMapDisplaySets] = {1481, 1480, 1479, 1478, 1477, 1476, 1482, 1484, 1485, 1486,
                                          1487, 1488, 1489, 1490, 1491, 1492, 1493, 1494, 1495, 1496,
                                          1502, 1501, 1500, 1499, 1498, 1497, 1503, 1504, 1505, 1506,
                                          1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516};

// The bytes run blue, green, red from the top, so 0xFF0000 is blue and 0x0000FF red.
constexpr uint32_t kSlotColours[kMapSlots] = {0xFF0000, 0x0000FF, 0xFF00FF, 0x00FF00, 0xFFFF00, 0x00FFFF};

// A context on the work file for one step, closed with the scope.
struct Design {
  // A null work file leaves ctx null, and so may a failed open; users test ctx before reading.
  explicit Design(WPSHandle wf) : ctx(wf ? DDM_Open(wf) : nullptr) {}
  ~Design() {
    if (ctx) DDM_Close(ctx);
  }
  // A copy would close the same context twice.
  Design(const Design&) = delete;
  Design& operator=(const Design&) = delete;
  DDMContext* ctx;
};

// Looking up the page can therefore add one to the design, even from a plain query such as
// KeepOpen.
WindowMapPage* PageOf(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (WindowMapPage* p = DDM_Open_WindowMap(ctx)) return p;
  // A design made before the map kept its page: give it one as a new design
  // gets, so the map has its switches, slots and levels.
  return DDM_Create_WindowMap(nullptr, ctx);
}

// Views the page from its setting field on as 16-bit words in pairs: map level n has its level at
// word 2n and its colour at 2n + 1, so level 3 uses words 6 and 7. Nothing checks n; callers keep
// it within 0-7.
int16_t* LevelRun(WindowMapPage& p) {
  return reinterpret_cast<int16_t*>(reinterpret_cast<char*>(&p) + offsetof(WindowMapPage, setting));
}

}  // namespace

int MapDisplaySetId(int set) { return set >= 0 && set < kMapDisplaySets ? kSetIds[set] : -1; }

int MapDisplaySetOfId(int id) {
  const int* at = std::find(std::begin(kSetIds), std::end(kSetIds), id);
  return at == std::end(kSetIds) ? -1 : static_cast<int>(at - std::begin(kSetIds));
}

// Slots and display sets are numbered from 1 in full-width digits: id 1468 is slot index 2 and
// reads "３", id 1486 is set index 9 and reads "１０". An unknown id gives an empty text.
std::string MapButtonText(int id) {
  static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  auto wide = [](int n) {
    std::string s;
    if (n >= 10) s += kDigits[n / 10];
    return s + kDigits[n % 10];
  };
  if (id >= kMapSlotFirstId && id < kMapSlotFirstId + kMapSlots) return wide(id - kMapSlotFirstId + 1);
  if (const int s = MapDisplaySetOfId(id); s >= 0) return wide(s + 1);
  switch (id) {
    case kMapSettingsId: return "設";
    case kMapRegisterId: return "録";
    case kMapDropId: return "▼";
    case kMapBackId: return "←";
    case kMapForwardId: return "→";
    case kMapJumpId: return "即";
    case kMapRowId: return "表";
    default: return "";
  }
}

const std::vector<int>& MapButtonIds() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<int> ids = [] {
    std::vector<int> v{kMapRowId, kMapDropId, kMapBackId, kMapForwardId};
    v.insert(v.end(), std::begin(kSetIds), std::end(kSetIds));
    v.push_back(kMapRegisterId);
    for (int n = 0; n < kMapSlots; ++n) v.push_back(kMapSlotFirstId + n);
    v.push_back(kMapJumpId);
    v.push_back(kMapSettingsId);
    return v;
  }();
  return ids;
}

uint32_t MapSlotColour(int n) { return n >= 0 && n < kMapSlots ? kSlotColours[n] : 0; }

MapRect MapOrdered(MapRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// Grows the short side about the middle and never cuts anything off: 0..100 by 0..100 at 2 : 1
// becomes -50..150 by 0..100. A rectangle with top 100 and bottom 0 has height -100; at 1 : 1 the
// wanted height is 100, so both edges move by 100 and it comes back as top 0, bottom 100.
MapRect MapAdjustAspect(const MapRect& r, int a, int b) {
  // Both values are divisors below.
  if (a <= 0 || b <= 0) return r;
  // 64 bits keep the differences and products of 32-bit coordinates from overflowing.
  const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
  const int64_t wn = h * a / b, hn = w * b / a;
  MapRect out = r;
  if (w < wn) {
    out.left = static_cast<int32_t>(r.left - (wn - w) / 2);
    out.right = static_cast<int32_t>(r.right + (wn - w) / 2);
  }
  if (h < hn) {
    out = r;
    out.top = static_cast<int32_t>(r.top - (hn - h) / 2);
    out.bottom = static_cast<int32_t>(r.bottom + (hn - h) / 2);
  }
  return out;
}

// Extents 0..1000 give a half width of 525 about 500, so -25..1025. Inverted extents give negative
// half sizes and stay inverted here; MapDisplaySC orders them later.
MapRect MapAreaOf(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  const int32_t hw = static_cast<int32_t>((double(maxX) - minX) * 1.05 / 2);
  const int32_t hh = static_cast<int32_t>((double(maxY) - minY) * 1.05 / 2);
  const int32_t cx = static_cast<int32_t>((int64_t(minX) + maxX) / 2);
  const int32_t cy = static_cast<int32_t>((int64_t(minY) + maxY) / 2);
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

MapLayout LayoutMap(const MapLayoutIn& in) {
  MapLayout out;
  const int w = in.unitW, h = in.unitH;
  out.clientWidth = kMapWidth - 2 * in.frameW;
  // The mini view takes the view's proportion: with a frame 8 wide the client is 857, and at 1000
  // x 600 the height is 857 * 600 / 1000 = 514. Buttons-only, or a proportion without a width,
  // gives 0 and the button rows move to the top.
  const int miniH = in.buttonsOnly || in.a <= 0 ? 0 : static_cast<int>(int64_t(out.clientWidth) * in.b / in.a);
  out.width = kMapWidth;
  out.height = miniH + 2 * in.frameH + in.captionH + h + (in.secondRow ? h : 0) - 2;
  out.mini = {0, 0, out.clientWidth + 3, miniH};
  // The first row from the right edge leftwards.
  std::vector<int> row{kMapSettingsId, kMapJumpId};
  for (int n = kMapSlots - 1; n >= 0; --n) row.push_back(kMapSlotFirstId + n);
  row.push_back(kMapRegisterId);
  for (int s = 19; s >= 0; --s) row.push_back(MapDisplaySetId(s));
  for (int id : {kMapForwardId, kMapBackId, kMapDropId, kMapRowId}) row.push_back(id);
  for (size_t i = 0; i < row.size(); ++i) {
    // Places run by index from the right edge: with buttons 25 wide in a client of 857, settings
    // takes 832..857 and jump 807..832.
    const int right = out.clientWidth - static_cast<int>(i) * w;
    out.buttons.push_back({row[i], {right - w, miniH, right, miniH + h}});
  }
  if (in.secondRow)
    for (int s = 20; s < kMapDisplaySets; ++s) {
      // Starts four button widths in, as many as the buttons left of the first display set in the
      // row above.
      const int left = 4 * w + (s - 20) * w;
      out.buttons.push_back({MapDisplaySetId(s), {left, miniH + h, left + w, miniH + 2 * h}});
    }
  return out;
}

PixelRect MapMoved(PixelRect r) {
  // Above the edge too: a caption off the screen could not be taken again.
  if (r.top <= 0) r.bottom += 1 - r.top, r.top = 1;
  return r;
}

int16_t MapLevelOf(const WindowMapPage& p, int n) {
  // The cast only lets the shared helper be used; nothing is written.
  return LevelRun(const_cast<WindowMapPage&>(p))[2 * n];
}
int16_t MapColourOf(const WindowMapPage& p, int n) {
  return LevelRun(const_cast<WindowMapPage&>(p))[2 * n + 1];
}
void MapSetLevel(WindowMapPage& p, int n, int16_t level, int16_t colour) {
  LevelRun(p)[2 * n] = level;
  LevelRun(p)[2 * n + 1] = colour;
}
// The caller vouches for n (0-5); there is no range check here.
MapRect MapSlotOf(const WindowMapPage& p, int n) {
  return {p.areas[n][0], p.areas[n][1], p.areas[n][2], p.areas[n][3]};
}
void MapSetSlot(WindowMapPage& p, int n, const MapRect& r) {
  p.areas[n][0] = r.left, p.areas[n][1] = r.top, p.areas[n][2] = r.right, p.areas[n][3] = r.bottom;
}

// Fills the context from scratch, then prepares the device. The zoom is the smaller of the two
// fits, so the whole area shows: 800 x 400 pixels at 100 units each over an area of 160000 x
// 100000 gives 0.5 and 0.4, and 0.4 is taken.
void MapDisplaySC(DisplaySC* sc, plat::Dc* dc, int w, int h, const MapRect& area, int16_t mirror, int32_t unitsX,
                  int32_t unitsY) {
  *sc = DisplaySC{};
  sc->dc = dc;
  sc->callerOwned = 1;
  sc->colourFlag = sc->paletteFlag = 1;
  sc->viewMode = mirror;
  // Corners ordered, so a design without data (inverted extents) shows the
  // whole work area.
  const MapRect a = MapOrdered(area);
  // After ordering, bottom is the larger y, and with y upwards that is the upper edge y1 expects.
  sc->x1 = a.left, sc->y1 = a.bottom, sc->x2 = a.right, sc->y2 = a.top;
  sc->centreX = static_cast<int32_t>((int64_t(a.left) + a.right) / 2);
  sc->centreY = static_cast<int32_t>((int64_t(a.top) + a.bottom) / 2);
  sc->unitsX = std::max(unitsX, 1);
  sc->unitsY = std::max(unitsY, 1);
  const double aw = double(a.right) - a.left, ah = double(a.bottom) - a.top;
  const double zx = aw > 0 ? double(w) * sc->unitsX / aw : 0, zy = ah > 0 ? double(h) * sc->unitsY / ah : 0;
  // An area flat in one direction is fitted by the other alone, and a single point gets 1.0.
  sc->zoom = zx > 0 && zy > 0 ? std::min(zx, zy) : zx > 0 ? zx : zy > 0 ? zy : 1.0;
  // Without a device the numbers are still filled in.
  if (!dc) return;
  DSP_MapCentred(dc, w, h);
  DSP_SelectDesignPalette(dc);
  dc->SetROP2(plat::R2_MERGEPEN);
  dc->SetBkMode(plat::TRANSPARENT);
}

// In a 200 x 100 view the top left pixel 0,0 becomes logical -100,50. The halves must be taken as
// DSP_MapCentred was given them, so w and h have to match the size the picture was built with.
void MapPixelToDesign(const DisplaySC* sc, int w, int h, int px, int py, int32_t* x, int32_t* y) {
  // The centred mapping: logical x = px - w / 2, logical y = h / 2 - py.
  const FmtXY p = DSP_DPtoLPz(sc, px - w / 2, h / 2 - py);
  *x = p.x, *y = p.y;
}

void MapDrawFrame(DisplaySC* sc, const MapRect& r, plat::ColorRef colour, int rop) {
  if (!sc || !sc->dc) return;
  plat::Dc* dc = sc->dc;
  const plat::GdiObject pen = DSP_CreatePen(sc, colour == kMapFrameColour ? plat::PS_DOT : plat::PS_SOLID, 0, colour);
  const plat::GdiObject oldPen = dc->SelectObject(pen);
  const int oldBrush = dc->SelectStockObject(plat::NULL_BRUSH);
  const int oldRop = dc->SetROP2(rop);
  const int oldMode = dc->SetBkMode(plat::TRANSPARENT);
  DSP_Rectangle(sc, r.left, r.top, r.right, r.bottom);
  // Everything selected is put back, and the pen leaves the device before it is deleted, since a
  // selected pen must not be.
  dc->SetBkMode(oldMode);
  dc->SetROP2(oldRop);
  dc->SelectStockObject(oldBrush);
  dc->SelectObject(oldPen);
  plat::DeleteObject(pen);
}

// ---- The map -----------------------------------------------------------------

MapModel::MapModel(WPSHandle workFile, ViewWndState* view, int a, int b, bool secondRow, MapOwnerPort* owner)
    : workFile_(workFile), view_(view), a_(a), b_(b), secondRow_(secondRow), owner_(owner) {
  // The default writer leaves the environment alone when the design or its table is missing. It
  // holds this, so the model must stay at the address where it was built.
  storeSecondRow = [this](bool on) {
    Design d(workFile_);
    if (EnvironTable* env = d.ctx ? DDM_Open_EnvironTable(d.ctx) : nullptr) env->mapSecondRow = on ? 1 : 0;
  };
}

WindowMapPage* MapModel::Page() {
  // The context is closed again at once; the page lives in the store, so it
  // stays readable for the step that asked (UI thread, no design swap meanwhile).
  Design d(workFile_);
  return PageOf(d.ctx);
}

bool MapModel::ComputeArea() {
  Design d(workFile_);
  if (!d.ctx) return false;
  FmtXY maxPt{}, minPt{};
  // The maximum goes in before the minimum. Without a design the function has already returned and
  // the former area stays.
  FIG_AllDataCount(d.ctx, &maxPt, &minPt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  area_ = MapAreaOf(minPt.x, minPt.y, maxPt.x, maxPt.y);
  return true;
}

void MapModel::SetProportion(int a, int b) {
  // A size of 0 or less is ignored, so the last usable proportion stays in force.
  if (a > 0 && b > 0) a_ = a, b_ = b;
}

bool MapModel::ButtonsOnly() {
  WindowMapPage* p = Page();
  return p && p->collapsed != 0;
}

bool MapModel::KeepOpen() {
  WindowMapPage* p = Page();
  return p && p->mode != 0;
}

void MapModel::PressRegister() {
  // From rest the first press registers, the second switches to deleting, the third registers
  // again. The two flags are never both set by this button, and it never returns to rest; a slot
  // button does, and a jump ends deleting.
  deleting_ = register_ && !deleting_;
  register_ = !deleting_;
}

// One button does three jobs by state: deleting empties the slot; registering stores the view's
// area, and a pending frame is stored likewise; otherwise the slot's own area is recalled. Storing
// and recalling both show the area.
MapDrawing MapModel::PressSlot(int n) {
  MapDrawing draw;
  if (owner_) owner_->FocusOwner();
  WindowMapPage* page = Page();
  if (!page || n < 0 || n >= kMapSlots) return draw;
  if (deleting_) {
    deleting_ = false;
    draw.slot = n;
    // The old rectangle is read before the slot is emptied, since the mini view needs it to paint
    // it out.
    draw.oldSlot = MapSlotOf(*page, n);
    MapSetSlot(*page, n, MapRect{});
    return draw;
  }
  const MapRect candidate = register_ && owner_ ? owner_->GetArea() : frame_;
  const MapRect pending = frame_;
  // The frame is used up by this press, whatever happens to the slot below.
  frame_ = {};
  MapRect slot;
  // A registered area may look empty because the view gives its upper edge first; the aspect
  // adjustment turns it over, so it must not be rejected here.
  if (!candidate.Empty() || register_) {
    slot = MapAdjustAspect(candidate, a_, b_);
  } else {
    slot = MapSlotOf(*page, n);
  }
  // The pending frame is gone either way; the mini view erases it.
  draw.eraseFrame = !pending.Zero();
  draw.frame = pending;
  register_ = false;
  // Recalling an unused slot shows nothing and keeps the map open; the result still tells the mini
  // view to erase the frame.
  if (slot.Empty()) return draw;
  draw.slot = n;
  draw.oldSlot = MapSlotOf(*page, n);
  draw.newSlot = slot;
  MapSetSlot(*page, n, slot);
  // Read before the view moves: the page is not kept across the owner's work.
  const bool keepOpen = page->mode != 0;
  if (owner_) {
    owner_->ShowArea(slot, false);
    if (!keepOpen) owner_->PostClose();
  }
  return draw;
}

// Shows the dragged frame in the editor. While deleting it merely ends that state, and without a
// frame of some size it does nothing.
MapDrawing MapModel::Jump(bool* relayout) {
  MapDrawing draw;
  *relayout = false;
  if (owner_) owner_->FocusOwner();
  if (deleting_) {
    deleting_ = false;
    return draw;
  }
  if (frame_.Empty()) return draw;
  const MapRect adjusted = MapAdjustAspect(frame_, a_, b_);
  if (adjusted.Empty()) return draw;
  draw.eraseFrame = true;
  // The frame as drawn goes into the result before frame_ changes, because exclusive-or erases
  // only the same rectangle.
  draw.frame = frame_;
  // The widened rectangle stays pending, so a slot button pressed next stores the area just shown.
  frame_ = adjusted;
  if (owner_) owner_->ShowArea(adjusted, false);
  WindowMapPage* page = Page();
  // After the mini view was opened for one pick, the jump folds it away and the map stays open,
  // even when the page says to close after use.
  if (onePick_) {
    if (page) page->collapsed = 1;
    onePick_ = false;
    *relayout = true;
    if (owner_) owner_->FocusOwner();
  } else if (page && !page->mode && owner_) {
    owner_->PostClose();
  }
  return draw;
}

void MapModel::Drop() {
  WindowMapPage* page = Page();
  if (!page) return;
  page->collapsed = page->collapsed ? 0 : 1;
  // Set when this press has just shown the mini view, cleared when it has hidden it.
  onePick_ = page->collapsed == 0;
  if (owner_) owner_->FocusOwner();
}

void MapModel::ToggleRow() {
  secondRow_ = !secondRow_;
  if (storeSecondRow) storeSecondRow(secondRow_);
  if (owner_) owner_->FocusOwner();
}

// The view's history walk of the map: H (history) with H[0] the newest, S
// (navStart) where the walk began, the cursor's bit 0 forward, bit 1 back and
// a signed position above them.
void MapModel::Walk(int direction) {
  if (owner_) owner_->FocusOwner();
  if (!view_) return;
  ViewWndState& v = *view_;
  bool fwd = v.historyCursor & 1, back = v.historyCursor & 2;
  // The shift keeps the sign, so positions below 0 survive the packing.
  int p = v.historyCursor >> 2;
  const ViewArea shown{v.x1, v.y1, v.x2, v.y2};
  auto zero = [](const ViewArea& a) { return !a.x1 && !a.y1 && !a.x2 && !a.y2; };
  // Neither direction bit and no positive position means a new walk: the area on screen is put in
  // as H[0] and the rest moves down one, dropping the oldest. A first step back then starts at 1,
  // the newest area from before.
  if (!fwd && !back && p <= 0) {
    if (zero(v.navStart)) v.navStart = shown;
    p = direction < 0 ? 1 : -1;
    for (int i = 7; i > 0; --i) v.history[i] = v.history[i - 1];
    v.history[0] = shown;
  }
  auto send = [&](const ViewArea& a) {
    // The view keeps its upper edge in y1, so the y values are swapped into lower edge first. The
    // true flag keeps steps of the walk out of the history.
    if (owner_) owner_->ShowArea({a.x1, a.y2, a.x2, a.y1}, true);
  };
  if (direction < 0) {
    // The position is already one past the area shown, in the direction walked, so turning round
    // takes two steps. After two steps back H[2] is shown and p is 3; going forward makes it 1 and
    // shows H[1].
    if (fwd) p += 2, fwd = false;
    // Past the oldest entry the walk stays on H[7].
    if (p == 8) p = 7;
    const ViewArea a = v.history[std::clamp(p, 0, 7)];
    // An all-zero entry is an unused one: nothing is shown and the position holds, though the
    // direction is still recorded.
    if (!zero(a)) {
      send(a);
      if (p < 8) ++p;
    }
    back = true, fwd = false;
  } else {
    if (back) p -= 2, back = false;
    if (p == -1) p = 0;
    const ViewArea a = p < 0 ? v.navStart : v.history[std::min(p, 7)];
    if (!zero(a)) {
      send(a);
      if (p >= 0) --p;
    }
    fwd = true, back = false;
  }
  // Shifted as unsigned so a negative position packs cleanly: -1 with the forward bit is stored as
  // -3, and -3 >> 2 gives -1 again.
  v.historyCursor = static_cast<int32_t>(static_cast<uint32_t>(p) << 2) | (fwd ? 1 : 0) | (back ? 2 : 0);
}

void MapModel::Back() { Walk(-1); }
void MapModel::Forward() { Walk(1); }

bool MapModel::ApplyDisplaySet(int s) {
  Design d(workFile_);
  if (!d.ctx || s < 0 || s >= kMapDisplaySets) return false;
  if (owner_) owner_->FocusOwner();
  // The level table editor's own recall and write-back, so both change the
  // tables alike.
  LevelTableModel levels(d.ctx, 0);
  // A set that was never stored is refused here, before anything is recalled or written back.
  if (!levels.Ready() || !levels.CombinationStored(s)) return false;
  levels.PressCombination(s);
  levels.WriteBack(false, false);
  // Asked for after the write-back, so the redraw finds the new tables.
  if (owner_) owner_->InvalidateOwner();
  return true;
}

std::string MapModel::DisplaySetLabel(int s) {
  Design d(workFile_);
  DataPH* t = d.ctx ? DDM_Open_LevelTable(d.ctx) : nullptr;
  if (!t || s < 0 || s >= kMapDisplaySets) return "";
  // The table's head lies directly behind the common page header.
  const auto* head = reinterpret_cast<const LevelTableHead*>(reinterpret_cast<const char*>(t) + kDataPHBytes);
  const char* name = head->presets[s].name;
  // The name may fill its bytes without a terminator, so the length is bounded. Four Shift-JIS
  // bytes hold two double-byte characters.
  const std::string four(name, strnlen(name, 4));
  return plat::FromSjis(four);
}

void MapModel::StoreWindowRect(const PixelRect& r) {
  if (WindowMapPage* p = Page()) p->rect[0] = r.left, p->rect[1] = r.top, p->rect[2] = r.right, p->rect[3] = r.bottom;
}

// ---- Settings ----------------------------------------------------------------

MapSettingsModel::MapSettingsModel(WPSHandle workFile) : workFile_(workFile) {
  Design d(workFile_);
  // The empty entry 0 in both lists makes an item's index equal its level number.
  levelItems_.push_back("");
  numbers_.push_back(0);
  if (DataPH* t = d.ctx ? DDM_Open_LevelTable(d.ctx) : nullptr) {
    const int n = TLV_Get_Level_UseNum(t);
    for (int k = 1; k <= n; ++k) {
      char line[64];
      std::snprintf(line, sizeof line, "%d: ", k);
      levelItems_.push_back(line + plat::FromSjis(TLV_Get_LevelName(t, static_cast<int16_t>(k))));
      LevelRec rec{};
      TLV_Get_LevTblRec(t, static_cast<int16_t>(k), &rec);
      numbers_.push_back(rec.number);
    }
  }
  WindowMapPage* p = PageOf(d.ctx);
  // Without a page the rows and switches keep their defaults, and the level list is filled all the
  // same.
  if (!p) return;
  keepOpen = p->mode != 0;
  buttonsOnly = p->collapsed != 0;
  for (int n = 0; n < kMapLevels; ++n) {
    // A stored level outside the list shows as item 0, and OK then writes 0. Colours become items
    // by subtracting 4: 50 is item 46, while 3 or 101 falls back to colour 15, item 11.
    const int level = MapLevelOf(*p, n), colour = MapColourOf(*p, n);
    rows_[n].levelItem = level > 0 && level < static_cast<int>(levelItems_.size()) ? level : 0;
    // 100 has no item: shown unselected and kept unless the user picks one.
    rows_[n].colourItem = colour == kMapColourMax ? -1
                          : colour < kMapColourMin || colour > kMapColourMax ? kMapColourDefault - kMapColourMin
                                                                               : colour - kMapColourMin;
  }
}

std::vector<int> MapSettingsModel::ColourNumbers() {
  std::vector<int> v;
  // Stops before 100, so item i is colour i + 4 throughout, as the rows assume.
  for (int c = kMapColourMin; c < kMapColourMax; ++c) v.push_back(c);
  return v;
}

std::string MapSettingsModel::NumberText(int levelItem) const {
  // Item 0 and indexes outside the list have no number.
  if (levelItem <= 0 || levelItem >= static_cast<int>(numbers_.size())) return "";
  return std::to_string(numbers_[levelItem]);
}

bool MapSettingsModel::Write() {
  Design d(workFile_);
  WindowMapPage* p = PageOf(d.ctx);
  if (!p) return false;
  // The reverse of the constructor: item 46 is written as colour 50, and the unselected -1 as 100,
  // so an untouched 100 survives OK. The level item is stored directly, being the level number
  // itself.
  for (int n = 0; n < kMapLevels; ++n) {
    const int16_t colour =
        rows_[n].colourItem < 0 ? kMapColourMax : static_cast<int16_t>(kMapColourMin + rows_[n].colourItem);
    MapSetLevel(*p, n, static_cast<int16_t>(rows_[n].levelItem), colour);
  }
  p->mode = keepOpen ? 1 : 0;
  p->collapsed = buttonsOnly ? 1 : 0;
  return true;
}

}  // namespace zev
