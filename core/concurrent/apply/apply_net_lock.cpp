// The net lock (control code 0xF00D0): every pin, rat, signal string and
// signal via of one net held (sub-mode 1) or released (0) at once; the level field
// carries the net number (a net outside 16 bits: value 5, under a mark), value
// 2 the sender's selected flag.
#include "core/concurrent/apply/apply_internal.h"
#include "core/concurrent/net_lock_report.h"
#include "core/db/files/page_records_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_taper.h"
#include "core/nets/string_record_walk_internal.h"

namespace {

// Holds or releases one net by rewriting the status words of its records in place, without adding
// or removing a record. ApplyNetLock works out the net number and gives ForEachNetDataPage two
// callbacks: one sends a page to LockPage, which branches on the page code, the other accepts the
// group with the wanted number and changes its own held bit. A held record carries the deleted and
// held bits together, so code that tests the deleted bit must test the held bit too.
constexpr uint32_t kDel = 0x0001, kSel = 0x0002, kHeld = 0x4000, kHeldMarks = 0x4001;

// A record counts as there unless it is deleted without being held: 0x0000 and 0x4001 pass, 0x0001
// does not. Locking goes through this test so that a record already deleted is not turned into a
// held one, which a later release would bring back.
bool Present(uint32_t status) { return !(status & kDel) || (status & kHeld); }
void SetBy(uint32_t& status, uint32_t bit, bool on) { status = on ? (status | bit) : (status & ~bit); }

template <typename Fn>
void ForPointTapers(DDMContext* ctx, SigStringData* s, Fn fn) {
  // Runs to the capacity, not the used count, so tapers on unused points are reached as well.
  for (int32_t i = 0; i < s->capacity; ++i) {
    SigPoint* p = SigStringPoint(s, i);
    if (IsPagenoEmpty(p->taperPage)) continue;
    void* data = DAM_GetPage(ctx->dam, p->taperPage);
    if (!data || DAM_GetPageCode(data) != kPageCodeSigTaper) continue;
    ForSigRecords(DAM_GetPageHeader(data), [&](char* r, uint32_t len) {
      // A record shorter than SigTaper is passed over, because the cast would read beyond its end.
      if (len >= sizeof(SigTaper)) fn(*reinterpret_cast<SigTaper*>(r));
    });
  }
}

// The pin figure records the net's pin references name (those of this net
// number) take the figure hold marks.
void LockPins(DDMContext* ctx, void* page, int32_t net, bool lock) {
  for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
    auto* ref = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, i));
    if (!ref || ref->kind != kSigKindPinRef) break;
    if (ref->physNet != net) continue;
    auto* pin = reinterpret_cast<QNFigRec*>(DDM_GetQnPin_FromPinRef(ctx, ref, nullptr, nullptr));
    if (!pin) continue;
    // The same rule as Present, in the figure bits. Release tests the held bit first, so a pin
    // that was deleted for good keeps its deleted bit.
    if (lock && (!(pin->status & kFigDeleted) || (pin->status & kFigHeldByOther)))
      pin->status |= kFigDeleted | kFigHeldByOther;
    else if (!lock && (pin->status & kFigHeldByOther))
      pin->status &= ~(kFigDeleted | kFigHeldByOther);
  }
}

void LockPage(DDMContext* ctx, void* page, uint32_t code, int32_t net, bool lock, bool sel) {
  if (code == kPageCodePinRef) {
    LockPins(ctx, page, net, lock);
  } else if (code == kPageCodeRats) {
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
      auto* r = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, i));
      if (!r || r->kind != kSigKindRats) break;
      if (lock && Present(r->status)) {
        r->status |= kHeldMarks;
        SetBy(r->status, kSel, sel);
      } else if (!lock && (r->status & kHeld)) {
        // The deleted bit goes too, since the lock set it; the held test above keeps a truly
        // deleted rat out of here.
        r->status &= ~(kHeldMarks | kSel);
      }
    }
  } else if (code == kPageCodeSigVia) {
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
      auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, i));
      if (!v || v->kind != kSigKindVia) break;
      if (lock && Present(v->status)) v->status |= kHeldMarks;
      else if (!lock && (v->status & kHeld)) v->status &= ~kHeldMarks;
    }
  } else if (code == kPageCodeSigString) {
    ForEachStringRecordUntil(ctx, page, [&](SigStringData* s) {
      if (lock && Present(s->status)) {
        s->status |= kHeldMarks;
        SetBy(s->status, kSel, sel);
        for (int32_t i = 0; i < s->capacity; ++i) {
          SigPoint* p = SigStringPoint(s, i);
          // The point loses the held and deleted bits, and its selected bit follows sel alone:
          // 0x4001 becomes 0x0002 with sel and 0 without.
          p->marks = uint16_t((p->marks & ~kHeldMarks & ~kSel) | (sel ? kSel : 0));
        }
        ForPointTapers(ctx, s, [&](SigTaper& t) {
          t.status |= kHeldMarks;
          SetBy(t.status, kSel, sel);
        });
      } else if (!lock) {
        if (s->status & kHeld) {
          s->status &= ~kHeldMarks;
          for (int32_t i = 0; i < s->capacity; ++i) SigStringPoint(s, i)->marks &= uint16_t(~(kHeldMarks | kSel));
          ForPointTapers(ctx, s, [](SigTaper& t) { t.status &= ~(kHeldMarks | kSel); });
        }
        // Tested again after the release above, so a string just let go passes: 0x4003 becomes
        // 0x0002 there and 0 here. A string that was not held but selected is also deselected,
        // while one deleted without a hold fails both tests and stays as it is.
        if (Present(s->status)) {
          s->status &= ~kSel;
          for (int32_t i = 0; i < s->capacity; ++i) SigStringPoint(s, i)->marks &= uint16_t(~kSel);
          ForPointTapers(ctx, s, [](SigTaper& t) { t.status &= ~kSel; });
        }
      }
      return false;
    });
  }
}

}  // namespace

void ApplyNetLock(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.subMode != 0 && m.subMode != 1) return;
  const bool lock = m.subMode == 1, sel = m.v[2] != 0;
  const int32_t net = m.level == kTzcWideNetLevel ? m.v[5] : m.level;
  ForEachNetDataPage(
      run.ctx, [&](NetGrpData&, void* page, uint32_t code) {
        LockPage(run.ctx, page, code, net, lock, sel);
        return false;
      },
      [&](const NetGrpData& grp) {
        if (grp.netNo != net) return false;
        // The group arrives const, but its status has to change here, where the wanted net is
        // recognised.
        auto& g = const_cast<NetGrpData&>(grp);
        if (lock) {
          // The warning does not stop the lock; the held bit is set either way.
          if (g.status & 0x2000u) ApplyAccessWarning(run, false);
          g.status |= kHeld;
        } else {
          g.status &= ~kHeld;
        }
        return true;
      });
  ApplyInvalidate(run, false);
}
