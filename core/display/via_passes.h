// The three passes over vias, pins and pads shared by the page routines and
// the painters of data under edit: pads on each via display slot, drill
// holes on each layer, thermal marks per via-layer row. What differs between
// callers (status form, lookups, flags, tools, swap rule) is described by a
// ViaKind.
#pragma once
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/display/pad_draw.h"

struct DDMContext;
struct DataPH;
struct SymbolRec;

// One via, pin or flash as the passes read it.
struct ViaItem {
  int32_t viaRow;
  int32_t x, y;
  uint32_t status;
  int32_t net;
  uint32_t lookupStatus;  // what the lookups test
};

struct ViaFlags {
  int highlight, inUse, white;
  int erase = 0;  // the second XOR flag, set only by the painters
};

enum class ViaPass { Pads, Holes, Thermals };

using ViaToolFn = int (*)(DDMContext*, DDMContext*, DisplaySC*, DrawState*, const void*);

struct ViaKind {
  bool signal;        // signal status form and signal lookups; the net page's net
  bool withInUse;     // the one-call routines set the in-use flag
  const SymbolRec* part;
  bool swap;          // a flipped part: through pins on the swap levels
  ViaFlags (*flags)(const ViaKind& k, ViaPass pass, uint32_t status);
  bool work = false;  // a command's work item: its own net; thermal rows by via-layer index
  // Painters of data under edit: flags carry the erase flag; holes drawn in
  // the hole display mode; thermal rows matched by via-layer index.
  bool paint = false;
  bool swapByStatus = false;  // status bit 15 swaps through pins' pad levels
  bool ownNet = true;         // figure records: the record's net into the state
  ViaToolFn tools[3] = {nullptr, nullptr, nullptr};  // per pass; null: the drawing selector
};

// The table part of the pad, hole and thermal lookups (via row, layer and
// data type, or via-layer row, to aperture and size), kept for one drawing
// pass (DrawState::viaSizes); the item's shown and clip tests stay per item.
struct ViaSizeMemo {
  enum Kind : int { kPad, kHole, kThermal };
  struct Entry {
    int found = 0;
    PadSize size{};
  };
  ViaSizeMemo() = default;
  ViaSizeMemo(const ViaSizeMemo&) = delete;  // 'last' points into its own map
  ViaSizeMemo& operator=(const ViaSizeMemo&) = delete;

  // What the passes read of a level in the level table, and the level of a
  // via display slot, each read once in the pass.
  struct LevelFacts {
    int16_t swapLevel;
    int16_t layer;
    uint32_t dataType;
    int32_t viaLayerIdx;
  };
  const LevelFacts& Level(DataPH* levelTable, int16_t level);
  int16_t SlotLevel(void* viaTable, int slot);
  template <typename Lookup>
  const Entry& Find(Kind kind, int32_t viaRow, int16_t layer, uint32_t type, Lookup&& lookup) {
    const Key key{kind, viaRow, layer, type};
    if (last != entries.end() && last->first == key) return last->second;
    last = entries.find(key);
    if (last == entries.end()) {
      Entry e;
      e.found = lookup(&e.size);
      last = entries.emplace(key, e).first;
    }
    return last->second;
  }

 private:
  using Key = std::tuple<int, int32_t, int16_t, uint32_t>;
  std::map<Key, Entry> entries;
  std::map<Key, Entry>::iterator last = entries.end();
  std::map<int16_t, LevelFacts> levels;
  std::map<int, int16_t> slots;
};

// The passes to run, in this order.
enum : int { kViaPassPads = 1, kViaPassHoles = 2, kViaPassThermals = 4, kViaPassAll = 7 };
// Runs the passes named in 'passes'. A null clip tests nothing. 1.
int DDM_ViaPasses(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect* clip,
                  const ViaKind& kind, const std::vector<ViaItem>& items, int passes);
// The passes of a page routine's hole flag: -1 all, 0 pads and thermal
// marks, 1 holes.
inline int DDM_ViaPassesOf(int holes) {
  return holes < 0 ? kViaPassAll : holes ? kViaPassHoles : kViaPassPads | kViaPassThermals;
}

// The largest half size of a pad, hole or thermal mark of a via row on any
// level the passes may draw it on (own or swapped); 0 when none is found.
int32_t DDM_ViaReach(DDMContext* ctx, int32_t viaRow);

struct QNFigRec;
// The name of a via or pin record (at most 13 characters) at its centre, at
// the given character height, with the current tools.
void DDM_DrawRecordName(DDMContext* ctx, DisplaySC* sc, DrawState* ds, const QNFigRec& rec, int32_t height);
