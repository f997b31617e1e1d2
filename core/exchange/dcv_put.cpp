// The exchange interface's insertion of board data (lines, arcs, vias,
// texts, planes) and of placed parts, and the via change of a part's pin.
#include <algorithm>
#include <cstring>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/exchange/dcv_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/tables/via_numbers.h"

namespace {

// Has to equal sizeof(PzbRec), because the buffer is allocated and copied in units of this size
// but indexed as PzbRec.
constexpr int32_t kPlaneRecordBytes = 40;
// A plane of more vertices than this is refused rather than allocated.
constexpr int64_t kMaxPlaneRecords = int64_t(1) << 22;
constexpr uint32_t kShapePlaneWithPin = 0x1000;

PzbRec* PlaneRecs(DcvPutCtx* put) { return static_cast<PzbRec*>(put->planeBuf); }

// Room for one more record after the last one written: the buffer grows
// before every write that would pass its end.
bool Room(DcvPutCtx* put) {
  // put->count is the index of the last record written, not a number of records, so count + 1 is
  // the slot about to be filled. With capacity 10, slot 9 is still granted and the next request
  // grows the buffer to 20.
  if (put->count + 1 < put->capacity) return true;
  const int64_t grown = std::max<int64_t>(int64_t(put->capacity) * 2, 4);
  if (grown > kMaxPlaneRecords) return false;
  void* bigger = MemAlloc(nullptr, size_t(grown) * kPlaneRecordBytes, nullptr);
  if (!bigger) return false;
  std::memcpy(bigger, put->planeBuf, size_t(put->capacity) * kPlaneRecordBytes);
  MemFree(nullptr, put->planeBuf, nullptr);
  put->planeBuf = bigger;
  put->capacity = int32_t(grown);
  return true;
}

// Appends a record and counts it in the head of the current outline or void, so n and n2 tell how
// many records follow that head. The pointer is taken again after Room, which may have moved the
// buffer.
bool Write(DcvPutCtx* put, const PzbRec& rec) {
  if (!Room(put)) return false;
  PlaneRecs(put)[++put->count] = rec;
  PzbHead& head = PlaneRecs(put)[put->headIndex].head;
  ++head.n;
  ++head.n2;
  return true;
}

PzbRec Vertex(uint16_t kind, int32_t lineNo, int32_t radius, int32_t x, int32_t y) {
  PzbRec r{};
  r.pt.kind = kind;
  r.pt.lineNo = lineNo;
  r.pt.length = radius;
  r.pt.x = x;
  r.pt.y = y;
  return r;
}

int32_t NextElementNo() {
  int32_t first = 0;
  return TZMC_ReqElementNo(TZMC_GetClient(), &first, 1) == 0 ? first : 0;
}

}  // namespace

void DcvFreeBuffer(void** buffer) {
  if (*buffer) MemFree(nullptr, *buffer, nullptr);
  *buffer = nullptr;
}

// Opens a plane by writing its head as record 0, dropping any plane still being collected. On
// success count is 0, the index of that head, and the buffer is ready for DcvPlaneVertex.
bool DcvPlaneStart(DcvPutCtx* put, const DcvPlane* plane, int16_t pinNo) {
  if (!put) return false;
  DcvFreeBuffer(&put->planeBuf);
  put->capacity = put->count = 0;
  // Two records per announced vertex plus two, so 4 vertices give room for 10. A negative count is
  // taken as 0, and a count that is too low only means that Room has to grow the buffer.
  const int64_t records = std::max<int64_t>(int64_t(plane->vertices), 0) * 2 + 2;
  if (records > kMaxPlaneRecords) return false;
  put->planeBuf = MemAlloc(nullptr, size_t(records) * kPlaneRecordBytes, nullptr);
  if (!put->planeBuf) return false;
  put->capacity = int32_t(records);
  put->planeLevel = int16_t(plane->level);
  PzbHead head = MakePzbHead(kPzbOutlineHead, plane->lineNo, 0, plane->word);
  head.pinNo = pinNo;
  PlaneRecs(put)[0].head = head;
  put->count = 0;
  put->headIndex = 0;
  return true;
}

// Mode 1 opens a void and writes p as its first vertex in the same call; other modes add to the
// current outline. A void is a further head in the same buffer, and headIndex moves to it so that
// Write counts into it from then on.
bool DcvPlaneVertex(DcvPutCtx* put, int32_t mode, const DcvPoint* p) {
  if (!put || !put->planeBuf) return false;
  const int32_t lineNo = PlaneRecs(put)[0].head.lineNo;
  if (mode == 1) {
    if (!Room(put)) return false;
    // The void inherits line number, net and pin from the plane's first head and starts with
    // counts of its own.
    PzbRec voidHead = PlaneRecs(put)[0];
    voidHead.head.kind = kPzbIslandHead;
    voidHead.head.n = voidHead.head.n2 = 0;
    PlaneRecs(put)[++put->count] = voidHead;
    put->headIndex = put->count;
  }
  // True when no record follows the current head yet. A straight opening vertex is written twice
  // at the same position, as kPzbPoint and then as kPzbStartPoint; an arc is written once.
  const bool first = put->count == put->headIndex;
  bool ok = true;
  if (p->radius == 0) {
    if (first) ok = Write(put, Vertex(kPzbPoint, lineNo, 0, p->x, p->y));
    ok = ok && Write(put, Vertex(first ? kPzbStartPoint : kPzbPoint, lineNo, 0, p->x, p->y));
  } else if (p->radius > 0) {
    ok = Write(put, Vertex(kPzbArcCcw, lineNo, p->radius, p->x, p->y));
  } else {
    // A radius of -500 becomes a clockwise arc of radius 500. The negation runs in unsigned
    // arithmetic because negating the smallest int32_t would overflow.
    ok = Write(put, Vertex(kPzbArcCw, lineNo, int32_t(0u - uint32_t(p->radius)), p->x, p->y));
  }
  return ok;
}

// Moves the collected plane to a new page, for the shape when shapeNo is set and for the board
// otherwise; a board plane does not use ctx, so it may be null. The buffer must already hold the
// head, and it is released on failure as well as on success.
bool DcvPlaneStore(DDMContext* ctx, DcvPutCtx* put, DAMPageNo shapeNo) {
  auto* shapeIndex = shapeNo ? static_cast<FmtSymShape*>(DAM_GetPage(ctx->dam, shapeNo)) : nullptr;
  if (shapeNo && !shapeIndex) {
    DcvFreeBuffer(&put->planeBuf);
    put->capacity = put->count = 0;
    return false;
  }
  // count is an index, hence the + 1. The page size doubles from 512 until the records fit behind
  // the page header; 13 records take 520 bytes, so they need at least 1024.
  const int32_t n = put->count + 1;
  int32_t size = 512;
  while ((size - int32_t(kDataPHBytes)) / kPlaneRecordBytes < n) size *= 2;
  const PzbHead head = PlaneRecs(put)[0].head;
  int16_t serial = 0;
  DataPH* page = shapeIndex ? dam_AppendPage(kKindShapePlane, size, put->planeLevel, 0, head.phNet,
                                             shapeIndex->shapeKey, &serial)
                            : dam_AppendPage(kKindPlanes, size, put->planeLevel, 0, head.phNet, 0, &serial);
  bool stored = page != nullptr;
  if (page) {
    auto* recs = reinterpret_cast<PzbRec*>(reinterpret_cast<char*>(page) + kDataPHBytes);
    std::memcpy(recs, put->planeBuf, size_t(n) * kPlaneRecordBytes);
    page->cnt = n;
    page->max = (size - int32_t(kDataPHBytes)) / kPlaneRecordBytes;
    if (shapeIndex && head.pinNo > 0) page->status |= kShapePlaneWithPin;
    PZB_TurnRegular(page);
    MinMaxRect area;
    PZB_ReCalcArea(&area, page);
    dam_Set_area_of_DataPH(page, area.minx, area.miny, area.maxx, area.maxy, nullptr);
    if (shapeIndex) {
      stored = DDM_ShapeIndexAddPage(ctx, shapeIndex, reinterpret_cast<char*>(page) + kDataPHBytes) != nullptr;
    } else {
      // A board plane gets an element number and is registered with the client, while a shape's
      // plane is entered in the shape index instead. The number has to be set first, since the
      // registration passes it on.
      recs[0].head.elementNo = NextElementNo();
      TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodePlanePage, 0, put->planeLevel,
                      recs[0].head.elementNo, 0, 0, 0, int32_t(kDataPHBytes + sizeof(PzbRec) * size_t(n)), page);
    }
  }
  DcvFreeBuffer(&put->planeBuf);
  put->capacity = put->count = 0;
  return stored;
}

// ---- Board data ----

dcv_i32 DDM_DCV_PutQNLine(dcv_i32, dcv_i32, dcv_i32 kind, DcvLine* line, DcvArc* arc) {
  // Kind 0 reads only the line and other kinds only the arc, so the pointer that is not used may
  // be null.
  QNFigRec r{};
  int16_t level = 0;
  if (kind == 0) {
    level = int16_t(line->level);
    r.status = uint32_t(line->status);
    r.kind = kFigKindLine;
    r.tableNo = line->lineNo;
    r.length = Distance_Pnt_to_Pnt(line->x1, line->y1, line->x2, line->y2);
    // The offset from start to end: (10, 20) to (40, 60) stores (30, 40). Unsigned subtraction
    // lets ends that lie very far apart wrap instead of overflowing.
    r.p.d = {int32_t(uint32_t(line->x2) - uint32_t(line->x1)), int32_t(uint32_t(line->y2) - uint32_t(line->y1))};
    r.u.ends = {line->x1, line->y1, line->x2, line->y2};
  } else {
    level = int16_t(arc->level);
    r.status = uint32_t(arc->status);
    // The arc is stored as counter-clockwise without a look at its direction, so the caller has to
    // give the end points in that order.
    r.kind = kFigKindArcCcw;
    r.tableNo = arc->lineNo;
    r.length = arc->radius;
    r.p.centre = {arc->cx, arc->cy};
    r.u.ends = {arc->x1, arc->y1, arc->x2, arc->y2};
  }
  r.phNet = r.lgNet = -1;
  r.pinNo = 0;
  DataPH* page = nullptr;
  return PDL_InsertNewData(level, &r, &page) ? 1 : 0;
}

dcv_i32 DDM_DCV_PutQNVia(dcv_i32, dcv_i32, DcvVia* via) {
  QNFigRec r{};
  r.kind = kFigKindVia;
  r.tableNo = via->viaNo;
  r.p.pos = {via->x, via->y};
  // The record's name field keeps a terminator: 13 characters at most.
  DcvTakeName(r.u.via.name, via->name, sizeof via->name, sizeof r.u.via.name - 1);
  r.phNet = r.lgNet = -1;
  r.pinNo = 0;
  DataPH* page = nullptr;
  return PDV_InsertNewData(&r, &page) ? 1 : 0;
}

dcv_i32 DDM_DCV_PutQNText(DDMContext* ctx, dcv_i32, DcvText* text) {
  TextRec r{};
  char chars[sizeof text->text] = {};
  std::memcpy(chars, text->text, strnlen(text->text, sizeof text->text - 1));
  // mirrorX goes to bit 0, mirrorY to bit 1 and the angle to bit 8 and up. Angle 90000 with
  // mirrorX 1 gives 23040001.
  const uint32_t flags = (uint32_t(text->angle) << 8) | uint32_t((text->mirrorY & 1) << 1) | uint32_t(text->mirrorX & 1);
  if (!PDT_SetNewData(ctx, &r, chars, text->x, text->y, text->textLineNo, flags, text->height)) return 0;
  DataPH* page = nullptr;
  return PDT_InsertNewData(int16_t(text->level), &r, &page) ? 1 : 0;
}

dcv_i32 DDM_DCV_PutQNPlane(dcv_i32, DcvPutCtx* put, DcvPlane* plane) {
  return DcvPlaneStart(put, plane, -1) ? 1 : 0;
}

dcv_i32 DDM_DCV_PutQNPlaneComponent(dcv_i32, DcvPutCtx* put, dcv_i32 mode, DcvPoint* point) {
  // The closing call, mode 2, carries a vertex as well, so the vertex is written before the plane
  // is stored.
  if (!DcvPlaneVertex(put, mode, point)) return 0;
  if (mode == 2) return DcvPlaneStore(nullptr, put, 0) ? 1 : 0;
  return 1;
}

// ---- Parts ----

dcv_i32 DDM_DCV_PutSymbol(DDMContext* ctx, dcv_i32, DcvSymbol* symbol) {
  // Places a part under a new assign name, using a shape found by name. A name already taken or an
  // unknown shape is refused before any page is made for the part.
  const PlaceFlags placement = (uint32_t(symbol->angle) << 8) | uint32_t((symbol->mirrorY & 1) << 1) |
                               uint32_t(symbol->mirrorX & 1);
  char shapeName[kShapeNameBytes + 1], partName[kShapeNameBytes + 1], assign[sizeof symbol->assign + 1];
  DcvTakeName(shapeName, symbol->shapeName, sizeof symbol->shapeName, kShapeNameBytes);
  DcvTakeName(partName, symbol->partName, sizeof symbol->partName, kShapeNameBytes);
  DcvTakeName(assign, symbol->assign, sizeof symbol->assign, sizeof symbol->assign);
  char probe[sizeof assign];
  // The lookup gets a copy, so assign keeps its text for making the part and for the second lookup
  // below.
  std::memcpy(probe, assign, sizeof probe);
  if (DDM_GetSymFromName(ctx, probe)) return 0;
  const FmtSymShape* index = DDM_GetSymShape_name(ctx, shapeName);
  DataPH* shape = index ? dAM_GetPage(ctx->dam, index->shapePage) : nullptr;
  if (!shape || shape->dataCode != kPageCodeShape) return 0;
  DataPH* part = PDP_AllocNewDataArea_Sym();
  if (!part) return 0;
  const DAMPageNo partNo = part->pageNo;
  PDP_MakeQnSymbolData(ctx, part, shape, partName, assign, symbol->x, symbol->y, placement, kPdpSideFront);
  PdpRecords<SymbolRec>(part)->elementNo = NextElementNo();
  PDP_MakeQnSymbolViaData(ctx, part, shape, symbol->x, symbol->y, placement);
  if (!DDM_OneSymAndShpEmulationQN(ctx, part)) return 0;
  part = dAM_GetPage(ctx->dam, partNo);
  TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeSymbol, 0, 0, PdpRecords<SymbolRec>(part)->elementNo, 0,
                  0, 0, int32_t(kDataPHBytes + sizeof(SymbolRec)), part);
  // The part's pins, numbered as the part page was made.
  std::memcpy(probe, assign, sizeof probe);
  SymPlace* place = DDM_GetSymFromName(ctx, probe);
  void* pinPage = place ? DDM_SymGetPageByCode(ctx, place, kPageCodeSymPin) : nullptr;
  if (pinPage) {
    const DataPH* head = DAM_GetPageHeader(pinPage);
    // The number of pins the page has room for. The loop takes the smaller of this and the head's
    // count, so a count that is too large does not lead past the page.
    const int64_t held = (int64_t(head->pageSize) - kDataPHBytes - kSigPageFirstRecord) / kSymPinBytes;
    const auto* pins = static_cast<const char*>(pinPage) + kSigPageFirstRecord;
    for (int64_t i = 0, n = std::min<int64_t>(std::max(head->cnt, 0), held); i < n; ++i) {
      SymPin pin;
      std::memcpy(&pin, pins + i * kSymPinBytes, sizeof pin);
      TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeSymPin, 0, 0, pin.elementNo, 0, 0, 0, kSymPinBytes,
                      pins + i * kSymPinBytes);
    }
  }
  return 1;
}

dcv_i32 DDM_DCV_ChangeViaNo(DDMContext* ctx, dcv_i32 mode, const char* assignName, DcvVia* via) {
  // Changes the first matching pin of the named part and stops there: mode 0 matches by via name,
  // other modes by exact position. The answer is 0 when the part or the pin is not found.
  char assign[33];
  DcvTakeName(assign, assignName, 32, 32);
  SymPlace* part = DDM_GetSymFromName(ctx, assign);
  if (!part) return 0;
  char name[33];
  DcvTakeName(name, via->name, sizeof via->name, 32);
  const auto* pages = reinterpret_cast<const DAMPageNo*>(reinterpret_cast<const char*>(part) + kSymPlaceListOffset);
  DataPH* partHead = DAM_GetPageHeader(part);
  const int64_t held =
      (int64_t(partHead->pageSize) - kDataPHBytes - int64_t(kSymPlaceListOffset)) / int64_t(sizeof(DAMPageNo));
  for (int64_t i = 0, n = std::min<int64_t>(std::max(part->count, 0), held); i < n; ++i) {
    DataPH* h = IsPagenoEmpty(pages[i]) ? nullptr : dAM_GetPage(ctx->dam, pages[i]);
    if (!h || h->dataCode != kPageCodePinFigure) continue;
    auto* pins = static_cast<QNFigRec*>(DAM_GetPageData(h));
    for (int32_t k = 0, m = FigPageRecordCount(h, sizeof(QNFigRec)); k < m; ++k) {
      QNFigRec& pin = pins[k];
      // strncmp alone would accept a longer name that agrees over the full width of the field, so
      // the length is tested too. With a 14-byte field, a 20-character name that shares the first
      // 14 characters is refused.
      const bool match = mode == 0 ? std::strncmp(pin.u.via.name, name, sizeof pin.u.via.name) == 0 &&
                                         std::strlen(name) <= sizeof pin.u.via.name
                                   : pin.p.pos.x == via->x && pin.p.pos.y == via->y;
      if (!match) continue;
      // A defViaNo other than -1 takes precedence, and viaNo is then ignored. Otherwise viaNo is
      // written straight into the pin when it is below 1024: 1023 is stored, 1024 changes nothing.
      if (via->defViaNo != -1) {
        if (DDM_SetPinNewViaNo(ctx, pin.phNet, &pin, via->defViaNo, 0, 0, 1, 0) == -1) return 0;
      } else if (via->viaNo < 1024) {
        pin.tableNo = via->viaNo;
      } else {
        return 1;  // left alone, and answered as handled
      }
      TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodePinFigure, 0, 0, pin.elementNo, 0, 0, 0, sizeof pin,
                      &pin);
      return 1;
    }
  }
  return 0;
}
