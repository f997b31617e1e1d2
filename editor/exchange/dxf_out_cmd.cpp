/*
 * Writes the chosen levels of a design as DXF text files, one per dialog entry, and keeps a log of
 * them. DxfOutMain fills in defaults, runs the dialog and hands the entries to WriteEntries, which
 * opens each file and calls DxfWriteFile. Text gathers in DxfOutFile::pending and leaves through
 * DxfFlush, either to disk or, for a holding file, into a list of pieces. DxfWriteFile makes the
 * entities in such a holding file first, because the header needs their handles and drawn box, and
 * then writes header, tables and held pieces in that order.
 */
#include "editor/exchange/dxf_out_cmd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/lines.h"
#include "core/base/grid/grid.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "editor/exchange/dxf_out_passes.h"
#include "editor/exchange/exchange_design_paths.h"
#include "editor/plot/out_design_read.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

// The templates are read by Put, not by printf: it knows "%H" and takes any other "%" for a
// three-character "%lf". This one also opens the HEADER section, so it has to come before the
// other header texts.
constexpr const char* kHeaderMax =
    "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$LIMMAX\r\n 10\r\n%lf\r\n 20\r\n%lf\r\n";
constexpr const char* kHeaderMin = "  9\r\n$LIMMIN\r\n 10\r\n%lf\r\n 20\r\n%lf\r\n";
constexpr const char* kHeaderExtMax = "  9\r\n$EXTMAX\r\n 10\r\n%lf\r\n 20\r\n%lf\r\n";
constexpr const char* kHeaderExtMin = "  9\r\n$EXTMIN\r\n 10\r\n%lf\r\n 20\r\n%lf\r\n";
// The next free handle, so a reader that adds objects gives them handles of
// their own.
constexpr const char* kHeaderHandSeed = "  9\r\n$HANDSEED\r\n  5\r\n";
constexpr const char* kEndSection = "  0\r\nENDSEC\r\n";
// Ends the table but not the section; DxfWriteTables adds kEndSection. The CONTINUOUS line type
// defined here is the one kLine, kCircle and kArc name.
constexpr const char* kTables =
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLTYPE\r\n 70\r\n7\r\n"
    "  0\r\nLTYPE\r\n  2\r\nCONTINUOUS\r\n"
    " 70\r\n0\r\n  3\r\nSolid line\r\n 72\r\n65\r\n 73\r\n0\r\n 40\r\n0.000000\r\n  0\r\nENDTAB\r\n";
constexpr const char* kBeginEntities = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
// Starts with the ENDSEC of the ENTITIES section, so no kEndSection goes before it.
constexpr const char* kEndFile = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

constexpr const char* kLine =
    "  0\r\nLINE\r\n  8\r\n0-0\r\n  6\r\nCONTINUOUS\r\n 62\r\n   7\r\n"
    " 10\r\n%lf\r\n 20\r\n%lf\r\n 11\r\n%lf\r\n 21\r\n%lf\r\n";
constexpr const char* kCircle =
    "  0\r\nCIRCLE\r\n  8\r\n0-0\r\n  6\r\nCONTINUOUS\r\n 62\r\n   7\r\n 10\r\n%lf\r\n 20\r\n%lf\r\n 40\r\n%lf\r\n";
constexpr const char* kArc =
    "  0\r\nARC\r\n  8\r\n0-0\r\n  6\r\nCONTINUOUS\r\n 62\r\n   7\r\n 10\r\n%lf\r\n 20\r\n%lf\r\n 40\r\n%lf\r\n"
    " 50\r\n%lf\r\n 51\r\n%lf\r\n";
// The two number places are the start and end width, and both get the same value. The vertices and
// kPolylineEnd must follow before another entity starts.
constexpr const char* kPolylineHead =
    "  0\r\nPOLYLINE\r\n  5\r\n%H\r\n100\r\nAcDbEntity\r\n  8\r\n0-0\r\n100\r\nAcDb2dPolyline\r\n66\r\n  1\r\n"
    " 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n 40\r\n%lf\r\n 41\r\n%lf\r\n";
constexpr const char* kVertex =
    "  0\r\nVERTEX\r\n  5\r\n%H\r\n100\r\nAcDbEntity\r\n  8\r\n0-0\r\n100\r\nAcDbVertex\r\n100\r\nAcDb2dVertex\r\n"
    " 10\r\n%lf\r\n 20\r\n%lf\r\n 30\r\n0.0\r\n";
constexpr const char* kVertexBulge =
    "  0\r\nVERTEX\r\n  5\r\n%H\r\n100\r\nAcDbEntity\r\n  8\r\n0-0\r\n100\r\nAcDbVertex\r\n100\r\nAcDb2dVertex\r\n"
    " 10\r\n%lf\r\n 20\r\n%lf\r\n 30\r\n0.0\r\n 42\r\n%lf\r\n";
constexpr const char* kPolylineEnd = "  0\r\nSEQEND\r\n  5\r\n%H\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n";

// A number of a template: a design length in units (printed exactly, as
// "%lf" prints value / 100000), or any other value.
struct Num {
  // Chooses the field AppendNum reads: units when true, value when false.
  bool inUnits;
  int64_t units;
  double value;
};

Num Length(int64_t v) { return {true, v, 0}; }
// Widened before the subtraction, so a point and an origin far apart on opposite sides of zero do
// not overflow 32 bits.
Num X(const DxfOutFile& f, int32_t x) { return Length(int64_t(x) - f.originX); }
Num Y(const DxfOutFile& f, int32_t y) { return Length(int64_t(y) - f.originY); }
Num Real(double v) { return {false, 0, v}; }

// The quotient of units / 100000 has five decimals, so its "%lf" form is
// those digits and a sixth 0; built from the integer it needs no double.
void AppendNum(std::string& out, const Num& n) {
  if (!n.inUnits) {
    char text[64];
    const int len = std::snprintf(text, sizeof text, "%lf", n.value);
    // snprintf answers the length it wanted, or a negative number on error; the clamp keeps the
    // append inside the buffer in both cases.
    out.append(text, size_t(std::clamp(len, 0, int(sizeof text) - 1)));
    return;
  }
  char text[32];
  // The text is built from its end backwards: the fixed 0, five decimals, the point, the whole
  // part, the sign. For units -1234567 the fraction is 34567 and the whole part 12, which gives
  // "-12.345670". The longest 64-bit value needs 22 characters.
  char* p = text + sizeof text;
  // Negated as unsigned, so the lowest int64_t value has a magnitude too.
  uint64_t a = n.units < 0 ? uint64_t(0) - uint64_t(n.units) : uint64_t(n.units);
  *--p = '0';
  uint64_t fraction = a % 100000;
  for (int i = 0; i < 5; ++i, fraction /= 10) *--p = char('0' + fraction % 10);
  *--p = '.';
  uint64_t whole = a / 100000;
  // Runs at least once, so values below one whole unit keep their leading 0: 50 gives "0.000050".
  do {
    *--p = char('0' + whole % 10);
    whole /= 10;
  } while (whole);
  if (n.units < 0) *--p = '-';
  out.append(p, size_t(text + sizeof text - p));
}

void AppendHandle(std::string& out, uint32_t handle) {
  // Eight digits hold the largest 32-bit handle, and there is no terminator because the length is
  // passed on. Handle 26 becomes "1A".
  char text[8];
  char* p = text + sizeof text;
  do {
    *--p = "0123456789ABCDEF"[handle % 16];
    handle /= 16;
  } while (handle);
  out.append(p, size_t(text + sizeof text - p));
}

// Fills one template's "%lf" places in order, gives each "%H" the next
// handle, and hands the text on.
template <typename... Nums>
int Put(DxfOutFile& f, const char* format, const Nums&... values) {
  // The values are matched to the "%lf" places by position alone, so their order at the call must
  // be that of the template. A place without a value is left empty.
  const std::array<Num, sizeof...(values)> nums{values...};
  size_t next = 0;
  for (const char* at = format;;) {
    const char* place = std::strchr(at, '%');
    if (!place) {
      f.pending += at;
      break;
    }
    f.pending.append(at, size_t(place - at));
    if (place[1] == 'H') {
      // The handle is used up when the text is made, not when it is written, so the order of Put
      // calls fixes the numbering.
      AppendHandle(f.pending, f.nextHandle++);
      at = place + 2;
      continue;
    }
    if (next < nums.size()) AppendNum(f.pending, nums[next++]);
    at = place + 3;
  }
  return f.pending.size() >= f.flushAt ? DxfFlush(f) : 1;
}

bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

// A point drawn, with the half width around it, into the holding file's box.
void Reach(DxfOutFile& f, int64_t x, int64_t y, int64_t margin) {
  if (!f.holding) return;
  // The first point starts the box; otherwise the initial zeros would stretch it to the design's
  // 0,0. The margin is added below, for this point as for later ones.
  if (!f.reached) {
    f.reached = true;
    f.reachMinX = f.reachMaxX = x;
    f.reachMinY = f.reachMaxY = y;
  }
  f.reachMinX = std::min(f.reachMinX, x - margin);
  f.reachMinY = std::min(f.reachMinY, y - margin);
  f.reachMaxX = std::max(f.reachMaxX, x + margin);
  f.reachMaxY = std::max(f.reachMaxY, y + margin);
}

// The arc's ends and every quadrant point its sweep passes; ends that meet
// make the whole circle.
void ReachArc(DxfOutFile& f, FmtXY s, FmtXY e, FmtXY c, int64_t r, bool clockwise, int64_t margin) {
  if (!f.holding) return;
  constexpr double kTurn = 6.283185307179586;
  Reach(f, s.x, s.y, margin);
  Reach(f, e.x, e.y, margin);
  // A clockwise arc is walked from its end to its start, so the rest need only handle
  // counter-clockwise sweeps.
  const FmtXY from = clockwise ? e : s, to = clockwise ? s : e;
  const double a0 = std::atan2(double(from.y) - c.y, double(from.x) - c.x);
  // The loop brings the sweep above 0 and up to a full turn; equal ends give 0 here and so become
  // a whole turn.
  double sweep = std::atan2(double(to.y) - c.y, double(to.x) - c.x) - a0;
  while (sweep <= 0) sweep += kTurn;
  const int64_t quadrants[4][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
  for (int k = 0; k < 4; ++k) {
    // The way from the arc's start to quadrant k, brought into one turn. An arc from (r,0) to
    // (0,r) has a sweep of a quarter turn: quadrants 0 and 1 lie within it, while 2 and 3, at a
    // half and three quarters, do not widen the box.
    double d = k * kTurn / 4 - a0;
    while (d < 0) d += kTurn;
    while (d >= kTurn) d -= kTurn;
    // An end a hair short of a quadrant still reaches it as printed.
    if (d <= sweep + 1e-6 || d >= kTurn - 1e-6)
      Reach(f, int64_t(c.x) + quadrants[k][0], int64_t(c.y) + quadrants[k][1], margin);
  }
}
FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
FmtXY Centre(const QNFigRec& r) { return {r.p.centre.x, r.p.centre.y}; }

// A missing context, size table or row ends in 0, so the entity is still written, with width 0.
int32_t OuterX(DDMContext* ctx, int32_t apertureNo) {
  DataPH* sizes = ctx ? TSZ_Of(ctx) : nullptr;
  const TszTblRec* row = sizes && apertureNo > 0 ? TSZ_Get_TszTblRec(sizes, apertureNo) : nullptr;
  return row ? TSZ_Get_OutWidthXY(row).x : 0;
}

// The level slots start at 0, and WriteEntries skips an entry whose first slot is 0, so an
// untouched entry makes no file. The entries differ in the letter of the file name but share one
// parameter path.
void Defaults(DxfOutParam& p, DDMContext* dc, const std::string& folder, const std::string& name) {
  for (int i = 0; i < kDxfOutFiles; ++i) {
    DxfFileEntry& e = p.files[i];
    std::snprintf(e.fileName, sizeof e.fileName, "%s%s-%c.dxf", folder.c_str(), name.c_str(), 'A' + i);
    for (int16_t& l : e.levels) l = 0;
    e.context = dc;
    e.lineNo = 0;
    std::snprintf(e.paramPath, sizeof e.paramPath, "%s%s.dop", folder.c_str(), name.c_str());
  }
}

// The file of one entry is closed and the cursor restored on every way out.
struct EntryRun {
  plat::Hwnd owner;
  DxfOutFile file;
  // Stays -1 until the cursor has been changed, so leaving before that restores nothing. Text
  // still in file.pending is not written by the destructor; DxfWriteFile has to flush it.
  int cursor = -1;
  ~EntryRun() {
    if (cursor >= 0) MAIN_SetCursorKind(cursor);
    DrcFile_Close(owner, file.h);
  }
};

}  // namespace

int DxfPut(DxfOutFile& f, const char* text) {
  f.pending += text;
  return f.pending.size() >= f.flushAt ? DxfFlush(f) : 1;
}

int DxfFlush(DxfOutFile& f) {
  if (f.pending.empty()) return 1;
  if (f.holding) {
    // Pieces of a steady size keep to memory the heap hands out again.
    f.held.push_back(std::move(f.pending));
    f.pending = std::string();
    f.pending.reserve(f.flushAt);
    return 1;
  }
  const int ok = DrcFile_Write(f.owner, f.h, f.pending.c_str());
  // Cleared after a failure too, so the same text is not sent again with the next flush.
  f.pending.clear();
  return ok;
}

int DxfWriteHeader(DxfOutFile& f, int64_t maxX, int64_t maxY, int64_t minX, int64_t minY, uint32_t handSeed) {
  // The seed is a handle in hexadecimal, which Put has no place for: "%H" would use up a new
  // handle instead of printing this one.
  std::string seed = kHeaderHandSeed;
  AppendHandle(seed, handSeed);
  seed += "\r\n";
  return Put(f, kHeaderMax, Length(maxX), Length(maxY)) && Put(f, kHeaderMin, Length(minX), Length(minY)) &&
         Put(f, kHeaderExtMax, Length(maxX), Length(maxY)) && Put(f, kHeaderExtMin, Length(minX), Length(minY)) &&
         DxfPut(f, seed.c_str()) && DxfPut(f, kEndSection);
}

int DxfWriteTables(DxfOutFile& f) { return DxfPut(f, kTables) && DxfPut(f, kEndSection); }

int DxfBeginEntities(DxfOutFile& f) { return DxfPut(f, kBeginEntities); }

// A holding file keeps its last part in pending, where DxfWriteFile picks it up.
int DxfEndFile(DxfOutFile& f) { return DxfPut(f, kEndFile) && (f.holding || DxfFlush(f)); }

int DxfWriteSegment(DxfOutFile& f, FmtXY s, FmtXY e) {
  Reach(f, s.x, s.y, 0);
  Reach(f, e.x, e.y, 0);
  return Put(f, kLine, X(f, s.x), Y(f, s.y), X(f, e.x), Y(f, e.y));
}

int DxfWriteCircle(DxfOutFile& f, FmtXY c, int32_t radius) {
  // The radius as margin around the centre gives the circle's full box.
  Reach(f, c.x, c.y, std::abs(int64_t{radius}));
  return Put(f, kCircle, X(f, c.x), Y(f, c.y), Length(radius));
}

int DxfWriteArcAt(DxfOutFile& f, FmtXY s, FmtXY e, FmtXY c, int32_t radius, bool clockwise) {
  // With equal ends both angles would be the same and the full circle would be lost.
  if (Same(s, e)) return DxfWriteCircle(f, c, radius);
  // DXF arcs run counter-clockwise from the start angle: a clockwise arc
  // starts at its end point.
  ReachArc(f, s, e, c, std::abs(int64_t{radius}), clockwise, 0);
  const FmtXY from = clockwise ? e : s, to = clockwise ? s : e;
  return Put(f, kArc, X(f, c.x), Y(f, c.y), Length(radius), Real(GetAngle(c.x, c.y, from.x, from.y)),
             Real(GetAngle(c.x, c.y, to.x, to.y)));
}

int DxfWriteWideSegment(DxfOutFile& f, FmtXY s, FmtXY e, int32_t width) {
  Reach(f, s.x, s.y, std::abs(int64_t{width}) / 2);
  Reach(f, e.x, e.y, std::abs(int64_t{width}) / 2);
  return Put(f, kPolylineHead, Length(width), Length(width)) && Put(f, kVertex, X(f, s.x), Y(f, s.y)) &&
         Put(f, kVertex, X(f, e.x), Y(f, e.y)) && Put(f, kPolylineEnd);
}

int DxfWriteWideArcAt(DxfOutFile& f, FmtXY s, FmtXY e, FmtXY c, bool clockwise, int32_t width) {
  const double sweep = GetArcAngle(s.x, s.y, e.x, e.y, c.x, c.y, clockwise ? 1 : 0);
  // A bulge is the tangent of a quarter of the arc's sweep: a half circle gives tan(45 degrees) =
  // 1, a quarter circle about 0.414. The next line makes it negative for a clockwise arc.
  double bulge = std::tan(sweep / 4);
  if (clockwise && bulge > 0) bulge = -bulge;
  // No radius is passed in, so it is measured from the start point and rounded up to keep the box
  // from falling short.
  const auto radius = int64_t(std::ceil(std::hypot(double(s.x) - c.x, double(s.y) - c.y)));
  ReachArc(f, s, e, c, radius, clockwise, std::abs(int64_t{width}) / 2);
  return Put(f, kPolylineHead, Length(width), Length(width)) &&
         Put(f, kVertexBulge, X(f, s.x), Y(f, s.y), Real(bulge)) &&
         Put(f, kVertexBulge, X(f, e.x), Y(f, e.y), Real(bulge)) && Put(f, kPolylineEnd);
}

int32_t DxfLineWidth(DDMContext* ctx, int32_t lineNo) {
  // Two lookups: the line row gives an aperture number, and OuterX turns that into a width.
  void* lines = ctx ? TLL_Of(ctx) : nullptr;
  return lines ? OuterX(ctx, TLL_Get_AptNo(lines, lineNo)) : 0;
}

int32_t DxfTextLineWidth(DDMContext* ctx, int32_t textLineNo) {
  void* lines = ctx ? TTL_Of(ctx) : nullptr;
  return lines ? OuterX(ctx, TTL_Get_AptNo(lines, textLineNo)) : 0;
}

int DxfWriteLine(DxfOutFile& f, const QNFigRec& r) { return DxfWriteSegment(f, Start(r), End(r)); }

int DxfWriteArc(DxfOutFile& f, const QNFigRec& r) {
  // An arc record carries its radius in length.
  return DxfWriteArcAt(f, Start(r), End(r), Centre(r), r.length, r.kind == kFigKindArcCw);
}

int DxfWriteWideLine(DxfOutFile& f, const QNFigRec& r) {
  return DxfWriteWideSegment(f, Start(r), End(r), DxfLineWidth(f.design, r.tableNo));
}

int DxfWriteWideArc(DxfOutFile& f, const QNFigRec& r) {
  // A full turn has no usable bulge, for a quarter of it is 90 degrees, where the tangent has no
  // value.
  if (Same(Start(r), End(r))) return DxfWriteCircle(f, Centre(r), r.length);
  return DxfWriteWideArcAt(f, Start(r), End(r), Centre(r), r.kind == kFigKindArcCw, DxfLineWidth(f.design, r.tableNo));
}

int DxfWriteTextStroke(DxfOutFile& f, const QNFigRec& r) {
  return DxfWriteWideSegment(f, Start(r), End(r), DxfTextLineWidth(f.design, r.tableNo));
}

int DxfWriteFile(DxfOutFile& f, const int16_t levels[8], DDMContext* ctx) {
  const FmtXY origin = GRD_GetGenten(SYS_GetGridBlock(ctx), 0);
  f.originX = origin.x;
  f.originY = origin.y;
  FmtXY maxPt{}, minPt{};
  FIG_LEVDataCount(ctx, levels, 8, &maxPt, &minPt);
  // The header names the first handle past the entities', so the entities
  // are made first and held.
  f.design = ctx;
  // Starts with f's origin, lists and next handle, so its texts fit into f unchanged. It needs no
  // file handle because a holding file does not write.
  DxfOutFile body;
  body.design = ctx;
  body.holding = true;
  body.owner = f.owner;
  body.originX = f.originX;
  body.originY = f.originY;
  body.lists = f.lists;
  body.nextHandle = f.nextHandle;
  DxfWriteEntities(body, ctx, levels);
  // The extent holds what is drawn as well: lands, widths and parts' shapes
  // reach past the data's own extent.
  int64_t maxX = maxPt.x, maxY = maxPt.y, minX = minPt.x, minY = minPt.y;
  if (body.reached) {
    // A largest corner below the smallest means the levels gave no data extent; then the drawn box
    // counts alone instead of being merged with it.
    const bool none = maxX < minX || maxY < minY;
    maxX = none ? body.reachMaxX : std::max(maxX, body.reachMaxX);
    maxY = none ? body.reachMaxY : std::max(maxY, body.reachMaxY);
    minX = none ? body.reachMinX : std::min(minX, body.reachMinX);
    minY = none ? body.reachMinY : std::min(minY, body.reachMinY);
  }
  // The corners become relative to the origin here, for the box was gathered in plain design
  // coordinates. If one wide line took handles 1 to 4 (head, two vertices, end), the seed is 5.
  if (!DxfWriteHeader(f, maxX - origin.x, maxY - origin.y, minX - origin.x, minY - origin.y, body.nextHandle) ||
      !DxfFlush(f))
    return 0;
  if (!DxfWriteTables(f) || !DxfFlush(f)) return 0;
  f.nextHandle = body.nextHandle;
  // The rest that did not fill a piece, with the closing ENDSEC and EOF, goes last.
  body.held.push_back(std::move(body.pending));
  // A failed write has shown its message; the rest is not tried.
  for (std::string& piece : body.held) {
    // Each piece is released once copied, so the held memory shrinks as the file is written.
    f.pending += piece;
    piece = std::string();
    if (!DxfFlush(f)) break;
  }
  return 1;
}

namespace {

// Every entry with a level in slot 0, in entry order, under the data lock:
// the last file's result, or -1 when a file could not be created or the log
// not written (the log is then closed).
int WriteEntries(plat::Hwnd owner, DDMContext* dc, const DxfOutParam& param, DrcHandle log) {
  // Taken before the lists are made and, being declared first, released after they are freed.
  const OutDataLock lock;
  DxfRunLists lists(dc);
  int result = 1;
  for (const DxfFileEntry& e : param.files) {
    if (e.levels[0] == 0) continue;
    // Bounded by the array size, so a name that fills the whole array without a terminator is
    // still read correctly.
    const std::string path(e.fileName, strnlen(e.fileName, sizeof e.fileName));
    int16_t levels[8];
    std::memcpy(levels, e.levels, sizeof levels);
    // Lives for one turn of the loop, so the file is closed before the next entry opens its own.
    EntryRun run{owner, {}};
    run.file.owner = owner;
    run.file.lists = &lists;
    run.file.h = DrcFile_Open(owner, path.c_str(), true);
    if (!run.file.h) return -1;
    run.cursor = MAIN_SetCursorKind(2);
    if (!DrcFile_Write(owner, log, ("  " + path + "\r\n").c_str())) return -1;
    result = DxfWriteFile(run.file, levels, dc);
    // The path is already in the log, so a file that failed is listed without level lines, and the
    // next entry is still tried.
    if (!result) continue;
    for (const int16_t level : levels) {
      if (level <= 0) continue;
      char line[32];
      std::snprintf(line, sizeof line, "level  %d\r\n", int(level));
      if (!DrcFile_Write(owner, log, line)) return -1;
    }
  }
  return result;
}

}  // namespace

int DxfOutMain(plat::Hwnd owner, DDMContext* dc) {
  const std::string folder = Exchange_DesignFolder(dc);
  const std::string name = Exchange_DesignName(dc);
  DxfOutParam param{};
  Defaults(param, dc, folder, name);
  if (!DLG_DXFOUT(&param)) return 0;

  DrcHandle log = DrcFile_Open(owner, Exchange_InFolder(folder, "DxfOut.log").c_str(), true);
  if (!log) return 0;
  const int result = WriteEntries(owner, dc, param, log);
  // Closed before the result is looked at, so the early return below leaves no open log.
  DrcFile_Close(owner, log);
  // The -1 of WriteEntries becomes the command's 0, and the closing message is not shown.
  if (result < 0) return 0;
  SHELL_Port().MessageBeep(plat::MB_OK);
  VIEW_MessageBox(owner, EDT_LoadString(EDS_DXFOUT_DONE), EDT_LoadString(EDS_DXFOUT_CAP), plat::MB_OK);
  return result;
}
