// Conversion of file-form records (board files of the earlier product and
// part-library files) into figure, text, plane and part records.
//
// NOTES ON THE DESIGN
//
// (1) Every converted point is rotated about the origin by whole degrees,
//     then offset; extents grow by what was converted, never by a point left
//     out.
// (2) File records are untrusted: counts are cut to the room of the record
//     read and of the record written; the contour walk stops at the caller's
//     end of the point records and at the head's vertex count.
// (3) Figure tapers of file-form lines are registered elsewhere: the taper
//     marks of a line's mode word are kept in its status here.
#include "core/db/figures/file_records.h"

#include <algorithm>
#include <cstring>

#include "core/base/font/font.h"
#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/db/parts/part_records.h"

namespace {

// One degree is 256000 and a tenth 25600, so a turn is 360 x 256000. All three are multiples of
// 256, so turns can be added or taken off without touching the low byte.
constexpr int64_t kFullTurn = 92160000;  // 360 degrees in a placement word

// A null ext means the caller wants no extents, so the converters pass theirs through unchecked.
void Widen(MinMaxRect* ext, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy) {
  if (ext) AreaMinMaxPointMarge(ext, minx, miny, maxx, maxy);
}
void Widen(MinMaxRect* ext, FmtXY p) { Widen(ext, p.x, p.y, p.x, p.y); }

// The end points alone can miss the bulge: a half circle of radius 10 from (10,0) to (-10,0) also
// reaches 10 in y. Hence the arc's own box is taken.
void WidenArc(MinMaxRect* ext, FmtXY from, FmtXY to, FmtXY c, int32_t radius) {
  if (!ext) return;
  FmtXY mn, mx;
  Arc_MinMaxPointGet(from.x, from.y, to.x, to.y, c.x, c.y, radius, &mn, &mx);
  Widen(ext, mn.x, mn.y, mx.x, mx.y);
}

// r x 256000 + angle x 25600 with the previous low byte, brought into range.
uint32_t AngleWord(int32_t r, int32_t tenths, uint32_t previous, int64_t top) {
  // 64 bits keep the sum from overflowing before it is reduced. r = 270 with 1800 tenths gives
  // 69120000 + 46080000 = 115200000, which comes down by one turn to 23040000, or 90 degrees.
  int64_t w = int64_t(r) * 256000 + int64_t(tenths) * 25600;
  w = (w & ~int64_t{0xFF}) | (previous & 0xFF);
  // Takes off just enough whole turns to reach top or less. The caller's top decides whether
  // exactly 360 degrees stays (texts) or becomes 0 (parts).
  if (w > top) w -= ((w - top - 1) / kFullTurn + 1) * kFullTurn;
  // A negative r ends here: -90 degrees gains one turn and becomes 270.
  if (w < 0) w += ((-w - 1) / kFullTurn + 1) * kFullTurn;
  return uint32_t(w);
}

// The source may fill its field without a closing zero, so its length is bounded by fromRoom. The
// last byte of the target stays zero; room must be at least 1.
void CopyName(char* to, size_t room, const char* from, size_t fromRoom) {
  std::memset(to, 0, room);
  std::memcpy(to, from, std::min(strnlen(from, fromRoom), room - 1));
}

}  // namespace

// Rotation has to come first: moving first would swing the offset about the origin as well.
FmtXY FIL_PlacePoint(int32_t x, int32_t y, int32_t ox, int32_t oy, int32_t r) {
  FmtXY p = RotationAtGenten2(x, y, r);
  return PointOffset(p.x, p.y, ox, oy);
}

// The status is gathered locally and replaces whatever out held; elementNo is left untouched. Mode
// 0x10A, for example, gives kFigLineMode10 with kFigTaperStart, 0x00480000.
int FIL_LineConvertQNtoPDL(QNFigRec* out, const FilLineRec* in, MinMaxRect* ext, int32_t ox, int32_t oy, int32_t r) {
  uint32_t status = 0;
  switch (in->mode & 0xF) {
    case 1: status = kFigPinPad; break;
    case 10: status = kFigLineMode10; break;
    case 3: status = kFigLineMode3; break;
    case 12: status = kFigAcTaper; break;
    case 9: status = kFigLineMode9; break;
    default: break;
  }
  if (in->mode & 0x100) status |= kFigTaperStart;
  if (in->mode & 0x200) status |= kFigTaperEnd;
  FmtXY s = FIL_PlacePoint(in->x1, in->y1, ox, oy, r);
  FmtXY e = FIL_PlacePoint(in->x2, in->y2, ox, oy, r);
  out->tableNo = in->lineNo;
  // Length or radius can be taken over as it is, since rotating and moving do not change it.
  out->length = in->length;
  if (in->mode & 0x80) {
    int mode = in->mode & 0xF;
    if (mode == 2 || mode == 11) status |= kFigArcMode2or11;
    // File arcs run counterclockwise, and a placement without mirroring keeps that direction.
    out->kind = kFigKindArcCcw;
    FmtXY c = FIL_PlacePoint(in->a, in->b, ox, oy, r);
    out->p.centre.x = c.x;
    out->p.centre.y = c.y;
    WidenArc(ext, s, e, c, in->length);
  } else {
    out->kind = kFigKindLine;
    // Coordinates come from files: their difference wraps as the placement's
    // sums do, never overflows.
    out->p.d.dx = static_cast<int32_t>(int64_t{e.x} - s.x);
    out->p.d.dy = static_cast<int32_t>(int64_t{e.y} - s.y);
    Widen(ext, std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y));
  }
  out->status = status;
  out->u.ends = {s.x, s.y, e.x, e.y};
  // The net and pin numbers are signed 16-bit in the file, so a -1 for none stays -1 when widened.
  out->phNet = in->phNet;
  out->lgNet = in->lgNet;
  out->pinNo = in->pinNo;
  out->taperPage = 0;
  out->work = 0;
  return 1;
}

int FIL_TextConvertQNtoPDT(DDMContext* ctx, TextRec* out, const FilTextRec* in, MinMaxRect* ext, int32_t ox,
                           int32_t oy, int32_t r) {
  return FIL_TextConvertCodes(ctx, out, in, in->codes, 16, ext, ox, oy, r);
}

// Takes the characters from codes, not from in->codes, so a caller can supply a longer string than
// the 16 codes of the file record.
int FIL_TextConvertCodes(DDMContext* ctx, TextRec* out, const FilTextRec* in, const uint16_t* codes, int32_t room,
                         MinMaxRect* ext, int32_t ox, int32_t oy, int32_t r) {
  out->status = 0;
  out->kind = kTextKind;
  out->textLineNo = in->textLineNo;
  // The low byte of the old out->flags is carried over, so out must hold a defined value on entry.
  // Of that byte bits 2 to 7 survive; the next line sets bit 0 from the mirror word and clears bit
  // 1.
  uint32_t flags = AngleWord(r, in->angle, out->flags, kFullTurn + 255);
  flags = (flags & ~3u) | (in->mirror ? 1u : 0u);
  out->flags = flags;
  FmtXY o = FIL_PlacePoint(in->x, in->y, ox, oy, r);
  out->x = o.x;
  out->y = o.y;
  // The smallest of the three limits wins: count 100 with room 80 is cut to the 62 codes of the
  // text record. A negative room counts as 0.
  int n = std::min<int>({int(in->count), std::max(room, 0), int(sizeof out->codes / 2)});
  std::memset(out->codes, 0, sizeof out->codes);
  std::memcpy(out->codes, codes, size_t(n) * 2);
  out->count = int16_t(n);
  FmtXY size = FNT_CalcStrWidth(ctx, out->textLineNo, out->codes, in->height, n);
  out->width = size.x;
  out->height = size.y;
  FmtXY c[4];
  // The corners depend on the flags, origin and measured size set above, so this must stay after
  // them.
  FNT_CalcArea(flags, o.x, o.y, out->width, out->height, &c[0], &c[1], &c[2], &c[3]);
  for (int i = 0; i < 4; ++i) {
    out->corner[i] = TextCorner{c[i].x, c[i].y};
    Widen(ext, c[i]);
  }
  return 1;
}

namespace {

// Leaves status, work and elementNo alone; the two callers set the status, since they read
// different mode bits.
void ViaCommon(QNFigRec* out, const FilViaRec* in, int32_t ox, int32_t oy, int32_t r) {
  out->kind = kFigKindVia;
  out->tableNo = in->number;
  out->length = 0;
  out->taperPage = 0;
  FmtXY p = FIL_PlacePoint(in->x, in->y, ox, oy, r);
  out->p.pos.x = p.x;
  out->p.pos.y = p.y;
  out->u.via.zero = 0;
  CopyName(out->u.via.name, sizeof out->u.via.name, in->name, sizeof in->name);
  out->phNet = in->phNet;
  out->lgNet = in->lgNet;
  out->pinNo = in->pinNo;
}

}  // namespace

int FIL_ViaConvertQNtoPDL(QNFigRec* out, const FilViaRec* in, MinMaxRect* ext, int32_t ox, int32_t oy, int32_t r) {
  out->status = (in->mode & 0xF) == 1 ? uint32_t(kFigPinPad) : 0u;
  ViaCommon(out, in, ox, oy, r);
  Widen(ext, FmtXY{out->p.pos.x, out->p.pos.y});
  return 1;
}

// Unlike the via conversion it keeps the mirrored bit and grows no extents. Mode 0x41 gives
// kFigMirrored with kFigPinPad, 0x01008000.
int FIL_PinConvertQNtoPDL(QNFigRec* out, const FilViaRec* in, int32_t ox, int32_t oy, int32_t r) {
  out->status = (in->mode & 0x40) ? uint32_t(kFigMirrored) : 0u;
  if ((in->mode & 0xF) == 1) out->status |= kFigPinPad;
  ViaCommon(out, in, ox, oy, r);
  return 1;
}

int FIL_FlashConvertQNtoPDF(QNFigRec* out, const FilViaRec* in, int32_t, int32_t ox, int32_t oy, int32_t r) {
  out->status = 0;
  out->kind = kFigKindFlash;
  // The aperture number is shifted by 128: file number 5 is stored as 133.
  out->tableNo = int32_t(in->number) + 128;
  out->length = 0;
  FmtXY p = FIL_PlacePoint(in->x, in->y, ox, oy, r);
  out->p.pos.x = p.x;
  out->p.pos.y = p.y;
  out->u.flash.zero = 0;
  int16_t origin;
  // A flash has no name; the first two bytes of that field hold its origin word, copied bytewise
  // because the field is a char array.
  std::memcpy(&origin, in->name, sizeof origin);
  out->u.flash.origin = origin;
  std::memset(out->u.flash.zeros, 0, sizeof out->u.flash.zeros);
  out->phNet = in->phNet;
  out->lgNet = in->lgNet;
  out->pinNo = in->pinNo;
  return 1;
}

const FilPolyPoint* FIL_SetOnePolygonToPZB(PzbRec* out, int32_t* index, uint16_t headCode, int32_t vertexCount,
                                           const FilPolyHead* head, const FilPolyPoint* first,
                                           const FilPolyPoint* end, MinMaxRect* ext, int32_t ox, int32_t oy,
                                           int32_t r) {
  int32_t at = *index;
  PzbHead& h = out[at].head;
  h = PzbHead{};
  h.kind = headCode;
  h.lineNo = head->planeLineNo;
  h.pinNo = head->pinNo;
  h.n = h.n2 = vertexCount;
  h.hatchAngle = head->hatch ? 900 : 0;
  h.phNet = head->net;
  // The closing record sits directly after the head, but its point is known only after the walk,
  // so its place is kept free here.
  const int32_t closing = at + 1;
  // vertexCount covers the closing record and the points, not the head. A square at index 0 needs
  // 5: head at 0, closing record at 1, corners at 2 to 5, and *index becomes 6. An arc side takes
  // two entries, start and centre.
  const int32_t limit = at + std::max(vertexCount, 1);  // last entry that may be written
  int32_t w = at + 2;
  auto point = [&](uint16_t kind, FmtXY p, int32_t length) {
    if (w > limit) return;
    PzbPoint& q = out[w++].pt;
    q = PzbPoint{};
    q.kind = kind;
    q.lineNo = head->planeLineNo;
    q.length = length;
    q.x = p.x;
    q.y = p.y;
  };
  const FilPolyPoint* rec = first;
  FmtXY last{0, 0};
  bool any = false;
  for (; rec < end; ++rec) {
    uint32_t mode = rec->mode;
    // A skipped record adds nothing, yet its 0x200 bit is still tested below and can end the
    // contour.
    if (!(mode & 0xC000)) {
      bool reversed = mode & 0x1000;
      FmtXY s = FIL_PlacePoint(rec->x1, rec->y1, ox, oy, r);
      FmtXY e = FIL_PlacePoint(rec->x2, rec->y2, ox, oy, r);
      // Only the start of each side is written, its end being the next side's start; a reversed
      // side therefore swaps its ends before anything is stored.
      if (reversed) std::swap(s, e);
      point(any ? kPzbPoint : kPzbStartPoint, s, rec->radius);
      if (mode & 0x80) {
        FmtXY c = FIL_PlacePoint(rec->cx, rec->cy, ox, oy, r);
        point(reversed ? kPzbArcCw : kPzbArcCcw, c, rec->radius);
        // Swapped back to file order, in which the arc is counterclockwise. A reversed quarter
        // from (10,0) to (0,10) is stored as clockwise from (0,10), but covers the same quarter.
        if (reversed) WidenArc(ext, e, s, c, rec->radius);
        else WidenArc(ext, s, e, c, rec->radius);
      } else {
        Widen(ext, std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y));
      }
      last = e;
      any = true;
    }
    if (mode & 0x200) {
      // Steps past the last record, so the caller can start the next contour at the returned
      // pointer.
      ++rec;
      break;
    }
  }
  PzbPoint& c = out[closing].pt;
  c = PzbPoint{};
  c.kind = kPzbPoint;
  c.lineNo = head->planeLineNo;
  // The end of the last converted side, or (0,0) when none was converted.
  c.x = last.x;
  c.y = last.y;
  *index = w;
  return rec;
}

int FIL_SymConvertQNtoPDP(SymbolRec* out, const FilPartRec* in, int32_t shapeKey, int32_t ox, int32_t oy, int32_t r,
                          int noAssignName) {
  out->head = 0;
  out->side = kPdpSideFront;
  out->shapeKey = shapeKey;
  FmtXY p = FIL_PlacePoint(in->x, in->y, ox, oy, r);
  out->x = p.x;
  out->y = p.y;
  // As with texts, the old low byte is read, so out->placement must be defined on entry. Here 360
  // degrees becomes 0.
  uint32_t flags = AngleWord(r, in->angle, out->placement, kFullTurn - 1);
  // Only a negative mirror word sets bit 0, whereas any nonzero word does for a text.
  out->placement = (flags & ~3u) | (in->mirror < 0 ? 1u : 0u);
  if (noAssignName) std::memset(out->assignName, 0, sizeof out->assignName);
  else CopyName(out->assignName, sizeof out->assignName, in->assignName, sizeof in->assignName);
  CopyName(out->partName, sizeof out->partName, in->partName, sizeof in->partName);
  static constexpr int kOrder[4] = {1, 3, 2, 0};  // 12/16, 28/32, 20/24, 4/8
  for (int i = 0; i < 4; ++i) {
    // Each corner is placed by itself, so the body turns with the part and need not stay parallel
    // to the axes.
    FmtXY c = FIL_PlacePoint(in->corner[kOrder[i]][0], in->corner[kOrder[i]][1], ox, oy, r);
    out->body[2 * i] = c.x;
    out->body[2 * i + 1] = c.y;
  }
  return 1;
}
