// Symbol and shape emulation: the indexed form of parts and shapes built from
// their QN form, deletion carried to it, and placements copied back.
//
// NOTES ON THE DESIGN
//
// (1) A shape's index page is made once per shape name; later parts of the
//     shape reuse it. A part type's page is shared by the parts of one part
//     name and is rewritten from the pins of the part emulated last.
// (2) Emulating a part twice makes no second part page.
// (3) Deleting a part marks its part-type page only when no other live part
//     uses that page, so the lookups keep finding the type for the others;
//     undeleting always clears the mark.
// (4) Pages may move when they grow: the index page, the part-type page and
//     the part page are always continued from the pointer the growing call
//     returned.
#include "core/db/parts/part_emulation.h"

#include <algorithm>

#include "core/db/parts/part_class.h"
#include "core/db/parts/part_type_info.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// Visits the pad pages first, then lines, texts and planes. This fixes the order of the page
// numbers in the index, and the counting walk and the adding walk must both use it to agree.
template <typename Fn>
void ForEachElementPage(int32_t key, Fn fn) {
  for (DataPH* p = dam_NextPage(nullptr, kKindShapeVia, 4, key); p; p = dam_NextPage(p, kKindShapeVia, 4, key)) fn(p);
  for (int kind : {kKindShapeLine, kKindShapeText, kKindShapePlane}) PdpForEachKeyPage(kind, key, fn);
}

}  // namespace

FmtSymShape* DDM_CreateFmtSymShape_FromQNShape(DDMContext* ctx, DataPH* shape, int32_t* count) {
  if (!ctx || !shape) return nullptr;
  ShapeRec* rec = PdpRecords<ShapeRec>(shape);
  // An index already made under this name is returned as it stands and is not compared with the
  // shape or rebuilt from it.
  if (FmtSymShape* found = DDM_GetSymShape_name(ctx, rec->name)) {
    if (count) *count = DDM_ShapeIndexCount(found);
    return found;
  }
  int32_t key = shape->key[3].value;
  int32_t n = 0;
  // The pages are counted first so that the index page can be created for the right number of
  // entries.
  ForEachElementPage(key, [&](DataPH*) { ++n; });
  char name[kShapeNameBytes + 1];
  PdpCutName(name, rec->name, kShapeNameBytes);
  FmtSymShape* index = DDM_CreateShapeIndexPage(ctx, rec->name, n);
  if (!index) return nullptr;
  std::memcpy(index->body, rec->body, sizeof index->body);
  index->shapeKey = int16_t(key);
  index->shapePage = shape->pageNo;
  ForEachElementPage(key, [&](DataPH* p) {
    // Each call may move the index, so the next one continues from its result. After a failure the
    // index is null and the remaining pages are passed over.
    if (index) index = DDM_ShapeIndexAddPage(ctx, index, DAM_GetPageData(p));
  });
  if (!index) return nullptr;
  // The number is saved before the index is registered, because registering may move pages and
  // leave the old pointer stale.
  DAMPageNo indexNo = DAM_GetPageNo(ctx->dam, index);
  DDM_SLIBInfData_AddShapePage(ctx, index);
  index = static_cast<FmtSymShape*>(DAM_GetPage(ctx->dam, indexNo));
  // Ties the shape record to its index by element number.
  rec->indexElementNo = index->elementNo;
  if (count) *count = n;
  return index;
}

// ---- Pin page of the indexed form ------------------------------------------------

namespace {

constexpr uint32_t kWorkMark = 1;

// Builds the indexed pin page with one pin for each pin number above 0. The work field marks
// records to leave out: for numbers 1, 2, 1, 0, 3 the second 1 and the 0 are marked and three pins
// are written. Returns null when no pin is left or the page is refused.
void* NetPage(DDMContext* ctx, DataPH* pins, int32_t* counter) {
  if (!ctx || !pins) return nullptr;
  SymPinRec* r = PdpRecords<SymPinRec>(pins);
  int32_t n = PdpRecCount(pins, 60);
  // Marks left by an earlier run would drop pins, so they are cleared before the search starts.
  for (int32_t i = 0; i < n; ++i) r[i].work = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (r[i].work) continue;
    if (r[i].pinNo > 0) {
      // The first record with a number is kept and the later ones with the same number are marked.
      for (int32_t j = i + 1; j < n; ++j)
        if (r[j].pinNo == r[i].pinNo) r[j].work = kWorkMark;
    } else {
      r[i].work = kWorkMark;
    }
  }
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i) k += r[i].work == 0;
  if (k == 0) return nullptr;
  DAMPageNo pinsNo = pins->pageNo;
  char* page = static_cast<char*>(DAM_CreatePage(ctx->dam, kDamRoot, kPageCodeSymPin, uint32_t(kSymPinBytes * k + 20)));
  if (!page) return nullptr;
  // Creating a page may move the pin page, so it is fetched again. The marks are stored in its
  // records and move with it.
  pins = dAM_GetPage(ctx->dam, pinsNo);
  r = PdpRecords<SymPinRec>(pins);
  DataPH* h = DAM_GetPageHeader(page);
  h->max = k;
  h->cnt = 0;
  // With a counter the caller supplies the numbers and none are requested here. Otherwise a block
  // of k is requested, one for each pin kept.
  int32_t element = counter ? 0 : PdpReqElementNos(k);
  char* at = page + kSigPageFirstRecord;
  for (int32_t i = 0; i < n; ++i) {
    if (r[i].work) continue;
    SymPin pin{};
    pin.length = kSymPinBytes;
    pin.kind = kSymPinKind;
    pin.status = (r[i].status & kPdpMirrorX) ? kSymPinSwapped : 0;
    pin.viaNo = r[i].tableNo;
    pin.pinNo = r[i].pinNo;
    // The name in the record may fill its field with no terminator, so its length is bounded
    // before it is used as a C string.
    PdpSetName(pin.pinName, sizeof pin.pinName, std::string(r[i].u.via.name, strnlen(r[i].u.via.name, kPinNameBytes)).c_str());
    pin.physNet = r[i].phNet;
    pin.elementNo = counter ? (*counter)++ : element++;
    pin.x = r[i].p.pos.x;
    pin.y = r[i].p.pos.y;
    std::memcpy(at, &pin, sizeof pin);
    at += sizeof pin;
    ++h->cnt;
  }
  // A four-byte closing record follows the last pin. It is not included in the page's count.
  const int16_t end[2] = {4, -1};
  std::memcpy(at, end, sizeof end);
  return page;
}

// The page must already have room for n rows. With no pin page n has to be 0, since the records
// are then not available.
void FillRows(ShapeInfo* info, DataPH* pins, int32_t n) {
  ShapeInfoRow* rows = ShapeInfoRows(info);
  SymPinRec* r = pins ? PdpRecords<SymPinRec>(pins) : nullptr;
  for (int32_t i = 0; i < n; ++i) {
    // Cleared first, so that a short pin name leaves no bytes of an earlier, longer one behind.
    rows[i] = ShapeInfoRow{};
    rows[i].pinNo = r[i].pinNo;
    std::memcpy(rows[i].pinName, r[i].u.via.name, strnlen(r[i].u.via.name, kPinNameBytes));
  }
}

}  // namespace

// Finds the type page by part name and rewrites it, or creates and registers it. In both cases the
// rows are filled only after the page has been sized for n pins. Returns null when the page cannot
// be resized or created.
ShapeInfo* PartTypeInfoUpdate(DDMContext* ctx, const char* partName, DataPH* pins, int32_t n, DAMPageNo indexNo) {
  ShapeInfo* info = DDM_GetSLIBShapeInfo_name(ctx, partName);
  if (info) {
    info = DDM_ShapeInfoSetPinCount(ctx, info, n);
    if (info) {
      PdpSetName(info->name, kShapeNameBytes, partName);
      // The type page is pointed at the shape index of the part being emulated, which may differ
      // from that of the last one.
      info->links[0].page = indexNo;
      FillRows(info, pins, n);
    }
    return info;
  }
  auto* index = static_cast<FmtSymShape*>(DAM_GetPage(ctx->dam, indexNo));
  info = index ? DDM_CreateShapeInfoPage(ctx, index, n) : nullptr;
  if (!info) return nullptr;
  PdpSetName(info->name, kShapeNameBytes, partName);
  FillRows(info, pins, n);
  // Saved before registering, which may move the page; the caller gets the pointer looked up
  // afterwards.
  DAMPageNo infoNo = DAM_GetPageNo(ctx->dam, info);
  DDM_SLIBInfData_AddSymbolPage(ctx, info);
  return static_cast<ShapeInfo*>(DAM_GetPage(ctx->dam, infoNo));
}

namespace {

// Builds the indexed form of one part in dependency order: shape index, part type, part page, then
// the part's page list. Pages are carried as numbers between the steps and looked up again after
// each call that may move them. Returns 1 when the part has its page at the end, 0 when the index
// or the part page could not be made.
int Emulate(DDMContext* ctx, DataPH* part, int32_t* counter) {
  if (!ctx || !part) return 0;
  DAMPageNo partNo = part->pageNo;
  int32_t key = part->key[3].value;
  DataPH* shape = PDP_GetSymUseShapeData(part);
  DataPH* pins = PdpFirstKeyPage(kKindSymPin, key);
  int32_t n = pins ? PdpRecCount(pins, 60) : 0;
  // Two more entries are asked for when there are pins: the indexed pin page and the QN pin page
  // itself.
  int32_t extra = pins ? 2 : 0;
  int32_t c = 0;
  FmtSymShape* index = DDM_CreateFmtSymShape_FromQNShape(ctx, shape, &c);
  if (!index) return 0;
  DAMPageNo indexNo = DAM_GetPageNo(ctx->dam, index);
  part = dAM_GetPage(ctx->dam, partNo);
  SymbolRec* sym = PdpRecords<SymbolRec>(part);
  // Done before the test for an existing part page, so emulating a part again still refreshes its
  // type from the current pins.
  ShapeInfo* info = PartTypeInfoUpdate(ctx, sym->partName, pins, n, indexNo);
  if (DDM_GetSymPlace_Key(ctx, nullptr, key)) return 1;
  index = static_cast<FmtSymShape*>(DAM_GetPage(ctx->dam, indexNo));
  // c includes the pad pages, which are not listed for a part, so the request may exceed the need:
  // one pad page, three other pages and pins ask for 6 entries and use 5.
  SymPlace* place = DDM_SymPlaceCreate(ctx, info, index, c + extra);
  if (!place) return 0;
  DAMPageNo placeNo = DDM_GetPageNo(ctx, place);
  part = dAM_GetPage(ctx->dam, partNo);
  sym = PdpRecords<SymbolRec>(part);
  PdpSetName(place->assignName, sizeof place->assignName,
             std::string(sym->assignName, strnlen(sym->assignName, kSymAssignBytes)).c_str());
  place->symbolNo = int16_t(key);
  // Corners 0 to 3 are the body and 4 to 7 the pad area. PDP_GetSymbolPlaceRect relies on the body
  // coming first.
  for (int i = 0; i < 4; ++i) {
    place->corners[i][0] = sym->body[2 * i];
    place->corners[i][1] = sym->body[2 * i + 1];
    place->corners[4 + i][0] = sym->padArea[2 * i];
    place->corners[4 + i][1] = sym->padArea[2 * i + 1];
  }
  place->reserved166 = 0;
  place->placement = sym->placement;
  place->originX = sym->x;
  place->originY = sym->y;
  place->elementNo = sym->elementNo;
  // The way back from the indexed part to its record. DDM_SymPlaceUpdateFromQN and the deletion
  // pass of DDM_SymAndShpEmulationQN find the record through it.
  place->partRecordPage = partNo;
  index = static_cast<FmtSymShape*>(DAM_GetPage(ctx->dam, indexNo));
  for (int32_t i = 0, m = DDM_ShapeIndexCount(index); i < m && place; ++i) {
    DataPH* p = dAM_GetPage(ctx->dam, ShapeIndexPages(index)[i]);
    // The shape's pad pages are left out, because the part lists pin pages of its own with placed
    // coordinates.
    if (p && p->dataCode != kPageCodeShapeVia) place = DDM_SymAddPageNo(ctx, place, DAM_GetPageData(p));
    index = static_cast<FmtSymShape*>(DAM_GetPage(ctx->dam, indexNo));
  }
  if (pins && place) {
    DAMPageNo pinsNo = pins->pageNo;
    if (void* net = NetPage(ctx, pins, counter)) {
      // NetPage created a page, which may have moved the part page, so the pointer is taken again
      // before the list grows.
      place = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, placeNo));
      place = DDM_SymAddPageNo(ctx, place, net);
    }
    if (place) place = DDM_SymAddPageNo(ctx, place, DAM_GetPage(ctx->dam, pinsNo));
  }
  // If adding a page failed, the part page is fetched by number and still registered, with the
  // pages it had received up to then.
  if (!place) place = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, placeNo));
  DDM_PCBInf_AddSymPage(ctx, place);
  return 1;
}

// Tells whether a part other than self, not marked deleted, uses the same type page.
bool OtherLiveUser(DDMContext* ctx, const SymPlace* self, DAMPageNo info) {
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* p = SymPartAt(ctx, i);
    if (p && p != self && !(p->flags & kSymPlaceDeleted) && p->shapeInfoPage == info) return true;
  }
  return false;
}

uint32_t Mark(uint32_t word, uint32_t bit, int on) { return on ? (word | bit) : (word & ~bit); }

}  // namespace

void* DDM_CreateNetPage_FromQNVia(DDMContext* ctx, DataPH* pins) { return NetPage(ctx, pins, nullptr); }
void* DDM_CreateNetPage_FromQNViaCounted(DDMContext* ctx, DataPH* pins, int32_t* counter) {
  int32_t dummy = 0;
  // A missing counter is replaced by a local one starting at 0, so this form never takes element
  // numbers from the shared supply.
  return NetPage(ctx, pins, counter ? counter : &dummy);
}

int DDM_OneSymAndShpEmulationQN(DDMContext* ctx, DataPH* part) { return Emulate(ctx, part, nullptr); }
// As above, but the numbers of the indexed pins come from the counter, which is left at the next
// free value for the following part.
int DDM_OneSymPlaceEmulationQN(DDMContext* ctx, DataPH* part, int32_t* counter) {
  int32_t dummy = 0;
  return Emulate(ctx, part, counter ? counter : &dummy);
}

int DDM_SymAndShpEmulationQN(DDMContext* ctx) {
  if (!ctx) return 1;
  for (DataPH* p = dam_PrevPage(nullptr, kKindSymbol, 0, 0); p; p = dam_PrevPage(p, kKindSymbol, 0, 0)) {
    DAMPageNo no = p->pageNo;
    DDM_OneSymAndShpEmulationQN(ctx, p);
    // The emulation may have moved the page, and the walk has to step on from its present address.
    // If it cannot be found the walk ends.
    p = dAM_GetPage(ctx->dam, no);
    if (!p) break;
  }
  // Deletion is carried over in a second pass, once all part pages are in place. Otherwise a
  // deleted part could mark a type page before a live part using it had been emulated and could be
  // seen.
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* place = SymPartAt(ctx, i);
    DataPH* sym = place ? dAM_GetPage(ctx->dam, place->partRecordPage) : nullptr;
    if (sym && sym->dataCode == kPageCodeSymbol && (PdpRecords<SymbolRec>(sym)->head & kPdpDeleted))
      DDM_SymbolDeleteQN(ctx, sym, 1);
  }
  return 1;
}

// Sets the mark when 'on' is nonzero and clears it otherwise, on the record, the part page, the
// type page and the pins. Without a context or an indexed part only the record changes. Returns
// the low 16 bits of the part page's status in each case, and 0 for no part.
int32_t DDM_SymbolDeleteQN(DDMContext* ctx, DataPH* part, int on) {
  if (!part) return 0;
  SymbolRec* sym = PdpRecords<SymbolRec>(part);
  sym->head = Mark(sym->head, kPdpDeleted, on);
  SymPlace* place = ctx ? DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value) : nullptr;
  if (!place) return int32_t(part->status & 0xFFFF);
  place->flags = Mark(place->flags, kSymPlaceDeleted, on);
  void* info = IsPagenoEmpty(place->shapeInfoPage) ? nullptr : DAM_GetPage(ctx->dam, place->shapeInfoPage);
  // With parts A and B of one type, deleting A leaves the type unmarked because B is live, and
  // deleting B then marks it. The page code is tested first so that only a real type page is
  // written to.
  if (info && DAM_GetPageCode(info) == kPageCodeShapeInfo && !(on && OtherLiveUser(ctx, place, place->shapeInfoPage))) {
    auto* s = static_cast<ShapeInfo*>(info);
    s->flags = Mark(s->flags, kPdpIndexDeleted, on);
  }
  // The pins exist in two forms, fixed records and variable-length ones, and both must carry the
  // same mark.
  ForEachPartPage(ctx, place, kPageCodeSymPinRec, [&](void* p) { DDM_PageRecDelFlagSet(ctx, p, on); });
  ForEachPartPage(ctx, place, kPageCodeSymPin, [&](void* p) { DDM_PageVarRecFlagSet(ctx, p, on); });
  return int32_t(part->status & 0xFFFF);
}

// Refreshes the name, key, corners, placement and point of each live part from its record. Emulate
// fills these same fields, so a change to one has to be made in the other too. Element numbers and
// page lists are not touched.
int DDM_SymPlaceUpdateFromQN(DDMContext* ctx) {
  if (!ctx) return 1;
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* place = SymPartAt(ctx, i);
    if (!place || !SymIsLive(ctx, place)) continue;
    DataPH* part = dAM_GetPage(ctx->dam, place->partRecordPage);
    // A part whose record page is missing or is not a part record keeps its old values.
    if (!part || part->dataCode != kPageCodeSymbol) continue;
    const SymbolRec* sym = PdpRecords<SymbolRec>(part);
    PdpSetName(place->assignName, sizeof place->assignName,
               std::string(sym->assignName, strnlen(sym->assignName, kSymAssignBytes)).c_str());
    place->symbolNo = int16_t(part->key[3].value);
    for (int k = 0; k < 4; ++k) {
      place->corners[k][0] = sym->body[2 * k];
      place->corners[k][1] = sym->body[2 * k + 1];
      place->corners[4 + k][0] = sym->padArea[2 * k];
      place->corners[4 + k][1] = sym->padArea[2 * k + 1];
    }
    place->reserved166 = 0;
    place->placement = sym->placement;
    place->originX = sym->x;
    place->originY = sym->y;
  }
  return 1;
}

// Searches the first undeleted part with this name. Returns 0 when there is no such part or an
// argument is null, and -1 when the part has no indexed pin page or no such pin.
int32_t SearchNetnameFromPin(DDMContext* ctx, const char* assignName, int32_t pinNo) {
  if (!ctx || !assignName) return 0;
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* place = SymPartAt(ctx, i);
    if (!place || (place->flags & kSymPlaceDeleted) ||
        !PdpNameEqual(place->assignName, assignName, sizeof place->assignName))
      continue;
    void* page = DDM_SymGetPageByCode(ctx, place, kPageCodeSymPin);
    if (!page) return -1;
    int32_t net = -1;
    ForEachSymPin(page, [&](SymPin* pin) {
      // The walk has no early exit, so the test on net keeps the first net found for the pin.
      if (net == -1 && pin->pinNo == pinNo) net = pin->physNet;
    });
    return net;
  }
  return 0;
}
