// The Gerber input's interpreter (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Vias take the transform of lines and arcs (mirror, rotation, offset,
//     scale, grid origin): a via lands on the line drawn to it at every
//     scale.
// (2) An arc is made only when the draw mode after its block's D code is 1
//     (shutter open), as a straight draw is; under D02 and D03 the block only
//     moves.
// (3) A draw or flash before the file's first aperture selection takes the
//     default line or via number with its summary line, as an unregistered
//     D-code does.
// (4) Mirroring both axes is a half turn: an arc's ends change places only
//     for a mirror about one axis.
// (5) Every step is done in 64 bits and limited to the 32-bit range; an arc
//     whose circle leaves that range counts as beyond the work area in the
//     check pass, so the creation pass never meets it.
#include "editor/plot/gb_in_interp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/lines.h"
#include "core/base/grid/grid.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/figure/fig_via_records.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"

namespace {

constexpr int32_t kFar = 150000000;
constexpr double kLimit = 2147483647.0;

int32_t Clamp(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -2147483647, 2147483647)); }

void Widen(int32_t* maxX, int32_t* maxY, int32_t* minX, int32_t* minY, GbInPoint p) {
  *maxX = std::max(*maxX, p.x);
  *maxY = std::max(*maxY, p.y);
  *minX = std::min(*minX, p.x);
  *minY = std::min(*minY, p.y);
}

void WidenLine(GbInRun& run, GbInPoint p) {
  GbInState& s = run.file;
  Widen(&s.lineMaxX, &s.lineMaxY, &s.lineMinX, &s.lineMinY, p);
}

// The line or via number before a record: the default number when the
// D-code is not in the table, with its summary line.
void DefaultNumber(GbInRun& run, GbInParam* p, GbInDcodeUse* use, int kind, int creating) {
  GbInState& s = run.file;
  GbInNoSelection(run, p, use, kind);
  int32_t& number = kind == 1 ? s.curLine : s.curVia;
  if (number != 0) return;
  number = kind == 1 ? GbInDefaultLine() : GbInDefaultVia(p);
  if (!creating) return;
  run.out.gbWarn = 1;
  // Once per D-code and file: a file that changes between unregistered
  // apertures would otherwise repeat the line at every change.
  std::vector<int16_t>& told = kind == 1 ? s.toldLine : s.toldVia;
  const int16_t dcode = run.out.gbCurDcode;
  if (std::find(told.begin(), told.end(), dcode) != told.end()) return;
  told.push_back(dcode);
  const char* format = kind == 1 ? "Ｄコード[%ld]番はライン表に設定されていません。ライン[%ld]番に変換します。%s"
                                 : "Ｄコード[%ld]番はＶＩＡ表に設定されていません。ＶＩＡ[%ld]番に変換します。%s";
  OutSummaryAppend(run.out, OutFormat(format, long{dcode}, long{number}, run.out.outEol), 0);
}

void SkippedShort(GbInRun& run, const char* what, GbInPoint a, GbInPoint b) {
  const char* eol = run.out.outEol;
  OutSummaryAppend(run.out, OutFormat(what, long{run.out.gbCurDcode}, eol), 0);
  OutSummaryAppend(run.out,
                   OutFormat("  始点(X%.4lf,Y%.4lf)　終点(X%.4lf,Y%.4lf) %s", a.x / kUnitsPerMm, a.y / kUnitsPerMm,
                             b.x / kUnitsPerMm, b.y / kUnitsPerMm, eol),
                   0);
  run.out.gbWarn = 2;
}

int32_t LineLenMin() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetLineLenMin(env) : 0;
}

}  // namespace

int GbInFileBegin(GbInRun& run, GbInParam* p, GbInDcodeUse* use, GbInEob* eob) {
  const int i = run.out.gbFileIndex;
  if (!p->sets || i < 0 || i >= p->sets->count || i >= kGbInSetSlots) return 0;
  p->cur = p->sets->sets[i];
  p->cur.fileName[sizeof p->cur.fileName - 1] = '\0';
  GbInEob_Init(&p->cur, eob);
  GbInState& s = run.file;
  const FmtXY origin = GRD_GetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0);
  s.gridOriginX = origin.x;
  s.gridOriginY = origin.y;
  s.lineMaxX = s.lineMaxY = s.viaMaxX = s.viaMaxY = -kFar;
  s.lineMinX = s.lineMinY = s.viaMinX = s.viaMinY = kFar;
  run.out.gbCurDcode = -1;
  s.curLine = s.curVia = -1;
  s.lineCount = s.viaCount = 0;
  s.toldLine.clear();
  s.toldVia.clear();
  use->Clear();
  return 1;
}

int32_t GbInScale(int32_t scale, int32_t c) {
  double v = static_cast<double>(c) * scale / 100000.0;
  v += v < 0 ? -1e-6 : 1e-6;
  return static_cast<int32_t>(std::clamp(v, -kLimit, kLimit));
}

GbInPoint GbInTransform(const GbInRun& run, const GbInSet* s, GbInPoint p) {
  if (s->mirror == 1 || s->mirror == 3) p.y = -p.y;
  if (s->mirror == 2 || s->mirror == 3) p.x = -p.x;
  if (s->rotation == 1) p = {-p.y, p.x};
  if (s->rotation == 2) p = {-p.x, -p.y};
  if (s->rotation == 3) p = {p.y, -p.x};
  p = {Clamp(int64_t{p.x} + s->offsetX), Clamp(int64_t{p.y} + s->offsetY)};
  p = {GbInScale(s->scale, p.x), GbInScale(s->scale, p.y)};
  const GbInState& st = run.file;
  return {Clamp(int64_t{p.x} + st.gridOriginX), Clamp(int64_t{p.y} + st.gridOriginY)};
}

namespace {

// The end of the line and arc makers: an element shorter than the minimum
// is skipped (with its summary lines in the creation pass); the check pass
// measures its ends; the creation pass inserts the record r.
int Finish(GbInRun& run, GbInParam* p, GbInPoint a, GbInPoint b, int32_t length, const char* skipped, QNFigRec* r,
           int creating) {
  if (length < LineLenMin()) {
    if (creating) SkippedShort(run, skipped, a, b);
    return 1;
  }
  if (!creating) {
    WidenLine(run, a);
    WidenLine(run, b);
    return 1;
  }
  DataPH* page = nullptr;
  if (!PDL_InsertNewData(p->cur.level, r, &page)) return 0;
  ++run.file.lineCount;
  return 1;
}

}  // namespace

int GbInMakeLine(GbInRun& run, GbInParam* p, GbInDcodeUse* use, GbInPoint a, GbInPoint b, int creating) {
  DefaultNumber(run, p, use, 1, creating);
  a = GbInTransform(run, &p->cur, a);
  b = GbInTransform(run, &p->cur, b);
  // The record is made only for the creation pass: the check pass also sees
  // points far outside the area, whose differences overflow a record's fields.
  QNFigRec r{};
  if (creating) PDL_MakeNewQNLine(kFigKindLine, &r, run.file.curLine, -1, -1, -1, a.x, a.y, b.x, b.y);
  return Finish(run, p, a, b, Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y),
                "ライン登録最小値未満のライン[D%ld]を読み飛ばしました。%s", &r, creating);
}

int GbInMakeArc(GbInRun& run, GbInParam* p, GbInDcodeUse* use, GbInPoint a, GbInPoint b, GbInPoint c, int creating) {
  DefaultNumber(run, p, use, 1, creating);
  if (p->cur.mirror == 1 || p->cur.mirror == 2) std::swap(a, b);
  a = GbInTransform(run, &p->cur, a);
  b = GbInTransform(run, &p->cur, b);
  c = GbInTransform(run, &p->cur, c);
  const double ra = std::hypot(static_cast<double>(a.x) - c.x, static_cast<double>(a.y) - c.y);
  const double rb = std::hypot(static_cast<double>(b.x) - c.x, static_cast<double>(b.y) - c.y);
  const double reach = std::max(std::fabs(static_cast<double>(c.x)), std::fabs(static_cast<double>(c.y))) +
                       std::max(ra, rb);
  if (reach >= kLimit) {
    // Its ends cannot be put on the circle in design units.
    if (!creating) WidenLine(run, {2147483647, 2147483647});
    return 1;
  }
  OutArcFitEnds(c.x, c.y, &a.x, &a.y, &b.x, &b.y);
  int32_t radius = Distance_Pnt_to_Pnt(a.x, a.y, c.x, c.y);
  const double length = GetArcDistance(radius, GetAngle(c.x, c.y, a.x, a.y), GetAngle(c.x, c.y, b.x, b.y));
  QNFigRec r{};
  FmtXY start{a.x, a.y}, end{b.x, b.y}, centre{c.x, c.y};
  if (creating)
    PDL_MakeNewQNArc(kFigKindArcCcw, &r, run.file.curLine, -1, -1, -1, kPdlArcGiven, &start, &end, nullptr, &centre,
                     &radius);
  return Finish(run, p, a, b, dtol(length), "ライン登録最小値未満の円弧[D%ld]を読み飛ばしました。%s", &r, creating);
}

int GbInMakeVia(GbInRun& run, GbInParam* p, GbInDcodeUse* use, GbInPoint pt, int creating) {
  if (p->cur.viaOmit) return 1;
  GbInState& s = run.file;
  DefaultNumber(run, p, use, 2, creating);
  pt = GbInTransform(run, &p->cur, pt);
  if (!creating) {
    Widen(&s.viaMaxX, &s.viaMaxY, &s.viaMinX, &s.viaMinY, pt);
    return 1;
  }
  QNFigRec r{};
  PdvMakeNewVia(kFigKindVia, &r, s.curVia, -1, -1, FmtXY{pt.x, pt.y}, nullptr, -1);
  DataPH* page = nullptr;
  if (!PDV_InsertNewData(&r, &page)) return 0;
  ++s.viaCount;
  return 1;
}

int GbInReadFile(GbInRun& run, plat::Hwnd owner, GbInParam* p, const GbInEob* eob, GbInDcodeUse* use, int creating) {
  GbInState& s = run.file;
  std::snprintf(s.filePath, sizeof s.filePath, "%s", (std::string(p->boardFolder) + p->cur.fileName).c_str());
  GbInFile file;
  file.Open(owner, s.filePath);
  GbInBlock b;
  int drawMode = 2, lastG = 0, result = 1;
  s.lineCount = s.viaCount = 0;
  for (;;) {
    const int r = GbInParseBlock(run, &file, p, eob, &b, creating);
    if (r == kGbInMcode) break;
    if (r == kGbInTooLong || r == kGbInReadFail || r == kGbInBadWord || r == kGbInBadChar) {
      result = r;
      break;
    }
    if (b.gCode == 4) continue;
    if (b.dCode > 3) {
      GbInSelectDcode(run, p, use, static_cast<int16_t>(b.dCode));
      continue;
    }
    int g = b.gCode;
    if (g == 0 && r == kGbInXY) g = 1;
    if (g == 0 && r == kGbInIJ) {
      if (lastG != 2 && lastG != 3) {
        result = kGbInNoArcCode;
        break;
      }
      g = lastG;
    }
    if (g >= 1 && g <= 3) lastG = g;
    if ((g == 1 && r != kGbInXY) || ((g == 2 || g == 3) && r != kGbInIJ)) continue;
    const GbInPoint prev{b.prevX, b.prevY}, cur{b.curX, b.curY};
    int made = 1;
    switch (g) {
      case 0:
        if (b.dCode == 3) made = GbInMakeVia(run, p, use, cur, creating);
        break;
      case 1:
        if (b.dCode == 3) {
          made = GbInMakeVia(run, p, use, cur, creating);
        } else if (b.dCode == 1 || (b.dCode == 0 && drawMode == 1)) {
          drawMode = 1;
          made = GbInMakeLine(run, p, use, prev, cur, creating);
        }
        break;
      case 2:
      case 3: {
        if (b.dCode != 0) drawMode = b.dCode;
        if (drawMode != 1) break;
        const GbInPoint centre{Clamp(int64_t{b.prevX} + b.arcI), Clamp(int64_t{b.prevY} + b.arcJ)};
        made = g == 3 ? GbInMakeArc(run, p, use, prev, cur, centre, creating)
                      : GbInMakeArc(run, p, use, cur, prev, centre, creating);
        break;
      }
      case 55:
        made = GbInMakeVia(run, p, use, cur, creating);
        break;
      case 70: p->cur.unit = 1; break;
      case 71: p->cur.unit = 0; break;
      case 90: p->cur.coordMode = 0; break;
      case 91: p->cur.coordMode = 1; break;
      default: break;
    }
    if (b.dCode >= 1 && b.dCode <= 3) drawMode = b.dCode;
    if (!made) {
      result = kGbInInsertFail;
      break;
    }
  }
  file.Close(owner);
  return result;
}
