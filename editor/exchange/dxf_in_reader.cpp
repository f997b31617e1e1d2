#include "editor/exchange/dxf_in_reader.h"

#include <cstdio>
#include <cstring>

#include "core/base/grid/grid.h"
#include "editor/exchange/dxf_in_geometry.h"
#include "editor/exchange/dxf_in_text.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

bool Prefix(const char* code, const char* name) { return std::strncmp(code, name, std::strlen(name)) == 0; }

// One pass over the file gives every block the position its search would
// reach: a "2" line right after a BLOCK mark for INSERT, any "2" line after
// the tables for DIMENSION; the first wins.
void IndexBlocks(DxfInFile& f) {
  if (f.indexed) return;
  f.indexed = true;
  DxfSource c;
  c.file = &f;
  bool mark = false;
  while (c.Next()) {
    if (c.Is("BLOCK")) {
      mark = true;
    } else if (c.Is("2")) {
      if (!c.Next()) break;
      if (mark) f.blocks.emplace(c.Text(), c.pos);
      mark = false;
    }
  }
  c.pos = 0;
  int stage = 0;
  while (c.Next()) {
    if (c.Is("ENDTAB")) {
      stage = 1;
    } else if (stage == 1 && c.Is("ENDSEC")) {
      stage = 2;
    } else if (stage == 2 && c.Is("2")) {
      if (!c.Next()) break;
      f.dimBlocks.emplace(c.Text(), c.pos);
    }
  }
}

// A cursor for a block: the same file, level and line number, not counted.
DxfSource BlockSource(const DxfSource& s, size_t pos, const DxfBlockPlace* place) {
  DxfSource b;
  b.file = s.file;
  b.pos = pos;
  b.ctx = s.ctx;
  b.level = s.level;
  b.lineNo = s.lineNo;
  b.log = s.log;
  b.place = place;
  b.depth = s.depth + 1;
  return b;
}

void LogNamed(DxfSource& s, const char* format, const std::string& name, const char* value) {
  char text[2200];
  std::snprintf(text, sizeof text, format, name.c_str(), value);
  s.Log(text);
  DxfInRun().skipped = 1;
}

// The entities a block converts by whole names; true when the line was one.
bool ConvertInBlock(DxfSource& b, bool withPolylines) {
  if (b.Is("LINE")) return DxfConvLine(b), true;
  if (b.Is("ARC")) return DxfConvArc(b), true;
  if (b.Is("CIRCLE")) return DxfConvCircle(b), true;
  if (b.Is("TEXT")) return DxfConvText(b), true;
  if (b.Is("MTEXT")) return DxfConvMText(b), true;
  if (withPolylines && Prefix(b.code, "POLYLINE")) return DxfConvPolyline(b), true;
  if (withPolylines && b.Is("LWPOLYLINE")) return DxfConvLwPolyline(b), true;
  if (withPolylines ? Prefix(b.code, "SOLID") : b.Is("SOLID")) return DxfConvSolid(b), true;
  return false;
}

}  // namespace

int DxfReadInsert(DxfSource& s) {
  if (s.depth >= kDxfNestLimit) return 0;
  const bool top = s.TopLevel();
  DxfBlockPlace place;
  if (!top) place = *s.place;
  place.name.clear();
  const int64_t baseX = place.ox, baseY = place.oy;
  const double enclosing = place.angle;
  bool ended = false;
  DxfGroups(s, {"1", "3", "4", "5", "6", "7", "8", "30", "70", "62", "72"}, [&]() -> DxfGroupAnswer {
    if (s.Is("0")) return kDxfDone;
    const bool name = s.Is("2"), x = s.Is("10"), y = s.Is("20"), xs = s.Is("41"), ys = s.Is("42"),
               angle = s.Is("50");
    if (!name && !x && !y && !xs && !ys && !angle) return kDxfOther;
    double v = 0.0;
    if (!DxfValue(s, &v)) return ended = true, kDxfDone;
    if (name) place.name = s.Text();
    if (x) place.ox = DxfAdd(baseX, DxfAdd(DxfToDesign(v), top ? DxfInRun().originX : 0));
    if (y) place.oy = DxfAdd(baseY, DxfAdd(DxfToDesign(v), top ? DxfInRun().originY : 0));
    // Scale factors are not applied: the block is drawn at full size.
    if (xs) LogNamed(s, plat::ToSjis("%s, X尺度%s\n").c_str(), place.name, s.line);
    if (ys) LogNamed(s, plat::ToSjis("%s, Y尺度%s\n").c_str(), place.name, s.line);
    if (!angle) return kDxfUsed;
    place.angle = v + enclosing;
    if (place.angle >= 360.0) place.angle -= 360.0;
    return kDxfDone;
  });
  if (ended) return 1;
  IndexBlocks(*s.file);
  const auto found = s.file->blocks.find(place.name);
  if (found == s.file->blocks.end()) return 1;  // no such block: nothing to draw
  DxfSource b = BlockSource(s, found->second, &place);
  return DxfReadBlock(b, place);
}

int DxfReadBlock(DxfSource& b, DxfBlockPlace& place) {
  bool nameExpected = false;
  const std::initializer_list<const char*> skip = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "30",
                                                   "70", "62", "72", "35", "33", "34", "25", "23", "24",
                                                   "40", "15", "22", "32", "13", "14", "53", "50"};
  while (b.Next()) {
    if (DxfCodeIn(b.code, skip)) {
      if (!b.Next()) break;
      continue;
    }
    if (b.Is("10") || b.Is("20")) {
      // Every point read at block level (the base point among them) moves
      // the block back by its value.
      const bool x = b.Is("10");
      if (!b.Next()) break;
      const int64_t v = -DxfToDesign(b.Number());
      (x ? place.ox : place.oy) = DxfAdd(x ? place.ox : place.oy, v);
      continue;
    }
    if (b.Is("0")) {
      nameExpected = true;
      continue;
    }
    if (b.Is("ENDBLK")) return 1;
    if (b.Is("SEQEND")) continue;
    if (ConvertInBlock(b, true)) {
      nameExpected = false;
    } else if (b.Is("INSERT")) {
      if (!DxfReadInsert(b)) return 0;
      nameExpected = true;
    } else if (Prefix(b.code, "DIMENSION")) {
      if (!DxfReadDimension(b)) return 0;
      nameExpected = false;
    } else if (nameExpected) {
      LogNamed(b, "%s, %s\n", place.name, b.code);
      nameExpected = false;
    }
  }
  return 1;
}

int DxfReadDimension(DxfSource& s) {
  if (s.depth >= kDxfNestLimit) return 0;
  DxfBlockPlace place;
  if (s.TopLevel()) place.ox = DxfInRun().originX, place.oy = DxfInRun().originY;
  bool ended = false;
  DxfGroups(s, {"1", "3", "4", "5", "6", "7", "8", "30", "70", "62", "72"}, [&]() -> DxfGroupAnswer {
    if (s.Is("0")) return kDxfDone;
    const bool name = s.Is("2"), x = s.Is("12"), y = s.Is("22"), angle = s.Is("50");
    if (!name && !x && !y && !angle) return kDxfOther;
    double v = 0.0;
    if (!DxfValue(s, &v)) return ended = true, kDxfDone;
    if (name) place.name = s.Text();
    if (x) place.ox = DxfAdd(place.ox, DxfToDesign(v));
    if (y) place.oy = DxfAdd(place.oy, DxfToDesign(v));
    return angle ? kDxfDone : kDxfUsed;
  });
  if (ended) return 1;
  IndexBlocks(*s.file);
  const auto found = s.file->dimBlocks.find(place.name);
  if (found == s.file->dimBlocks.end()) return 1;
  DxfSource b = BlockSource(s, found->second, &place);
  return DxfReadDimBlock(b);
}

int DxfReadDimBlock(DxfSource& b) {
  bool nameExpected = false;
  const std::initializer_list<const char*> skip = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "30",
                                                   "70", "62", "72", "20", "35", "33", "34", "25", "23",
                                                   "24", "40", "15", "22", "32", "13", "14", "53", "50"};
  while (b.Next()) {
    if (DxfCodeIn(b.code, skip)) {
      if (!b.Next()) break;
      continue;
    }
    if (b.Is("0")) {
      nameExpected = true;
      continue;
    }
    if (b.Is("SEQEND") || b.Is("ENDBLK")) return 1;
    if (ConvertInBlock(b, false)) {
      nameExpected = false;
    } else if (b.Is("INSERT")) {
      if (!DxfReadInsert(b)) return 0;
      nameExpected = true;
    } else if (nameExpected) {
      LogNamed(b, "%s, %s\n", b.place->name, b.code);
      nameExpected = false;
    }
  }
  return 1;
}

int DxfReadEntities(plat::Hwnd owner, DxfInFile& file, int16_t level, int32_t lineNo, DDMContext* ctx,
                    std::string* log) {
  const FmtXY origin = GRD_GetGenten(GRD_GetObject(), 0);
  DxfInRun().originX = origin.x;
  DxfInRun().originY = origin.y;
  int32_t counter = 0;
  DxfSource s;
  s.file = &file;
  s.counter = &counter;
  s.ctx = ctx;
  s.level = level;
  s.lineNo = lineNo;
  s.log = log;
  do {
    if (!s.Next()) return 1;
  } while (std::strncmp(s.line, "ENTITIES", 8) != 0);
  bool nameExpected = false;
  // Reading goes on past the section's end: names of later sections are
  // logged like unknown entities.
  while (s.Next()) {
    if (s.Is("8") || s.Is("66")) {
      if (!s.Next()) break;
      continue;
    }
    if (s.Is("0")) {
      nameExpected = true;
      continue;
    }
    const char* c = s.code;
    int result = 1;
    bool known = true;
    const bool mtext = Prefix(c, "MTEXT");
    if (Prefix(c, "LINE")) DxfConvLine(s);
    else if (Prefix(c, "ARC")) DxfConvArc(s);
    else if (Prefix(c, "CIRCLE")) DxfConvCircle(s);
    else if (Prefix(c, "TEXT")) DxfConvText(s);
    else if (Prefix(c, "MTEXT")) DxfConvMText(s);
    else if (Prefix(c, "POLYLINE")) DxfConvPolyline(s);
    else if (s.Is("LWPOLYLINE")) DxfConvLwPolyline(s);
    else if (Prefix(c, "SOLID")) DxfConvSolid(s);
    else if (Prefix(c, "INSERT")) result = DxfReadInsert(s);
    else if (Prefix(c, "DIMENSION")) result = DxfReadDimension(s);
    else if (Prefix(c, "EOF") || Prefix(c, "ENDSEC")) {}
    else known = false;
    if (known) {
      // MTEXT has read the "0" that ends it.
      nameExpected = mtext;
      if (result == 0) {
        SHELL_Port().MessageBeep(0xFFFFFFFFu);
        VIEW_MessageBox(owner, EDT_LoadString(EDS_DXFIN_BLOCK_NEST), EDT_LoadString(EDS_DXFIN_CAP), plat::MB_OK);
        s.Log(plat::ToSjis(" ★このファイルは読み込めません（BlockNestError)\n"));
        return 0;
      }
      continue;
    }
    if (nameExpected || Prefix(c, "LEADER") || Prefix(c, "VIEWPORT")) {
      char text[1100];
      std::snprintf(text, sizeof text, "L%3d: %s\n", counter, c);
      s.Log(text);
      DxfInRun().skipped = 1;
      nameExpected = false;
      continue;
    }
    if (!s.Next()) break;
  }
  return 1;
}
