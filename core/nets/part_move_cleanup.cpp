/*
 * Clears away what a move has made shorter than the environment's minimum line length, or takes
 * that clearing back. Figure lines and rats are judged by their stored length and only flagged,
 * while a string is copied out as points, flagged deleted, filtered and registered again as a new
 * record. The places of the new records go into the caller's list, and a restore run reads that
 * list to delete them, so it needs the same links, count and list as the forward run. Old strings
 * keep their records throughout, which is what makes the way back possible.
 */
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/records/sig_point.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/part_move.h"
#include "core/nets/part_move_internal.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"

namespace {

constexpr char kCaption[] = "SymMove_0LengthLinDel";

int32_t StringBytes(const SigStringData* s) { return SigStringBytes(s->capacity); }

EditNote StringNote(const SigStringData* s, int32_t subMode, int32_t level, int32_t elementNo, bool payload) {
  EditNote n;
  n.code = kPageCodeSigString, n.subMode = subMode, n.level = level, n.elementNo = elementNo;
  n.bytes = payload ? StringBytes(s) : 0, n.payload = payload ? s : nullptr;
  return n;
}

SigStringData* StringAt(DDMContext* ctx, const SigStringRef& r) {
  ConnectLineEntry e{};
  e.page = r.page, e.offset = r.offset;
  return ConnectString(ctx, e);
}

int32_t Dist(const SigPoint& a, const SigPoint& b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }

// Fillet corners that cannot stand with the minimum become plain corners.
void FlattenShortFillets(std::vector<SigPoint>& pts, int32_t minimum) {
  // Only the neighbours' coordinates are read, not their kinds, so flattening one corner does not
  // alter the test of the next.
  for (size_t i = 0; i < pts.size(); ++i) {
    SigPoint& p = pts[i];
    if (p.kind != kSigPointFillet) continue;
    // A fillet needs a segment on both sides, so one at the first or last point cannot be kept.
    bool keep = i > 0 && i + 1 < pts.size();
    if (keep) {
      const SigPoint &a = pts[i - 1], &b = pts[i + 1];
      FmtXY c{}, t1{}, t2{};
      int side = 0, status = 0;
      keep = calc_Fillet(p.x, p.y, a.x, a.y, b.x, b.y, p.value, &c, &t1, &t2, &side, &status) == 1;
      if (keep) {
        const double r = std::hypot(double(t1.x - c.x), double(t1.y - c.y));
        double turn = std::atan2(double(t2.y - c.y), double(t2.x - c.x)) - std::atan2(double(t1.y - c.y), double(t1.x - c.x));
        // The difference of two atan2 angles can jump by a full turn, and remainder folds it back
        // into half a turn either way. Tangent angles of 170 and -170 degrees differ by -340,
        // which becomes 20. With a radius of 100 the arc is then about 35 long, so a minimum of 40
        // flattens the corner and a minimum of 30 leaves the decision to the two straight parts.
        turn = std::fabs(std::remainder(turn, 2 * std::numbers::pi));
        keep = r * turn >= minimum && Distance_Pnt_to_Pnt(t1.x, t1.y, a.x, a.y) >= minimum &&
               Distance_Pnt_to_Pnt(t2.x, t2.y, b.x, b.y) >= minimum;
      }
    }
    if (!keep) p.kind = kSigPointLine;
  }
}

// The points of the rebuilt string.
std::vector<SigPoint> ShortFree(std::vector<SigPoint> pts, int32_t minimum) {
  // Flattening comes first, so that a corner turned plain here is measured below like the other
  // straight points. With minimum 10 and plain points at x = 0, 4, 8 and 12, the points 4 and 8
  // are dropped and 12 is kept, because it is measured from 0.
  FlattenShortFillets(pts, minimum);
  std::vector<SigPoint> out;
  if (pts.empty()) return out;
  out.push_back(pts[0]);
  out[0].kind = kSigPointFirst;
  for (size_t i = 1; i < pts.size(); ++i) {
    const SigPoint& p = pts[i];
    if (p.kind == kSigPointFillet) {
      // No distance test is needed here: the arc and both straight remainders were already checked
      // against the neighbouring points.
      out.push_back(p);
    } else if (SigPointIsStraight(p.kind)) {
      // Measured from the last point kept: a run of short steps that adds up
      // to a real segment keeps its far end.
      if (Dist(out.back(), p) >= minimum) {
        out.push_back(p);
      } else if (out.back().kind == kSigPointFillet) {
        out.push_back(p);
        ++i;
      } else {
        continue;
      }
      out.back().kind = out.size() == 1 ? kSigPointFirst : kSigPointLine;
    }
  }
  return out;
}

// Formats, numbers and registers the rebuilt string; its place, or page 0.
SigStringRef Register(DDMContext* ctx, EditSink& sink, const SigStringData& old, int32_t netNo,
                      const std::vector<SigPoint>& pts) {
  // The page stays empty on each early return, and Rebuild takes that as the sign to bring the old
  // string back.
  SigStringRef at{};
  const int32_t n = int32_t(pts.size());
  std::vector<char> buf(size_t(SigStringBytes(n)), 0);
  DDM_MakeFmtSigLine2(ctx, old.lineNo, old.level, old.physNet, old.lgpin, n, n, pts.data(), buf.data());
  auto* s = reinterpret_cast<SigStringData*>(buf.data());
  int32_t first = 0;
  // One number for the string and one for each point, taken as a single run: with three points and
  // first = 500 the string gets 500 and the points 501 to 503. They must be set in the buffer
  // before it is registered.
  if (TZMC_ReqElementNo(TZMC_GetClient(), &first, n + 1) != 0) return at;
  s->elementNo = first;
  for (int32_t k = 0; k < n; ++k) SigStringPoint(s, k)->elementNo = first + 1 + k;
  DAMPageNo page{};
  const int32_t slot = DDM_RegistorSigLine2(ctx, s, netNo, "", "", &page);
  void* data = slot >= 0 && !IsPagenoEmpty(page) ? DAM_GetPage(ctx->dam, page) : nullptr;
  void* rec = data ? SigVarRecord(data, slot) : nullptr;
  if (!rec) return at;
  // Registration yields a slot, but the list holds byte offsets, so the record's distance from the
  // start of its page is stored.
  at = {page, int32_t(static_cast<char*>(rec) - static_cast<char*>(data))};
  // The note carries the stored record rather than the local buffer, which ends with this
  // function, and has the net number in its level field.
  sink.Added(StringNote(static_cast<SigStringData*>(rec), 1, netNo, 0, true));
  return at;
}

void Rebuild(DDMContext* ctx, EditSink& sink, const PartMoveLinks& links, int32_t minimum, int32_t* newCount,
             SigStringRef** list) {
  // Marks left by an earlier run would make the second loop skip strings, so they are all cleared
  // before the first string is handled. Clearing inside that loop would defeat the duplicate
  // check.
  for (int32_t i = 0; i < links.lineCount; ++i)
    if (SigStringData* s = ConnectString(ctx, links.lines[i])) s->status &= ~kStringStsRebuilt;
  for (int32_t i = 0; i < links.lineCount; ++i) {
    const ConnectLineEntry& e = links.lines[i];
    SigStringData* s = ConnectString(ctx, e);
    if (!s || (s->status & kStringStsRebuilt)) continue;
    std::vector<SigPoint> pts;
    for (int32_t k = 0; k < s->used; ++k) pts.push_back(*SigStringPoint(s, k));
    // The header is copied by value because Register still needs its line number, level and pin
    // data after the record has been flagged and new records have been stored.
    const SigStringData old = *s;
    // The rebuilt mark makes a second entry for the same string fall out at the test above. The
    // deleted flag is set before the replacement is registered and is withdrawn if that fails.
    s->status |= kStringStsRebuilt | kSigStsDeleted;
    sink.Deleted(StringNote(s, 0, 0, s->elementNo, false));
    const std::vector<SigPoint> fresh = ShortFree(std::move(pts), minimum);
    if (fresh.size() < 2) continue;
    const SigStringRef at = Register(ctx, sink, old, e.netNo, fresh);
    if (IsPagenoEmpty(at.page)) {
      // Nothing replaces it: the old string stays.
      if ((s = ConnectString(ctx, e)) != nullptr) {
        s->status &= ~kSigStsDeleted;
        sink.Changed(StringNote(s, 0, 0, s->elementNo, true));
      }
      continue;
    }
    auto* grown = static_cast<SigStringRef*>(MemReAlloc(nullptr, *list, sizeof(SigStringRef) * size_t(*newCount + 1), kCaption));
    if (!grown) continue;
    *list = grown;
    grown[(*newCount)++] = at;
  }
}

// The replacements are flagged deleted before the old strings come back. The list and its count
// are left as they are, so freeing the block remains the caller's task.
void Restore(DDMContext* ctx, EditSink& sink, const PartMoveLinks& links, int32_t newCount, SigStringRef* list) {
  for (int32_t i = 0; list && i < newCount; ++i)
    if (SigStringData* s = StringAt(ctx, list[i])) {
      s->status |= kSigStsDeleted;
      sink.Deleted(StringNote(s, 0, 0, s->elementNo, true));
    }
  // A string listed twice is reported once, since its flag is already clear when the second entry
  // is reached.
  for (int32_t i = 0; i < links.lineCount; ++i)
    if (SigStringData* s = ConnectString(ctx, links.lines[i]); s && (s->status & kSigStsDeleted)) {
      s->status &= ~kSigStsDeleted;
      sink.Changed(StringNote(s, 0, 0, s->elementNo, true));
    }
}

// The lengths are read from the records and not recomputed, so the move must have updated them
// beforehand. The flag is compared before and after, and only a real change is reported, which
// also keeps duplicate entries quiet.
void ShortLinesAndRats(DDMContext* ctx, EditSink& sink, int restore, const PartMoveLinks& links, int32_t minimum) {
  for (int32_t i = 0; links.figs && i < links.figCount; ++i) {
    QNFigRec* line = ConnectFigLine(ctx, links.figs[i]);
    if (!line) continue;
    const bool was = line->status & kFigDeleted;
    if (restore) line->status &= ~kFigDeleted;
    else if (line->length < minimum) line->status |= kFigDeleted;
    const bool is = line->status & kFigDeleted;
    if (was == is) continue;
    EditNote n;
    n.code = kPageCodeFigLinePage, n.elementNo = line->elementNo;
    // A deletion needs only the element number, while a line that comes back is sent with its
    // whole record.
    if (is) {
      sink.Deleted(n);
      continue;
    }
    n.bytes = int32_t(sizeof(QNFigRec)), n.payload = line;
    sink.Changed(n);
  }
  for (int32_t i = 0; links.rats && i < links.ratsCount; ++i) {
    Rats* r = ConnectRats(ctx, links.rats[i]);
    if (!r) continue;
    const bool was = r->status & kSigStsDeleted;
    if (restore) r->status &= ~kSigStsDeleted;
    else if (r->len < minimum) r->status |= kSigStsDeleted;
    const bool is = r->status & kSigStsDeleted;
    if (was == is) continue;
    if (is) RatsReportDeleted(sink, *r);
    else sink.Changed(RatsNote(*r));
  }
}

}  // namespace

int DDM_SymMove_0LengthLinDel(DDMContext* ctx, EditSink& sink, int restore, const PartMoveLinks* links,
                              int32_t* newCount, SigStringRef** newStrings) {
  if (!ctx || !links) return 0;
  const int32_t minimum = ENV_GetLineLenMin(DDM_Open_EnvironTable(ctx));
  ShortLinesAndRats(ctx, sink, restore, *links, minimum);
  // Figure lines and rats are already done here, so a caller without strings or without a place
  // for the new list still gets that part.
  if (!links->lines || !newCount || !newStrings) return 0;
  if (restore) {
    Restore(ctx, sink, *links, *newCount, *newStrings);
    return 0;
  }
  *newCount = 0;
  Rebuild(ctx, sink, *links, minimum, newCount, newStrings);
  return 0;
}
