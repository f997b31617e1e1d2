// The physical net table of the design rule check and its merging.
//
// The groups are a union-find forest over the entries: an entry's 'group'
// links to a lower number of its group (itself at the root), the root is the
// lowest number of the group and is therefore the group number that a full
// relabelling of every entry would give, and only the root's state counts.
// A merge links the higher root under the lower one; lookups halve the path
// they walk. Links always point to lower numbers, so one pass in number order
// flattens the table. A merge thus costs a few steps instead of a scan of the
// whole table.
//
// Every entry of one group has the same state in the relabelling form too:
// a merge gives all of them the combined state, which is never 2, and only a
// lone pin has state 2, so DrcNet_Touch reaching the root changes what it
// would have changed in the entry itself.
#include "editor/drc/drc_nets.h"

#include <cstddef>

#include "core/db/figures/figure_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"

namespace {

// The table lives across runs (the net-file command reads it after the run);
// a run numbers it anew itself.
DrcPhysNetTbl g_table;

// A number that names no entry counts as no net, as a negative one does.
bool IsNet(const DrcPhysNetTbl& t, int32_t n) { return n >= 0 && n < static_cast<int32_t>(t.entries.size()); }

int32_t Root(DrcPhysNetTbl& t, int32_t n) {
  std::vector<DrcPhysNetEntry>& e = t.entries;
  while (e[n].group != n) {
    e[n].group = e[e[n].group].group;
    n = e[n].group;
  }
  return n;
}

bool HasPin(uint16_t state) { return state == kDrcNetOnePin || state == kDrcNetPinCopper; }

uint16_t CombinedState(uint16_t a, uint16_t b) {
  if (a == kDrcNetPins || b == kDrcNetPins) return kDrcNetPins;
  if (HasPin(a)) return HasPin(b) ? kDrcNetPins : kDrcNetPinCopper;
  return HasPin(b) ? kDrcNetPinCopper : kDrcNetNoPin;
}


// Sources are design records the check reads as const; the write-back is the
// one place that changes them.
QNFigRec* FigureSource(const void* source) { return static_cast<QNFigRec*>(const_cast<void*>(source)); }

}  // namespace

DrcPhysNetTbl& DrcNet_Table() { return g_table; }

void DrcNet_Reset() { g_table = DrcPhysNetTbl{}; }

int32_t DrcNet_AddPin(int16_t pinNo, int32_t logicalNet) {
  const int32_t n = static_cast<int32_t>(g_table.entries.size());
  g_table.entries.push_back({pinNo < 0 ? kDrcNetNoPin : kDrcNetOnePin, n, logicalNet});
  g_table.pinNetMax = n;
  return n;
}

int32_t DrcNet_Count() { return static_cast<int32_t>(g_table.entries.size()) - 1; }

int32_t DrcNet_PinNetMax() { return g_table.pinNetMax; }

int DrcNet_IsPinNet(int32_t n) { return n >= 0 && n <= g_table.pinNetMax ? 1 : 0; }

int DrcNet_Compare(int32_t a, int32_t b) {
  if (a < 0 || b < 0) return 1;
  if (a == b) return 0;
  if (!IsNet(g_table, a) || !IsNet(g_table, b)) return 2;
  return DrcNet_Group(a) == DrcNet_Group(b) ? 0 : 2;
}

int32_t DrcNet_New(uint16_t state) {
  const int32_t n = static_cast<int32_t>(g_table.entries.size());
  g_table.entries.push_back({state, n, -1});
  return n;
}

void DrcNet_Touch(int32_t n) {
  if (!IsNet(g_table, n)) return;
  DrcPhysNetEntry& root = g_table.entries[Root(g_table, n)];
  if (root.state == kDrcNetOnePin) root.state = kDrcNetPinCopper;
}

void DrcNet_Connect(int32_t* a, int32_t* b) {
  const bool hasA = IsNet(g_table, *a), hasB = IsNet(g_table, *b);
  if (!hasA && !hasB) {
    *a = *b = DrcNet_New(kDrcNetNoPin);
  } else if (!hasA) {
    *a = *b;
    DrcNet_Touch(*b);
  } else if (!hasB) {
    *b = *a;
    DrcNet_Touch(*a);
  } else if (*a != *b) {
    DrcNet_Merge(a, b);
  }
}

void DrcNet_Merge(int32_t* a, int32_t* b) {
  if (!IsNet(g_table, *a) || !IsNet(g_table, *b)) return;
  const int32_t ra = Root(g_table, *a), rb = Root(g_table, *b);
  if (ra == rb) return;
  std::vector<DrcPhysNetEntry>& e = g_table.entries;
  const uint16_t state = CombinedState(e[ra].state, e[rb].state);
  g_table.flat = false;
  if (rb < ra) {
    e[rb].state = state;
    e[ra].group = rb;
    *a = *b;
  } else {
    e[ra].state = state;
    e[rb].group = ra;
    *b = *a;
  }
}

// A flat table is read as it stands: the net number assignment writes final
// numbers into the groups of a flattened table.
int32_t DrcNet_Group(int32_t n) {
  if (!IsNet(g_table, n)) return -1;
  return g_table.flat ? g_table.entries[n].group : Root(g_table, n);
}

uint16_t DrcNet_State(int32_t n) {
  if (!IsNet(g_table, n)) return 0;
  return g_table.entries[g_table.flat ? n : Root(g_table, n)].state;
}

void DrcNet_Flatten() {
  if (g_table.flat) return;
  std::vector<DrcPhysNetEntry>& e = g_table.entries;
  for (size_t i = 0; i < e.size(); ++i) {
    const int32_t root = e[e[i].group].group;  // links point lower, so the parent is flat already
    e[i].group = root;
    e[i].state = e[root].state;
  }
  g_table.flat = true;
}

void DrcNet_WriteBackPad(DrcFlashRec* pad, int16_t kind, int32_t n) {
  if (!pad || DrcNet_IsPinNet(pad->net)) return;
  pad->net = n;
  if (kind != kDrcElemPin && pad->source) FigureSource(pad->source)->phNet = n;
}

void DrcNet_WriteBackLine(DRCLA* line, int16_t kind, int32_t n) {
  if (!line || DrcNet_IsPinNet(line->net)) return;
  line->net = n;
  if (kind == kDrcElemLine && line->source) FigureSource(line->source)->phNet = n;
}

void DrcNet_WriteBackFill(DrcFillPiece* fill, int16_t kind, int32_t n) {
  if (!fill || fill->prims.empty() || DrcNet_IsPinNet(fill->prims[0].net)) return;
  fill->prims[0].net = n;
  if (kind == kDrcElemPartFill || !fill->source) return;
  void* data = DAM_GetPageData(static_cast<const DataPH*>(fill->source));
  if (data) static_cast<PzbRec*>(data)->head.phNet = n;
}
