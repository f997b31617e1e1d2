// Signal data in the edit batch.
//
// NOTES ON THE DESIGN
// (1) A hold keeps its entries by page number and index (and the point a
//     string entry names), never by pointer: routing stores strings and
//     tapers between the pick and the end, and pages move.
// (2) What is reported when: a hold reports each element locked as it is
//     made (kTzmcLock notices). Its end, on commit or take back, clears its
//     marks first (unless the command cleared them earlier) and then sends
//     either the release notices (nothing changed) or each live element's
//     record followed by its release; the batch then closes the edit with
//     the members' redraw request, once for all holds. A take back sends the
//     records: the command has reversed the change through the mutator's own
//     reverse call before it, and the members must see what it became;
//     it clears the marks again even when the command cleared them, so the
//     marker repaints what was given back. A followed list (Follow) is
//     neither locked nor released: its end sends only its records.
// (3) The mutators report their own changes (a deleted via, the rats it
//     leaves, a moved corner): the kind does not repeat them. A deleted
//     element sends no record and no notice of its own at the end.
// (4) The markers repaint what they mark; the kind joins nothing to the
//     batch's area. A command whose mutator changed what no hold names (rats
//     made again, flashes) asks the batch for the whole view.
// (5) Nothing goes to the members while none has joined, as before the
//     batch: the end then asks for no redraw request either.
// (6) A quiet hold (HoldQuiet) and a flagged one (HoldFlagged) are told to
//     the members by others: the net's in-use notice, the mutator's own
//     reports, the tapers' marker. Their end clears marks and sends nothing
//     more, but for the one report no other call makes: that the flagged
//     tapers went.
// (7) The reports no mutator makes (strings joined, a via stored anew, a
//     via number given back) are the kind's own static calls, so that no
//     command sends them by hand. None of the routing commands takes an
//     edit back after its commit: a pending edit keeps its batch open until
//     the next pick, so the kind keeps no images past its commit.
#include "core/editops/edit_batch_sig.h"

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/base/records/sig_point.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_sync.h"
#include "core/db/store/page_store.h"
#include "core/editops/sig_taper_catch.h"
#include "core/editops/taper_box_catch.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/select/net_sel_inuse.h"
#include "core/select/same_net_checks.h"
#include "core/select/sig_sel_inuse.h"
#include "core/tables/defvia_table.h"

namespace {

// Deleted unless another member holds it in use (both bits).
bool Live(uint32_t status) { return !(status & kSigStsDeleted) || (status & 0x4000u); }

void Send(int op, uint32_t code, int32_t mode, int32_t elementNo, int32_t v1, int32_t bytes, const void* payload) {
  TZMC_UpdateData(TZMC_GetClient(), op, code, 0, mode, elementNo, v1, 0, 0, bytes, payload);
}

// A fixed-size record of a signal page, or null past its records.
const char* FixedAt(DDMContext* ctx, const void* page, int32_t bytes, int32_t i) {
  if (i < 0 || i >= DAM_GetCount(ctx->dam, page)) return nullptr;
  return static_cast<const char*>(page) + kSigPageFirstRecord + int64_t{bytes} * i;
}

int32_t ElementAt(const char* rec, int at) {
  int32_t v;
  std::memcpy(&v, rec + at, sizeof v);
  return v;
}

// fn(taper record) for the tapers at the picked point, the one after it and
// the one before it.
template <typename Fn>
void PointTapers(DDMContext* ctx, char* string, int32_t picked, Fn fn) {
  SigStringData head;
  std::memcpy(&head, string, sizeof head);
  for (int32_t i : {picked, picked + 1, picked - 1}) {
    if (i < 0 || i >= head.used) continue;
    SigPoint pt;
    std::memcpy(&pt, string + kSigStringHeadBytes + int64_t{kSigPointBytes} * i, sizeof pt);
    void* tapers = pt.taperPage && !IsPagenoEmpty(pt.taperPage) ? DAM_GetPage(ctx->dam, pt.taperPage) : nullptr;
    for (int32_t k = 0; tapers; ++k) {
      const char* t = FixedAt(ctx, tapers, kSigTaperBytes, k);
      if (!t) break;
      fn(t);
    }
  }
}

struct Element {
  uint32_t code;
  char* rec;
  int32_t point;
};

std::vector<Element> Elements(DDMContext* ctx, const SelectObj* sel) {
  std::vector<Element> out;
  const SelectGrp* g = SelectFirstGroup(sel);
  for (int32_t c = 0; g && c < g->count; ++c) {
    const SelectGrpData& e = g->data[c];
    void* page = IsPagenoEmpty(e.pageNo) ? nullptr : DAM_GetPage(ctx->dam, e.pageNo);
    if (!page) continue;
    const uint32_t code = DAM_GetPageCode(page);
    char* rec = nullptr;
    if (code == kPageCodeRats) rec = const_cast<char*>(FixedAt(ctx, page, kRatsBytes, e.index));
    else if (code == kPageCodeSigVia) rec = const_cast<char*>(FixedAt(ctx, page, kSigViaBytes, e.index));
    else if (code == kPageCodeSigString) rec = static_cast<char*>(DDM_GetSigStringData(ctx, page, e.index));
    if (rec) out.push_back({code, rec, e.pointIndex});
  }
  return out;
}

uint32_t StatusOf(const char* rec) { return static_cast<uint32_t>(ElementAt(rec, 4)); }

bool Joined() { return TZMC_ReqMemberList(TZMC_GetClient(), 0, 0) >= 1; }

void ApplyMarks(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, const SigMarks& m, bool on) {
  if (!sel) return;
  const int inUse = on ? m.inUse : 0, highlight = on ? m.highlight : 0;
  switch (m.marker) {
    case SigMarker::kNone: break;
    case SigMarker::kNet: DDM_NetSelDataInuse(ctx, view, sel, inUse, highlight, m.redraw); break;
    case SigMarker::kCorner: DDM_NetSelCornerDataInuse(ctx, view, sel, inUse, highlight, m.redraw); break;
    case SigMarker::kSelect: DDM_SigSelDataInuse2(ctx, view, sel, inUse, highlight, m.redraw); break;
    case SigMarker::kCornerTapers: DDM_NetSelCornerTDDataInuse(ctx, view, sel, inUse, highlight, 1, m.redraw); break;
    case SigMarker::kLineTapers: DDM_NetSelLinTDDataInuse(ctx, view, sel, 0, inUse, highlight, m.redraw); break;
    case SigMarker::kTapersOfLine: DDM_NetSelLinTDDataInuse(ctx, view, sel, 1, inUse, highlight, m.redraw); break;
  }
}

void NetMarks(DDMContext* ctx, plat::Hwnd view, int32_t net, const SigMarks& m, bool on, FmtXY* lo, FmtXY* hi) {
  if (m.marker == SigMarker::kNone) return;
  DDM_SigDataInuse_Lgnet(ctx, view, net, on ? m.inUse : 0, on ? m.highlight : 0, m.redraw, lo, hi, 0);
}

// The data code with which the members are told that the flagged tapers
// were deleted (no element named).
constexpr uint32_t kFlaggedTapersDeleted = 13;
// The data code with which the members are told that a net's strings were
// joined (the net in the element number).
constexpr uint32_t kStringsJoined = 5;

// Shows the design's flagged tapers or vias in use or as before; 'erase'
// erases their image with the marks (they are about to be deleted). The
// holds are the batch's own: told to the members at once.
void FlagMarks(DDMContext* ctx, plat::Hwnd view, SigEditKind::Flagged what, bool on, bool erase) {
  const int first = on ? 0 : 1;
  if (what == SigEditKind::Flagged::kTapers)
    DDM_SigTaperCripDataInuse(ctx, EditSink_Members(), view, on ? 1 : 0, erase ? 1 : 0, 1, first, 1);
  else
    DDM_SigViaCripDataInuse(ctx, view, on ? 1 : 0, erase ? 1 : 0, 1, first);
}

// A list of the entries, exactly as they were kept, with room for no more:
// a list made to grow clears room for a couple of hundred entries first,
// which costs a hold more than all else it does.
SelectObj* ListOf(DDMContext*, const std::vector<SelectGrpData>& entries) {
  if (entries.empty()) return nullptr;
  const auto n = static_cast<int32_t>(entries.size());
  auto* list = static_cast<SelectObj*>(MemAlloc(nullptr, sizeof(SelectObj) + sizeof(SelectGrp*), nullptr));
  auto* g = static_cast<SelectGrp*>(MemAlloc(nullptr, sizeof(SelectGrp) + size_t(n) * sizeof(SelectGrpData), nullptr));
  if (!list || !g) {
    MemFree(nullptr, list, nullptr);
    MemFree(nullptr, g, nullptr);
    return nullptr;
  }
  g->reserved = 0;
  g->capacity = g->count = n;
  std::copy(entries.begin(), entries.end(), g->data);
  list->grpNum = 1;
  list->grp[0] = g;
  return list;
}

// A list made for one call and freed after it.
struct TempList {
  DDMContext* ctx;
  SelectObj* list;
  TempList(DDMContext* c, const std::vector<SelectGrpData>& entries) : ctx(c), list(ListOf(c, entries)) {}
  ~TempList() {
    if (list) DDM_SelectObjFree(ctx, list);
  }
  TempList(const TempList&) = delete;
  TempList& operator=(const TempList&) = delete;
};

}  // namespace

int SigEditNotices(DDMContext* ctx, const SelectObj* sel, uint16_t kind) {
  if (!ctx || !Joined() || kind == 0) return 0;
  for (const Element& e : Elements(ctx, sel)) {
    if (e.code == kPageCodeSigString) {
      PointTapers(ctx, e.rec, e.point,
                  [&](const char* t) { Send(kind, kPageCodeSigTaper, 0, ElementAt(t, 70), 0, 0, nullptr); });
      if (Live(StatusOf(e.rec))) Send(kind, kPageCodeSigString, 0, ElementAt(e.rec, 50), 1, 0, nullptr);
    } else if (Live(StatusOf(e.rec))) {
      Send(kind, e.code, 0, ElementAt(e.rec, e.code == kPageCodeRats ? 26 : 24), 0, 0, nullptr);
    }
  }
  return 1;
}

int SigEditRecords(DDMContext* ctx, const SelectObj* sel, uint16_t kind, bool closing) {
  if (!ctx || !Joined()) return 0;
  for (const Element& e : Elements(ctx, sel)) {
    if (!Live(StatusOf(e.rec))) continue;
    if (e.code == kPageCodeSigString) {
      const int32_t no = ElementAt(e.rec, 50);
      const int32_t used = ElementAt(e.rec, 46);
      // Two point slots past the points in use go along; a string without
      // that room is sent with zeros there.
      const int32_t capacity = ElementAt(e.rec, 42);
      std::vector<char> payload(static_cast<size_t>(SigStringBytes(used + 2)), 0);
      std::memcpy(payload.data(), e.rec, static_cast<size_t>(SigStringBytes(std::min(used + 2, capacity))));
      Send(kTzmcUpdate, kPageCodeSigString, 1, no, 0, static_cast<int32_t>(payload.size()), payload.data());
      if (kind) Send(kind, kPageCodeSigString, 0, no, 1, 0, nullptr);
      PointTapers(ctx, e.rec, e.point, [&](const char* t) {
        Send(kTzmcUpdate, kPageCodeSigTaper, 1, ElementAt(t, 70), 0, kSigTaperBytes, t);
      });
      continue;
    }
    const bool rats = e.code == kPageCodeRats;
    const int32_t no = ElementAt(e.rec, rats ? 26 : 24);
    Send(kTzmcUpdate, e.code, 0, no, 0, rats ? kRatsBytes : kSigViaBytes, e.rec);
    if (kind) Send(kind, e.code, 0, no, 0, 0, nullptr);
  }
  if (closing) Send(kTzmcUpdate, 0, 0, 0, 0, 0, nullptr);
  return 1;
}

bool SigPickedEntries(DDMContext* ctx, const SelectObj* sel, std::vector<SelectGrpData>* out) {
  const SelectGrp* g = SelectFirstGroup(sel);
  if (!ctx || !g || g->count <= 0) return false;
  out->assign(g->data, g->data + g->count);
  return true;
}

SigEditKind::~SigEditKind() = default;

int SigEditKind::Keep(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks, SigSend send,
                      bool follows) {
  HoldRec h;
  if (!SigPickedEntries(ctx, sel, &h.entries)) return -1;
  h.view = view;
  h.marks = marks;
  h.send = send;
  h.follows = follows;
  if (!follows) {
    SigEditNotices(ctx, sel, kTzmcLock);
    TempList list(ctx, h.entries);
    ApplyMarks(ctx, view, list.list, marks, true);
  }
  holds_.push_back(std::move(h));
  return static_cast<int>(holds_.size()) - 1;
}

int SigEditKind::Hold(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks, SigSend send) {
  return Keep(ctx, view, sel, marks, send, false);
}

int SigEditKind::Follow(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks) {
  return Keep(ctx, view, sel, marks, SigSend::kRecords, true);
}

int SigEditKind::HoldQuiet(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigMarks marks) {
  HoldRec h;
  if (!SigPickedEntries(ctx, sel, &h.entries)) return -1;
  h.view = view;
  h.marks = marks;
  h.quiet = true;
  TempList list(ctx, h.entries);
  ApplyMarks(ctx, view, list.list, marks, true);
  holds_.push_back(std::move(h));
  return static_cast<int>(holds_.size()) - 1;
}

int SigEditKind::HoldFlagged(DDMContext* ctx, plat::Hwnd view, Flagged what) {
  if (!ctx) return -1;
  HoldRec h;
  h.view = view;
  h.flagged = 1 + static_cast<int>(what);
  FlagMarks(ctx, view, what, true, false);
  holds_.push_back(std::move(h));
  return static_cast<int>(holds_.size()) - 1;
}

bool SigEditKind::UnmarkErasing(DDMContext* ctx, int hold) {
  if (!ctx || hold < 0 || static_cast<size_t>(hold) >= holds_.size()) return false;
  HoldRec& h = holds_[static_cast<size_t>(hold)];
  if (h.unmarked) return false;
  if (!h.flagged) return Unmark(ctx, hold);
  FlagMarks(ctx, h.view, static_cast<Flagged>(h.flagged - 1), false, true);
  h.unmarked = true;
  return true;
}

bool SigEditKind::UnmarkUnpainted(DDMContext* ctx, int hold) {
  if (!ctx || hold < 0 || static_cast<size_t>(hold) >= holds_.size()) return false;
  HoldRec& h = holds_[static_cast<size_t>(hold)];
  const int redraw = h.marks.redraw;
  if (!h.flagged) h.marks.redraw = 0;
  const bool done = Unmark(ctx, hold);
  h.marks.redraw = redraw;
  return done;
}

bool SigEditKind::SendLocked(DDMContext* ctx, int hold) {
  if (!ctx || hold < 0 || static_cast<size_t>(hold) >= holds_.size()) return false;
  HoldRec& h = holds_[static_cast<size_t>(hold)];
  TempList list(ctx, h.entries);
  SigEditRecords(ctx, list.list, kTzmcLock, true);
  h.quiet = h.follows = false;
  h.send = SigSend::kNotices;
  return true;
}

void SigEditKind::SendAtEnd(int hold) {
  if (hold < 0 || static_cast<size_t>(hold) >= holds_.size()) return;
  HoldRec& h = holds_[static_cast<size_t>(hold)];
  h.quiet = false;
  h.follows = true;
  h.send = SigSend::kRecords;
}

void SigEditKind::Changed(int hold) {
  if (hold >= 0 && static_cast<size_t>(hold) < holds_.size()) holds_[static_cast<size_t>(hold)].send = SigSend::kRecords;
}

void SigEditKind::Gone(int hold) {
  if (hold < 0 || static_cast<size_t>(hold) >= holds_.size()) return;
  HoldRec& h = holds_[static_cast<size_t>(hold)];
  h.gone = h.unmarked = true;
  h.send = SigSend::kRecords;
}

int SigEditKind::HoldNet(DDMContext* ctx, plat::Hwnd view, int32_t net, SigMarks marks, FmtXY* lo, FmtXY* hi) {
  if (!ctx || net <= 0) return -1;
  HoldRec h;
  h.view = view;
  h.marks = marks;
  h.net = net;
  FmtXY a{}, b{};
  NetMarks(ctx, view, net, marks, true, lo ? lo : &a, hi ? hi : &b);
  holds_.push_back(std::move(h));
  return static_cast<int>(holds_.size()) - 1;
}

void SigEditKind::MarkNet(DDMContext* ctx, plat::Hwnd view, int32_t net, SigMarks marks) {
  FmtXY a{}, b{};
  if (ctx) NetMarks(ctx, view, net, marks, true, &a, &b);
}

void SigEditKind::Carried(bool redraw) {
  carried_ = true;
  carriedRedraw_ = carriedRedraw_ || redraw;
}

bool SigEditKind::Unmark(DDMContext* ctx, int hold) {
  if (!ctx || hold < 0 || static_cast<size_t>(hold) >= holds_.size()) return false;
  HoldRec& h = holds_[static_cast<size_t>(hold)];
  if (h.unmarked) return false;
  if (h.flagged) {
    FlagMarks(ctx, h.view, static_cast<Flagged>(h.flagged - 1), false, false);
  } else if (h.net > 0) {
    FmtXY a{}, b{};
    NetMarks(ctx, h.view, h.net, h.marks, false, &a, &b);
  } else {
    TempList list(ctx, h.entries);
    ApplyMarks(ctx, h.view, list.list, h.marks, false);
  }
  h.unmarked = true;
  return true;
}

void SigEditKind::StringsJoined(int32_t net) {
  if (Joined()) TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kStringsJoined, 1, 0, net, 0, 0, 0, 0, nullptr);
}

void SigEditKind::ViaRegistered(int32_t net, const SigVia& via) {
  if (Joined())
    TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeSigVia, 0, net, 0, 0, 0, 0, sizeof via, &via);
}

void SigEditKind::PinViaNoChanged(int32_t net, const QNFigRec& before, int32_t newNo) {
  if (!Joined()) return;
  TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeDefViaTable, 0, net, 0, 0, before.tableNo, 1,
                  sizeof before, &before);
  const int32_t point[2] = {before.p.pos.x, before.p.pos.y};
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeDefViaTable, 0, net, newNo, 0, 0, 1, sizeof point, point);
}

void SigEditKind::ViaViaNoChanged(int32_t net, const SigVia& before) {
  if (Joined())
    TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kPageCodeDefViaTable, 1, net, 0, 0, 1, 0, sizeof before,
                    &before);
}

void SigEditKind::EndCarried(DDMContext* ctx, plat::Hwnd view, bool redraw, bool repaintWhole) {
  EditBatch now(view);
  now.Kind<SigEditKind>().Carried(redraw);
  if (repaintWhole) now.RepaintWhole();
  now.Commit(ctx);
}

void SigEditKind::ClearMarks(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, SigMarks marks) {
  if (ctx) ApplyMarks(ctx, view, sel, marks, false);
}

void SigEditKind::Mark(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, SigMarks marks) {
  if (ctx) ApplyMarks(ctx, view, sel, marks, true);
}

SelectObj* SigEditKind::List(DDMContext* ctx, int hold) const {
  if (!ctx || hold < 0 || static_cast<size_t>(hold) >= holds_.size()) return nullptr;
  return ListOf(ctx, holds_[static_cast<size_t>(hold)].entries);
}

bool SigEditKind::End(DDMContext* ctx, HoldRec& h, bool takeBack) {
  const bool unmark = !h.gone && (!h.unmarked || takeBack);
  h.unmarked = true;
  if (h.flagged) {
    const Flagged what = static_cast<Flagged>(h.flagged - 1);
    if (unmark) FlagMarks(ctx, h.view, what, false, false);
    if (h.gone && !takeBack && what == Flagged::kTapers && Joined())
      Send(kTzmcDelete, kFlaggedTapersDeleted, 0, 0, 0, 0, nullptr);
    return false;
  }
  if (h.net > 0) {
    FmtXY a{}, b{};
    if (unmark) NetMarks(ctx, h.view, h.net, h.marks, false, &a, &b);
    return false;
  }
  TempList list(ctx, h.entries);
  if (unmark) ApplyMarks(ctx, h.view, list.list, h.marks, false);
  if (h.quiet) return false;
  const uint16_t release = h.follows ? 0 : kTzmcUnlock;
  if (takeBack || h.send == SigSend::kRecords) return SigEditRecords(ctx, list.list, release, false) != 0;
  return SigEditNotices(ctx, list.list, release) != 0;
}

bool SigEditKind::Commit(DDMContext* ctx, EditBatchArea&) {
  bool told = false;
  for (HoldRec& h : holds_) told = End(ctx, h, false) || told;
  holds_.clear();
  told = told || carriedRedraw_;
  carried_ = carriedRedraw_ = false;
  return told;
}

bool SigEditKind::TakeBack(DDMContext* ctx, EditBatchArea&) {
  bool told = false;
  for (size_t i = holds_.size(); i-- > 0;) told = End(ctx, holds_[i], true) || told;
  holds_.clear();
  told = told || carriedRedraw_;
  carried_ = carriedRedraw_ = false;
  return told;
}
