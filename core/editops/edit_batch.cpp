// The edit batch: the records a command's edit touches, their marks, reports
// and repaint in one place.
//
// NOTES ON THE DESIGN
// (1) An entry names its record by page number and index: between a touch and
//     the commit other records may be stored and pages move.
// (2) Reports go out in touch order on commit and in reverse order on take
//     back; the repaint is one invalidation of the union of every entry's
//     rectangle before and after, grown by the line's width or its tapers'
//     pads, whichever is wider (an arc by its whole circle), so nothing the
//     edit moved stays drawn where it was.
// (3) The image kept for the report before a change is the record as the touch
//     left it (marked), which is what the other members hold of it; the image
//     given back is the one from before the touch.
// (4) A line's tapers are kept by image with it (at most two, in their page's
//     order). Given back, they go into the page the line names when it holds
//     as many; a line whose tapers were taken off (Delete) gets them
//     registered again with their element numbers.
// (5) The members hold a picked via by one lock followed by their redraw
//     request, and let it go the same way; a picked line by two locks. A
//     via is deleted without being marked again. The kinds' ways are in
//     one table (RulesOf) so that the steps read the same for both.
// (6) Every batch is listed while it lives, so that the command engine's
//     reset can end the edits its runs still hold (TakeBackOpen). A batch
//     is made and ended by the thread running a command; the list has a
//     lock of its own, since dialogs make batches on the UI thread.
#include "core/editops/edit_batch.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/via_kind.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_context.h"
#include "core/display/paint.h"
#include "core/display/sig_display_update.h"
#include "core/editops/edit_batch_text_area.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/editops/fig_taper_upkeep.h"
#include "core/tables/line_table.h"

namespace {

// Every living batch, oldest first (NOTES (6)). Never destroyed, so that a
// batch in static storage may still leave it at the program's exit.
struct LivingList {
  std::mutex lock;
  std::vector<EditBatch*> batches;
};
LivingList& Living() {
  static LivingList* const list = new LivingList;
  return *list;
}

void Enlist(EditBatch* b) {
  std::lock_guard<std::mutex> hold(Living().lock);
  Living().batches.push_back(b);
}

void Delist(EditBatch* b) {
  std::lock_guard<std::mutex> hold(Living().lock);
  std::vector<EditBatch*>& v = Living().batches;
  v.erase(std::remove(v.begin(), v.end(), b), v.end());
}

bool IsLiving(EditBatch* b) {
  std::lock_guard<std::mutex> hold(Living().lock);
  const std::vector<EditBatch*>& v = Living().batches;
  return std::find(v.begin(), v.end(), b) != v.end();
}

constexpr uint32_t kMarks = kFigInUse | kFigHeld;
// A via bearing it is held by another designer: its lock is not reported.
constexpr uint32_t kViaHeldElsewhere = kFigPinPad;

bool Takes(const QNFigRec& r) { return FigIsLineOrArc(r) || FigIsVia(r); }

// How the members are told of a kind's record (NOTES (5)).
struct Rules {
  uint32_t code;      // the page code the reports name
  int locks;          // locks a pick reports, unlocks a let-go
  bool redrawOnHold;  // the members' redraw request after the locks and unlocks
  bool markOnDelete;  // marked in use again (a lock reported) when deleted
};

const Rules& RulesOf(const QNFigRec& r) {
  static constexpr Rules kLine{kPageCodeFigLinePage, 2, false, true};
  static constexpr Rules kVia{kPageCodeFigViaPage, 1, true, false};
  return FigIsVia(r) ? kVia : kLine;
}

constexpr uint32_t kTaperMarks = kFigTaperSelected | kFigTaperHighlighted;

void Report(int operation, const QNFigRec& r, int mode, bool payload) {
  TZMC_UpdateData(TZMC_GetClient(), operation, RulesOf(r).code, 0, mode, r.elementNo, 0, 0, 0,
                  payload ? static_cast<int32_t>(sizeof r) : 0, payload ? &r : nullptr);
}

// The lock or unlock of a held record, unless another designer holds it.
void ReportHold(int operation, const QNFigRec& r) {
  if (!(FigIsVia(r) && (r.status & kViaHeldElsewhere))) Report(operation, r, 0, false);
}


void ReportTaper(int operation, const FigTaperRec& t, int32_t elementNo, int32_t first, int16_t level) {
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeFigTaper, 0, level, elementNo, first, 0, 0, kFigTaperBytes,
                  &t);
}

// The members' redraw request that closes an edit.
void ReportRedraw() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }

// The level the reports name: a line's page's; vias stand under level 0.
int16_t LevelOf(const DataPH* page, const QNFigRec& r) {
  return FigIsVia(r) ? 0 : static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
}

// The line's tapers as they stand (0 to 2).
int32_t TaperImages(DDMContext* ctx, const QNFigRec& line, FigTaperRec out[kFigTaperSlots]) {
  if (!FigIsLineOrArc(line)) return 0;
  int32_t n = 0;
  void* page = drcLineTaperData(ctx, line, &n);
  if (!page) return 0;
  n = std::min(n, kFigTaperSlots);
  for (int32_t i = 0; i < n; ++i) out[i] = *FigTaperPageRecord(page, i);
  return n;
}

bool TaperChanged(const FigTaperRec& was, const FigTaperRec& now) {
  FigTaperRec a = was, b = now;
  a.status &= ~kTaperMarks;
  b.status &= ~kTaperMarks;
  return std::memcmp(&a, &b, sizeof a) != 0;
}

// The record's changes beyond its marks.
bool RecordChanged(const QNFigRec& was, const QNFigRec& now) {
  QNFigRec a = was, b = now;
  a.status &= ~kMarks;
  b.status &= ~kMarks;
  return std::memcmp(&a, &b, sizeof a) != 0;
}

// The widest pad a taper of the line ends on, as half its width: a taper
// lies along the line and round the pad at the line's end.
int32_t TaperReach(DDMContext* ctx, const QNFigRec& line) {
  if (!FigIsLineOrArc(line)) return 0;
  int32_t n = 0, reach = 0;
  void* page = drcLineTaperData(ctx, line, &n);
  for (int32_t i = 0; page && i < n; ++i) reach = std::max(reach, FigTaperPageRecord(page, i)->halfPadWidth);
  return reach;
}

}  // namespace

EditBatchKind::~EditBatchKind() = default;

void EditBatchArea::Join(const DspRect& b) {
  r_ = any_ ? DspRect{std::min(r_.x1, b.x1), std::min(r_.y1, b.y1), std::max(r_.x2, b.x2), std::max(r_.y2, b.y2)}
            : b;
  any_ = true;
}

void EditBatchArea::Invalidate(plat::Hwnd view, bool whole) const {
  if (!view || (!any_ && !whole)) return;
  if (whole) {
    VPT_Invalidate(view, nullptr, true);
    return;
  }
  DisplaySC* sc = DSP_GetDisplaySC(view, nullptr, nullptr);
  if (!sc || !DDM_Sig_DispUpdate(view, sc, r_, 1)) VPT_Invalidate(view, nullptr, true);
  if (sc) DSP_ReleaseSC(view, sc);
}

struct EditBatch::Area : EditBatchArea {
  void Add(DDMContext* ctx, const QNFigRec& f, int32_t reach) {
    if (FigIsVia(f)) {
      const FmtXY size = PDV_GetViaMaxSize(ctx, f.tableNo);
      const int32_t hx = size.x / 2 + 1, hy = std::max(size.y, size.x) / 2 + 1;
      Join(DspRect{f.p.pos.x - hx, f.p.pos.y - hy, f.p.pos.x + hx, f.p.pos.y + hy});
      return;
    }
    void* lt = DDM_Open_LineLineTable(ctx);
    const int32_t w = std::max((lt ? TLL_Get_ZLinWidth(lt, f.tableNo) : 0), 2 * reach) + 1;
    int32_t x0 = std::min(f.u.ends.x1, f.u.ends.x2), x1 = std::max(f.u.ends.x1, f.u.ends.x2);
    int32_t y0 = std::min(f.u.ends.y1, f.u.ends.y2), y1 = std::max(f.u.ends.y1, f.u.ends.y2);
    if (f.kind != kFigKindLine) {
      x0 = std::min(x0, f.p.centre.x - f.length), x1 = std::max(x1, f.p.centre.x + f.length);
      y0 = std::min(y0, f.p.centre.y - f.length), y1 = std::max(y1, f.p.centre.y + f.length);
    }
    Join(DspRect{x0 - w, y0 - w, x1 + w, y1 + w});
  }
  void Add(DDMContext* ctx, const TextRec& t) { JoinText(ctx, t); }
};

// A text reaches past its corners by half its strokes' width.
void EditBatchArea::JoinText(DDMContext* ctx, const TextRec& t) {
  Join(EditBatch_TextRect(t, TextLineWidths(ctx).Of(t)));
}

namespace {

constexpr uint32_t kTextMarks = kTextInUse | kTextHeld;

int16_t TextLevel(const DataPH* page) { return static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)); }

void ReportText(int operation, const TextRec& t, int16_t level, bool payload, int32_t value = 0) {
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeTextPage, 0, level, t.elementNo, value, 0, 0,
                  payload ? static_cast<int32_t>(sizeof t) : 0, payload ? &t : nullptr);
}

bool TextChanged(const TextRec& was, const TextRec& now) {
  TextRec a = was, b = now;
  a.status &= ~kTextMarks;
  b.status &= ~kTextMarks;
  return std::memcmp(&a, &b, sizeof a) != 0;
}

}  // namespace

bool EditBatch::NewEntry(DDMContext* ctx, DataPH* page, QNFigRec* rec, Entry* e) const {
  if (kept_ || !ctx || !page || !rec || !Takes(*rec)) return false;
  auto* first = static_cast<QNFigRec*>(DAM_GetPageData(page));
  const PdlElement at{DAM_GetPageNo(ctx->dam, first), static_cast<int32_t>(rec - first)};
  for (const Entry& held : entries_)
    if (held.at.page == at.page && held.at.index == at.index) return false;
  *e = Entry{at, *rec, *rec, false, false, false, TaperReach(ctx, *rec), 0, {}, false, {}, {}};
  e->tapers = TaperImages(ctx, *rec, e->taper);
  return true;
}

bool EditBatch::NewTextEntry(DDMContext* ctx, DataPH* page, TextRec* rec, Entry* e) const {
  if (kept_ || !ctx || !page || !rec || dam_Get_DataCode_of_DataPH(page) != kPageCodeTextPage) return false;
  auto* first = static_cast<TextRec*>(DAM_GetPageData(page));
  const PdlElement at{DAM_GetPageNo(ctx->dam, first), static_cast<int32_t>(rec - first)};
  for (const Entry& held : entries_)
    if (held.text && held.at.page == at.page && held.at.index == at.index) return false;
  *e = Entry{at, {}, {}, false, false, false, 0, 0, {}, true, *rec, *rec};
  return true;
}

bool EditBatch::Touch(DDMContext* ctx, DataPH* page, TextRec* rec, int select) {
  return Touch(ctx, page, rec, select, TextTold{});
}

bool EditBatch::Touch(DDMContext* ctx, DataPH* page, TextRec* rec, int select, TextTold told) {
  Entry e;
  if (!NewTextEntry(ctx, page, rec, &e)) return false;
  e.told = told;
  rec->status = (rec->status & ~kTextMarks) | (select ? kTextInUse : 0u) | kTextHeld;
  ReportText(kTzmcLock, *rec, TextLevel(page), false, told.repaint);
  if (told.redrawOnHold) ReportRedraw();
  e.textMarked = *rec;
  entries_.push_back(e);
  // Shown marked: the view draws it again from the design.
  Area shown;
  shown.Add(ctx, *rec);
  shown.Invalidate(view_, false);
  return true;
}

bool EditBatch::Added(DDMContext* ctx, DataPH* page, TextRec* rec) {
  Entry e;
  if (!NewTextEntry(ctx, page, rec, &e)) return false;
  e.added = true;
  entries_.push_back(e);
  return true;
}

TextRec* EditBatch::DeleteText(DDMContext* ctx, size_t i) {
  DataPH* page = nullptr;
  TextRec* rec = kept_ ? nullptr : TextRecord(ctx, i, &page);
  if (!rec || (rec->status & kTextDeleted)) return nullptr;
  rec->status |= kTextDeleted;
  ReportText(kTzmcDelete, *rec, TextLevel(page), false, entries_[i].told.repaint);
  entries_[i].deleted = true;
  return rec;
}

TextRec* EditBatch::TextRecord(DDMContext* ctx, size_t i, DataPH** page) const {
  if (!ctx || i >= entries_.size() || !entries_[i].text) return nullptr;
  const PdlElement& at = entries_[i].at;
  void* data = DAM_GetPage(ctx->dam, at.page);
  if (!data || at.index < 0) return nullptr;
  DataPH* h = DAM_GetPageHeader(data);
  if (dam_Get_DataCode_of_DataPH(h) != kPageCodeTextPage ||
      int64_t{kDataPHBytes} + (int64_t{at.index} + 1) * int64_t{sizeof(TextRec)} > int64_t{h->pageSize})
    return nullptr;
  if (page) *page = h;
  return static_cast<TextRec*>(data) + at.index;
}

bool EditBatch::CommitText(DDMContext* ctx, size_t i, Area& area) {
  const Entry& e = entries_[i];
  DataPH* page = nullptr;
  TextRec* rec = TextRecord(ctx, i, &page);
  area.Add(ctx, e.textBefore);
  if (e.added) return true;
  if (!rec) return false;
  const int16_t level = TextLevel(page);
  const bool changed = TextChanged(e.textMarked, *rec);
  rec->status &= ~kTextMarks;
  area.Add(ctx, *rec);
  if (rec->status & kTextDeleted) {
    if (!e.deleted) ReportText(kTzmcDelete, *rec, level, false, e.told.repaint);
    return true;
  }
  if (changed) ReportText(kTzmcUpdate, *rec, level, true);
  ReportText(kTzmcUnlock, *rec, level, false, e.told.repaint);
  return false;
}

void EditBatch::TakeTextBack(DDMContext* ctx, size_t i, Area& area) {
  const Entry& e = entries_[i];
  DataPH* page = nullptr;
  TextRec* rec = TextRecord(ctx, i, &page);
  area.Add(ctx, e.textBefore);
  if (!rec) return;
  area.Add(ctx, *rec);
  const int16_t level = TextLevel(page);
  if (e.added) {
    if (!(rec->status & kTextDeleted)) {
      rec->status |= kTextDeleted;
      ReportText(kTzmcDelete, *rec, level, false);
    }
    return;
  }
  const bool changed = TextChanged(e.textMarked, *rec);
  *rec = e.textBefore;
  if (changed) ReportText(kTzmcUpdate, *rec, level, true);
  if (!e.deleted && !e.settled) ReportText(kTzmcUnlock, *rec, level, false, e.told.repaint);
}

bool EditBatch::Added(DDMContext* ctx, DataPH* page, QNFigRec* rec) {
  Entry e;
  if (!NewEntry(ctx, page, rec, &e)) return false;
  e.added = true;
  entries_.push_back(e);
  return true;
}

bool EditBatch::Touch(DDMContext* ctx, DataPH* page, QNFigRec* rec, int select, Hold hold) {
  if (hold == Hold::kPicked || (rec && FigIsVia(*rec))) return Touch(ctx, page, rec, select);
  Entry e;
  if (!NewEntry(ctx, page, rec, &e)) return false;
  DDM_SingleQNDataInuse(ctx, view_, nullptr, 1, page, rec, select, 1, view_ ? 1 : 0);
  e.marked = *rec;
  e.marked1 = true;
  entries_.push_back(e);
  return true;
}

bool EditBatch::Follow(DDMContext* ctx, DataPH* page, QNFigRec* rec) {
  Entry e;
  if (!NewEntry(ctx, page, rec, &e)) return false;
  e.follows = true;
  entries_.push_back(e);
  return true;
}

bool EditBatch::Settle(DDMContext* ctx, size_t i) {
  if (i >= entries_.size() || entries_[i].settled || entries_[i].text) return false;
  const bool gone = CommitEntry(ctx, i, nullptr, true);
  Entry& e = entries_[i];
  if (gone) redraw_ = true;
  // Reported deleted now: a take back stores it again.
  if (gone && !e.added) e.deleted = true;
  e.settled = true;
  return true;
}

bool EditBatch::Touch(DDMContext* ctx, DataPH* page, QNFigRec* rec, int select) {
  Entry e;
  if (!NewEntry(ctx, page, rec, &e)) return false;
  if (FigIsVia(*rec)) {
    rec->status = (rec->status & ~kMarks) | (select ? kFigInUse : 0u) | kFigHeld;
    if (view_) DDM_PaintFigData(ctx, view_, nullptr, page, rec, nullptr, select ? 0 : 1);
    ReportHold(kTzmcLock, *rec);
    ReportRedraw();
  } else {
    DDM_SingleQNDataInuse(ctx, view_, nullptr, 1, page, rec, select, 1, view_ ? 1 : 0);
    Report(kTzmcLock, *rec, 0, false);
  }
  e.marked = *rec;
  entries_.push_back(e);
  return true;
}

QNFigRec* EditBatch::Delete(DDMContext* ctx, size_t i) {
  DataPH* page = nullptr;
  QNFigRec* rec = kept_ ? nullptr : Record(ctx, i, &page);
  if (!rec || (rec->status & kFigDeleted)) return nullptr;
  Entry& e = entries_[i];
  if (RulesOf(*rec).markOnDelete && !e.marked1 && !e.follows) DDM_SingleQNDataInuse(ctx, view_, nullptr, 1, page, rec, 0, 1, view_ ? 1 : 0);
  TakeOff(ctx, page, rec, view_ != nullptr);
  e.deleted = true;
  return rec;
}

void EditBatch::TakeOff(DDMContext* ctx, DataPH* page, QNFigRec* rec, bool paint) const {
  const int16_t level = LevelOf(page, *rec);
  rec->status |= kFigDeleted;
  // The tapers go with the record, drawn in use at once as it is.
  MemberSink now(view_);
  if (!FigIsArc(*rec)) DDM_Edit_FigTaperDelete(ctx, now, rec, paint ? 1 : 0);
  Report(kTzmcDelete, *rec, level, false);
  if (FigIsArc(*rec)) DDM_Edit_FigTaperDelete(ctx, now, rec, paint ? 1 : 0);
}

void EditBatch::GiveTapersBack(DDMContext* ctx, const Entry& e, QNFigRec* rec) {
  int32_t n = 0;
  void* page = drcLineTaperData(ctx, *rec, &n);
  if (page && n == e.tapers) {
    for (int32_t k = 0; k < n; ++k) {
      FigTaperRec* t = FigTaperPageRecord(page, k);
      const bool changed = TaperChanged(e.taper[k], *t);
      if (changed) ReportTaper(kTzmcUpdate, *t, t->elementNo, 0, 0);
      *t = e.taper[k];
      if (changed) ReportTaper(kTzmcUpdate, *t, t->elementNo, 0, 0);
    }
  } else if (!page && e.tapers > 0) {
    rec->taperPage = DAMPageNo{};
    for (int32_t k = 0; k < e.tapers; ++k)
      if (DDM_RegistorFigTaper(ctx, &e.taper[k], e.taper[k].level, &rec->taperPage))
        ReportTaper(kTzmcRegister, e.taper[k], rec->elementNo, k == 0 ? 1 : 0, e.taper[k].level);
  }
}

QNFigRec* EditBatch::Change(DDMContext* ctx, size_t i, DataPH** page) {
  QNFigRec* rec = kept_ ? nullptr : Record(ctx, i, page);
  if (!rec) return nullptr;
  Entry& e = entries_[i];
  if (!e.changing) Report(kTzmcUpdate, e.marked, 2, true);
  e.changing = true;
  return rec;
}

QNFigRec* EditBatch::Record(DDMContext* ctx, size_t i, DataPH** page) const {
  if (!ctx || i >= entries_.size() || entries_[i].text) return nullptr;
  return PdlElementRecord(ctx->dam, entries_[i].at, page);
}

bool EditBatch::CommitEntry(DDMContext* ctx, size_t i, Area* box, bool report) {
  const Entry& e = entries_[i];
  DataPH* page = nullptr;
  QNFigRec* rec = Record(ctx, i, &page);
  if (box) {
    const int32_t reach = std::max(e.reach, rec ? TaperReach(ctx, *rec) : 0);
    box->Add(ctx, e.before, reach);
    if (rec && !e.added) box->Add(ctx, *rec, reach);
  }
  if (e.added) return true;
  if (!rec) return false;
  if (!report) return (rec->status & kFigDeleted) != 0;
  const bool changed = e.changing || RecordChanged(e.marked, *rec);
  if (rec->status & kFigDeleted) {
    rec->status &= ~kMarks;
    if (!e.deleted) Report(kTzmcDelete, *rec, LevelOf(page, *rec), false);
    return true;
  }
  if (e.follows) {
    if (changed) Report(kTzmcUpdate, *rec, 0, true);
    return false;
  }
  if (changed && !e.changing) Report(kTzmcUpdate, e.marked, 2, true);
  rec->status &= ~kMarks;
  if (FigIsLineOrArc(*rec)) DDM_CripFigTaperInuse(ctx, rec, 0, 0);
  if (changed) Report(kTzmcUpdate, *rec, 0, true);
  ReportHold(kTzmcUnlock, *rec);
  return false;
}

// ---- Lifetime ----

EditBatch::EditBatch() { Enlist(this); }

EditBatch::EditBatch(plat::Hwnd view) : view_(view) { Enlist(this); }

EditBatch::EditBatch(EditBatch&& other) noexcept { *this = std::move(other), Enlist(this); }

EditBatch& EditBatch::operator=(EditBatch&& other) noexcept {
  if (this == &other) return *this;
  view_ = other.view_;
  shown_ = std::exchange(other.shown_, EditBatchArea{});
  whole_ = std::exchange(other.whole_, false);
  redraw_ = std::exchange(other.redraw_, false);
  kept_ = std::exchange(other.kept_, false);
  keptClosing_ = std::exchange(other.keptClosing_, false);
  entries_ = std::move(other.entries_);
  kinds_ = std::move(other.kinds_);
  other.entries_.clear();
  other.kinds_.clear();
  return *this;
}

EditBatch::~EditBatch() { Delist(this); }

void EditBatchSink::Changing(const EditNote& before) { EditSink_Tell(kTzmcUpdate, before); }
void EditBatchSink::Changed(const EditNote& now) { EditSink_Tell(kTzmcUpdate, now); }
void EditBatchSink::Deleted(const EditNote& gone) { EditSink_Tell(kTzmcDelete, gone); }
void EditBatchSink::Added(const EditNote& added) { EditSink_Tell(kTzmcRegister, added); }
void EditBatchSink::Held(const EditNote& n, bool held) { EditSink_Tell(held ? kTzmcLock : kTzmcUnlock, n); }
void EditBatchSink::Redraw() { ReportRedraw(); }

void EditBatchSink::Shown(const EditBox& box, const std::function<void(plat::Hwnd)>&) {
  shown_.Join(DspRect{std::min(box.x1, box.x2), std::min(box.y1, box.y2), std::max(box.x1, box.x2),
                      std::max(box.y1, box.y2)});
}

int EditBatch::TakeBackOpen(DDMContext* ctx) {
  std::vector<EditBatch*> living;
  {
    std::lock_guard<std::mutex> hold(Living().lock);
    living = Living().batches;
  }
  int n = 0;
  // A take back may make or end batches of its own: each is looked up again.
  for (auto it = living.rbegin(); it != living.rend(); ++it)
    if (IsLiving(*it) && !(*it)->kept_ && !(*it)->Empty()) n += (*it)->TakeBack(ctx) ? 1 : 0;
  return n;
}

bool EditBatch::Empty() const {
  for (const std::unique_ptr<EditBatchKind>& k : kinds_)
    if (!k->Empty()) return false;
  return entries_.empty();
}

bool EditBatch::CommitKinds(DDMContext* ctx, EditBatchArea& area, bool keep, bool* kept) {
  bool closing = false;
  for (const std::unique_ptr<EditBatchKind>& k : kinds_) {
    if (k->Empty()) continue;
    if (keep && k->KeepForTakeBack()) {
      if (kept) *kept = true;
      continue;
    }
    closing = k->Commit(ctx, area) || closing;
  }
  return closing;
}

bool EditBatch::TakeKindsBack(DDMContext* ctx, EditBatchArea& area) {
  bool closing = false;
  for (size_t i = kinds_.size(); i-- > 0;)
    if (!kinds_[i]->Empty()) closing = kinds_[i]->TakeBack(ctx, area) || closing;
  return closing;
}

void EditBatchSink::JoinShown(EditBatchArea& area) {
  if (shown_.Any()) area.Join(shown_.Rect());
  shown_ = EditBatchArea{};
}

bool EditBatch::Commit(DDMContext* ctx) { return End(ctx, false); }

bool EditBatch::CommitKept(DDMContext* ctx) { return End(ctx, true); }

bool EditBatch::End(DDMContext* ctx, bool keep) {
  // A mutator's change shown to the batch is repainted even when the edit
  // held nothing of its own.
  if (kept_ || (Empty() && !shown_.Any())) return false;
  Area box;
  bool closing = redraw_;  // a record deleted or added, or asked for
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    bool gone = false;
    if (e.text) {
      gone = CommitText(ctx, i, box);
    } else {
      // Without a view nothing is repainted: no area to find.
      gone = CommitEntry(ctx, i, view_ ? &box : nullptr, !e.settled);
    }
    closing = gone || closing;
    // Kept, every entry reads as settled: reported, held by no lock; one the
    // commit deleted is stored again by a take back.
    e.settled = true;
    if (gone && !e.added) e.deleted = true;
  }
  if (keep) {
    kept_ = !entries_.empty();
  } else {
    entries_.clear();
  }
  bool kindsKept = false;
  closing = CommitKinds(ctx, box, keep, &kindsKept) || closing;
  kept_ = kept_ || kindsKept;
  if (closing) ReportRedraw();
  // Only the batch's own records are told again by the take back; a kind's
  // recorded way back tells what it reverses itself.
  keptClosing_ = keep && !entries_.empty() && closing;
  JoinShown(box);
  box.Invalidate(view_, whole_);
  whole_ = false;
  redraw_ = false;
  return true;
}

bool EditBatch::TakeBack(DDMContext* ctx) {
  if (Empty()) return false;
  Area box;
  const bool closing = TakeKindsBack(ctx, box);
  for (size_t i = entries_.size(); i-- > 0;) {
    const Entry& e = entries_[i];
    if (e.text) {
      TakeTextBack(ctx, i, box);
      continue;
    }
    DataPH* page = nullptr;
    QNFigRec* rec = Record(ctx, i, &page);
    const int32_t reach = std::max(e.reach, rec ? TaperReach(ctx, *rec) : 0);
    box.Add(ctx, e.before, reach);
    if (!rec) continue;
    box.Add(ctx, *rec, reach);
    if (e.added) {
      if (!(rec->status & kFigDeleted)) TakeOff(ctx, page, rec, false);
      continue;
    }
    if (e.deleted) {
      // The page the line named went with its tapers.
      *rec = e.before;
      rec->taperPage = DAMPageNo{};
      GiveTapersBack(ctx, e, rec);
      // Updated, not registered: the members keep the deleted record under
      // its element number and find it by that number, so a second record
      // of that number would never see a later change.
      Report(kTzmcUpdate, *rec, 0, true);
      continue;
    }
    const bool changed = e.changing || RecordChanged(e.marked, *rec);
    // A followed or settled record is held by no lock: only its change is told.
    const bool held = !e.follows && !e.settled;
    if (changed && held) Report(kTzmcUpdate, *rec, 2, true);
    *rec = e.before;
    GiveTapersBack(ctx, e, rec);
    if (FigIsLineOrArc(*rec)) DDM_CripFigTaperInuse(ctx, rec, 0, 0);
    if (changed) Report(kTzmcUpdate, *rec, 0, true);
    if (!held) continue;
    const Rules& rules = RulesOf(*rec);
    for (int k = 0; k < (e.marked1 ? 1 : rules.locks); ++k) ReportHold(kTzmcUnlock, *rec);
    if (rules.redrawOnHold) ReportRedraw();
  }
  entries_.clear();
  if (closing || keptClosing_ || redraw_) ReportRedraw();
  JoinShown(box);
  box.Invalidate(view_, whole_);
  whole_ = false;
  redraw_ = false;
  kept_ = keptClosing_ = false;
  return true;
}

// ---- A hold let go before the edit ends ----

bool EditBatch::LetGo(DDMContext* ctx, size_t i, int select) {
  DataPH* page = nullptr;
  QNFigRec* rec = kept_ ? nullptr : Record(ctx, i, &page);
  if (!rec || !FigIsLineOrArc(*rec)) return false;
  Entry& e = entries_[i];
  if (e.follows || e.settled) return false;
  DDM_SingleQNDataInuse(ctx, view_, nullptr, 1, page, rec, select, 0, view_ ? 1 : 0);
  e.follows = true;
  return true;
}

// ---- Holds in stages ----

size_t EditBatch::TouchList(DDMContext* ctx, const std::vector<PdlElement>& list, int select, Hold hold) {
  size_t n = 0;
  for (const PdlElement& at : list) {
    DataPH* page = nullptr;
    QNFigRec* rec = ctx ? PdlElementRecord(ctx->dam, at, &page) : nullptr;
    n += Touch(ctx, page, rec, select, hold) ? 1 : 0;
  }
  if (n) ReportRedraw();
  return n;
}

EditBatch EditBatch::Split(size_t first) {
  EditBatch tail(view_);
  if (kept_ || first >= entries_.size()) return tail;
  tail.entries_.assign(entries_.begin() + static_cast<std::ptrdiff_t>(first), entries_.end());
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(first), entries_.end());
  return tail;
}

// ---- The last hold taken back before the edit ends ----

bool EditBatch::TakeBackLast(DDMContext* ctx) {
  if (kept_ || entries_.empty()) return false;
  EditBatch last = Split(entries_.size() - 1);
  last.whole_ = whole_;
  return last.TakeBack(ctx);
}
