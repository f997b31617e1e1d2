// Part pins and shape primitives: the allocators of the QN-form pages, the
// counts and pin-number walks of a shape, and the operations on a part's pins.
//
// NOTES ON THE DESIGN
//
// (1) Pages of the kinds 96 to 102 are reached only through their kind and
//     key chains: the shape key (or part key) stands in key 4 of every page
//     of one shape (or part).
// (2) A page holds as many records as its capacity says; a count read from
//     a design file is never trusted beyond the page's bytes (PdpRecCount).
// (3) The two pin-number walks keep their position process-wide, one walk of
//     each kind at a time; a first call resets it.
#include "core/db/parts/part_pages.h"

#include <cmath>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/planes/plane_record.h"
#include "core/db/figures/text_record.h"
#include "core/nets/sym_pages_internal.h"
#include "core/select/select_obj.h"

namespace {

// Upper end of the doubling in PDP_PageSizeFor; any size up to it fits an int32_t.
constexpr int32_t kMaxPageBytes = 1 << 30;

// Common end of the page allocators. A size of 0, which PDP_PageSizeFor returns for too many
// records, gives null here, so callers need no test of their own. The page starts with no records:
// max is its capacity, and whoever fills it must set cnt.
DataPH* NewPage(int kind, int32_t size, int32_t recBytes, int16_t key1, int32_t key3, int32_t key4) {
  if (size <= 0) return nullptr;
  int16_t serial = 0;
  DataPH* h = dam_AppendPage(kind, size, key1, 0, key3, key4, &serial);
  if (!h) return nullptr;
  h->status = 0;
  h->cnt = 0;
  for (int32_t& a : h->area) a = 0;
  h->max = recBytes > 0 ? (size - int32_t(kDataPHBytes)) / recBytes : 1;
  return h;
}

// Takes the next key of the part class page (post-increment); -1 without one.
int32_t TakeKey(bool shape) {
  // Shapes and parts count separately, so a shape and a part can have the same key. A key is used
  // up even when the page allocation after it fails, which leaves a gap in the numbers.
  DataPH* c = PDP_Get_PdpClass();
  if (!c) return -1;
  PdpClass* pc = PdpRecords<PdpClass>(c);
  return shape ? pc->nextShapeKey++ : pc->nextPartKey++;
}

DataPH* Keyed(int kind, int32_t size) {
  int32_t key = TakeKey(kind == kKindShape);
  if (key < 0) return nullptr;
  DataPH* h = NewPage(kind, size, 0, 0, 0, key);
  if (h) h->max = 1;
  return h;
}

}  // namespace

// The angle goes in as thousandths of a degree: 90 degrees is 90000 in bits 8-31. The mask cuts a
// negative angle to 24 bits, and its sign comes back when the word is shifted down as a signed
// number.
PlaceFlags PDP_PlacementWord(const PdpPlacement& p) {
  PlaceFlags w = (PlaceFlags(dtol(p.angle * 1000.0)) & 0xFFFFFFu) << 8;
  if (p.mirrorY) w |= kPlaceMirrorY;
  if (p.mirrorX) w |= kPlaceMirrorX;
  return w;
}

// The comparison is strict, so the page chosen has at least one record free beyond n: a page with
// room for 100 serves 99 at most. A negative n counts as 0, and 0 comes back when even the largest
// page is too small.
int32_t PDP_PageSizeFor(int32_t n, int32_t recBytes) {
  if (n < 0) n = 0;
  for (int64_t size = kPdpSmallPage; size <= kMaxPageBytes; size *= 2)
    if (n < (size - int64_t(kDataPHBytes)) / recBytes) return int32_t(size);
  return 0;
}

DataPH* PDP_AllocNewDataArea_Shp() { return Keyed(kKindShape, kPdpSmallPage); }
DataPH* PDP_AllocNewDataArea_Sym() { return Keyed(kKindSymbol, kPdpSymbolPage); }

// n only chooses the page size; the record count of the new page is still 0.
DataPH* PDP_AllocNewDataArea_Pin(int32_t partKey, int32_t n) {
  return NewPage(kKindSymPin, PDP_PageSizeFor(n, 60), 60, 0, 0, partKey);
}
DataPH* PDP_AllocNewDataArea_ShpVia(int32_t shapeKey, int32_t n) {
  return NewPage(kKindShapeVia, PDP_PageSizeFor(n, 60), 60, 0, 0, shapeKey);
}
DataPH* PDP_AllocNewDataArea_ShpLin(int16_t level, int32_t shapeKey, int32_t n) {
  return NewPage(kKindShapeLine, PDP_PageSizeFor(n, 60), 60, level, 0, shapeKey);
}
DataPH* PDP_AllocNewDataArea_ShpTxt(int16_t level, int32_t shapeKey, int32_t n) {
  return NewPage(kKindShapeText, PDP_PageSizeFor(n, int32_t(sizeof(TextRec))), int32_t(sizeof(TextRec)), level, 0,
                 shapeKey);
}
// Each outline takes its points plus one more record: an outer of 4 with holes of 3 and 5 needs 5
// + 4 + 6 = 15. Without holeSizes the holes are not counted.
DataPH* PDP_AllocNewDataArea_ShpPln(int16_t level, int32_t key3, int32_t shapeKey, int32_t outerSize,
                                    int32_t holeCount, const int32_t* holeSizes) {
  int64_t r = int64_t(outerSize) + 1;
  for (int32_t i = 0; i < holeCount && holeSizes; ++i) r += int64_t(holeSizes[i]) + 1;
  // The sum is kept in 64 bits and tested before it is narrowed, so large hole sizes cannot wrap
  // into a small page.
  if (r > kMaxPageBytes / 40) return nullptr;
  return PDP_AllocNewDataArea_ShpPln2(level, key3, shapeKey, int32_t(r));
}
DataPH* PDP_AllocNewDataArea_ShpPln2(int16_t level, int32_t key3, int32_t shapeKey, int32_t records) {
  return NewPage(kKindShapePlane, PDP_PageSizeFor(records, 40), 40, level, key3, shapeKey);
}

// ---- Counts and walks --------------------------------------------------------

namespace {

// Adds up over every page of the key, as the records of one shape may be spread over several
// pages.
template <typename Rec>
int32_t CountLive(int kind, int32_t key) {
  int32_t n = 0;
  PdpForEachKeyPage(kind, key, [&](DataPH* p) {
    Rec* r = PdpRecords<Rec>(p);
    for (int32_t i = 0, c = PdpRecCount(p, sizeof(Rec)); i < c; ++i)
      if (!(r[i].status & kPdpDeleted)) ++n;
  });
  return n;
}

// A plane has a page to itself, so its deleted mark and its pad mark stand in the page status, not
// in the records.
bool PlaneLive(const DataPH* p) { return !(p->status & kShapePlaneDeleted); }

// The pin number is read from the head in the first record; a page without records gives -1.
int16_t PlanePinNo(DataPH* p) {
  return PdpRecCount(p, 40) > 0 ? PdpRecords<PzbRec>(p)->head.pinNo : int16_t(-1);
}

// Walk positions: the line walk's page and record, the plane walk's page.
DAMPageNo g_linPage = 0;
// Has a meaning only while g_linPage is not 0.
int32_t g_linIndex = 0;
DAMPageNo g_plnPage = 0;

// The walks store a page number, not a pointer, and look it up again in the chain of the key. A
// page that has left the chain, or a walk continued with another key, gives null and so ends the
// walk.
DataPH* PageOf(DAMPageNo no, int kind, int32_t key) {
  for (DataPH* p = PdpFirstKeyPage(kind, key); p; p = dam_PrevPage(p, kind, 4, key))
    if (p->pageNo == no) return p;
  return nullptr;
}

// Searches from record `from` of page p, then whole pages: the loop step resets from to 0. A hit
// is stored as the new walk position. At the end the stored page becomes 0, so a further next call
// returns null, and *index is left alone.
DataPH* LinWalk(DataPH* p, int32_t from, int32_t key, int32_t pinNo, int32_t* index) {
  for (; p; p = dam_PrevPage(p, kKindShapeLine, 4, key), from = 0) {
    QNFigRec* r = PdpRecords<QNFigRec>(p);
    for (int32_t i = from, c = PdpRecCount(p, 60); i < c; ++i) {
      // Only lines marked as pin pads count; other lines of the shape are passed over whatever
      // their pin number.
      if ((r[i].status & kPdpDeleted) || !(r[i].status & kPdpPinPad) || r[i].pinNo != int16_t(pinNo)) continue;
      g_linPage = p->pageNo;
      g_linIndex = i;
      if (index) *index = i;
      return p;
    }
  }
  g_linPage = 0;
  return nullptr;
}

// The plane version of LinWalk. A page is one plane, so the page number alone is the position.
DataPH* PlnWalk(DataPH* p, int32_t key, int32_t pinNo) {
  for (; p; p = dam_PrevPage(p, kKindShapePlane, 4, key)) {
    if (PlaneLive(p) && (p->status & kShapePlanePad) && PlanePinNo(p) == pinNo) {
      g_plnPage = p->pageNo;
      return p;
    }
  }
  g_plnPage = 0;
  return nullptr;
}

}  // namespace

int32_t PDP_GetShpViaCount(int32_t key) { return CountLive<QNFigRec>(kKindShapeVia, key); }
int32_t PDP_GetShpLinCount(int32_t key) { return CountLive<QNFigRec>(kKindShapeLine, key); }
int32_t PDP_GetShpTxtCount(int32_t key) { return CountLive<TextRec>(kKindShapeText, key); }
int32_t PDP_GetShpPlnCount(int32_t key) {
  int32_t n = 0;
  PdpForEachKeyPage(kKindShapePlane, key, [&](DataPH* p) { n += PlaneLive(p); });
  return n;
}

DataPH* PDP_GetFirstShpLinData_PinNo(int32_t key, int32_t pinNo, int32_t* index) {
  return LinWalk(PdpFirstKeyPage(kKindShapeLine, key), 0, key, pinNo, index);
}
// Takes up the stored position one record further: after a hit at record 3 it goes on at record 4
// of the same page. The pin number may differ from the first call, as it is not stored.
DataPH* PDP_GetNextShpLinData_PinNo(int32_t key, int32_t pinNo, int32_t* index) {
  DataPH* p = g_linPage ? PageOf(g_linPage, kKindShapeLine, key) : nullptr;
  return p ? LinWalk(p, g_linIndex + 1, key, pinNo, index) : nullptr;
}
DataPH* PDP_GetFirstShpPlnData_PinNo(int32_t key, int32_t pinNo) {
  return PlnWalk(PdpFirstKeyPage(kKindShapePlane, key), key, pinNo);
}
// Steps to the neighbouring page before searching; starting at the stored page would find the same
// plane again.
DataPH* PDP_GetNextShpPlnData_PinNo(int32_t key, int32_t pinNo) {
  DataPH* p = g_plnPage ? PageOf(g_plnPage, kKindShapePlane, key) : nullptr;
  return p ? PlnWalk(dam_PrevPage(p, kKindShapePlane, 4, key), key, pinNo) : nullptr;
}

// Compares names without regard to case and returns the first match of the walk. *key is set to -1
// beforehand, so it is defined even when no shape has the name.
DataPH* PDP_SameShapeUseCheck(const char* name, int32_t* key) {
  if (key) *key = -1;
  for (DataPH* p = dam_PrevPage(nullptr, kKindShape, 0, 0); p; p = dam_PrevPage(p, kKindShape, 0, 0)) {
    if (!PdpNameEqualNoCase(PdpRecords<ShapeRec>(p)->name, name, kShapeNameBytes)) continue;
    if (key) *key = p->key[3].value;
    return p;
  }
  return nullptr;
}

// Trailing blanks count here, unlike in DDM_GetSymPinRecByName. A name as long as the field or
// longer never matches, because the length test wants room for a terminator.
SymPinRec* PDV_GetPinFromName(DataPH* pinPage, const char* name) {
  if (!pinPage || !name) return nullptr;
  SymPinRec* r = PdpRecords<SymPinRec>(pinPage);
  for (int32_t i = 0, c = PdpRecCount(pinPage, 60); i < c; ++i)
    if (strncmp(r[i].u.via.name, name, kPinNameBytes) == 0 && strlen(name) < size_t(kPinNameBytes)) return &r[i];
  return nullptr;
}

// ---- Pins of a part ------------------------------------------------------------

namespace {

// Visits deleted pins too. MarkPins depends on that to clear marks, and moved parts keep their
// deleted pins in place for a later restore.
template <typename Fn>
void ForEachPin(DataPH* pins, Fn fn) {
  SymPinRec* r = PdpRecords<SymPinRec>(pins);
  for (int32_t i = 0, c = PdpRecCount(pins, 60); i < c; ++i) fn(r[i]);
}

// Shifts each pin first and then turns it about the point in the part record. When a call both
// shifts and turns, the record must therefore already hold the new point, or the pins turn about
// the old one. Null words mean a plain shift; a new word alone sets or clears the mirror flag
// without turning.
int MovePins(DataPH* part, DataPH* pins, const PlaceFlags* oldWord, const PlaceFlags* newWord, int32_t dx,
             int32_t dy) {
  if (!part || !pins) return 1;
  const SymbolRec* s = PdpRecords<SymbolRec>(part);
  ForEachPin(pins, [&](SymPinRec& pin) {
    if (newWord) pin.status = (*newWord & kPlaceMirrorX) ? (pin.status | kPdpMirrorX) : (pin.status & ~kPdpMirrorX);
    pin.p.pos.x += dx;
    pin.p.pos.y += dy;
    if (oldWord && newWord) {
      FmtXY q = MrrAndRotAtPoint(s->x, s->y, pin.p.pos.x, pin.p.pos.y, *oldWord, *newWord);
      pin.p.pos.x = q.x;
      pin.p.pos.y = q.y;
    }
  });
  return 1;
}

void MarkPins(DataPH* pins, int deleteSwitch) {
  if (!pins) return;
  ForEachPin(pins, [&](SymPinRec& pin) {
    pin.status = deleteSwitch ? (pin.status | kPdpDeleted) : (pin.status & ~kPdpDeleted);
  });
}

// Copies the pins as they stand, deleted marks included, to a new page under the target part's
// key. Nets are reset to -1, since the copy is not connected, and each pin gets its own element
// number, counting up from the one PdpReqElementNos returns. The source stays unchanged.
DataPH* CopyPins(DataPH* source, DataPH* targetPart, int32_t dx, int32_t dy) {
  if (!source || !targetPart) return nullptr;
  int32_t n = PdpRecCount(source, 60);
  DataPH* page = PDP_AllocNewDataArea_Pin(targetPart->key[3].value, n);
  if (!page) return nullptr;
  page->cnt = n;
  int32_t element = PdpReqElementNos(n + 1);
  SymPinRec* from = PdpRecords<SymPinRec>(source);
  SymPinRec* to = PdpRecords<SymPinRec>(page);
  for (int32_t i = 0; i < n; ++i) {
    to[i] = from[i];
    to[i].phNet = -1;
    to[i].lgNet = -1;
    to[i].p.pos.x += dx;
    to[i].p.pos.y += dy;
    to[i].elementNo = element++;
  }
  return page;
}

}  // namespace

// Turning needs both placements. With newPlace alone the pins take its mirror flag and the shift;
// with oldPlace alone they are only shifted.
int PDP_SingleSymPinDataMove(const PdpPlacement* oldPlace, const PdpPlacement* newPlace, PdpObj* pair,
                             int32_t dx, int32_t dy) {
  if (!pair) return 1;
  PlaceFlags o = oldPlace ? PDP_PlacementWord(*oldPlace) : 0;
  PlaceFlags n = newPlace ? PDP_PlacementWord(*newPlace) : 0;
  bool both = oldPlace && newPlace;
  return MovePins(pair->part, pair->pins, both ? &o : nullptr, newPlace ? &n : nullptr, dx, dy);
}

int PDP_SymPinDataMove(PlaceFlags oldWord, PlaceFlags newWord, PdpObj* pair, int32_t dx, int32_t dy) {
  return pair ? MovePins(pair->part, pair->pins, &oldWord, &newWord, dx, dy) : 1;
}

// Direction 0 reverses the shift, so a move by (100, -50) is taken back by the same call with
// direction 0.
int PDP_CripSymPinDataMove(int direction, DataPH* part, int32_t dx, int32_t dy) {
  if (!direction) dx = -dx, dy = -dy;
  return MovePins(part, PDP_GetCripSymUsePinData(part), nullptr, nullptr, dx, dy);
}

int PDP_SingleSymPinDataDelete(int deleteSwitch, PdpObj* pair) {
  if (pair) MarkPins(pair->pins, deleteSwitch);
  return 1;
}

int PDP_CripSymPinDataDelete(int deleteSwitch, DataPH* part) {
  MarkPins(PDP_GetCripSymUsePinData(part), deleteSwitch);
  return 1;
}

// Returns 1 in any case. Whether the copy worked shows in target->pins, which is replaced and is
// null on failure; target->part must be set beforehand because its key goes into the new page.
int PDP_SingleSymPinDataCopy(const PdpObj* source, PdpObj* target, int32_t dx, int32_t dy) {
  if (!source || !target) return 1;
  target->pins = CopyPins(source->pins, target->part, dx, dy);
  return 1;
}

// The new page is not handed back: it is found through the target part's key, and a failed copy
// does not show in the result.
int PDP_CripSymPinDataCopy(DataPH* sourcePart, DataPH* targetPart, int32_t dx, int32_t dy) {
  CopyPins(PDP_GetCripSymUsePinData(sourcePart), targetPart, dx, dy);
  return 1;
}

// Counts the selected entries first to size the list, then fills it. A part without a pin page is
// left out, so the list can be shorter than the selection. An entry that is no part, or a part
// without its record page, drops the whole list and gives null. The caller owns the result,
// allocated from the heap of ctx->owner.
PdpObjList* DDM_PDP_SelData2PdpObj(DDMContext* ctx, const SelectObj* sel) {
  if (!ctx || !sel) return nullptr;
  int64_t total = 0;
  for (int32_t g = 0; g < sel->grpNum; ++g)
    if (sel->grp[g] && sel->grp[g]->count > 0) total += sel->grp[g]->count;
  if (total == 0) return nullptr;
  auto* list = static_cast<PdpObjList*>(
      MemAlloc(ctx->owner, sizeof(PdpObjList) + size_t(total) * sizeof(PdpObj), "DDM_PDP_SelData2PdpObj"));
  if (!list) return nullptr;
  for (int32_t g = 0; g < sel->grpNum; ++g) {
    const SelectGrp* grp = sel->grp[g];
    for (int32_t c = 0; grp && c < grp->count; ++c) {
      auto* place = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, grp->data[c].pageNo));
      if (!place || DAM_GetPageCode(place) != kPageCodeSymPlace) {
        MemFree(ctx->owner, list, "DDM_PDP_SelData2PdpObj");
        return nullptr;
      }
      void* pins = DDM_SymGetPageByCode(ctx, place, kPageCodeSymPinRec);
      if (!pins) continue;
      DataPH* part = dAM_GetPage(ctx->dam, place->partRecordPage);
      if (!part) {
        MemFree(ctx->owner, list, "DDM_PDP_SelData2PdpObj");
        return nullptr;
      }
      list->entries[list->count++] = PdpObj{part, DAM_GetPageHeader(pins), {}};
    }
  }
  return list;
}
