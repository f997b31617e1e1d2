/*
 * Turns figure lines, arcs and plane pages into board-file records in buffers the caller owns. The
 * status bits become a kind code and end marks, the end points are put into a fixed order, and the
 * marks follow their points when these are exchanged. A plane page becomes one head plus its
 * sides, outline first and islands after it. Nets pass through one narrowing step, whose failure
 * turns the answer to 0 while the record is still filled.
 */
#include "editor/files/pcb_records.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "core/db/planes/plane_record.h"
#include "core/db/planes/plane_sides.h"

namespace {

constexpr uint32_t kStatusKind10 = 0x80000, kStatusKind12 = 0x100000, kStatusPin = 0x1000000;
constexpr uint32_t kStatusMarkStart = 0x400000, kStatusMarkEnd = 0x200000;

// The order of the tests decides when several bits are set: 10 goes before 12, and 12 before the
// pin code. A figure with none of them gets 8.
uint16_t KindCode(uint32_t status) {
  if (status & kStatusKind10) return 10;
  if (status & kStatusKind12) return 12;
  if (status & kStatusPin) return 1;
  return 8;
}

// The end marks of the figure's start and end, at the record's points.
uint16_t EndMarks(uint32_t status, bool exchanged) {
  uint16_t m = 0;
  if (status & kStatusMarkStart) m |= exchanged ? 0x200 : 0x100;
  if (status & kStatusMarkEnd) m |= exchanged ? 0x100 : 0x200;
  return m;
}

// A net as its 16-bit field holds it: one the field cannot hold is written
// as none (-1) and clears *fits, never cut to another net's number.
int16_t NetField(int32_t net, bool* fits) {
  if (net >= INT16_MIN && net <= INT16_MAX) return int16_t(net);
  *fits = false;
  return -1;
}

bool Tail(PcbLineRec* out, const QNFigRec* fig, int16_t level, int32_t physNet) {
  bool fits = true;
  out->reserved = 0;
  out->level = level;
  out->lineNo = uint16_t(fig->tableNo);
  out->physNet = NetField(physNet, &fits);
  out->flagWord = int16_t(fig->pinNo);
  out->link = -1;
  out->logNet = NetField(fig->lgNet, &fits);
  return fits;
}

}  // namespace

int PcbLineRecMake(PcbLineRec* out, const QNFigRec* fig, uint16_t mode, int16_t level, int32_t physNet) {
  if (!out || !fig) return 1;
  const uint32_t st = fig->status;
  FmtXY p1{fig->u.ends.x1, fig->u.ends.y1}, p2{fig->u.ends.x2, fig->u.ends.y2};
  if (fig->kind == kFigKindLine) {
    // Lines run from left to right, vertical ones upwards: (5,9)-(5,3) is stored as (5,3)-(5,9).
    // Equal end points also count as exchanged, which swaps their marks.
    const bool exchanged = p1.x > p2.x || (p1.x == p2.x && p1.y >= p2.y);
    if (exchanged) std::swap(p1, p2);
    out->mode = uint16_t((mode & ~0x8F) | KindCode(st) | EndMarks(st, exchanged));
    out->dx = p2.x - p1.x;
    out->dy = p2.y - p1.y;
  } else if (fig->kind == kFigKindArcCw || fig->kind == kFigKindArcCcw) {
    // Clockwise arcs are stored counter-clockwise by exchanging their ends, so the large-arc test
    // below must see the exchanged points.
    const bool exchanged = fig->kind == kFigKindArcCw;
    if (exchanged) std::swap(p1, p2);
    // For arcs 12 goes before 10, the reverse of the order KindCode uses for lines.
    const uint16_t kind = (st & kStatusKind12) ? 12 : KindCode(st);
    out->mode = uint16_t((mode & ~0xF) | kind | kPcbArc | EndMarks(st, exchanged));
    const FmtXY c{fig->p.centre.x, fig->p.centre.y};
    if (PcbIsLargeArc(c, p1, p2)) out->mode |= 0x40;
    // In an arc record these two fields carry the centre, not the distance between the ends as in
    // a line record.
    out->dx = c.x;
    out->dy = c.y;
  } else {
    return 1;
  }
  out->x1 = p1.x, out->y1 = p1.y, out->x2 = p2.x, out->y2 = p2.y;
  out->length = fig->length;
  return Tail(out, fig, level, physNet) ? 1 : 0;
}

int PcbPlaneRecMake(const DataPH* page, int16_t planeNo, uint16_t mode, int16_t level, PcbPlaneRec* head,
                    PcbLineRec* sides) {
  const auto* recs = reinterpret_cast<const PzbRec*>(reinterpret_cast<const char*>(page) + kDataPHBytes);
  const int32_t count = page->cnt;
  const PzbHead& outline = recs[0].head;
  *head = PcbPlaneRec{};
  head->mode = uint16_t((mode & ~0xF) | ((page->status & 0x1000) ? 1 : 8));
  head->hatchVertical = outline.hatchAngle != 0 ? 1 : 0;
  head->serial = planeNo;
  head->level = uint16_t(level);
  head->planeLineNo = uint16_t(outline.lineNo);
  bool fits = true;
  head->physNet = NetField(outline.phNet, &fits);
  head->headWord = outline.pinNo;
  head->link = -1;
  head->logNet = NetField(page->key[2].value, &fits);
  int32_t index = 0, written = 0;
  void* at = sides;
  at = PcbPlaneSidesMake(at, 0, 1, level, head->physNet, head->logNet, recs, count, &index, &written);
  while (index < count) {
    const int32_t before = index;
    at = PcbPlaneSidesMake(at, 1, 1, level, head->physNet, head->logNet, recs, count, &index, &written);
    // Without progress the loop would never end, so a call that consumes no record stops it.
    if (index <= before) break;
    ++head->islandCount;
  }
  head->lastPoint = uint16_t(written - 1);
  return fits ? 1 : 0;
}
