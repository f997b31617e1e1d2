// IDF output: the command, its log, and the board file ".emn".
//
// NOTES ON THE DESIGN
// (1) The command only reads the design, under the concurrent-design data
//     lock with its time-out. Its record, the three files and the busy cursor
//     live for one run; every way out of IdfOutMain goes through one clean-up
//     that closes what is open, frees the record and restores the cursor, and
//     removes the board and library files when the run never started.
// (2) The board outline is the one live copper fill of the board outline
//     level. Its contours are read record by record: the record after a head
//     repeats the contour's closing point, a 273 starts it, 274 goes on in a
//     line, 305/306 hold an arc's centre whose end is the next record's point
//     (the contour's first point after its last record). Windows are numbered
//     1, 2, 3 ... in page order, so each loop of the section has its own label
//     and no two windows run together.
// (3) The board and library files are written under temporary names beside
//     them and put in place together when the run is complete: a stopped or
//     failed run leaves the files of an earlier run whole. The log is the
//     report of this run and is written in place.
// (4) The grid origin is taken once per run and subtracted from every board
//     coordinate; the library file keeps the shapes' own coordinates.
#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/exchange/exchange_design_paths.h"
#include "editor/exchange/idf_out.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <optional>
#include <string>

#include "core/base/geometry/lines.h"
#include "core/base/grid/grid.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/outline_trace.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/exchange/dsn_text.h"
#include "editor/exchange/exchange_work_file.h"
#include "editor/exchange/idf_library.h"
#include "editor/plot/out_design_read.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/shell_port.h"
#include "platform/clock.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {


FmtXY& RunOrigin() {
  static FmtXY origin{0, 0};
  return origin;
}

double Mm(int64_t v) { return double(v) / kUnitsPerMm; }
double BoardX(int64_t x) { return Mm(x - RunOrigin().x); }
double BoardY(int64_t y) { return Mm(y - RunOrigin().y); }

int Put(plat::Hwnd owner, DrcHandle file, const std::string& text) { return DrcFile_Write(owner, file, text.c_str()); }

// The output name cut at the first dot of its file-name part; dots in the
// folders stay. Separators are found Shift-JIS-aware.
std::string CutAtNameDot(const char* name) {
  std::string s = name;
  size_t nameStart = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (plat::SjisIsLeadByte(c) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/') nameStart = i + 1;
  }
  const size_t dot = s.find('.', nameStart);
  // A lead byte's trail byte is never '.', so the first '.' byte is a dot.
  if (dot != std::string::npos) s.resize(dot);
  return s;
}

std::string LevelName(DDMContext* dc, int16_t level) {
  DataPH* t = dc ? DDM_Open_LevelTable(dc) : nullptr;
  const char* n = t && level > 0 ? TLV_Get_LevelName(t, level) : nullptr;
  return n ? std::string(n, strnlen(n, 32)) : "";
}

// Opens the run's file for the stored path as a temporary file beside it,
// which takes the path's place only when the run is complete. The path
// itself is tried first as the file would be opened there (keeping what it
// holds), so a place that cannot take the file shows its error before
// anything is written.
DrcHandle OpenWork(plat::Hwnd owner, const std::string& path, ExchangeWorkFile* work) {
  const std::string native = plat::ResolveExisting(plat::NativePath(path));
  std::error_code ec;
  const bool existed = std::filesystem::exists(native, ec);
  DrcHandle probe = DrcFile_Open(owner, path.c_str(), false);
  if (!probe) return nullptr;
  DrcFile_Close(owner, probe);
  if (!existed) plat::os::Unlink(native);
  if (!work->Begin(path)) {
    ErrMsgFormat(owner, errno, EDT_LoadString(EDS_DRC_FILE_OPEN_CAPTION));
    return nullptr;
  }
  DrcHandle h = DrcFile_Open(owner, work->Path().c_str(), true);
  if (!h) work->Drop();
  return h;
}

void Box(plat::Hwnd owner, int text, int caption, unsigned style) {
  VIEW_MessageBox(owner, EDT_LoadString(text), EDT_LoadString(caption), style);
}

// ---- Board outline ------------------------------------------------------------

// One contour of a fill: its records after the head and its origin.
struct Contour {
  const PzbRec* items;
  int32_t n;
  int32_t ox, oy;
  FmtXY At(int32_t i) const {
    return {static_cast<int32_t>(static_cast<uint32_t>(items[i].pt.x) + static_cast<uint32_t>(ox)),
            static_cast<int32_t>(static_cast<uint32_t>(items[i].pt.y) + static_cast<uint32_t>(oy))};
  }
  uint16_t Kind(int32_t i) const { return items[i].pt.kind; }
};

std::string PointLine(int loop, FmtXY p, const char* angleField) {
  return DsnFmt("%d %15.4lf%15.4lf", loop, BoardX(p.x), BoardY(p.y)) + angleField;
}

// The lines of one loop of the outline section.
std::string ContourLines(const Contour& c, int loop) {
  std::string out;
  if (c.n == 3 && PzbIsCentre(c.Kind(2))) {
    out += PointLine(loop, c.At(2), "    0.0000\r\n");
    out += PointLine(loop, c.At(1), "  360.0000\r\n");
    return out;
  }
  FmtXY prev = c.n > 0 ? c.At(0) : FmtXY{0, 0};
  for (int32_t i = 0; i < c.n; ++i) {
    const uint16_t k = c.Kind(i);
    if (k == kPzbStartPoint || (k == kPzbPoint && i != 0)) {
      prev = c.At(i);
      out += PointLine(loop, prev, "    0.0000\r\n");
    } else if (PzbIsCentre(k)) {
      const FmtXY end = i + 1 < c.n ? c.At(i + 1) : c.At(0);
      double angle = 0;
      IdfArcAngle(k, c.At(i), prev, end, &angle);
      // Windows give a counterclockwise arc's angle a wider field.
      const char* field = loop != 0 && k == kPzbArcCcw ? "%15.4lf\r\n" : "%10.4lf\r\n";
      out += PointLine(loop, end, "") + DsnFmt(field, angle);
      prev = end;
      ++i;  // the end record is taken with its arc
    }
  }
  if (c.n > 0 && c.Kind(c.n - 1) == kPzbPoint) out += PointLine(loop, c.At(0), "    0.0000\r\n");
  return out;
}

// The single live fill of the level; 0 none, 1 found, 2 more than one.
int OutlineFill(int16_t level, DataPH** out) {
  int found = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 1, level); p; p = dam_NextPage(p, kKindPlanes, 1, level)) {
    if (dam_Get_status_of_DataPH(p) & kPlanePageDeleted) continue;
    if (found++ == 0) *out = p;
    if (found > 1) return 2;
  }
  return found;
}

// ---- Parts ------------------------------------------------------------------

bool PartLive(DataPH* part) {
  const SymbolRec* s = IdfPageRecord<SymbolRec>(part);
  return s && (s->head & kPdpDeleted) == 0;
}
const SymbolRec& PartRec(DataPH* part) { return *IdfPageRecord<SymbolRec>(part); }

// A name field as text: at most its bytes, up to its zero.
template <size_t N>
std::string Field(const char (&f)[N]) {
  return std::string(f, strnlen(f, N));
}

// The hole row of a via row's drill when it lies in the hole table and has a
// diameter; null otherwise.
const HoleTblRec* DrillHole(DDMContext* dc, int32_t viaNo) {
  void* vias = DDM_Open_ViaTable(dc);
  const QNViaTblRec* row = vias && viaNo >= 0 && viaNo <= TVT_Get_ViaTbl_UseNum(vias) ? TVT_Get_QNViaTblRec(vias, viaNo)
                                                                                     : nullptr;
  if (!row) return nullptr;
  const int32_t drill = TVT_Get_DrlNo(row);
  if (drill < 1 || drill > THL_Get_HoleTbl_UseNum(dc)) return nullptr;
  const HoleTblRec* hole = THL_Get_HoleTblRec(dc, drill);
  return hole && hole->sizeX != 0 ? hole : nullptr;
}

}  // namespace

std::string IdfDateText() {
  const std::tm t = plat::ClockLocalTime();
  return DsnFmt("%04d/%02d/%02d.%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

int IdfTellAndLog(plat::Hwnd owner, DrcHandle log, const std::string& sjis, int caption, unsigned style) {
  VIEW_MessageBox(owner, plat::FromSjis(sjis), EDT_LoadString(caption), style);
  return DrcFile_Write(owner, log, sjis.c_str());
}

int IdfArcAngle(int kind, FmtXY centre, FmtXY from, FmtXY to, double* angle) {
  const double f = GetAngle(centre.x, centre.y, from.x, from.y);
  const double t = GetAngle(centre.x, centre.y, to.x, to.y);
  double a = 0;
  if (kind == kPzbArcCcw) {
    a = t - f;
    if (a < 0) a += 360;
  } else {
    a = t - f;
    if (a > 0) a -= 360;
  }
  *angle = a;
  return 1;
}

int IdfBoardHeaderWrite(plat::Hwnd owner, DrcHandle board, DrcHandle, IdfOutParam* p) {
  const std::string text = ".HEADER\r\nBOARD_FILE  3.0  \"Zu-Vorev Layout\"  " + IdfDateText() + "  1\r\n\"" +
                           Exchange_DesignName(p->context) + "\"  MM\r\n.END_HEADER\r\n";
  return Put(owner, board, text);
}

int IdfBoardOutlineWrite(plat::Hwnd owner, DrcHandle board, DrcHandle log, IdfOutParam* p) {
  OutlineModeSet(0);
  if (!Put(owner, board, ".BOARD_OUTLINE          UNOWNED\r\n" + DsnFmt("%2.3lf\r\n", p->thickness))) return 0;
  DataPH* fill = nullptr;
  const int fills = OutlineFill(p->boardLevel, &fill);
  if (fills != 1) {
    // The message names the level and says where the outline is set.
    const std::string level = DsnFmt("%d", p->boardLevel);
    const std::string name = plat::FromSjis(LevelName(p->context, p->boardLevel));
    const std::string text =
        plat::ToSjis(EDT_LoadString(fills == 0 ? EDS_IDF_NO_OUTLINE : EDS_IDF_MANY_OUTLINES) +
                     std::string("基板外形レベル：") + level + (name.empty() ? "" : " [" + name + "]") + "\r\n" +
                     (fills == 0 ? "このレベルに基板外形の塗り込みを1つ作るか、"
                                 : "このレベルの塗り込みを基板外形の1つだけにするか、") +
                     "IDF出力の設定で基板外形レベルを選び直してください。\r\n");
    IdfTellAndLog(owner, log, text, EDS_IDF_CAP_RUN, plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(fill));
  const int32_t total = FigPageRecordCount(fill, sizeof(PzbRec));
  std::string out;
  int loop = 0;
  for (int32_t at = 0; at < total && PzbIsHead(recs[at].head.kind);) {
    const PzbHead& head = recs[at].head;
    // A count beyond the page is cut at its end.
    const int32_t n = head.n < 0 ? 0 : head.n > total - at - 1 ? total - at - 1 : head.n;
    out += ContourLines({recs + at + 1, n, head.ox, head.oy}, loop);
    ++loop;
    at += 1 + n;
  }
  return Put(owner, board, out + ".END_BOARD_OUTLINE\r\n");
}

int IdfDrilledHolesWrite(plat::Hwnd owner, DrcHandle board, DrcHandle, IdfOutParam* p) {
  DDMContext* dc = p->context;
  std::string out = ".DRILLED_HOLES\r\n";
  for (DataPH* part = dam_NextPage(nullptr, kKindParts, 0, 0); part; part = dam_NextPage(part, kKindParts, 0, 0)) {
    if (!PartLive(part)) continue;
    const std::string ref = Field(PartRec(part).assignName);
    const int32_t symbol = dam_Get_key_of_DataPH(part, 4);
    for (DataPH* pins = dam_NextPage(nullptr, kKindPartPins, 4, symbol); pins;
         pins = dam_NextPage(pins, kKindPartPins, 4, symbol)) {
      const int32_t n = FigPageRecordCount(pins, sizeof(QNFigRec));
      if (n <= 0) break;
      const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(pins));
      for (int32_t i = 0; i < n; ++i) {
        if (FigIsDeleted(r[i]) || r[i].pinNo < 0) continue;
        const HoleTblRec* hole = DrillHole(dc, r[i].tableNo);
        if (!hole) continue;
        out += DsnFmt("%8.4lf%16.4lf%16.4lf     PTH%8s     PIN   UNOWNED\r\n", Mm(hole->sizeX), BoardX(r[i].p.pos.x),
                      BoardY(r[i].p.pos.y), ref.c_str());
      }
    }
  }
  for (DataPH* page = dam_NextPage(nullptr, kKindFigVias, 0, 0); page; page = dam_NextPage(page, kKindFigVias, 0, 0)) {
    const int32_t n = FigPageRecordCount(page, sizeof(QNFigRec));
    if (n <= 0) break;
    const auto* r = static_cast<const QNFigRec*>(DAM_GetPageData(page));
    for (int32_t i = 0; i < n; ++i) {
      if (FigIsDeleted(r[i])) continue;
      const HoleTblRec* hole = DrillHole(dc, r[i].tableNo);
      if (!hole || (hole->type & 0xFF) != kHoleTypeNonThrough) continue;
      out += DsnFmt("%8.4lf%16.4lf%16.4lf     NPTH      BOARD   VIA   UNOWNED\r\n", Mm(hole->sizeX),
                    BoardX(r[i].p.pos.x), BoardY(r[i].p.pos.y));
    }
  }
  return Put(owner, board, out + ".END_DRILLED_HOLES\r\n");
}

int IdfPlacementWrite(plat::Hwnd owner, DrcHandle board, DrcHandle, IdfOutParam*) {
  std::string out = ".PLACEMENT\r\n";
  for (DataPH* part = dam_NextPage(nullptr, kKindParts, 0, 0); part; part = dam_NextPage(part, kKindParts, 0, 0)) {
    if (!PartLive(part)) continue;
    const SymbolRec& s = PartRec(part);
    const ShapeRec* shape = IdfPageRecord<ShapeRec>(PDP_GetSymUseShapeData(part));
    const std::string shapeName = shape ? Field(shape->name) : "";
    out += DsnFmt("%20s %20s %20s\r\n", Field(s.partName).c_str(), shapeName.c_str(), Field(s.assignName).c_str());
    const bool bottom = (s.placement & 1) != 0;
    int32_t rotation = static_cast<int32_t>(s.placement >> 8);
    if (bottom && rotation != 0 && rotation != 180000) {
      rotation += 180000;
      if (rotation >= 360000) rotation -= 360000;
    }
    // A y that fills its field (-1000 mm and below) would run into x: it
    // keeps one blank before it so the record still reads as six fields.
    std::string y = DsnFmt("%10.4lf", BoardY(s.y));
    if (y[0] != ' ') y.insert(0, 1, ' ');
    out += DsnFmt("%10.4lf", BoardX(s.x)) + y +
           DsnFmt("       0.0%10.1lf%10s    PLACED\r\n", rotation / 1000.0, bottom ? "BOTTOM" : "TOP");
  }
  return Put(owner, board, out + ".END_PLACEMENT\r\n");
}

int IdfOutWrite(plat::Hwnd owner, DrcHandle board, DrcHandle library, DrcHandle log, IdfOutParam* p) {
  const std::tm t = plat::ClockLocalTime();
  std::string head = DsnFmt("[%d/%d/%d.%d:%d:%d]\r\n", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                            t.tm_sec);
  head += plat::ToSjis("[TPW名        ]  ") + Exchange_DesignName(p->context) + "\r\n";
  head += plat::ToSjis("[IDFファイル名]  ") + Field(p->outName) + "[.emn][.emp]\r\n";
  head += plat::ToSjis("\r\n< 出力レベル >\r\n");
  const struct {
    const char* label;
    int16_t level;
  } levels[] = {{"[基板外形レベル  ]  ", p->boardLevel},
                {"[部品外形レベル１]  ", p->partLevel1},
                {"[部品外形レベル２]  ", p->partLevel2}};
  for (const auto& l : levels)
    head += plat::ToSjis(l.label) + DsnFmt("%3d  %-16s\r\n", l.level, LevelName(p->context, l.level).c_str());
  if (!Put(owner, log, head)) return 0;

  RunOrigin() = GRD_GetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0);
  if (!IdfBoardHeaderWrite(owner, board, log, p) || !IdfBoardOutlineWrite(owner, board, log, p)) return 0;
  if (p->noDrilledHoles == 0 && !IdfDrilledHolesWrite(owner, board, log, p)) return 0;
  if (!IdfPlacementWrite(owner, board, log, p)) return 0;
  return IdfLibraryHeaderWrite(owner, library, log, p) && IdfElectricalWrite(owner, library, log, p) ? 1 : 0;
}

int IdfOutMain(plat::Hwnd owner, DDMContext* dc) {
  auto* p = static_cast<IdfOutParam*>(MemAlloc(owner, sizeof(IdfOutParam), "IDFOUT"));
  if (!p) return 0;
  // A design without a folder yet writes where the program keeps its files,
  // never into the current directory.
  std::string folder = Exchange_DesignFolder(dc);
  if (folder.empty()) folder = plat::ProgramFolderWindows();
  std::snprintf(p->outName, sizeof p->outName, "%s", Exchange_InFolder(folder, Exchange_DesignName(dc)).c_str());
  p->context = dc;

  DrcHandle board = nullptr, library = nullptr, log = nullptr;
  ExchangeWorkFile boardWork, libraryWork;
  std::optional<int> cursor;
  std::string boardPath, libraryPath;
  // Every way out: what is open is closed, the record freed, the cursor back;
  // the board and library files not put in place go again.
  auto finish = [&](int result) {
    if (cursor) MAIN_SetCursorKind(*cursor);
    DrcFile_Close(owner, board);
    DrcFile_Close(owner, library);
    DrcFile_Close(owner, log);
    boardWork.Drop();
    libraryWork.Drop();
    MemFree(owner, p, "IDFOUT");
    return result;
  };

  if (DLG_IDFOUT(p) != 1) return finish(0);
  p->outName[sizeof p->outName - 1] = '\0';
  const std::string base = CutAtNameDot(p->outName);
  std::snprintf(p->outName, sizeof p->outName, "%s", base.c_str());
  boardPath = base + ".emn";
  libraryPath = base + ".emp";
  ++p->boardLevel;
  ++p->wiringLevel;
  ++p->partLevel1;
  ++p->partLevel2;

  board = OpenWork(owner, boardPath, &boardWork);
  if (!board) return finish(0);
  library = OpenWork(owner, libraryPath, &libraryWork);
  if (!library) return finish(0);
  cursor = MAIN_SetCursorKind(2);
  log = DrcFile_Open(owner, Exchange_InFolder(folder, "IdfOut.log").c_str(), true);
  if (!log) return finish(0);

  int result = 0;
  {
    OutDataLock lock;
    result = IdfOutWrite(owner, board, library, log, p);
  }
  MAIN_SetCursorKind(*cursor);
  cursor.reset();
  const bool closed = DrcFile_Close(owner, board) == 1;
  const bool libraryClosed = DrcFile_Close(owner, library) == 1;
  board = library = nullptr;
  // Only a complete pair replaces the files of an earlier run (a failed
  // close has shown its own message).
  if (!closed || !libraryClosed) {
    result = 0;
  } else if (result && !(boardWork.Commit() && libraryWork.Commit())) {
    ErrMsgFormat(owner, errno, EDT_LoadString(EDS_DRC_FILE_ERROR_CAPTION));
    result = 0;
  }
  SHELL_Port().MessageBeep(plat::MB_OK);
  if (result) {
    Box(owner, EDS_IDF_DONE, EDS_IDF_CAP, plat::MB_OK);
  } else {
    Box(owner, EDS_IDF_STOPPED, EDS_IDF_CAP, plat::MB_OK);
    Put(owner, log, plat::ToSjis("処理を中止しました\r\n"));
  }
  return finish(result);
}
