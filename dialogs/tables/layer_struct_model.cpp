// The layer stack of the layer-structure view.
#include "dialogs/tables/layer_struct_model.h"

#include <algorithm>
#include <cstring>

#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Turns the flat rows of the level table into the four lists of the view, then into cell texts and
// drawn cells. BuildLayerStack sorts rows by the usage in the low four bits of levelCode and
// copies what it needs into slots, so the result does not depend on the rows staying in memory.
// The text functions return strings in column order, and the drawing functions pair string i with
// column i. The model class owns the level copy and rebuilds the stack when the copy or the box
// changes.
enum : int32_t {
  kUsageWiring = 2, kUsageResist = 3, kUsagePaste = 4, kUsageSilk = 5, kUsageDimension = 6, kUsageOutline = 7,
  kUsageArea = 8, kUsageRats = 14, kUsageWiring2 = 15,
};
// Kept in bits 4 to 7 of levelCode, above the usage: a low byte of 0x15 is a silk level (5) on the
// top side (1).
enum : int32_t { kTypeTop = 1, kTypeBottom = 2 };

LayerSlot SlotOf(const LevelRec& r) {
  LayerSlot s;
  s.layer = r.layer;
  s.level = r.number;
  // strnlen bounds the read, since a name that fills its array has no terminating zero.
  s.name = plat::FromSjis(std::string_view(r.name, strnlen(r.name, sizeof r.name)));
  s.usage = int32_t(r.levelCode & 0xF);
  s.colour = r.colour;
  return s;
}

// Slot 2, else slot 3, when empty: true when the level went in.
bool PutInSlot2Or3(LayerStackEntry& e, const LevelRec& r, int32_t flag) {
  // Level 0 marks a free slot. False means both are taken, and the caller decides what becomes of
  // the level.
  for (int k : {1, 2}) {
    if (e.slots[k].level != 0) continue;
    e.slots[k] = SlotOf(r);
    e.slots[k].flag = flag;
    return true;
  }
  return false;
}

// The level that opens an entry sits in slot 1, which gives the entry its layer; slots 2 to 4
// start empty.
LayerStackEntry NewEntry(const LevelRec& r) {
  LayerStackEntry e;
  e.layer = r.layer;
  e.slots[0] = SlotOf(r);
  return e;
}

// The surface levels of one side: for each usage in turn, the levels of that
// usage and type, sharing entries of the same layer and slot-1 usage.
std::vector<LayerStackEntry> Surface(const LevelRec* rows, int count, std::initializer_list<int32_t> usages,
                                     int32_t type) {
  std::vector<LayerStackEntry> list;
  // The order of the usages is the order of the list from top to bottom; within one usage the rows
  // keep their order.
  for (int32_t usage : usages) {
    for (int i = 0; i < count; ++i) {
      const LevelRec& r = rows[i];
      if (int32_t(r.levelCode & 0xF) != usage || int32_t((r.levelCode >> 4) & 0xF) != type) continue;
      bool taken = false;
      // An entry that is full does not end the search. Of four silk levels on one layer, the first
      // three share an entry and the fourth opens a second one, where a fifth then finds room.
      for (LayerStackEntry& e : list)
        if (e.layer == r.layer && e.slots[0].usage == usage && (taken = PutInSlot2Or3(e, r, 0))) break;
      if (!taken) list.push_back(NewEntry(r));
    }
  }
  return list;
}

std::string Number(int32_t v) { return std::to_string(v); }

// One cell: a one-column table drawn at the cell's place.
void DrawCell(plat::Dc* dc, const LBColumn& c, int kind, const std::string& text, plat::Rect cell, int32_t colour,
              const LbSysColours& sys) {
  // The width-0 entry ends the table. Cells are drawn one at a time because LBDrawColumns takes a
  // single colour per call, while a stack row can show four.
  const LBColumn one[] = {{c.width, c.alignment, c.header, kind, 0}, {0, 0, 0, 0, 0}};
  LBDrawColumns(dc, one, text.c_str(), {cell, false}, colour, sys);
}

LbSysColours OnButtonFace(LbSysColours sys) {
  // Normal cells are filled with the window colour, so replacing it puts them on grey; sys is a
  // copy and the caller's colours stay as they were.
  sys.window = kLbGrey;
  return sys;
}

}  // namespace

// Widths in characters; the level cells (2, 5, 8, 11) show their slot's colour.
const LBColumn kLayerStackColumnTable[] = {
    {5, 'C', 1742, kLbCellKey, 0},     {4, 'C', 1743, kLbCellNormal, 0}, {15, 'L', 1744, kLbCellColour, 0},
    {4, 'L', 1745, kLbCellKey, 0},     {4, 'C', 1244, kLbCellNormal, 0}, {15, 'L', 1746, kLbCellColour, 0},
    {4, 'L', 1747, kLbCellKey, 0},     {4, 'C', 1748, kLbCellNormal, 0}, {15, 'L', 1749, kLbCellColour, 0},
    {4, 'L', 1750, kLbCellKey, 0},     {4, 'L', 1751, kLbCellNormal, 0}, {15, 'L', 1752, kLbCellColour, 0},
    {0, 0, 0, 0, 0},
};
const LBColumn kLayerOuterColumnTable[] = {
    {5, 'C', 0, kLbCellKey, 0}, {4, 'C', 0, kLbCellNormal, 0}, {15, 'L', 0, kLbCellColour, 0}, {0, 0, 0, 0, 0},
};

LayerStack BuildLayerStack(const LevelRec* rows, int count, bool gbLevels) {
  LayerStack s;
  // Without rows the four lists come back empty.
  if (!rows || count <= 0) return s;
  s.top = Surface(rows, count, {kUsagePaste, kUsageSilk, kUsageResist}, kTypeTop);
  for (int i = 0; i < count; ++i) {
    const LevelRec& r = rows[i];
    if (int32_t(r.levelCode & 0xF) != kUsageWiring) continue;
    const bool negative = (r.flags & 3) == 1;
    const bool checked = (r.flags & kLevFlagDrc) != 0;
    // A level that is not negative passes whatever the box says. With the box set, a negative
    // level whose check bit is set is left out.
    if (negative && checked == gbLevels) continue;
    bool taken = false;
    for (LayerStackEntry& e : s.copper)
      if (e.layer == r.layer && (taken = PutInSlot2Or3(e, r, 0))) break;
    if (taken) continue;
    s.copper.push_back(NewEntry(r));
    // Taken from the level that opens the entry; levels joining it in slots 2 and 3 do not alter
    // the mark.
    s.copper.back().negative = negative ? 1 : 0;
  }
  // Stable, so when a layer needed a second entry, the full first one stays ahead of it.
  std::stable_sort(s.copper.begin(), s.copper.end(),
                   [](const LayerStackEntry& a, const LayerStackEntry& b) { return a.layer < b.layer; });
  // A separate pass after the copper entries are complete: plain wiring levels get slots 2 and 3
  // first, and a level whose layer has no copper entry is not listed.
  for (int i = 0; i < count; ++i) {
    const LevelRec& r = rows[i];
    const int32_t usage = int32_t(r.levelCode & 0xF);
    if (usage != kUsageWiring2 && usage != kUsageArea) continue;
    for (LayerStackEntry& e : s.copper) {
      if (e.layer != r.layer) continue;
      if (usage == kUsageWiring2) {
        // The result is not used: with both slots taken, the level is not shown.
        PutInSlot2Or3(e, r, 1);
      } else if (e.slots[3].level == 0) {
        // The first area level in row order keeps the slot; later ones on the layer are passed
        // over.
        e.slots[3] = SlotOf(r);
      }
      // Only the first entry of a layer is tried, even if a second one has free slots.
      break;
    }
  }
  // Usages in the reverse order of the top side, so that resist is next to the copper on both
  // sides.
  s.bottom = Surface(rows, count, {kUsageResist, kUsageSilk, kUsagePaste}, kTypeBottom);
  for (int32_t usage : {kUsageOutline, kUsageRats, kUsageDimension})
    for (int i = 0; i < count; ++i)
      if (int32_t(rows[i].levelCode & 0xF) == usage) s.outer.push_back(SlotOf(rows[i]));
  return s;
}

// Returns 12 strings in column order: four for slot 1 and the negative mark, three each for slots
// 2 and 3, two for the area level. Layer 3 with level 12 starts "L3", "12 ".
std::vector<std::string> LayerStackTexts(const LayerStackEntry& e, bool copper) {
  std::vector<std::string> t;
  t.push_back(e.layer ? "L" + Number(e.layer) : "  ");
  t.push_back((copper && e.layer == 0 ? std::string() : Number(e.slots[0].level)) + " ");
  t.push_back(" " + e.slots[0].name);
  t.push_back(e.negative ? " N" : "  ");
  for (int k : {1, 2}) {
    const LayerSlot& s = e.slots[k];
    t.push_back(s.level ? " " + Number(s.level) : "  ");
    t.push_back(s.name.empty() ? "  " : " " + s.name);
    t.push_back(s.flag ? " 2" : "  ");
  }
  t.push_back(e.slots[3].level ? " " + Number(e.slots[3].level) : "  ");
  t.push_back(e.slots[3].name.empty() ? "  " : " " + e.slots[3].name);
  return t;
}

std::vector<std::string> LayerOuterTexts(const LayerSlot& s) {
  // Offset of the usage's text from kStrLstOuterFirst; a usage that is neither outline nor rats
  // takes the third text.
  const int key = s.usage == kUsageOutline ? 0 : s.usage == kUsageRats ? 1 : 2;
  return {ZevLoadString(kStrLstOuterFirst + key), Number(s.level) + " ", " " + s.name};
}

void DrawLayerStackItem(plat::Dc* dc, const LayerStackEntry& e, bool copper, const plat::Rect& rect,
                        const LbSysColours& sys) {
  const std::vector<std::string> texts = LayerStackTexts(e, copper);
  // The last two columns belong to the area level, which surface entries never fill.
  const int columns = copper ? kLayerStackColumns : 10;
  plat::Rect cell = rect;
  for (int i = 0; i < columns; ++i) {
    const LBColumn& c = kLayerStackColumnTable[i];
    cell.right = cell.left + c.width * kLbCharWidth;
    // Three columns to a slot: the level cells 2, 5, 8 and 11 divide to slots 0, 1, 2 and 3.
    const int32_t colour = c.colourKind == kLbCellColour ? e.slots[i / 3].colour : 0;
    DrawCell(dc, c, c.colourKind == kLbCellColour && colour == 0 ? kLbCellNormal : c.colourKind, texts[size_t(i)], cell,
             colour, OnButtonFace(sys));
    cell.left = cell.right;
  }
}

// One colour serves the whole row here, as the third column is the only one that shows it.
void DrawLayerOuterItem(plat::Dc* dc, const LayerSlot& s, const plat::Rect& rect, const LbSysColours& sys) {
  const std::vector<std::string> texts = LayerOuterTexts(s);
  plat::Rect cell = rect;
  for (int i = 0; i < kLayerOuterColumns; ++i) {
    const LBColumn& c = kLayerOuterColumnTable[i];
    cell.right = cell.left + c.width * kLbCharWidth;
    DrawCell(dc, c, c.colourKind == kLbCellColour && s.colour == 0 ? kLbCellNormal : c.colourKind, texts[size_t(i)],
             cell, s.colour, OnButtonFace(sys));
    cell.left = cell.right;
  }
}

// ---------------------------------------------------------------- model

LayerStructModel::LayerStructModel(DDMContext* ctx, int limitLevel) : ctx_(ctx), limitLevel_(limitLevel) { Reopen(); }

// Closes the copy taken by the latest Reopen; the context itself is left to its owner.
LayerStructModel::~LayerStructModel() {
  if (levels_) DDM_CloseLevelTable(ctx_, levels_);
}

// Overwrites levels_ without closing it, so it belongs after construction or after an editor run
// that has freed the former copy.
void LayerStructModel::Reopen() {
  levels_ = static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx_));
  Build();
}

// Works on the level copy already held; nothing is read from the context again.
void LayerStructModel::SetGbLevels(bool on) {
  gbLevels_ = on;
  Build();
}

void LayerStructModel::Build() {
  // The rows lie directly behind the head in the same block, hence levels_ + 1. A negative row
  // count is taken as 0.
  stack_ = levels_ ? BuildLayerStack(reinterpret_cast<const LevelRec*>(levels_ + 1), std::max(0, levels_->levelUseNum),
                                     gbLevels_)
                   : LayerStack{};
}

}  // namespace zev
