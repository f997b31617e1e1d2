// Placed parts as a kind of the edit batch: their holds, their lets-go and
// their part of the one repaint.
//
// NOTES ON THE DESIGN
// (1) An entry names its part by the record page's number: pages move
//     between a touch and the commit, and a part's record page never holds
//     another part's record.
// (2) The record of a part is its own, its pins and connections are not:
//     the core's part mutators move and delete them and tell the members of
//     each change themselves. The kind tells the holds and the lets-go only,
//     as the part picks tell them (one lock, its mode the in-use value; one
//     unlock, mode 0).
// (3) The repaint covers the part's box at the touch and now, grown by half
//     the widest aperture (its pads may reach past its body).
// (4) A moved part carries what ends on its pins. The core's part move and
//     its clean-ups report the records they change; the kind tells the holds
//     around them in the order the members take the records off and put
//     them back (each told held with the selected flag before a core move,
//     without it after), and keeps the move to take it back through the
//     core's part move (the record image alone would leave the pins and
//     connections behind). The lists are the kind's copies: the core takes
//     them by page and position, never by pointer.
// (5) A part changes in three more ways: followed (its flags set from a
//     list: told updated with its record, never held), let go early (the
//     part a copy was taken from: told let go at the copy, unless it was
//     taken untold, passed by after)
//     and added (a copy: the core stores it; the kind tells the copies'
//     stream and pins, lets them go at the commit or deletes them again).
// (6) A move by rectangle holds a set the core's set calls mark and report
//     themselves; its kind (PartSetEditKind) only carries what each step
//     covered into the batch's one repaint.
// (7) A box of parts joins by the mark the box put on them (TouchMarked):
//     each held as a pick holds one, then the members asked to redraw once,
//     as the part marking has always told a box.
#include "core/editops/edit_batch_part.h"

#include <algorithm>
#include <utility>

#include "core/concurrent/member_client.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/shape_index.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/nets/data_lock_report.h"
#include "core/nets/part_rubber_band.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sym_place.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/tables/aperture_table.h"

namespace {

constexpr uint32_t kMarks = kPdpInUse | kPdpHeld;

SymbolRec* RecordOf(DataPH* part) { return static_cast<SymbolRec*>(DAM_GetPageData(part)); }

bool IsPart(const DataPH* page) {
  return page && dam_Get_DataCode_of_DataPH(page) == kPageCodeSymbol &&
         page->pageSize >= int32_t(kDataPHBytes + sizeof(SymbolRec));
}

void ReportHold(int operation, const SymbolRec& s, int32_t mode) {
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeSymbol, 0, mode, s.elementNo, 0, 0, 0, 0, nullptr);
}

// The part updated with its record (the page header and the record); a
// followed part's update is told in mode 1, a held part's change in mode 0.
void ReportRecord(DataPH* part, int32_t mode = 1) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeSymbol, 0, mode, RecordOf(part)->elementNo, 0, 0, 0,
                  int32_t(kDataPHBytes + sizeof(SymbolRec)), part);
}

void Notice(uint32_t code, int32_t subMode) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, code, subMode, 0, 0, 0, 0, 0, 0, nullptr);
}
constexpr uint32_t kAccessWarningReset = 0xF00B0, kMoveUnderWay = 0xF00E0;

PdpPlacement PlacementOf(uint32_t word) {
  return PdpPlacement{(static_cast<int32_t>(word) >> 8) / 1000.0, int32_t(word & 1), int32_t((word >> 1) & 1)};
}

void SetMarks(SymbolRec& s, int inUse, int held) {
  s.head = (s.head & ~kMarks) | (inUse ? uint32_t{kPdpInUse} : 0u) | (held ? uint32_t{kPdpHeld} : 0u);
}

std::vector<PdlElement> FigElements(const std::vector<ConnectFigLineEntry>& figs) {
  std::vector<PdlElement> out;
  for (const ConnectFigLineEntry& f : figs) out.push_back({f.rec.pageNo, f.rec.index});
  return out;
}

template <class T>
std::vector<T> Copy(const T* list, int32_t n) {
  return list && n > 0 ? std::vector<T>(list, list + n) : std::vector<T>{};
}

}  // namespace

void PartEdit_ResetAccessWarning() { Notice(kAccessWarningReset, 0); }
void PartEdit_TellMoving(bool on) { Notice(kMoveUnderWay, on ? 1 : 0); }
void PartEdit_TellReadSettled() { Notice(kPageCodeSymbol, 3); }

DspRect PartEditKind::Box(DDMContext* ctx, DataPH* part) {
  LtrbRect box{};
  PDP_GetSymbolRect(&box, part);
  const FmtXY aperture = ctx ? TSZ_GetMaxSize(ctx) : FmtXY{0, 0};
  const int32_t gx = aperture.x / 2 + 1, gy = aperture.y / 2 + 1;
  return DspRect{std::min(box.left, box.right) - gx, std::min(box.top, box.bottom) - gy,
                 std::max(box.left, box.right) + gx, std::max(box.top, box.bottom) + gy};
}

bool PartEditKind::Touch(DDMContext* ctx, plat::Hwnd view, DataPH* part, int inUse) {
  return Touch(ctx, view, part, inUse, true);
}

PartEditKind::Entry* PartEditKind::NewEntry(DDMContext* ctx, DataPH* part) {
  if (!ctx || !IsPart(part)) return nullptr;
  const DAMPageNo no = DAM_GetPageNo(ctx->dam, DAM_GetPageData(part));
  for (const Entry& e : entries_)
    if (e.page == no) return nullptr;
  Entry e;
  e.page = no;
  e.before = *RecordOf(part);
  e.box = Box(ctx, part);
  entries_.push_back(std::move(e));
  return &entries_.back();
}

bool PartEditKind::Touch(DDMContext* ctx, plat::Hwnd view, DataPH* part, int inUse, bool tellHold) {
  if (!NewEntry(ctx, part)) return false;
  SymbolRec& s = *RecordOf(part);
  view_ = view;
  s.head = (s.head & ~kMarks) | kPdpHeld | (inUse ? uint32_t{kPdpInUse} : 0u);
  if (tellHold) ReportHold(kTzmcLock, s, inUse ? 1 : 0);
  entries_.back().quiet = !tellHold;
  // Shown marked: the view draws it again from the design.
  EditBatchArea shown;
  shown.Join(entries_.back().box);
  shown.Invalidate(view, false);
  return true;
}

size_t PartEditKind::TouchMarked(DDMContext* ctx, plat::Hwnd view, uint32_t mask) {
  size_t n = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const uint32_t head = IsPart(p) ? RecordOf(p)->head : 0u;
    if ((head & mask) && !(head & kPdpDeleted) && Touch(ctx, view, p, 0)) ++n;
  }
  if (n) Notice(0, 0);
  return n;
}

bool PartEditKind::Follow(DDMContext* ctx, DataPH* part) {
  Entry* e = NewEntry(ctx, part);
  if (!e) return false;
  e->follows = true;
  return true;
}

bool PartEditKind::Changed(DDMContext* ctx, DataPH* part) {
  if (!ctx || !IsPart(part)) return false;
  const DAMPageNo no = DAM_GetPageNo(ctx->dam, DAM_GetPageData(part));
  for (Entry& e : entries_) {
    if (e.page != no || e.follows || e.gone || e.deleted) continue;
    EditBatchArea stood;
    stood.Join(e.box);
    stood.Join(Box(ctx, part));
    e.box = stood.Rect();
    ReportRecord(part, 0);
    return true;
  }
  return false;
}

bool PartEditKind::Deleted(size_t i) {
  if (i >= entries_.size()) return false;
  entries_[i].deleted = true;
  return true;
}

DataPH* PartEditKind::Part(DDMContext* ctx, size_t i) const {
  if (!ctx || i >= entries_.size()) return nullptr;
  void* data = DAM_GetPage(ctx->dam, entries_[i].page);
  DataPH* page = data ? DAM_GetPageHeader(data) : nullptr;
  return IsPart(page) ? page : nullptr;
}

bool PartEditKind::Commit(DDMContext* ctx, EditBatchArea& area) {
  bool closing = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    area.Join(e.box);
    DataPH* part = Part(ctx, i);
    if (e.deleted) closing = true;
    if (!part) continue;
    area.Join(Box(ctx, part));
    if (e.gone) continue;
    if (e.follows) {
      ReportRecord(part);
      continue;
    }
    SymbolRec& s = *RecordOf(part);
    s.head &= ~kMarks;
    if (!e.deleted && e.carries) LetLinksGo(ctx, e);
    if (!e.deleted && !e.quiet) ReportHold(kTzmcUnlock, s, 0);
    if (e.linksMarked) MarkLinks(ctx, view_, entries_[i], 0);
  }
  entries_.clear();
  return closing;
}

bool PartEditKind::TakeBack(DDMContext* ctx, EditBatchArea& area) {
  bool closing = false;
  for (size_t i = entries_.size(); i-- > 0;) {
    const Entry& e = entries_[i];
    area.Join(e.box);
    DataPH* part = Part(ctx, i);
    if (e.deleted) closing = true;
    if (!part) continue;
    if (e.gone) continue;
    if (e.added) {
      TakeAddedBack(ctx, i, area);
      continue;
    }
    if (e.moved && !e.deleted) {
      MoveBack(ctx, i, area);
      closing = true;
      continue;
    }
    area.Join(Box(ctx, part));
    if (e.follows) {
      *RecordOf(part) = e.before;
      ReportRecord(part);
      continue;
    }
    SymbolRec& s = *RecordOf(part);
    if (!e.deleted) s = e.before;
    s.head &= ~kMarks;
    if (!e.deleted && e.carries) LetLinksGo(ctx, e);
    if (!e.deleted && !e.quiet) ReportHold(kTzmcUnlock, s, 0);
    if (e.linksMarked) MarkLinks(ctx, view_, entries_[i], 0);
  }
  entries_.clear();
  return closing;
}

bool PartEditKind::Carry(DDMContext* ctx, plat::Hwnd view, size_t i, const PartMoveLinks& links) {
  if (!ctx || i >= entries_.size() || entries_[i].carries) return false;
  Entry& e = entries_[i];
  e.carries = true;
  e.figs = Copy(links.figs, links.figCount);
  e.rats = Copy(links.rats, links.ratsCount);
  e.lines = Copy(links.lines, links.lineCount);
  const PartMoveLinks l = Links(i);
  const std::vector<PdlElement> figs = FigElements(e.figs);
  DDM_PluralQNDataInuse(ctx, view, nullptr, 1, int32_t(figs.size()), figs.data(), 1, 1, 1, 1);
  TZMQnDataUpdatedataLock(ctx, kTzmcLock, 1, l.figCount, l.figs, 0);
  TZMRatsDataUpdatedataLock(ctx, kTzmcLock, l.ratsCount, l.rats, 0);
  DDM_PluralSigRatsDataInuse(ctx, view, l.ratsCount, l.rats, 1, 1);
  TZMSignalLinDataUpdatedataLock(ctx, kTzmcLock, l.lineCount, l.lines, 0);
  DDM_PluralSigLineDataInuse(ctx, view, l.lineCount, l.lines, 1, 1);
  e.linksMarked = true;
  return true;
}

PartMoveLinks PartEditKind::Links(size_t i) {
  if (i >= entries_.size()) return PartMoveLinks{};
  Entry& e = entries_[i];
  return PartMoveLinks{int32_t(e.figs.size()), e.figs.data(), int32_t(e.rats.size()), e.rats.data(),
                       int32_t(e.lines.size()), e.lines.data()};
}

void PartEditKind::MarkLinks(DDMContext* ctx, plat::Hwnd view, Entry& e, int on) {
  const std::vector<PdlElement> figs = FigElements(e.figs);
  DDM_PluralQNDataInuse(ctx, view, nullptr, 1, int32_t(figs.size()), figs.data(), on, on, on, 1);
  DDM_PluralSigRatsDataInuse(ctx, view, int32_t(e.rats.size()), e.rats.data(), on, on);
  DDM_PluralSigLineDataInuse(ctx, view, int32_t(e.lines.size()), e.lines.data(), on, on);
  e.linksMarked = on != 0;
}

void PartEditKind::LetLinksGo(DDMContext* ctx, const Entry& e) {
  TZMRatsDataUpdatedataLock(ctx, kTzmcUnlock, int32_t(e.rats.size()), e.rats.data(), 0);
  TZMSignalLinDataUpdatedataLock(ctx, kTzmcUnlock, int32_t(e.lines.size()), e.lines.data(), 0);
  TZMQnDataUpdatedataLock(ctx, kTzmcUnlock, 1, int32_t(e.figs.size()), e.figs.data(), 0);
}

void PartEditKind::Mark(DDMContext* ctx, plat::Hwnd view, size_t i, int inUse, int held) {
  DataPH* part = Part(ctx, i);
  if (!part) return;
  SetMarks(*RecordOf(part), inUse, held);
  EditBatchArea shown;
  shown.Join(Box(ctx, part));
  shown.Invalidate(view, false);
}

void PartEditKind::TellHeld(DDMContext* ctx, size_t i, int selected, bool part) {
  const PartMoveLinks l = Links(i);
  TZMSignalLinDataUpdatedataLock(ctx, kTzmcLock, l.lineCount, l.lines, selected);
  TZMRatsDataUpdatedataLock(ctx, kTzmcLock, l.ratsCount, l.rats, selected);
  if (DataPH* p = part ? Part(ctx, i) : nullptr) ReportHold(kTzmcLock, *RecordOf(p), selected);
  TZMQnDataUpdatedataLock(ctx, kTzmcLock, 1, l.figCount, l.figs, selected);
}

bool PartEditKind::Move(DDMContext* ctx, EditSink& sink, plat::Hwnd view, size_t i, FmtXY from, FmtXY to,
                        const PdpPlacement& prior, const PdpPlacement& next, const std::function<void()>& after) {
  DataPH* part = Part(ctx, i);
  if (!part) return false;
  TellHeld(ctx, i, 1, true);
  const PartMoveLinks l = Links(i);
  if (!DDM_MoveSymbol(ctx, sink, from.x, from.y, to.x, to.y, &prior, &next, part, &l)) return false;
  Entry& e = entries_[i];
  e.moved = true;
  e.d = {to.x - from.x, to.y - from.y};
  e.prior = prior;
  Mark(ctx, view, i, 0, 0);
  if ((part = Part(ctx, i))) ReportHold(kTzmcLock, *RecordOf(part), 0);
  MarkLinks(ctx, view, e, 0);
  if (after) after();
  TellHeld(ctx, i, 0, false);
  Notice(0, 0);
  return true;
}

void PartEditKind::OnTakeBack(size_t i, std::function<bool(DDMContext*)> giveBack) {
  if (i < entries_.size()) entries_[i].giveBack = std::move(giveBack);
}

void PartEditKind::MoveBack(DDMContext* ctx, size_t i, EditBatchArea& area) {
  Entry& e = entries_[i];
  DataPH* part = Part(ctx, i);
  if (!part) return;
  const PartMoveLinks l = Links(i);
  TZMSignalLinDataUpdatedataLock(ctx, kTzmcLock, l.lineCount, l.lines, 1);
  ReportHold(kTzmcLock, *RecordOf(part), 1);
  TZMQnDataUpdatedataLock(ctx, kTzmcLock, 1, l.figCount, l.figs, 1);
  TZMRatsDataUpdatedataLock(ctx, kTzmcLock, l.ratsCount, l.rats, 1);
  if (e.giveBack && e.giveBack(ctx)) TZMRatsDataUpdatedataLock(ctx, kTzmcLock, l.ratsCount, l.rats, 1);
  part = Part(ctx, i);
  if (!part) return;
  area.Join(Box(ctx, part));
  // Shown held while it goes back, as it was shown while it moved.
  SetMarks(*RecordOf(part), 1, 1);
  ReportHold(kTzmcLock, *RecordOf(part), 1);
  MarkLinks(ctx, view_, e, 1);
  const PdpPlacement now = PlacementOf(RecordOf(part)->placement);
  EditBatchSink sink;
  DDM_MoveSymbol(ctx, sink, 0, 0, -e.d.x, -e.d.y, &now, &e.prior, part, &l);
  sink.JoinShown(area);
  part = Part(ctx, i);
  if (!part) return;
  SetMarks(*RecordOf(part), 0, 0);
  ReportHold(kTzmcUnlock, *RecordOf(part), 0);
  MarkLinks(ctx, view_, e, 0);
  area.Join(Box(ctx, part));
  TZMSignalLinDataUpdatedataLock(ctx, kTzmcUnlock, l.lineCount, l.lines, 0);
  TZMQnDataUpdatedataLock(ctx, kTzmcUnlock, 1, l.figCount, l.figs, 0);
  TZMRatsDataUpdatedataLock(ctx, kTzmcUnlock, l.ratsCount, l.rats, 0);
  ReportHold(kTzmcUnlock, *RecordOf(part), 0);
}

void PartSetEditKind::Covered(const int32_t rect[4]) {
  covered_.Join(DspRect{std::min(rect[0], rect[2]), std::min(rect[1], rect[3]), std::max(rect[0], rect[2]),
                        std::max(rect[1], rect[3])});
  any_ = true;
}

bool PartSetEditKind::Commit(DDMContext*, EditBatchArea& area) {
  if (covered_.Any()) area.Join(covered_.Rect());
  covered_ = EditBatchArea{};
  any_ = false;
  return false;
}

bool PartSetEditKind::TakeBack(DDMContext* ctx, EditBatchArea& area) { return Commit(ctx, area); }

bool PartEditKind::LetGo(DDMContext* ctx, plat::Hwnd view, size_t i) {
  DataPH* part = Part(ctx, i);
  if (!part || entries_[i].gone) return false;
  Entry& e = entries_[i];
  e.gone = true;
  SymbolRec& s = *RecordOf(part);
  s.head &= ~kMarks;
  if (!e.deleted && e.carries) LetLinksGo(ctx, e);
  if (!e.deleted && !e.quiet) ReportHold(kTzmcUnlock, s, 0);
  if (e.linksMarked) MarkLinks(ctx, view, e, 0);
  EditBatchArea shown;
  shown.Join(e.box);
  shown.Join(Box(ctx, part));
  shown.Invalidate(view, false);
  return true;
}

bool PartEditKind::Added(DDMContext* ctx, plat::Hwnd view, DataPH* part, DataPH* pins) {
  Entry* e = NewEntry(ctx, part);
  if (!e) return false;
  e->added = true;
  e->hasPins = pins != nullptr;
  e->pins = pins ? DAM_GetPageNo(ctx->dam, DAM_GetPageData(pins)) : DAMPageNo{};
  if (!view_) view_ = view;
  EditBatchArea shown;
  shown.Join(entries_.back().box);
  shown.Invalidate(view, false);
  return true;
}

void PartEditKind::TellAdded(DDMContext* ctx, int32_t count, FmtXY from, FmtXY to, const void* stream,
                             int32_t bytes) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeSymbol, 0, count, from.x, from.y, to.x, to.y, bytes,
                  stream);
  constexpr uint32_t kCodeSymPin = 0xA5000;
  for (size_t i = 0; ctx && i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    DataPH* part = Part(ctx, i);
    void* pinData = e.added && e.hasPins ? DAM_GetPage(ctx->dam, e.pins) : nullptr;
    void* page = part && pinData ? DDM_GetSymPinPage_QnPinPage(ctx, pinData) : nullptr;
    if (!page) continue;
    const auto* pins = static_cast<const SymPin*>(page);
    const int16_t symNo = static_cast<int16_t>(dam_Get_key_of_DataPH(part, 4));
    for (int32_t k = 0, c = dam_Get_cnt_of_DataPH(DAM_GetPageHeader(page)); k < c; ++k)
      TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kCodeSymPin, 0, 1, pins[k].elementNo, symNo, 0, 0,
                      int32_t(sizeof(SymPin)), &pins[k]);
  }
}

void PartEditKind::TakeAddedBack(DDMContext* ctx, size_t i, EditBatchArea& area) {
  DataPH* part = Part(ctx, i);
  if (!part) return;
  area.Join(Box(ctx, part));
  SymbolRec& s = *RecordOf(part);
  DDM_SymbolDeleteQN(ctx, part, 1);
  // A part without its placed form has only its record and pins to delete.
  if (!DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value)) PDP_CripSymPinDataDelete(1, part);
  s.head &= ~kMarks;
  TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeSymbol, 0, 0, s.elementNo, 1, 0, 0, 0, nullptr);
}

