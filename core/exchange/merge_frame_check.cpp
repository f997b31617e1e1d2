// The checks of the other design's pages that the merge runs before it
// changes anything: every field and record its transfers read must lie in
// the page's data, names must end inside their fields, and levels, counts
// and capacities must be ones the open design can hold.
#include <algorithm>
#include <cstring>

#include "core/db/parts/part_records.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/nets/net_group.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

// Tests one page of the other design against its own byte length before its fields are used.
// MergePageFits wraps the data in a PageView, chooses the test by the page's data code and answers
// false at the first misfit. Levels of shape pages are compared with the open design's level
// table, those of board figures only with the range of the count arrays. Nothing is changed or
// reported here; the caller shows the message.
constexpr uint64_t kViaRowBytes = sizeof(QNViaTblRec);

struct PageView {
  const char* data;
  uint64_t bytes;

  // Subtracting after the first test avoids a sum that could wrap. With 100 bytes, offset 90
  // allows 10 more but not 11, and offset 101 fails at once.
  bool Has(uint64_t offset, uint64_t n) const { return offset <= bytes && n <= bytes - offset; }
  // A field outside the data reads as zero, so callers test with Has first where zero would pass
  // as a valid value.
  template <typename T>
  T Get(uint64_t offset) const {
    T v{};
    if (Has(offset, sizeof v)) std::memcpy(&v, data + offset, sizeof v);
    return v;
  }
  // A zero ends the name within its field.
  bool NameEnds(uint64_t offset, uint64_t field) const {
    return Has(offset, field) && std::memchr(data + offset, 0, field) != nullptr;
  }
  // A negative count is refused before the cast, which would turn it into a huge unsigned number.
  // A count of 0 still needs its start within the data.
  bool Records(uint64_t start, int64_t count, uint64_t recBytes) const {
    return count >= 0 && Has(start, static_cast<uint64_t>(count) * recBytes);
  }
};

int32_t LevelsInUse(const MergeRun& run) {
  const DataPH* t = DDM_Open_LevelTable(run.ctx);
  return t ? TLV_Get_Level_UseNum(t) : 0;
}

// Level 0 is refused. Without a level table no level passes, because the number in use is then 0.
bool LevelInUse(const MergeRun& run, int32_t level) {
  return level >= 1 && level <= std::min(LevelsInUse(run), kMergeLevelSlots - 1);
}

bool ViaTableFits(const PageView& v) {
  if (!v.Has(0, sizeof(ViaTableHead))) return false;
  const int32_t used = v.Get<int32_t>(offsetof(ViaTableHead, useNum));
  // Below 1024 no rows are required. From there on, rows 0 to used must be present, so 1024 needs
  // 1025 rows; the sum is widened first so it cannot overflow.
  return used < 1024 || v.Records(sizeof(ViaTableHead), int64_t{used} + 1, kViaRowBytes);
}

// Shape vias, lines, texts and planes: their records, and their level.
bool ShapePageFits(const MergeRun& run, const DataPH* h, const PageView& v) {
  uint64_t recBytes = 60;
  switch (h->dataCode) {
    case kPageCodeShapeVia: break;
    // Text falls through to share the level test of lines, while vias skip it.
    case kPageCodeShapeText: recBytes = 200; [[fallthrough]];
    case kPageCodeShapeLine:
      if (!LevelInUse(run, h->key[0].value)) return false;
      break;
    default:
      recBytes = 40;
      if (!LevelInUse(run, h->key[0].value)) return false;
  }
  if (h->max <= 0 || h->cnt <= 0 || h->cnt > h->max) return false;
  // Planes need room for their used elements, the others for their full capacity: with max 10 and
  // cnt 4 a line page needs 600 bytes, a plane page 160.
  if (h->dataCode == kPageCodeShapePlane) return v.Records(0, h->cnt, recBytes);
  return v.Records(0, h->max, recBytes);
}

// Board figure pages: count records within the data, the level one the
// counts of a merge as one part can hold.
bool BoardPageFits(const DataPH* h, const PageView& v, uint64_t first, uint64_t recBytes, bool level) {
  if (level && (h->key[0].value < 0 || h->key[0].value >= kMergeLevelSlots)) return false;
  // An empty board page passes, unlike an empty shape page.
  return h->cnt <= 0 || v.Records(first, h->cnt, recBytes);
}

}  // namespace

bool MergePageFits(const MergeRun& run, const DataPH* h, const void* data) {
  const PageView v{static_cast<const char*>(data), h->pageSize - uint64_t{kDataPHBytes}};
  switch (h->dataCode) {
    case 0x2070: return ViaTableFits(v);
    case 0x3030: {
      if (!v.Has(0, sizeof(NetGrpData)) || !v.NameEnds(offsetof(NetGrpData, netName), kNetNameBytes)) return false;
      const int32_t count = v.Get<int32_t>(offsetof(NetGrpData, count));
      return v.Get<int32_t>(offsetof(NetGrpData, netNo)) >= 0 && v.Records(sizeof(NetGrpData), count, 4);
    }
    case kPageCodeShapeIndex:
      return v.Has(0, sizeof(FmtSymShape)) && v.NameEnds(offsetof(FmtSymShape, name), kShapeNameBytes);
    case kPageCodeShape: return v.Has(0, 96) && v.NameEnds(0, kShapeNameBytes);
    case kPageCodeShapeVia:
    case kPageCodeShapeLine:
    case kPageCodeShapeText:
    case kPageCodeShapePlane: return ShapePageFits(run, h, v);
    case kPageCodeShapeInfo: {
      if (!v.Has(0, 130) || !v.NameEnds(offsetof(ShapeInfo, name), kShapeNameBytes)) return false;
      return v.Records(130, v.Get<int32_t>(offsetof(ShapeInfo, pinCount)), sizeof(ShapeInfoRow));
    }
    case kPageCodeSymPlace: {
      if (!v.Has(0, sizeof(SymPlace)) || !v.NameEnds(offsetof(SymPlace, assignName), sizeof(SymPlace::assignName)))
        return false;
      const int32_t capacity = v.Get<int32_t>(offsetof(SymPlace, capacity));
      const int32_t count = v.Get<int32_t>(offsetof(SymPlace, count));
      // The capacity, not the count, must fit behind the head: capacity 8 with count 3 needs 32
      // bytes there. Since count is at least 0 and at most capacity, a negative capacity fails
      // too.
      return count >= 0 && count <= capacity && v.Records(sizeof(SymPlace), capacity, 4);
    }
    case kPageCodeSymbol: return v.Has(0, sizeof(SymbolRec)) && v.NameEnds(offsetof(SymbolRec, partName), kSymPartNameBytes);
    case kPageCodeSymPin:
      return h->max > 0 && h->cnt > 0 && h->cnt <= h->max && v.Records(kSigPageFirstRecord, h->max, kSymPinBytes);
    case kPageCodeSymPinRec: return h->max > 0 && h->cnt > 0 && h->cnt <= h->max && v.Records(0, h->max, kPinRecBytes);
    case 0x14000: return BoardPageFits(h, v, 0, 60, false);
    case 0x24010: return BoardPageFits(h, v, 0, 60, true);
    case 0x34020: return BoardPageFits(h, v, 0, 200, true);
    // A plane page with this status bit passes without a look at its level or records.
    case 0x44030: return (h->status & 0x8000) || BoardPageFits(h, v, 0, 40, true);
    case 0xA50E0: return BoardPageFits(h, v, kSigPageFirstRecord, 74, false);
    default: return true;
  }
}
