// Board planes in an edit batch.
//
// NOTES ON THE DESIGN
// (1) The image is the page from its header on, as many records as it held;
//     it is taken without the running command's marks (selected and
//     highlighted), so a take back leaves the plane unmarked.
// (2) Given back, the image goes into the page the plane stands on when that
//     page is on the image's level and big enough; otherwise onto a new page
//     of the image's size, and the page the plane stood on goes.
// (3) The members hold a picked plane by one lock followed by their redraw
//     request; a box of marked planes by a lock each. A plane deleted by the
//     edit is reported deleted: the delete takes the place of its unlock.
//     The plane delete command announces it first (an update with the page,
//     now marked deleted). Every edit that reported anything closes with the
//     members' redraw request.
// (4) Core and editor calls the plane commands use report by themselves
//     where they store a new plane (copies): the kind takes those planes
//     with Added and reports nothing of them on commit. A plane stored by a
//     call that tells nobody (a registration of a new plane, a plane made
//     from figures) joins with New, and the commit announces it.
#include "core/editops/edit_batch_plane.h"

#include <algorithm>
#include <cstring>

#include "core/concurrent/member_client.h"
#include "core/db/planes/plane_payload.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/plane_line_table.h"

namespace {

// The running command's marks on a plane page.
constexpr uint32_t kMarks = kPlanePageInUse | kPlanePageHeld;

const PzbRec* Records(const DataPH* p) {
  return static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(p)));
}
int32_t ElementNo(const DataPH* p) { return p && p->cnt > 0 ? Records(p)[0].head.elementNo : 0; }
int16_t LevelOf(const DataPH* p) { return static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)); }
size_t Bytes(const DataPH* p) { return kDataPHBytes + size_t(std::max(p->cnt, 0)) * sizeof(PzbRec); }

void Report(int operation, int32_t elementNo) {
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodePlanePage, 0, 0, elementNo, 0, 0, 0, 0, nullptr);
}

// The plane with its page, zero-padded to the report's fixed length.
void ReportWithPage(int operation, int mode, const DataPH* p) {
  const std::vector<unsigned char> payload = PZB_ReportPayload(p);
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodePlanePage, 0, mode, ElementNo(p), dam_GetPageNo(p), 0, 0,
                  static_cast<int32_t>(payload.size()), payload.data());
}

constexpr int kBeforeChangeMode = 2;

// A new plane: the members take its element number from the page.
void ReportNew(const DataPH* p) {
  const std::vector<unsigned char> payload = PZB_ReportPayload(p);
  TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodePlanePage, 0, 0, 0, 0, 0, 0,
                  static_cast<int32_t>(payload.size()), payload.data());
}

void ReportRedraw() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }

const DataPH& Header(const std::vector<unsigned char>& image) {
  return *reinterpret_cast<const DataPH*>(image.data());
}

// The page's plane differs from the image beyond the marks.
bool Differs(const std::vector<unsigned char>& image, const DataPH* p) {
  const DataPH& h = Header(image);
  if (((h.status ^ p->status) & ~kMarks) != 0 || h.cnt != p->cnt || LevelOf(&h) != LevelOf(p)) return true;
  if (std::memcmp(h.area, p->area, sizeof h.area) != 0) return true;
  for (int k = 2; k <= 4; ++k)
    if (dam_Get_key_of_DataPH(&h, k) != dam_Get_key_of_DataPH(p, k)) return true;
  return std::memcmp(image.data() + kDataPHBytes, Records(p), image.size() - kDataPHBytes) != 0;
}

}  // namespace

DspRect PlaneEditExtent(DDMContext* ctx, const DataPH* page) {
  void* lines = TPL_Of(ctx);
  const int32_t lineNo = page->cnt > 0 ? Records(page)[0].head.lineNo : 0;
  const int32_t g = (lines ? TPL_GetLineWidth(lines, lineNo) : 0) / 2 + 1;
  return DspRect{page->area[0] - g, page->area[1] - g, page->area[2] + g, page->area[3] + g};
}

bool PlaneEditKind::NewEntry(int16_t serial, Entry* e) const {
  const DataPH* p = serial > 0 ? dam_GetDataInPage(kKindPlanes, serial) : nullptr;
  if (!p || p->cnt <= 0) return false;
  const int32_t no = ElementNo(p);
  for (const Entry& held : entries_)
    if (held.serial == serial || (no != 0 && held.elementNo == no)) return false;
  e->serial = serial;
  e->elementNo = no;
  e->pageSize = p->pageSize;
  const auto* bytes = reinterpret_cast<const unsigned char*>(p);
  e->image.assign(bytes, bytes + Bytes(p));
  reinterpret_cast<DataPH*>(e->image.data())->status &= ~kMarks;
  return true;
}

bool PlaneEditKind::TouchOne(DDMContext* ctx, int16_t serial, Hold hold, bool request, EditBatchArea& drawn) {
  Entry e;
  if (!NewEntry(serial, &e) || (Header(e.image).status & kPlanePageDeleted)) return false;
  e.held = true;
  e.picked = hold != Hold::kMarked;
  DataPH* p = dam_GetDataInPage(kKindPlanes, serial);
  p->status |= hold == Hold::kPicked ? kMarks : kPlanePageHeld;
  Report(kTzmcLock, e.elementNo);
  if (e.picked && request) ReportRedraw();
  e.shown = PlaneEditExtent(ctx, p);
  e.shownKnown = true;
  drawn.Join(e.shown);
  entries_.push_back(std::move(e));
  return true;
}

bool PlaneEditKind::Touch(DDMContext* ctx, plat::Hwnd view, int16_t serial, Hold hold) {
  EditBatchArea drawn;
  if (!TouchOne(ctx, serial, hold, true, drawn)) return false;
  drawn.Invalidate(view, false);
  return true;
}

size_t PlaneEditKind::Touch(DDMContext* ctx, plat::Hwnd view, const std::vector<int16_t>& serials, Hold hold) {
  EditBatchArea drawn;
  size_t n = 0;
  for (int16_t serial : serials) n += TouchOne(ctx, serial, hold, false, drawn);
  if (n && hold != Hold::kMarked) ReportRedraw();
  drawn.Invalidate(view, false);
  return n;
}

bool PlaneEditKind::Follow(DDMContext*, int16_t serial) {
  Entry e;
  if (!NewEntry(serial, &e)) return false;
  entries_.push_back(std::move(e));
  return true;
}

bool PlaneEditKind::Added(DDMContext*, int16_t serial) {
  Entry e;
  if (!NewEntry(serial, &e)) return false;
  e.added = true;
  entries_.push_back(std::move(e));
  return true;
}

bool PlaneEditKind::New(DDMContext* ctx, int16_t serial) {
  if (!Added(ctx, serial)) return false;
  entries_.back().unannounced = true;
  return true;
}

DataPH* PlaneEditKind::Find(Entry& e) const {
  DataPH* p = dam_GetDataInPage(kKindPlanes, e.serial);
  if (p && p->cnt > 0 && ElementNo(p) == e.elementNo) return p;
  if (e.elementNo == 0) return nullptr;
  // Moved by a registration: the live page with its element number.
  for (DataPH* q = dam_NextPage(nullptr, kKindPlanes, 0, 0); q; q = dam_NextPage(q, kKindPlanes, 0, 0))
    if (!(q->status & kPlanePageDeleted) && ElementNo(q) == e.elementNo) {
      e.serial = dam_GetPageNo(q);
      return q;
    }
  return nullptr;
}

DataPH* PlaneEditKind::Page(size_t i) const {
  return i < entries_.size() ? Find(const_cast<Entry&>(entries_[i])) : nullptr;
}

bool PlaneEditKind::ReportBefore(size_t i) {
  DataPH* p = Page(i);
  if (!p) return false;
  ReportWithPage(kTzmcUpdate, kBeforeChangeMode, p);
  entries_[i].announced = true;
  return true;
}

bool PlaneEditKind::Shown(DDMContext* ctx, plat::Hwnd view, size_t i, bool whole) {
  DataPH* p = Page(i);
  if (!p) return false;
  Entry& e = entries_[i];
  EditBatchArea area;
  // Walking a whole plane for its area costs; a plane only followed finds
  // it from its image when first shown.
  area.Join(e.shownKnown ? e.shown : PlaneEditExtent(ctx, &Header(e.image)));
  e.shown = PlaneEditExtent(ctx, p);
  e.shownKnown = true;
  area.Join(e.shown);
  area.Invalidate(view, whole);
  return true;
}

void PlaneEditKind::DrawnAsItStands(DDMContext* ctx, size_t i) {
  DataPH* p = Page(i);
  if (!p) return;
  Entry& e = entries_[i];
  EditBatchArea area;
  area.Join(e.shownKnown ? e.shown : PlaneEditExtent(ctx, &Header(e.image)));
  area.Join(PlaneEditExtent(ctx, p));
  e.shown = area.Rect();
  e.shownKnown = true;
}

void PlaneEditKind::Remark(size_t i, Hold hold) {
  DataPH* p = Page(i);
  if (!p || !entries_[i].held) return;
  p->status = (p->status & ~kMarks) | (hold == Hold::kPicked ? kMarks : kPlanePageHeld);
}

DataPH* PlaneEditKind::Restore(Entry& e, DataPH* now) const {
  const DataPH& h = Header(e.image);
  const size_t records = e.image.size() - kDataPHBytes;
  if (!now || LevelOf(now) != LevelOf(&h) || now->pageSize < e.image.size()) {
    const int16_t gone = now ? dam_GetPageNo(now) : 0;
    int16_t serial = 0;
    DataPH* fresh = dam_AppendPage(kKindPlanes, int32_t(e.pageSize), LevelOf(&h),
                                   int16_t(dam_Get_key_of_DataPH(&h, 2)), dam_Get_key_of_DataPH(&h, 3),
                                   dam_Get_key_of_DataPH(&h, 4), &serial);
    if (!fresh) return dam_GetDataInPage(kKindPlanes, gone);
    fresh->dataCode = h.dataCode;
    fresh->max = h.max;
    if (gone) dam_DeletePage(kKindPlanes, gone);
    now = dam_GetDataInPage(kKindPlanes, serial);
    e.serial = serial;
  }
  now->status = h.status;
  now->cnt = h.cnt;
  dam_Set_area_of_DataPH(now, h.area[0], h.area[1], h.area[2], h.area[3], nullptr);
  for (int k = 2; k <= 4; ++k) dam_Set_key_of_DataPH(now, k, dam_Get_key_of_DataPH(&h, k));
  std::memcpy(DAM_GetPageData(now), e.image.data() + kDataPHBytes, records);
  return now;
}

bool PlaneEditKind::Commit(DDMContext* ctx, EditBatchArea& area) {
  bool reported = false;
  for (Entry& e : entries_) {
    const DataPH& was = Header(e.image);
    area.Join(PlaneEditExtent(ctx, &was));
    DataPH* p = Find(e);
    if (!p) {
      // Its page went with the edit.
      const bool tell = !e.added && !e.told;
      if (tell) Report(kTzmcDelete, e.elementNo);
      reported = reported || tell || e.held;
      continue;
    }
    area.Join(PlaneEditExtent(ctx, p));
    p->status &= ~kMarks;
    if (e.told) {
      if (e.held && !(p->status & kPlanePageDeleted)) Report(kTzmcUnlock, e.elementNo);
      reported = reported || e.held;
      continue;
    }
    if (e.added) {
      if (e.unannounced) ReportNew(p);
      reported = true;
      continue;
    }
    const bool wasDeleted = was.status & kPlanePageDeleted, deleted = p->status & kPlanePageDeleted;
    if (deleted && !wasDeleted) {
      if (e.announced) ReportWithPage(kTzmcUpdate, 0, p);
      Report(kTzmcDelete, e.elementNo);
      reported = true;
      continue;
    }
    if (wasDeleted && !deleted) {
      ReportWithPage(kTzmcRegister, 0, p);
      reported = true;
      continue;
    }
    if (e.announced || Differs(e.image, p)) ReportWithPage(kTzmcUpdate, 0, p), reported = true;
    if (e.held) Report(kTzmcUnlock, e.elementNo), reported = true;
  }
  entries_.clear();
  return reported;
}

bool PlaneEditKind::TakeBack(DDMContext* ctx, EditBatchArea& area) {
  bool reported = false;
  for (size_t i = entries_.size(); i-- > 0;) {
    Entry& e = entries_[i];
    area.Join(PlaneEditExtent(ctx, &Header(e.image)));
    DataPH* p = Find(e);
    if (p) area.Join(PlaneEditExtent(ctx, p));
    if (e.added) {
      if (p) {
        p->status = (p->status & ~kMarks) | kPlanePageDeleted;
        if (!e.unannounced) Report(kTzmcDelete, e.elementNo), reported = true;
      }
      continue;
    }
    if (!p || Differs(e.image, p)) {
      // The members were told of no change but what ReportBefore sent: the
      // plane as it stands again is all they need.
      p = Restore(e, p);
      if (!p) continue;
      ReportWithPage(kTzmcUpdate, 0, p);
      reported = true;
    } else {
      p->status &= ~kMarks;
    }
    if (e.held) Report(kTzmcUnlock, e.elementNo), reported = true;
  }
  entries_.clear();
  return reported;
}
