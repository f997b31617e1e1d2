// The fill, hatching and VIA drill verification of a run of the design rule
// check (see drc_plane_verify.h).
#include "editor/drc/drc_plane_verify.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/check/fill_geometry.h"
#include "core/base/check/line_checks.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_hatch.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/display/hatch_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/drc/drc_conv_pads_internal.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_fill_edges.h"
#include "editor/drc/drc_fill_offsets.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_threads.h"
#include "editor/drc/drc_key_pages.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_records.h"
#include "editor/shell/main_layout.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr char kHeapCaption[] = "DRC";
constexpr int kWaitCursor = 2;

// The wait cursor while a check runs.
struct WaitCursor {
  int kept = MAIN_SetCursorKind(kWaitCursor);
  ~WaitCursor() { MAIN_SetCursorKind(kept); }
};

// One fill the checks visit: a board fill (part null) or a shape fill with
// the first part that places its shape.
struct FillVisit {
  DataPH* page;
  int16_t level;
  int32_t lineNo;
  const SymbolRec* part;
};

bool LevelChecked(DataPH* levels, int32_t level, int32_t n) {
  return level >= 1 && level <= n && TLV_Get_DrcMode(levels, static_cast<int16_t>(level)) == 0;
}

int32_t LineNoOf(const DataPH* page) { return static_cast<const PzbRec*>(DAM_GetPageData(page))[0].head.lineNo; }

// Every fill to check, board fills first; fn returns false to stop the walk.
template <typename Fn>
void ForEachFill(DDMContext* ctx, Fn fn) {
  DataPH* levels = TLV_Of(ctx);
  if (!levels) return;
  const int32_t n = TLV_Get_Level_UseNum(levels);
  for (int32_t level = 1; level <= n; ++level) {
    if (!LevelChecked(levels, level, n)) continue;
    for (DataPH* page = dam_PrevPage(nullptr, kKindPlanes, 1, level); page;
         page = dam_PrevPage(page, kKindPlanes, 1, level)) {
      if ((page->status & kPlanePageDeleted) || FigPageRecordCount(page, sizeof(PzbRec)) < 1) continue;
      if (!fn(FillVisit{page, static_cast<int16_t>(level), LineNoOf(page), nullptr})) return;
    }
  }
  std::vector<int32_t> shapes;  // each shape once, for its first part
  const DrcKeyPages keyPages(kKindShapePlane, 4);
  drc_conv::ForEachPart([&](DataPH*, const SymbolRec& part) {
    const int32_t shape = static_cast<int16_t>(part.shapeKey);
    if (std::find(shapes.begin(), shapes.end(), shape) != shapes.end()) return true;
    shapes.push_back(shape);
    for (DataPH* page = keyPages.Oldest(shape); page;
         page = dam_PrevPage(page, kKindShapePlane, 4, shape)) {
      if ((page->status & kShapePlaneDeleted) || FigPageRecordCount(page, sizeof(PzbRec)) < 1) continue;
      const int32_t level = page->key[0].value;
      if (!LevelChecked(levels, level, n)) continue;
      if (!fn(FillVisit{page, static_cast<int16_t>(level), LineNoOf(page), &part})) return false;
    }
    return true;
  });
}

// A log file appended one line at a time, the file opened and closed around
// each line so that a stopped run leaves a complete file.
class Log {
 public:
  Log(plat::Hwnd owner, const char* name, const DRCParam* param)
      : owner_(owner), path_(DrcPlane_LogPath(name, param)) {}
  const char* Path() const { return path_.c_str(); }
  // Creates the file empty; a failure shows its box, the first line fails.
  void Create() const {
    DrcHandle h = nullptr;
    if (DrcFile_Create(owner_, &h, Path())) DrcFile_Close(owner_, h);
  }
  bool Phase(DrcPhase phase) const { return DrcLog_Phase(phase, 0, Path()) != 0; }
  bool Line(const std::string& sjis) const {
    DrcHandle h = nullptr;
    if (!DrcFile_OpenAlways(owner_, &h, Path())) return false;
    const bool ok = DrcFile_Write(owner_, h, sjis.c_str()) != 0;
    return DrcFile_Close(owner_, h) != 0 && ok;
  }

 private:
  plat::Hwnd owner_;
  std::string path_;
};

double Mm(int32_t v, int32_t origin) { return (v - origin) / kUnitsPerMm; }

// "<message>  ﾚﾍﾞﾙ<level> ( X1=.. Y1=.. ) (X2=.. Y2=..)\r\n" in CP932.
std::string PlaceLine(const char* message, int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  const FmtXY o = grid ? GRD_GetGenten(grid, 0) : FmtXY{0, 0};
  static const std::string format = plat::ToSjis("%s  ﾚﾍﾞﾙ%d ( X1=%.3lf Y1=%.3lf ) (X2=%.3lf Y2=%.3lf)\r\n");
  char line[256];
  std::snprintf(line, sizeof line, format.c_str(), plat::ToSjis(message).c_str(), level, Mm(x1, o.x), Mm(y1, o.y),
                Mm(x2, o.x), Mm(y2, o.y));
  return line;
}

// "<message>  ﾚﾍﾞﾙ<level> ｱｻｲﾝ(<assign>)\r\n" in CP932 (the assign name is
// stored CP932).
std::string PartLine(const char* message, int16_t level, const SymbolRec& part) {
  static const std::string format = plat::ToSjis("%s  ﾚﾍﾞﾙ%d ｱｻｲﾝ(%.*s)\r\n");
  char line[256];
  std::snprintf(line, sizeof line, format.c_str(), plat::ToSjis(message).c_str(), level,
                static_cast<int>(strnlen(part.assignName, sizeof part.assignName)), part.assignName);
  return line;
}

// ---- Hatching ---------------------------------------------------------------

struct PlaneLineAperture {
  int32_t width = 0;
  uint16_t shape = 0;
};

PlaneLineAperture ApertureOf(DDMContext* ctx, int32_t lineNo) {
  PlaneLineAperture a;
  const TszTblRec* row = TSZ_Get_TszTblRec(TSZ_Of(ctx), TPL_Get_AptNo(TPL_Of(ctx), lineNo));
  if (row) {
    a.width = TSZ_Get_OutWidthXY(row).x;
    a.shape = TSZ_Get_ShpCode(row);
  }
  return a;
}

DRCLA CheckLine(const HatchLine& s, int16_t level, int32_t lineNo, const PlaneLineAperture& ap) {
  DRCLA d{};
  d.kind = 0;  // neither a line nor an arc code: a plain segment to the pair check
  d.x1 = s.x1, d.y1 = s.y1, d.x2 = s.x2, d.y2 = s.y2;
  d.dx = s.x2 - s.x1;
  d.dy = s.y2 - s.y1;
  d.length = Distance_Pnt_to_Pnt(s.x1, s.y1, s.x2, s.y2);
  d.level = level;
  d.lineTable = lineNo;
  d.net = -1;
  d.pin = -1;
  d.part = 0;
  d.logicalNet = -1;
  d.width = ap.width;
  d.aperture = ap.shape;
  return d;
}

struct HeapBlock {
  plat::Hwnd owner;
  void* block = nullptr;
  ~HeapBlock() {
    if (block) MemFree(owner, block, kHeapCaption);
  }
};

// The first segment of the hatching of 'shape' (converted as 'work') that
// leaves the fill, or -1; every segment when none does.
int32_t FirstBadSegment(const HatchLineList& hatch, const PlaneDrcWork& work, int16_t level, int32_t lineNo,
                        const PlaneLineAperture& ap, bool spread) {
  DrcCheckResult pair{};
  pair.kindA = kDrcElemFill;
  pair.prim_a = &work;
  pair.source_a = work.plane;
  pair.kindB = kDrcElemHatching;
  pair.level = level;
  pair.clearance = 0;
  // The fill's edges are indexed by their boxes grown by the widest edge, so
  // that a query admits every edge the check's own box test admits.
  int32_t widest = 0;
  for (int32_t i = 0; i <= work.last; ++i) widest = std::max(widest, work.prims[static_cast<size_t>(i)].width);
  DrcIndex edges;
  DrcIndex_BuildLines(&edges, work.prims.data(), work.last + 1, widest);
  // Each segment's ends are tested inside the fill: from the edges of their
  // rows, not the whole outline.
  DrcEdgeGrid grid;
  grid.Build(work.prims.data(), work.last + 1);
  // The segments are tested on the check's worker threads, each chunk with a
  // record of its own; every segment before the first bad one found is
  // tested, so the answer is the plain walk's.
  const int32_t count = hatch.last + 1;
  std::atomic<int32_t> first{count};
  const auto test = [&](int32_t begin, int32_t end) {
    DrcCheckResult own = pair;
    for (int32_t i = begin; i < end && i < first.load(std::memory_order_relaxed); ++i) {
      const DRCLA line = CheckLine(hatch.line[i], level, lineNo, ap);
      own.prim_b = &line;
      if (DrcPlane_HatchLineCheck(line, work, &own, &edges, &grid) != -1) continue;
      int32_t seen = first.load();
      while (i < seen && !first.compare_exchange_weak(seen, i)) {
      }
      return;
    }
  };
  const int threads = spread ? DrcThreads_Count() : 1;
  if (threads <= 1 || count < DrcThreads_Split().minItems) {
    test(0, count);
  } else {
    drc_threads_detail::RunChunks(count, threads, test);
  }
  return first.load() < count ? first.load() : -1;
}

// What the hatching check of one fill found: nothing, or the log line; or
// that the calling thread checks it (a fill whose conversion failed without
// its box is checked again where the box may show).
struct HatchVerdict {
  enum { kClean, kBad, kAgain } kind = kClean;
  std::string line;
};

// A fill made ready for its hatching check: its shape as checked (the
// inward copy, placed by the part), converted and hatched.
struct HatchJob {
  enum { kReady, kNothing, kNotConverted } state = kNothing;
  std::optional<DrcFillOffset> offsetCopy;
  HeapBlock placed;
  PlaneDrcWork work;
  HeapBlock hatch;
  PlaneLineAperture aperture;  // of the fill's plane line
  explicit HatchJob(plat::Hwnd view) : placed{view}, hatch{view} {}
};

std::unique_ptr<HatchJob> PrepareHatch(DDMContext* ctx, plat::Hwnd view, const FillVisit& f, bool offset, bool quiet) {
  auto job = std::make_unique<HatchJob>(view);
  job->aperture = ApertureOf(ctx, f.lineNo);
  DataPH* shape = f.page;
  if (offset) {
    job->offsetCopy.emplace(ctx, view, f.page);
    if (!job->offsetCopy->get()) return job;  // a plane line without width: nothing to hatch
    shape = job->offsetCopy->get();
  }
  if (f.part) {
    job->placed.block = DDM_HatchiDisp_PlaneMrrRot(ctx, shape, f.part->x, f.part->y, f.part->placement);
    if (!job->placed.block) return job;
    shape = static_cast<DataPH*>(job->placed.block);
  }
  PlaneDrcWhere where;
  if (PlaneDrc_Convert(ctx, shape, f.level, f.lineNo, quiet ? 1 : 0, &job->work, &where) < 0) {
    job->state = HatchJob::kNotConverted;
    return job;
  }
  job->hatch.block = PZB_Hatching(shape);
  if (job->hatch.block) job->state = HatchJob::kReady;
  return job;
}

// The verdict on a ready fill; 'spread': its segments tested on the workers.
HatchVerdict JudgeHatch(const HatchJob& job, const FillVisit& f, bool spread) {
  const auto& segments = *static_cast<const HatchLineList*>(job.hatch.block);
  const int32_t bad = FirstBadSegment(segments, job.work, f.level, f.lineNo, job.aperture, spread);
  if (bad < 0) return {};
  static constexpr char kMessage[] = "塗り込みのハッチングラインに問題が有ります";
  // A shape fill is named by its first outline edge as placed, a board fill
  // by the segment.
  const std::vector<DRCLA>& prims = job.work.prims;
  const HatchLine at = f.part ? HatchLine{prims[0].x1, prims[0].y1, prims[0].x2, prims[0].y2} : segments.line[bad];
  return {HatchVerdict::kBad, PlaceLine(kMessage, f.level, at.x1, at.y1, at.x2, at.y2)};
}

// The hatching check of one fill on the calling thread, its segments spread
// over the workers.
HatchVerdict HatchOne(DDMContext* ctx, plat::Hwnd view, const FillVisit& f, bool offset) {
  const std::unique_ptr<HatchJob> job = PrepareHatch(ctx, view, f, offset, false);
  return job->state == HatchJob::kReady ? JudgeHatch(*job, f, true) : HatchVerdict{};
}

// The hatching of the fills checked on the workers, the largest first, each
// fill on one worker. A fill of as many records as a loop the workers share
// is only made ready there (into *big); the calling thread spreads its
// segments over the workers: one plane of the large model board held four
// fifths of the check's segments.
std::vector<HatchVerdict> HatchAll(DDMContext* ctx, plat::Hwnd view, const std::vector<FillVisit>& fills, bool offset,
                                   std::vector<std::unique_ptr<HatchJob>>* big) {
  std::vector<HatchVerdict> verdicts(fills.size());
  big->resize(fills.size());
  std::vector<int32_t> order(fills.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return fills[static_cast<size_t>(a)].page->cnt > fills[static_cast<size_t>(b)].page->cnt;
  });
  drc_threads_detail::RunEach(static_cast<int32_t>(order.size()), DrcThreads_Count(), [&](int32_t k) {
    const size_t i = static_cast<size_t>(order[static_cast<size_t>(k)]);
    std::unique_ptr<HatchJob> job = PrepareHatch(ctx, view, fills[i], offset, true);
    if (job->state == HatchJob::kNotConverted) {
      verdicts[i].kind = HatchVerdict::kAgain;
    } else if (job->state == HatchJob::kReady && fills[i].page->cnt >= DrcThreads_Split().minItems) {
      (*big)[i] = std::move(job);
    } else if (job->state == HatchJob::kReady) {
      verdicts[i] = JudgeHatch(*job, fills[i], false);
    }
  });
  return verdicts;
}

// ---- Fill check -------------------------------------------------------------

const char* FillMessage(int32_t result) {
  switch (result) {
    case 1: return "塗り込み円弧に問題があります";
    case kPlaneDrcNoWidth: return "塗り込みライン幅の設定の無いラインがありました";
    case kPlaneDrcIslandOutside: return "アイランドが外周の外にあります";
    default: return "塗り込みにクロスエラーがあります";
  }
}

// ---- Drill check ------------------------------------------------------------

constexpr uint16_t kDummyVia = 0x400;
constexpr uint32_t kWiringLevel = 2;
constexpr int32_t kLastViaLayer = 128;

void MarkUsed(std::vector<uint8_t>& used, int32_t viaNo) {
  if (viaNo >= 1 && viaNo < static_cast<int32_t>(used.size())) used[static_cast<size_t>(viaNo)] = 1;
}

void MarkPins(std::vector<uint8_t>& used) {
  for (DataPH* p = dam_PrevPage(nullptr, kKindSymPin, 0, 0); p; p = dam_PrevPage(p, kKindSymPin, 0, 0)) {
    const int32_t n = std::min(p->cnt, FigPageRecordCount(p, sizeof(QNFigRec)));
    if (n <= 0) break;  // an empty pin page ends the pins
    const auto* pins = static_cast<const QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < n; ++i)
      if (!(pins[i].status & kPdpDeleted)) MarkUsed(used, pins[i].tableNo);
  }
}

void MarkFigureVias(std::vector<uint8_t>& used) {
  for (DataPH* p = dam_PrevPage(nullptr, kKindFigVias, 0, 0); p; p = dam_PrevPage(p, kKindFigVias, 0, 0)) {
    const int32_t n = std::min(p->cnt, FigPageRecordCount(p, sizeof(QNFigRec)));
    const auto* vias = static_cast<const QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < n; ++i)
      if (!FigIsDeleted(vias[i])) MarkUsed(used, vias[i].tableNo);
  }
}

void MarkSignalVias(DDMContext* ctx, std::vector<uint8_t>& used) {
  SelCondition* any = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = any ? DDM_GetNetGroups(ctx, any) : nullptr;
  DDMLHead* list = nets ? DDM_SigToDDMV(ctx, nets) : nullptr;
  for (int32_t i = 0; list && i < list->count; ++i) MarkUsed(used, DDML_Records(list)[i].fig.tableNo);
  if (list) MemFree(nullptr, list, kHeapCaption);
  if (nets) DDM_SelectObjFree(ctx, nets);
  if (any) DDM_DelSelCondition(ctx, any);
}

}  // namespace

std::string DrcPlane_LogPath(const char* name) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const char* folder = env ? ENV_GetPCBpathname(env) : nullptr;
  std::string path = folder ? folder : "";
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + name;
}

std::string DrcPlane_LogPath(const char* name, const DRCParam* param) {
  std::string path = DrcPlane_LogPath(name);
  std::error_code ec;
  const std::string report = param ? std::string(param->outputs[kDrcOutErrors].path) : std::string();
  const size_t cut = report.find_last_of('\\');
  if (cut == std::string::npos ||
      std::filesystem::is_directory(std::filesystem::path(plat::NativePath(path)).parent_path(), ec))
    return path;
  return report.substr(0, cut + 1) + name;
}

int DrcPlane_HatchLineCheck(const DRCLA& line, const PlaneDrcWork& work, DrcCheckResult* pair, const DrcIndex* edges,
                            const DrcEdgeGrid* grid) {
  DRCLA seg = line;  // the pair check orders the ends of what it is given
  pair->errorClass = 0;
  const int32_t reach = line.width + 1;
  const MinMaxRect box{std::min(line.x1, line.x2) - reach, std::min(line.y1, line.y2) - reach,
                       std::max(line.x1, line.x2) + reach, std::max(line.y1, line.y2) + reach};
  std::vector<int32_t> near;
  if (edges) {
    edges->Query(DrcCheckArea{box.minx, box.miny, box.maxx, box.maxy}, &near);
  } else {
    for (int32_t i = 0; i <= work.last; ++i) near.push_back(i);
  }
  for (int32_t i : near) {
    const MinMaxRect& b = work.boxes[static_cast<size_t>(i)];
    const int32_t grow = work.prims[static_cast<size_t>(i)].width;
    if (b.maxx + grow < box.minx || b.minx - grow > box.maxx || b.maxy + grow < box.miny || b.miny - grow > box.maxy)
      continue;  // too far to cross or touch
    DRCLA edge = work.prims[static_cast<size_t>(i)];
    // Only centre lines that cross are a fault: near an arc the pair check
    // also gives 3 for strokes that merely overlap, as every hatch stroke
    // running beside a round void does.
    if (drcCheck_LinLin(&seg, &edge, pair) == 3 && drcCentreLinesCross(seg, edge)) {
      pair->errorClass = 3;
      return -1;
    }
  }
  const DRCLA* all = work.prims.data();
  const auto inside = [&](int32_t x, int32_t y) {
    return grid ? grid->Inside(all, x, y) : Plane_inside_check(x, y, work.last, all) != 0;
  };
  if (!inside(seg.x1, seg.y1) || !inside(seg.x2, seg.y2)) pair->errorClass = 3;
  return pair->errorClass == 3 ? -1 : 0;
}

int DrcPlane_HatchCheck(DDMContext* ctx, plat::Hwnd view, const DRCParam* param, int32_t*) {
  WaitCursor wait;
  const bool offset = SYS_GetFigPlaneMethod_Offset(ctx) == 1;
  const Log log(view, kDrcHatchLogName, param);
  log.Create();
  if (!log.Phase(kDrcPhaseFillHatchStart)) return 1;
  int result = 0;
  bool failed = false;
  std::vector<FillVisit> fills;
  ForEachFill(ctx, [&](const FillVisit& f) {
    fills.push_back(f);
    return true;
  });
  if (offset) {
    // The fills are shrunk on the worker threads first; the checks below and
    // the run's later users read those copies.
    std::vector<DataPH*> pages;
    for (const FillVisit& f : fills) pages.push_back(f.page);
    DrcFillOffsets_Prepare(ctx, view, pages);
  }
  // The fills are checked on the workers (on one thread, each in its turn);
  // the log takes their lines in the walk's order and the walk stops at a
  // line it cannot write.
  std::vector<HatchVerdict> verdicts(fills.size(), HatchVerdict{HatchVerdict::kAgain, {}});
  std::vector<std::unique_ptr<HatchJob>> big;
  if (DrcThreads_Count() > 1) verdicts = HatchAll(ctx, view, fills, offset, &big);
  for (size_t i = 0; i < fills.size() && !failed; ++i) {
    HatchVerdict v = verdicts[i];
    if (i < big.size() && big[i]) {
      v = JudgeHatch(*big[i], fills[i], true);
      big[i].reset();
    } else if (v.kind == HatchVerdict::kAgain) {
      v = HatchOne(ctx, view, fills[i], offset);
    }
    if (v.kind != HatchVerdict::kBad) continue;
    result = 1;
    failed = !log.Line(v.line);
  }
  if (failed || !log.Phase(kDrcPhaseFillHatchEnd)) return 1;
  return result;
}

int DrcPlane_FillCheck(DDMContext* ctx, plat::Hwnd view, const DRCParam* param, int32_t* errorCount) {
  WaitCursor wait;
  int32_t sink = 0;
  int32_t& count = errorCount ? *errorCount : sink;
  const Log log(view, kDrcFillLogName, param);
  log.Create();
  if (!log.Phase(kDrcPhaseFillCheckStart)) return 1;
  bool failed = false;
  ForEachFill(ctx, [&](const FillVisit& f) {
    PlaneDrcWhere at;
    const int32_t r = PlaneDrc(f.page, f.level, f.lineNo, kPlaneDrcBoard, &at);
    if (r == 0 || r == kPlaneDrcBadDcode || r == kPlaneDrcSquareAperture) return true;
    const std::string line = f.part ? PartLine(FillMessage(r), f.level, *f.part)
                                    : PlaceLine(FillMessage(r), f.level, at.x1, at.y1, at.x2, at.y2);
    failed = !log.Line(line);
    if (!failed) ++count;
    return !failed;
  });
  if (failed || !log.Phase(kDrcPhaseFillCheckEnd)) return 1;
  return count;
}

void DrcVia_DrillCheck(DDMContext* ctx, DrcDrillMsgList* list) {
  if (!ctx || !list) return;
  void* table = DDM_Open_ViaTable(ctx);
  ViaLayerRec* layers = table ? TVT_Get_TvtViaLayerTbl(table) : nullptr;
  const int32_t m = table ? TVT_Get_ViaTbl_UseNum(table) : 0;
  if (!layers || m < 1) return;
  std::vector<uint8_t> used(static_cast<size_t>(m) + 1, 0);
  MarkPins(used);
  MarkFigureVias(used);
  MarkSignalVias(ctx, used);
  const int32_t holes = THL_Get_HoleTbl_UseNum(ctx);
  static const std::string format = plat::ToSjis("Via[%d]の配線層[%d]のフラッシュにドリルが設定されていません");
  for (int32_t i = 1; i <= m; ++i) {
    const QNViaTblRec* via = TVT_Get_QNViaTblRec(table, i);
    if (!used[static_cast<size_t>(i)] || !via || (TVT_Get_SetMode(via) & kDummyVia)) continue;
    const int32_t h = TVT_Get_DrlNo(via);
    int32_t from = 0, to = 0;
    const bool drilled = h >= 1 && h <= holes;
    if (drilled) {
      const HoleTblRec* hole = THL_Get_HoleTblRec(ctx, h);
      from = THL_GetFromLayer(ctx, hole);
      to = THL_GetToLayer(ctx, hole);
      if (from == 0) continue;  // a hole through every layer
    }
    for (int32_t j = 1; j <= kLastViaLayer; ++j) {
      const ViaLayerRec* row = TVT_GetViaLayerRec(layers, j);
      if (!row || TVT_Get_AptNo(via, j) == 0 || TVT_GetViaLayerDatLevCode(row) != kWiringLevel) continue;
      const int16_t layer = TVT_GetViaLayerLayerNo(row);
      if (drilled && layer >= from && layer <= to) continue;
      char text[256];
      std::snprintf(text, sizeof text, format.c_str(), i, layer);
      list->lines.emplace_back(text);
    }
  }
}
