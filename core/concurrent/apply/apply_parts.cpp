// Placed parts (0x64090): the part record page (page head and the 178-byte
// part record, element number at record offset 174, status its first word),
// the part streams that place new parts (0x64090 register, 0xF00F0 with
// their shape) and the part pages (the placed form, 200 bytes with the first
// page-list entry, element number at offset 192).
//
// NOTES ON THE DESIGN
//
// (1) A part stream is read whole and every block checked before a page is
//     made: a stream that fails leaves the design as it was.
// (2) The part-pin records of placed parts take consecutive element numbers
//     from the message's sub-mode; the apply thread never asks the manager
//     for numbers (it would wait on its own socket).
// (3) A part page received whole names pages of the sender's design (the
//     part type, shape index, part record and its page list); only the
//     placed values are taken, the local page numbers and list stay.
#include <cstring>
#include <vector>

#include "core/concurrent/apply/apply_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/files/page_records_internal.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"

namespace {

constexpr uint32_t kPartPageBytes = 290, kPartRecBytes = 178, kElnoAt = 174;
constexpr uint32_t kHeldMarks = 0x80000800u;
constexpr int32_t kReleasedMark = 2;
constexpr int32_t kShapeBlockBytes = int32_t(kDataPHBytes + sizeof(ShapeRec));  // 206
constexpr int32_t kPinRecBytes60 = 60, kPartPlaceBytes = 200;
enum : int32_t { kBlockPart = 1, kBlockPins = 2, kBlockPlace = 3, kBlockShape = 4 };

char* RecordOf(DataPH* page) { return reinterpret_cast<char*>(page) + kDataPHBytes; }

DataPH* FindPart(int32_t elno) {
  for (DataPH* p = dam_NextPage(nullptr, kKindParts, 0, 0); p; p = dam_NextPage(p, kKindParts, 0, 0)) {
    if (p->dataCode == 0x64090 && p->pageSize >= kPartPageBytes && RecGet<int32_t>(RecordOf(p), kElnoAt) == elno)
      return p;
  }
  return nullptr;
}

void Redraw(ApplyRun& run, const DataPH* page, bool erase) {
  const int32_t box[4] = {page->area[0], page->area[1], page->area[2], page->area[3]};
  ApplyInvalidateBox(run, box, 1, erase);
}

// One part of a stream: its page image and its pins (none without a pin page).
struct PartIn {
  const unsigned char* page = nullptr;
  const unsigned char* pins = nullptr;
  int32_t pinCount = 0;
};

// The parts (and the shape block of 0xF00F0) of a stream, every block
// checked; false when the stream is malformed. A lone 290-byte part page,
// as the single-part senders give it, is one part without pins.
bool ReadParts(const ApplyMsg& m, bool withShape, const unsigned char** shape, std::vector<PartIn>* parts) {
  parts->clear();
  *shape = nullptr;
  std::vector<ApplyBlock> blocks;
  if (!ApplyBlocks(m, &blocks)) {
    if (withShape || m.payloadBytes != int32_t(kPartPageBytes)) return false;
    parts->push_back({m.payload, nullptr, 0});
    return true;
  }
  bool open = false;
  for (const ApplyBlock& b : blocks) {
    switch (b.type) {
      case kBlockShape:
        if (!withShape || b.bytes < kShapeBlockBytes || *shape) return false;
        *shape = b.data;
        break;
      case kBlockPart:
        if (b.bytes < int32_t(kPartPageBytes)) return false;
        parts->push_back({b.data, nullptr, 0});
        open = true;
        break;
      case kBlockPins: {
        if (!open || parts->back().pins) return false;
        if (b.bytes == 0) break;
        if (b.bytes < int32_t(kDataPHBytes)) return false;
        const int32_t n = RecGet<int32_t>(b.data, offsetof(DataPH, cnt));
        if (n < 0 || n > (b.bytes - int32_t(kDataPHBytes)) / kPinRecBytes60) return false;
        parts->back().pins = b.data + kDataPHBytes;
        parts->back().pinCount = n;
        break;
      }
      case kBlockPlace:
        if (!open) return false;
        open = false;
        break;
      default: return false;
    }
  }
  return !parts->empty() && (!withShape || *shape);
}

// A new part page with the received record (assign text cleared, shape key
// 'shapeKey' when not -1) and a new pin page with its pins, nets unset,
// placed. Null (and no page left behind) when a page could not be made.
DataPH* PlaceNew(DDMContext* ctx, const PartIn& in, int32_t shapeKey, int32_t* counter) {
  DataPH* part = PDP_AllocNewDataArea_Sym();
  if (!part) return nullptr;
  const DAMPageNo partNo = part->pageNo;
  DataPH head;
  std::memcpy(&head, in.page, sizeof head);
  std::memcpy(part->area, head.area, sizeof part->area);
  auto* sym = PdpRecords<SymbolRec>(part);
  std::memcpy(sym, in.page + kDataPHBytes, kPartRecBytes);
  std::memset(sym->assignName, 0, sizeof sym->assignName);
  if (shapeKey != -1) sym->shapeKey = shapeKey;
  part->cnt = 1;
  DAMPageNo pinsNo = 0;
  if (in.pins && in.pinCount > 0) {
    DataPH* pins = PDP_AllocNewDataArea_Pin(part->key[3].value, in.pinCount);
    if (!pins) {
      DAM_DeletePage(ctx->dam, partNo);
      return nullptr;
    }
    pinsNo = pins->pageNo;
    auto* to = PdpRecords<SymPinRec>(pins);
    for (int32_t i = 0; i < in.pinCount; ++i) {
      std::memcpy(&to[i], in.pins + size_t(i) * kPinRecBytes60, sizeof to[i]);
      to[i].phNet = -1;
      to[i].lgNet = -1;
    }
    pins->cnt = in.pinCount;
  }
  part = dAM_GetPage(ctx->dam, partNo);
  if (!part || !DDM_OneSymPlaceEmulationQN(ctx, part, counter)) {
    if (pinsNo) DAM_DeletePage(ctx->dam, pinsNo);
    DAM_DeletePage(ctx->dam, partNo);
    return nullptr;
  }
  part = dAM_GetPage(ctx->dam, partNo);
  SymbolRec* placed = PdpRecords<SymbolRec>(part);
  placed->head = TZC_RegisteredStatus(TzcRecKind::Part, {1, 0, 0, 0}, placed->head);
  return part;
}

// Places every part of a stream; the shape block of 0xF00F0 is found by
// name or made into a new shape page first. The area of the last part is
// redrawn (0x64090) or the main window invalidated (0xF00F0).
void PlaceStream(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  const bool withShape = m.code == 0xF00F0;
  const unsigned char* shapeBlock = nullptr;
  std::vector<PartIn> parts;
  if (!ReadParts(m, withShape, &shapeBlock, &parts)) return ApplyRefuse(m, "part stream malformed");
  int32_t shapeKey = -1;
  if (withShape) {
    ShapeRec in;
    std::memcpy(&in, shapeBlock + kDataPHBytes, sizeof in);
    char name[kShapeNameBytes + 1] = {};
    std::memcpy(name, in.name, kShapeNameBytes);
    if (!PDP_SameShapeUseCheck(name, &shapeKey)) {
      DataPH* shape = PDP_AllocNewDataArea_Shp();
      if (!shape) return ApplyRefuse(m, "no page for the shape");
      DataPH head;
      std::memcpy(&head, shapeBlock, sizeof head);
      std::memcpy(shape->area, head.area, sizeof shape->area);
      std::memcpy(PdpRecords<ShapeRec>(shape), &in, sizeof in);
      shape->cnt = 1;
      shapeKey = shape->key[3].value;
    }
  }
  int32_t counter = m.subMode & 0xFFFF;
  DAMPageNo last = 0;
  for (const PartIn& in : parts) {
    if (DataPH* placed = PlaceNew(run.ctx, in, shapeKey, &counter)) last = placed->pageNo;
    else ApplyRefuse(m, "a part could not be placed");
  }
  if (withShape) return ApplyInvalidate(run, false);
  if (DataPH* page = last ? dAM_GetPage(run.ctx->dam, last) : nullptr) Redraw(run, page, false);
}

SymPlace* FindPartPage(DDMContext* ctx, int32_t elno) {
  for (int32_t k = 0, n = SymPartCount(ctx); k < n; ++k) {
    SymPlace* p = SymPartAt(ctx, k);
    if (p && p->elementNo == elno) return p;
  }
  return nullptr;
}

// Sub-modes 1 and 2 of an update: the part page with the payload's number
// takes the placed values (note 3); sub-mode 2 also names the part type
// after the placed part of value 2.
void UpdatePartPage(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.payloadBytes < kPartPlaceBytes) return ApplyRefuse(m, "part page shorter than 200 bytes");
  SymPlace in;
  std::memcpy(&in, m.payload, sizeof in);
  if (ApplyBadElno(run, in.elementNo)) return;
  SymPlace* local = FindPartPage(run.ctx, in.elementNo);
  if (!local) return ApplyNotFound(run);
  local->reserved4 = in.reserved4;
  std::memcpy(local->assignName, in.assignName, sizeof local->assignName);
  local->assignName[sizeof local->assignName - 1] = 0;
  std::memcpy(local->reserved42, in.reserved42, sizeof local->reserved42);
  std::memcpy(local->corners, in.corners, sizeof local->corners);
  local->reservedBits = in.reservedBits;
  local->reserved166 = in.reserved166;
  local->placement = in.placement;
  local->originX = in.originX;
  local->originY = in.originY;
  if (m.subMode == 2) {
    DataPH* named = FindPart(m.v[2]);
    DataPH* info = IsPagenoEmpty(local->shapeInfoPage) ? nullptr : dAM_GetPage(run.ctx->dam, local->shapeInfoPage);
    if (!named || !info || info->dataCode != kPageCodeShapeInfo || info->pageSize < kDataPHBytes + sizeof(ShapeInfo))
      return ApplyNotFound(run);
    auto* type = PdpRecords<ShapeInfo>(info);
    const auto* sym = PdpRecords<SymbolRec>(named);
    std::memcpy(type->name, sym->partName, sizeof type->name);
    type->name[sizeof type->name - 1] = 0;
  }
  ApplyInvalidate(run, false);
}

// Sub-mode 3: records kept by a finished edit of another member let go.
void ReleaseMarks(ApplyRun& run) {
  auto present = [](uint32_t st, uint32_t deleted, uint32_t held) { return !(st & deleted) || (st & held); };
  for (int kind : {kKindFigLines, kKindFigVias}) {
    for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0)) {
      ForFixedRecords(p, sizeof(QNFigRec), [&](char* r) {
        auto* f = reinterpret_cast<QNFigRec*>(r);
        if (present(f->status, kFigDeleted, kFigHeldByOther) && f->work == kReleasedMark) {
          f->status &= ~kHeldMarks;
          f->work = 0;
        }
      });
    }
  }
  for (DataPH* p = dam_NextPage(nullptr, kKindTexts, 0, 0); p; p = dam_NextPage(p, kKindTexts, 0, 0)) {
    ForFixedRecords(p, sizeof(TextRec), [&](char* r) {
      auto* t = reinterpret_cast<TextRec*>(r);
      if (present(t->status, 0x80000000u, 0x10000u) && t->work == kReleasedMark) {
        t->status &= ~0x80010000u;
        t->work = 0;
      }
    });
  }
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    if (p->dataCode != kPageCodePlanePage || p->cnt < 1 || PageDataBytes(p) < sizeof(PzbRec)) continue;
    auto* head = reinterpret_cast<PzbHead*>(PageDataOf(p));
    if (present(p->status, kPlanePageDeleted, kPlanePageHeldByOther) && head->work == kReleasedMark) {
      p->status |= kPlanePageDeleted | kPlanePageHeldByOther;
      head->work = 0;
    }
  }
  ApplyInvalidate(run, false);
}

}  // namespace

void ApplyParts(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.code == 0xF00F0) {
    if (m.operation == 1) PlaceStream(run);
    return;
  }
  if (m.operation == 1) return PlaceStream(run);
  if (m.operation == 3 && m.subMode == 3) return ReleaseMarks(run);
  if (m.operation == 3 && (m.subMode == 1 || m.subMode == 2)) return UpdatePartPage(run);
  if (m.operation < 2 || m.operation > 5 || (m.operation == 3 && m.subMode != 0)) return;
  if (m.operation == 3 && m.payloadBytes < int32_t(kPartPageBytes)) return ApplyRefuse(m, "part page shorter than 290 bytes");
  const int32_t elno = m.operation == 3 ? RecGet<int32_t>(m.payload + kDataPHBytes, kElnoAt) : m.v[1];
  if (ApplyBadElno(run, elno)) return;
  DataPH* page = FindPart(elno);
  if (!page) return ApplyNotFound(run);
  char* rec = RecordOf(page);
  uint32_t status = RecGet<uint32_t>(rec, 0);
  switch (m.operation) {
    case 3: {
      auto* in = reinterpret_cast<const DataPH*>(m.payload);
      for (int k = 0; k < 4; ++k) page->key[k].value = in->key[k].value;
      std::memcpy(page->area, in->area, sizeof page->area);
      std::memcpy(rec, m.payload + kDataPHBytes, kPartRecBytes);
      RecPut<uint32_t>(rec, 0, TZC_UpdatedStatus(TzcRecKind::Part, ApplyStep(m), status, RecGet<uint32_t>(rec, 0)));
      return Redraw(run, page, false);
    }
    case 2:
      RecPut<uint32_t>(rec, 0, status & ~kHeldMarks);
      DDM_SymbolDeleteQN(run.ctx, page, m.v[2]);
      return Redraw(run, page, true);
    case 4:
    case 5:
      RecPut<uint32_t>(rec, 0, TZC_MarkedStatus(TzcRecKind::Part, ApplyStep(m), status));
      return Redraw(run, page, m.operation == 4);
    default: return;
  }
}
