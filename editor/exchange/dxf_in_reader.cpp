#include "editor/exchange/dxf_in_reader.h"

#include <cstdio>
#include <cstring>

#include "core/base/grid/grid.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/db/store/work_file.h"
#include "core/tables/system_table.h"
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
  b.measure = s.measure;
  return b;
}

// The reading of the file is to stop: the first pass found why it cannot be
// read in, or a figure could not be added.
bool Halted(const DxfSource& s) { return (s.measure && s.measure->Stopped()) || DxfInRun().addFailed; }

// One more block drawn: false past the nesting or the count a file may draw.
bool EnterBlock(DxfSource& s) {
  if (s.depth >= kDxfNestLimit) {
    if (s.measure) s.measure->Refuse(DxfInRefusal::kNesting);
    return false;
  }
  if (s.measure && ++s.measure->inserts > kDxfInsertLimit) {
    s.measure->Refuse(DxfInRefusal::kInserts);
    return false;
  }
  return true;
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

// What the walk over the file met.
struct Walked {
  bool entities = false;  // the ENTITIES section began
  bool ended = false;     // and came to its end
  int32_t lastLine = 0;   // the top-level line reading stopped at
};

bool EndsInCr(const char* code) {
  const size_t n = std::strlen(code);
  return n > 0 && code[n - 1] == '\r';
}

// The ENTITIES driver: from the section to the end of the file. 1 at the
// end, 0 when reading stopped (a block that could not be drawn, a figure not
// added, or the first pass's reason to refuse the file).
int Walk(DxfSource& s, Walked& w) {
  do {
    if (!s.Next()) return 1;
  } while (std::strncmp(s.line, "ENTITIES", 8) != 0);
  w.entities = true;
  bool nameExpected = false;
  // Reading goes on past the section's end: names of later sections are
  // logged like unknown entities.
  while (s.Next()) {
    w.lastLine = *s.counter;
    // Lines that still end in CR once their line feed is gone were written
    // with CR CR LF: no group code would be known.
    if (s.measure && EndsInCr(s.code)) {
      s.measure->Refuse(DxfInRefusal::kLineEnds);
      return 0;
    }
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
    else if (Prefix(c, "EOF") || Prefix(c, "ENDSEC")) w.ended = true;
    else known = false;
    if (known) {
      if (result == 0 || Halted(s)) return 0;
      // MTEXT has read the "0" that ends it.
      nameExpected = mtext;
      continue;
    }
    if (nameExpected || Prefix(c, "LEADER") || Prefix(c, "VIEWPORT")) {
      char text[1100];
      std::snprintf(text, sizeof text, "L%3d: %s\n", *s.counter, c);
      s.Log(text);
      DxfInRun().skipped = 1;
      nameExpected = false;
      continue;
    }
    if (!s.Next()) break;
  }
  return 1;
}

// The free bytes of the store the design lives in.
int64_t StoreRoom(DDMContext* ctx) {
  const DAMHandle* dam = ctx ? DDM_GetDamHandle(ctx) : nullptr;
  const WpsHeader* store = dam && dam->store ? dam->store : DAM_GetStoreHandle();
  if (!store || store->used > store->limit) return 0;
  return int64_t{store->limit} - store->used;
}

// The message of a file that is not read in.
int RefusalText(DxfInRefusal why) {
  switch (why) {
    case DxfInRefusal::kNoEntities: return EDS_DXFIN_NO_ENTITIES;
    case DxfInRefusal::kCut: return EDS_DXFIN_CUT;
    case DxfInRefusal::kLineEnds: return EDS_DXFIN_LINE_ENDS;
    case DxfInRefusal::kInserts: return EDS_DXFIN_TOO_MANY_INSERTS;
    case DxfInRefusal::kRoom: return EDS_DXFIN_NO_ROOM;
    case DxfInRefusal::kNesting:
    case DxfInRefusal::kNone: break;
  }
  return EDS_DXFIN_BLOCK_NEST;
}

// The file's message box (the first of the run only: the log and the end
// message tell of the others) and its log line.
void Stopped(plat::Hwnd owner, std::string* log, int text, const std::string& logLine) {
  DxfInRun().skipped = 1;
  if (log) *log += logLine;
  if (DxfInRun().refusalShown) return;
  DxfInRun().refusalShown = 1;
  SHELL_Port().MessageBeep(0xFFFFFFFFu);
  VIEW_MessageBox(owner, EDT_LoadString(text), EDT_LoadString(EDS_DXFIN_CAP), plat::MB_OK);
}

}  // namespace

int DxfReadInsert(DxfSource& s) {
  if (!EnterBlock(s)) return 0;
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
      if (Halted(b)) return 0;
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
  return Halted(b) ? 0 : 1;
}

int DxfReadDimension(DxfSource& s) {
  if (!EnterBlock(s)) return 0;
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
      if (Halted(b)) return 0;
      nameExpected = false;
    } else if (b.Is("INSERT")) {
      if (!DxfReadInsert(b)) return 0;
      nameExpected = true;
    } else if (nameExpected) {
      LogNamed(b, "%s, %s\n", b.place->name, b.code);
      nameExpected = false;
    }
  }
  return Halted(b) ? 0 : 1;
}

int DxfReadEntities(plat::Hwnd owner, DxfInFile& file, int16_t level, int32_t lineNo, DDMContext* ctx,
                    std::string* log) {
  const FmtXY origin = GRD_GetGenten(SYS_GetGridBlock(ctx), 0);
  DxfInRun().originX = origin.x;
  DxfInRun().originY = origin.y;
  DxfInRun().addFailed = 0;
  int32_t counter = 0;
  auto source = [&] {
    DxfSource s;
    s.file = &file;
    s.counter = &counter;
    s.ctx = ctx;
    s.level = level;
    s.lineNo = lineNo;
    s.log = log;
    return s;
  };

  // A first pass counts what the file would add and finds whether it can be
  // read in whole; until then the design and the tables are not touched, so
  // a file refused leaves everything as it was.
  DxfInMeasure measure;
  measure.room = StoreRoom(ctx);
  {
    const DxfInState before = DxfInRun();
    DxfSource s = source();
    s.log = nullptr;
    s.measure = &measure;
    Walked w;
    Walk(s, w);
    if (!w.entities) measure.Refuse(DxfInRefusal::kNoEntities);
    else if (!w.ended) measure.Refuse(DxfInRefusal::kCut);
    DxfInRun() = before;
  }
  if (measure.Stopped()) {
    const int text = RefusalText(measure.refusal);
    if (measure.refusal == DxfInRefusal::kNesting)
      Stopped(owner, log, text, plat::ToSjis(" ★このファイルは読み込めません（BlockNestError)\n"));
    else
      Stopped(owner, log, text, plat::ToSjis(std::string(" ★") + (EDT_LoadString(text) + 1) + "\n"));
    return 0;
  }

  counter = 0;
  DxfSource s = source();
  Walked w;
  if (Walk(s, w)) return 1;
  if (DxfInRun().addFailed) {
    char text[200];
    std::snprintf(text, sizeof text, plat::ToSjis(" ★図形を追加できなくなりました。L%3d までを入力しました\n").c_str(),
                  w.lastLine);
    Stopped(owner, log, EDS_DXFIN_ADD_FAILED, text);
  } else {
    Stopped(owner, log, EDS_DXFIN_BLOCK_NEST, plat::ToSjis(" ★このファイルは読み込めません（BlockNestError)\n"));
  }
  return 0;
}
