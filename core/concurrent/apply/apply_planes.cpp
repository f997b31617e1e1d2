// Planes (0x44030): one plane a page, the outline records behind the page
// head; the page status carries the marks (held 0x0400 with deleted 0x8000).
//
// NOTES ON THE DESIGN
//
// (1) The payload is a page image: its data code must be the plane page's,
//     its count may not run past the payload, and more than 1,445 records
//     are refused as the senders are told to (member_updates.cpp). The page
//     chains of the local page are never taken from the payload.
// (2) A plane that grows is made again on a bigger page; the record found is
//     not used past that call.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/apply/apply_internal.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"

namespace {

constexpr int32_t kPzbBytes = sizeof(PzbRec);
constexpr int32_t kMaxRecords = 1445;
constexpr int kStrRegisterTooBig = 2415, kStrUpdateTooBig = 2416, kStrCaption = 2301;
constexpr uint32_t kDeleted = kPlanePageDeleted;

int32_t Capacity(uint32_t pageSize) { return static_cast<int32_t>((int64_t{pageSize} - kDataPHBytes) / kPzbBytes); }

uint32_t SizeFor(int32_t count, bool strictlyAbove) {
  uint32_t size = 512;
  while (strictlyAbove ? Capacity(size) <= count : Capacity(size) < count) size *= 2;
  return size;
}

// A page image (head and records) checked against its bytes: its head, or
// null (refused, logged).
const DataPH* CheckedImage(const ApplyMsg& m, const unsigned char* image, int32_t bytes) {
  if (bytes < int32_t(kDataPHBytes)) {
    ApplyRefuse(m, "plane payload shorter than its page head");
    return nullptr;
  }
  auto* head = reinterpret_cast<const DataPH*>(image);
  if (head->dataCode != kPageCodePlanePage) {
    ApplyRefuse(m, "plane payload of another page code");
    return nullptr;
  }
  if (head->cnt < 1 || int64_t{head->cnt} * kPzbBytes > bytes - int64_t{kDataPHBytes}) {
    ApplyRefuse(m, "plane outline count beyond its payload");
    return nullptr;
  }
  return head;
}

void Redraw(ApplyRun& run, const DataPH* page) {
  const int32_t box[4] = {page->area[0], page->area[1], page->area[2], page->area[3]};
  ApplyInvalidateBox(run, box, 1, (page->status & kDeleted) != 0);
}

void TakeHead(DataPH* page, const DataPH* image) {
  for (int k = 0; k < 4; ++k) page->key[k].value = image->key[k].value;
  page->cnt = image->cnt;
  std::memcpy(page->area, image->area, sizeof page->area);
}

void Register(ApplyRun& run, const DataPH* image) {
  const ApplyMsg& m = run.m;
  const uint32_t size = SizeFor(image->cnt, false);
  int16_t serial = 0;
  DataPH* page = dam_AppendPage(kKindPlanes, int32_t(size), static_cast<int16_t>(image->key[0].value),
                                static_cast<int16_t>(image->key[1].value), image->key[2].value, image->key[3].value,
                                &serial);
  if (!page) return;
  TakeHead(page, image);
  page->max = Capacity(page->pageSize);
  std::memcpy(reinterpret_cast<char*>(page) + kDataPHBytes, reinterpret_cast<const char*>(image) + kDataPHBytes,
              size_t(image->cnt) * kPzbBytes);
  PZB_TurnRegular(page);
  MinMaxRect r{};
  PZB_ReCalcArea(&r, page);
  page->area[0] = r.minx, page->area[1] = r.miny, page->area[2] = r.maxx, page->area[3] = r.maxy;
  page->status = TZC_RegisteredStatus(TzcRecKind::Plane, ApplyStep(m), page->status);
  Redraw(run, page);
}

void Update(ApplyRun& run, const DataPH* image) {
  const ApplyMsg& m = run.m;
  if (ApplyBadElno(run, m.v[1])) return;
  DataPH* page = ApplyFindPlane(run.ctx, m.v[1]);
  if (!page) return ApplyNotFound(run);
  if (Capacity(page->pageSize) < image->cnt) {
    // Made again bigger: the old page goes first.
    const int16_t serial = dam_GetPageNo(page);
    const uint32_t status = page->status;
    if (dam_DeletePage(kKindPlanes, serial) != 0) return;
    page = dam_AppendPage(kKindPlanes, int32_t(SizeFor(image->cnt, true)), static_cast<int16_t>(image->key[0].value),
                          static_cast<int16_t>(image->key[1].value), image->key[2].value, image->key[3].value,
                          nullptr);
    if (!page) return;
    page->status = status;
    page->max = Capacity(page->pageSize);
  }
  TakeHead(page, image);
  page->status = TZC_UpdatedStatus(TzcRecKind::Plane, ApplyStep(m), page->status, image->status);
  std::memcpy(reinterpret_cast<char*>(page) + kDataPHBytes, reinterpret_cast<const char*>(image) + kDataPHBytes,
              size_t(image->cnt) * kPzbBytes);
  Redraw(run, page);
}

// Sub-mode 1: a head block and outline blocks in order, made into one image.
bool StreamImage(const ApplyMsg& m, std::vector<unsigned char>* image) {
  std::vector<ApplyBlock> blocks;
  if (!ApplyBlocks(m, &blocks)) return false;
  image->clear();
  for (const ApplyBlock& b : blocks) {
    if (b.type == 1 && b.bytes == int32_t(kDataPHBytes) && image->empty()) image->assign(b.data, b.data + b.bytes);
    else if (b.type == 2 && b.bytes == kPzbBytes && !image->empty()) image->insert(image->end(), b.data, b.data + b.bytes);
    else return false;
  }
  return !image->empty();
}

}  // namespace

void ApplyPlanes(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.operation == 1 || (m.operation == 3 && (m.subMode == 0 || m.subMode == 1))) {
    std::vector<unsigned char> streamed;
    const unsigned char* bytes = m.payload;
    int32_t n = m.payloadBytes;
    if (m.operation == 3 && m.subMode == 1) {
      if (!StreamImage(m, &streamed)) return ApplyRefuse(m, "plane stream malformed");
      bytes = streamed.data();
      n = int32_t(streamed.size());
    }
    const DataPH* image = CheckedImage(m, bytes, n);
    if (!image) return;
    if (image->cnt > kMaxRecords && (m.operation == 1 || m.subMode == 0)) {
      return ApplyBoxId(run, m.operation == 1 ? kStrRegisterTooBig : kStrUpdateTooBig, kStrCaption, true);
    }
    if (m.operation == 1) return Register(run, image);
    Update(run, image);
    if (m.subMode == 1) ApplyInvalidate(run, false);
    return;
  }
  if (m.operation != 2 && m.operation != 4 && m.operation != 5) return;
  if (ApplyBadElno(run, m.v[1])) return;
  DataPH* page = ApplyFindPlane(run.ctx, m.v[1]);
  if (!page) return ApplyNotFound(run);
  const uint32_t before = page->status;
  page->status = TZC_MarkedStatus(TzcRecKind::Plane, ApplyStep(m), before);
  if (m.operation == 5 && page->status == before) return;
  Redraw(run, page);
}
