// Signal data of the nets: rats (0xA5020), signal strings (0xA5030), signal
// vias (0xA5040), signal tapers (0xA50D0) and figure tapers (0xA50E0). In
// signal data bit 0x0001 is deleted, 0x0002 selected, 0x4000 held.
//
// NOTES ON THE DESIGN
//
// (1) A record taken whole from a payload keeps its local length and kind
//     words, and a string keeps its capacity: those words are how the page is
//     walked, and a peer's copy must not change where the next record lies.
// (2) A replacing string with more points than the local one holds cannot be
//     copied in place: it is registered anew in the same net under the same
//     element number and the local one is marked deleted, so both copies
//     end with the same live string.
// (3) Drawing is an invalidation of the record's box in the view; the view
//     paints it from the design.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/rotation.h"
#include "core/base/res/string_table.h"
#include "core/concurrent/apply/apply_internal.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/rats.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/db/files/page_records_internal.h"
#include "core/db/store/record_bytes.h"

namespace {

// Applies register, update, delete, hold and release messages to the signal records of the nets
// and to the tapers of figure lines. ApplySignals picks a handler by message code, and the handler
// checks the payload, finds the record by element number and edits it in its page. Statuses of
// rats, vias and strings mostly go through the TZC_ rules, while taper statuses are set directly.
// Strings need the most care: their points carry marks of their own and may name taper pages, so a
// change of the string's state has to be carried down to both. Holding or releasing a single
// record also sets or clears the held bit of its net.
constexpr uint32_t kDel = 0x0001, kSel = 0x0002, kHeld = 0x4000, kHeldMarks = 0x4001;
constexpr int kStrLine2Error = 2423, kStrLine2Caption = 2424, kStrOnlyDeleted = 2425, kStrSearchCaption = 2413;
constexpr uint32_t kBothEnds = 0x0C000000u;
constexpr int32_t kViaGrow = 100000;

// A held record has the deleted bit set as well, so that bit alone does not mean gone: 0x4001 is
// present, 0x0001 is not.
bool Present(uint32_t status) { return !(status & kDel) || (status & kHeld); }

void SetBy(uint32_t& status, uint32_t bit, bool on) { status = on ? (status | bit) : (status & ~bit); }
void SetBy16(uint16_t& marks, uint16_t bit, bool on) { marks = on ? uint16_t(marks | bit) : uint16_t(marks & ~bit); }

void DrawBox(ApplyRun& run, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t grow, bool erase = false) {
  // The ends of a rat can come in either order, so the corners are sorted first: (500, 20) to
  // (100, 80) gives the box 100, 20, 500, 80.
  const int32_t box[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  ApplyInvalidateBox(run, box, grow, erase);
}
void DrawRat(ApplyRun& run, const Rats* r) { DrawBox(run, r->x1, r->y1, r->x2, r->y2, 1); }
void DrawVia(ApplyRun& run, const SigVia* v) { DrawBox(run, v->x, v->y, v->x, v->y, kViaGrow); }
void DrawString(ApplyRun& run, const SigStringData* s) { DrawBox(run, s->minx, s->miny, s->maxx, s->maxy, 1); }

// Takes a record from the payload keeping the local length and kind words
// (note 1), and the local status unless 'takeStatus'.
void TakeRecord(void* local, const unsigned char* payload, size_t bytes, bool takeStatus) {
  // Both words are saved before the copy runs over them and put back afterwards. The first four
  // bytes hold length and kind, the next four the status. The caller must have checked that the
  // payload holds the given number of bytes, since nothing is checked here.
  auto* rec = static_cast<unsigned char*>(local);
  uint32_t head, status;
  std::memcpy(&head, rec, 4);
  std::memcpy(&status, rec + 4, 4);
  std::memcpy(rec, payload, bytes);
  std::memcpy(rec, &head, 4);
  if (!takeStatus) std::memcpy(rec + 4, &status, 4);
}

// Operation 3 takes the record from the payload (its status by the update
// rule); 2, 4 and 5 change its marks only. False for any other operation.
template <class Rec>
bool TakeOrMark(const ApplyMsg& m, Rec* r, TzcRecKind kind, size_t bytes) {
  if (m.operation == 3) {
    // Read before TakeRecord overwrites it: the update rule needs the local status as well as the
    // received one, which sits in the record after the copy.
    const uint32_t local = r->status;
    TakeRecord(r, m.payload, bytes, true);
    r->status = TZC_UpdatedStatus(kind, ApplyStep(m), local, r->status);
    return true;
  }
  if (m.operation != 2 && m.operation != 4 && m.operation != 5) return false;
  r->status = TZC_MarkedStatus(kind, ApplyStep(m), r->status);
  return true;
}

// Mode 1 holds the net, 2 releases it, and another value leaves it alone, which is how updates and
// deletes pass through the same lookup. The warning for bit 0x2000 does not prevent the hold.
void MarkNet(ApplyRun& run, NetGrpData& grp, int mode, bool forString) {
  if (mode == 1) {
    if (grp.status & 0x2000u) ApplyAccessWarning(run, forString);
    grp.status |= kHeld;
  } else if (mode == 2) {
    grp.status &= ~kHeld;
  }
}

// ---- rats

Rats* FindRat(ApplyRun& run, int32_t elno, int mode) {
  Rats* found = nullptr;
  NetGrpData* owner = nullptr;
  ForEachNetDataPage(run.ctx, [&](NetGrpData& grp, void* page, uint32_t code) {
    if (code != kPageCodeRats) return false;
    for (int32_t i = 0, n = SigPageCount(run.ctx, page); i < n && !found; ++i) {
      auto* r = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, i));
      if (!r || r->kind != kSigKindRats) break;
      // A rat deleted without a hold is passed over even when its number matches, so the search
      // can go on to a live one.
      if (r->elementNo == elno && Present(r->status)) found = r, owner = &grp;
    }
    return found != nullptr;
  });
  // The net is marked only once the rat is known to exist; a message for an unknown number leaves
  // the nets unchanged.
  if (found) MarkNet(run, *owner, mode, false);
  return found;
}

void ApplyRats(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if ((m.operation == 1 || m.operation == 3) && m.payloadBytes < kRatsBytes) {
    return ApplyRefuse(m, "rats record shorter than 46 bytes");
  }
  if (m.operation == 1) {
    Rats r;
    std::memcpy(&r, m.payload, sizeof r);
    // Length and kind are set here and not taken from the payload, because the page walk depends
    // on them.
    r.length = kRatsBytes;
    r.kind = kSigKindRats;
    if (DDM_RegistorRats(run.ctx, &r, m.level, "", "") > 0) DrawRat(run, &r);
    return;
  }
  // Rats are looked up by value 1 for updates too, unlike signal vias, whose update reads the
  // number from the payload.
  if (ApplyBadElno(run, m.v[1])) return;
  const int mode = m.operation == 4 ? 1 : m.operation == 5 ? 2 : 0;
  Rats* r = FindRat(run, m.v[1], mode);
  if (!r) return ApplyNotFound(run);
  if (TakeOrMark(m, r, TzcRecKind::Rats, kRatsBytes)) DrawRat(run, r);
}

// ---- signal vias

void ApplyVias(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if ((m.operation == 1 || m.operation == 3) && m.payloadBytes < kSigViaBytes) {
    return ApplyRefuse(m, "signal via record shorter than 36 bytes");
  }
  if (m.operation == 1) {
    SigVia v;
    std::memcpy(&v, m.payload, sizeof v);
    v.length = kSigViaBytes;
    v.kind = kSigKindVia;
    if (DDM_RegistorSigVia(run.ctx, &v, m.level, "", "", nullptr)) DrawVia(run, &v);
    return;
  }
  // Reading the payload is sound only for operation 3, where its length was checked above;
  // deletes, holds and releases use value 1.
  const int32_t elno = m.operation == 3 ? RecGet<int32_t>(m.payload, offsetof(SigVia, elementNo)) : m.v[1];
  if (ApplyBadElno(run, elno)) return;
  SigVia* v = ApplyFindSigVia(run.ctx, elno);
  if (!v) return ApplyNotFound(run);
  if (TakeOrMark(m, v, TzcRecKind::SigVia, kSigViaBytes)) DrawVia(run, v);
}

// ---- signal strings

struct StringAt {
  // Both pointers lead into pages of the design, and a null s means that no string was found.
  NetGrpData* grp = nullptr;
  SigStringData* s = nullptr;
};

// live: a string not deleted or held (reports whether a deleted one with the
// number exists); otherwise any string with the number.
StringAt FindString(ApplyRun& run, int32_t elno, bool live, bool* deletedExists = nullptr) {
  StringAt at;
  if (deletedExists) *deletedExists = false;
  ForEachNetString(run.ctx, [&](NetGrpData& grp, SigStringData* s) {
    if (s->elementNo != elno) return false;
    if (!live || Present(s->status)) {
      at = {&grp, s};
      return true;
    }
    // The walk goes on past a deleted string, since a live one with the same number may follow.
    // Replace leaves just such a pair when it registers a longer string anew.
    if (deletedExists) *deletedExists = true;
    return false;
  });
  return at;
}

// Copied out first: a string record may sit at any byte of its page, and
// std::clamp takes references.
int32_t Points(const SigStringData* s) {
  const int32_t used = s->used, capacity = s->capacity;
  // Bounds the used count by the points that exist: used 12 with capacity 8 gives 8, a negative
  // count gives 0.
  return std::clamp(used, 0, capacity);
}

// fn(taper) for each taper of each point of the string.
template <typename Fn>
void ForStringTapers(ApplyRun& run, SigStringData* s, Fn fn) {
  for (int32_t i = 0; i < s->capacity; ++i) {
    SigPoint* p = SigStringPoint(s, i);
    if (IsPagenoEmpty(p->taperPage)) continue;
    void* data = DAM_GetPage(run.ctx->dam, p->taperPage);
    if (!data || DAM_GetPageCode(data) != kPageCodeSigTaper) continue;
    ForSigRecords(DAM_GetPageHeader(data), [&](char* r, uint32_t len) {
      if (len >= sizeof(SigTaper)) fn(*reinterpret_cast<SigTaper*>(r));
    });
  }
}

// The payload's string checked against its bytes: its head, or null.
const SigStringData* CheckedString(const ApplyMsg& m) {
  if (m.payloadBytes < kSigStringHeadBytes) {
    ApplyRefuse(m, "signal string shorter than its head");
    return nullptr;
  }
  auto* s = reinterpret_cast<const SigStringData*>(m.payload);
  // The length must be exactly what the capacity calls for and must fit the payload. Callers rely
  // on this when they copy length bytes and then walk the points up to the capacity. A used count
  // of 0 is accepted.
  if (s->capacity < 1 || s->capacity > kSigStringMaxPoints || s->used < 0 || s->used > s->capacity ||
      s->length != SigStringBytes(s->capacity) || int32_t(s->length) > m.payloadBytes) {
    ApplyRefuse(m, "signal string with more points than its payload holds");
    return nullptr;
  }
  return s;
}

void Replace(ApplyRun& run, const SigStringData* in) {
  const ApplyMsg& m = run.m;
  if (ApplyBadElno(run, m.v[1])) return;
  bool deleted = false;
  StringAt at = FindString(run, m.v[1], true, &deleted);
  // With no live string under the number, a deleted one is taken as the target, so an update can
  // still reach it.
  if (!at.s && deleted) at = FindString(run, m.v[1], false);
  if (!at.s) {
    if (!deleted) ApplyNotFound(run);
    return;
  }
  // The payload is const and its marks have to change, so the work is done on a copy.
  std::vector<unsigned char> p(m.payload, m.payload + in->length);
  auto* ps = reinterpret_cast<SigStringData*>(p.data());
  // Takes off bits 0x0002 and 0x0004, so the sender's selection does not arrive with the string;
  // the points lose their selected bit below.
  ps->status &= ~0x6u;
  for (int32_t i = 0; i < ps->capacity; ++i) SigStringPoint(ps, i)->marks &= ~uint16_t(kSel);
  SigStringData* s = at.s;
  // Must be read before the head is copied, which overwrites the status.
  const bool selected = (s->status & kSel) != 0;
  // The old box is drawn now and the new one at the end, because the copied head brings other
  // bounds.
  DrawString(run, s);
  // The used count decides, not the capacity: a received string with capacity 10 and 6 used points
  // still fits a local capacity of 8 and is copied in place.
  if (ps->used > s->capacity) {
    // Note 2: registered anew, the local one marked deleted.
    ps->status = TZC_UpdatedStatus(TzcRecKind::SigString, ApplyStep(m), s->status, ps->status);
    // Everything needed from the local string and its group is read or changed before the
    // registration; neither is used after that call.
    const int32_t net = at.grp->netNo;
    s->status = (s->status & ~kHeld) | kDel;
    DAMPageNo no{};
    if (DDM_RegistorSigLine2(run.ctx, ps, net, "", "", &no) < 0) {
      ApplyBoxId(run, kStrLine2Error, kStrLine2Caption, false);
    }
    return ApplyInvalidate(run, false);
  }
  const uint32_t localStatus = s->status;
  std::vector<uint16_t> localMarks(size_t(s->capacity));
  // Saved for all local points, since the copy below replaces the marks along with the
  // coordinates.
  for (int32_t i = 0; i < s->capacity; ++i) localMarks[size_t(i)] = SigStringPoint(s, i)->marks;
  const uint16_t length = s->length, kind = s->kind;
  const int32_t capacity = s->capacity;
  std::memcpy(s, ps, kSigStringHeadBytes);
  // The head copy brought the sender's values; the local ones go back at once, before
  // SigStringPoint is used on this string again.
  s->length = length, s->kind = kind, s->capacity = capacity;
  // Only used points are copied. Their number was checked against the local capacity above, and
  // local points beyond them keep their old content.
  for (int32_t i = 0; i < ps->used; ++i) std::memcpy(SigStringPoint(s, i), SigStringPoint(ps, i), kSigPointBytes);
  s->status = TZC_UpdatedStatus(TzcRecKind::SigString, ApplyStep(m), localStatus, s->status);
  // Level 1 keeps the local point marks. Otherwise the received marks stay, and a string that was
  // selected here has its used points and its tapers selected again.
  if (m.level == 1) {
    for (int32_t i = 0; i < s->capacity; ++i) SigStringPoint(s, i)->marks = localMarks[size_t(i)];
  } else {
    if (selected) {
      for (int32_t i = 0; i < Points(s); ++i) SigStringPoint(s, i)->marks |= kSel;
      ForStringTapers(run, s, [](SigTaper& t) { t.status |= kSel; });
    }
  }
  DrawString(run, s);
}

// Sub-mode 1: one point moved as a part move moves it.
void MovePoint(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  std::vector<ApplyBlock> blocks;
  const ApplyBlock* b[5] = {};
  if (!ApplyBlocks(m, &blocks)) return ApplyRefuse(m, "point move stream malformed");
  for (const ApplyBlock& k : blocks) {
    // Blocks 1 and 2 each hold a pair of 32-bit coordinates, 8 bytes; blocks 3 and 4 each hold 4
    // bytes of placement flags.
    const int32_t need = k.type <= 2 ? 8 : 4;
    // The type range is tested before the type serves as an index into b, which has slots 0 to 4.
    // If a type comes twice, the later block counts.
    if (k.type < 1 || k.type > 4 || k.bytes < need) return ApplyRefuse(m, "point move block malformed");
    b[k.type] = &k;
  }
  if (!b[1] || !b[2] || !b[3] || !b[4]) return ApplyRefuse(m, "point move stream incomplete");
  if (ApplyBadElno(run, m.v[1])) return;
  StringAt at = FindString(run, m.v[1], true);
  if (!at.s) return ApplyNotFound(run);
  SigStringData* s = at.s;
  const int32_t i = m.level, n = Points(s);
  // Checked against the used points, not the capacity, so an unused point cannot be moved.
  if (i < 0 || i >= n) return ApplyRefuse(m, "point index beyond the string");
  int32_t c[2], d[2];
  PlaceFlags from, to;
  std::memcpy(c, b[1]->data, 8);
  std::memcpy(d, b[2]->data, 8);
  std::memcpy(&from, b[3]->data, 4);
  std::memcpy(&to, b[4]->data, 4);
  DrawString(run, s);
  SigPoint* p = SigStringPoint(s, i);
  const FmtXY moved = SymPointMove(c[0], c[1], p->x, p->y, d[0], d[1], from, to);
  p->x = moved.x;
  p->y = moved.y;
  const SigPoint* next = i + 1 < n ? SigStringPoint(s, i + 1) : nullptr;
  // The value of a point is the distance to the one after it, so it is worked out again from the
  // moved position; the last used point has none after it and gets 0.
  p->value = next ? Distance_Pnt_to_Pnt(p->x, p->y, next->x, next->y) : 0;
  DrawString(run, s);
}

void DeleteString(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (ApplyBadElno(run, m.v[1])) return;
  bool deleted = false;
  StringAt at = FindString(run, m.v[1], true, &deleted);
  if (!at.s) {
    // An unknown number is reported as not found, while a number that exists only on a deleted
    // string gets its own message box.
    if (!deleted) return ApplyNotFound(run);
    char text[160];
    std::snprintf(text, sizeof text, QNT_LoadString(kStrOnlyDeleted), long(m.v[1]));
    return ApplyBox(run, text, kStrSearchCaption, true);
  }
  // Taking a taper page out changes the net's list and the point, never the
  // string's own page: the string stays where it is.
  SigStringData* s = at.s;
  s->status = TZC_MarkedStatus(TzcRecKind::SigString, ApplyStep(m), s->status);
  for (int32_t i = 0; i < s->capacity; ++i) {
    SigPoint* p = SigStringPoint(s, i);
    // Each point up to the capacity is marked deleted; only those that name a taper page go on to
    // the removal.
    p->marks |= kDel;
    if (IsPagenoEmpty(p->taperPage)) continue;
    SigTaper out[2];
    DDM_SigTaper_RemoveFromPoint(run.ctx, at.grp, p, kBothEnds, out);
  }
  DrawString(run, s);
}

void LockString(ApplyRun& run, bool lock) {
  const ApplyMsg& m = run.m;
  if (ApplyBadElno(run, m.v[1])) return;
  bool deleted = false;
  StringAt at = FindString(run, m.v[1], true, &deleted);
  if (!at.s) {
    if (!deleted) ApplyNotFound(run);
    return;
  }
  // The net's mark changes before the string's own state is looked at, so releasing a string that
  // is not held still clears the held bit of the net.
  MarkNet(run, *at.grp, lock ? 1 : 2, true);
  SigStringData* s = at.s;
  const bool sel = m.level != 0;
  if (lock) {
    s->status = TZC_MarkedStatus(TzcRecKind::SigString, ApplyStep(m), s->status);
    for (int32_t i = 0; i < s->capacity; ++i) {
      SigPoint* p = SigStringPoint(s, i);
      p->marks |= uint16_t(kHeldMarks);
      SetBy16(p->marks, uint16_t(kSel), sel);
    }
    ForStringTapers(run, s, [&](SigTaper& t) {
      t.status |= kHeldMarks;
      SetBy(t.status, kSel, sel);
    });
  } else {
    // Tested before the status changes. A string that is not held keeps its marks and tapers and
    // is not redrawn.
    if (!(s->status & kHeld)) return;
    s->status = TZC_MarkedStatus(TzcRecKind::SigString, ApplyStep(m), s->status);
    // Clears held, deleted and selected together with bit 0x0004: 0x4003 becomes 0.
    for (int32_t i = 0; i < s->capacity; ++i) SigStringPoint(s, i)->marks &= uint16_t(~0x4007u);
    ForStringTapers(run, s, [](SigTaper& t) {
      // The held test spares a taper that was deleted on its own; without it the release would
      // bring that taper back.
      if (t.status & kHeld) t.status &= ~(kHeldMarks | kSel);
    });
  }
  DrawString(run, s);
}

void ApplyStrings(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.operation == 1) {
    const SigStringData* in = CheckedString(m);
    if (!in) return;
    // Registration gets a writable copy, so the string in the payload stays as received and its
    // box can still be drawn from it afterwards.
    std::vector<unsigned char> p(m.payload, m.payload + in->length);
    if (m.subMode == 1) {
      DAMPageNo no{};
      if (DDM_RegistorSigLine2(run.ctx, p.data(), m.level, "", "", &no) < 0)
        return ApplyBoxId(run, kStrLine2Error, kStrLine2Caption, false);
    } else if (m.subMode == 0) {
      DDM_RegistorSigLine(run.ctx, p.data(), m.level, "", "");
    }
    return DrawString(run, in);
  }
  if (m.operation == 3 && m.subMode == 0) {
    if (const SigStringData* in = CheckedString(m)) Replace(run, in);
    return;
  }
  if (m.operation == 3 && m.subMode == 1) return MovePoint(run);
  if (m.operation == 3 && m.subMode == 2) {
    if (ApplyBadElno(run, m.v[1])) return;
    // Searches without the live test, so the first string with the number is taken, deleted or
    // not.
    StringAt at = FindString(run, m.v[1], false);
    if (!at.s) return ApplyNotFound(run);
    for (int32_t i = 0; i < Points(at.s); ++i) SigStringPoint(at.s, i)->marks |= uint16_t(kSel);
    return ApplyInvalidate(run, false);
  }
  if (m.operation == 2) return DeleteString(run);
  if (m.operation == 4 || m.operation == 5) LockString(run, m.operation == 4);
}

// ---- tapers

SigTaper* FindTaper(ApplyRun& run, uint32_t code, int32_t elno, int mode) {
  SigTaper* found = nullptr;
  if (code == kPageCodeSigTaper) {
    NetGrpData* owner = nullptr;
    ForEachNetDataPage(run.ctx, [&](NetGrpData& grp, void* page, uint32_t c) {
      if (c != kPageCodeSigTaper) return false;
      ForSigRecords(DAM_GetPageHeader(page), [&](char* r, uint32_t len) {
        auto* t = reinterpret_cast<SigTaper*>(r);
        // The record callback has no way to stop, so the test of found keeps the first match.
        // Deleted tapers match too, as the status is not looked at.
        if (!found && len >= sizeof(SigTaper) && t->elementNo == elno) found = t, owner = &grp;
      });
      return found != nullptr;
    });
    if (found && mode == 1) owner->status |= kHeld;
    if (found && mode == 2) owner->status &= ~kHeld;
    return found;
  }
  // For figure tapers the mode has no effect, as no net group is marked for them.
  return ApplyFindFigTaper(run.ctx, elno);
}

void ApplyTapers(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  const bool fig = m.code == kPageCodeFigTaper;
  if ((m.operation == 1 || m.operation == 3) && m.payloadBytes < kSigTaperBytes) {
    return ApplyRefuse(m, "taper record shorter than 74 bytes");
  }
  if (m.operation == 1) {
    SigTaper t;
    std::memcpy(&t, m.payload, sizeof t);
    t.length = kSigTaperBytes;
    // The two taper forms share one layout here and differ in the kind word, 14 for a figure
    // taper, which is set locally whatever the payload says.
    t.kind = fig ? uint16_t(14) : kSigKindTaper;
    if (fig) {
      t.status &= ~kSel;
      if (ApplyBadElno(run, m.v[1])) return;
      FoundRec line = ApplyFindLevelRecord(run.ctx, kPageCodeFigLinePage, sizeof(QNFigRec),
                                           offsetof(QNFigRec, elementNo), m.v[1]);
      if (!line.rec) return ApplyNotFound(run);
      auto* l = reinterpret_cast<QNFigRec*>(line.rec);
      // With value 2 at 1 the line's reference to its present taper page is reset first, so the
      // registration starts from an empty one.
      if (m.v[2] == 1) l->taperPage = DAMPageNo{};
      DDM_RegistorFigTaper(run.ctx, reinterpret_cast<const FigTaperRec*>(&t), m.level, &l->taperPage);
      return ApplyInvalidate(run, false);
    }
    // No string is named, so the taper is registered for the net alone; the page number goes into
    // a local variable and is dropped.
    if (m.v[1] == 0) {
      DAMPageNo none{};
      DDM_RegistorSigTaper(run.ctx, &t, m.level, &none);
      return;
    }
    StringAt at = FindString(run, m.v[1], true);
    if (!at.s) return ApplyNotFound(run);
    // The index may reach an unused point, since the bound is the capacity; beyond that,
    // SigStringPoint would lead outside the string.
    if (m.v[3] < 0 || m.v[3] >= at.s->capacity) return ApplyRefuse(m, "taper point index beyond the string");
    // The address of the point's own page number is passed, which lets the registration link the
    // taper to that point.
    DDM_RegistorSigTaper(run.ctx, &t, m.level, &SigStringPoint(at.s, m.v[3])->taperPage);
    return ApplyInvalidate(run, false);
  }
  if (m.operation == 2) {
    // A delete names the owner in value 2, a figure line or a string, and the ends to remove in
    // value 4.
    if (ApplyBadElno(run, m.v[2])) return;
    if (fig) {
      FoundRec line = ApplyFindLevelRecord(run.ctx, kPageCodeFigLinePage, sizeof(QNFigRec),
                                           offsetof(QNFigRec, elementNo), m.v[2]);
      if (!line.rec) return ApplyNotFound(run);
      SigTaper out;
      DDM_FigTaper_1TaperDel(run.ctx, reinterpret_cast<QNFigRec*>(line.rec), uint32_t(m.v[4]), &out);
      return;
    }
    // The taper is marked selected before it is removed. Not finding it is no error here, because
    // the removal works from the string's point.
    if (SigTaper* t = FindTaper(run, m.code, m.v[1], 0)) t->status |= kSel;
    StringAt at = FindString(run, m.v[2], true);
    if (!at.s) return ApplyNotFound(run);
    if (m.v[3] < 0 || m.v[3] >= at.s->capacity) return ApplyRefuse(m, "taper point index beyond the string");
    SigTaper out[2];
    DDM_SigTaper_RemoveFromPoint(run.ctx, at.grp, SigStringPoint(at.s, m.v[3]), uint32_t(m.v[4]), out);
    return ApplyInvalidate(run, true);
  }
  if (ApplyBadElno(run, m.v[1])) return;
  // Holding or releasing a signal taper marks its net inside this lookup, before the taper's own
  // status is touched.
  SigTaper* t = FindTaper(run, m.code, m.v[1], m.operation == 4 ? 1 : m.operation == 5 ? 2 : 0);
  if (!t) return ApplyNotFound(run);
  if (m.operation == 3) {
    std::vector<unsigned char> p(m.payload, m.payload + kSigTaperBytes);
    uint32_t st;
    std::memcpy(&st, p.data() + 4, 4);
    // A signal taper loses bits 0x0002 and 0x0004 of the received status, a figure taper only
    // 0x0002. The change is made in a copy, as the payload is const.
    st &= fig ? ~kSel : ~0x6u;
    std::memcpy(p.data() + 4, &st, 4);
    // The received status is taken except for a signal taper at level 1, which keeps its local
    // one. Length and kind stay local in both cases.
    TakeRecord(t, p.data(), kSigTaperBytes, fig || m.level != 1);
  } else if (m.operation == 4) {
    t->status |= kHeldMarks;
    SetBy(t->status, kSel, m.level != 0);
  } else if (m.operation == 5 && (t->status & kHeld)) {
    t->status &= ~(kHeldMarks | kSel);
  }
  ApplyInvalidate(run, false);
}

}  // namespace

void ApplySignals(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  // The handlers count on an operation from 1 to 5: ApplyTapers, for one, would look up and
  // invalidate for a number outside that range.
  if (m.operation < 1 || m.operation > 5) return;
  switch (m.code) {
    case kPageCodeRats: return ApplyRats(run);
    case kPageCodeSigString: return ApplyStrings(run);
    case kPageCodeSigVia: return ApplyVias(run);
    // Takes both taper codes; ApplyTapers tells them apart by the message code.
    default: return ApplyTapers(run);
  }
}
