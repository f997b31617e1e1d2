/*
 * Measures routed lengths from two sources: line and arc figures lying on the levels, and the
 * strings held by net groups. A string is measured point by point, a fillet corner counting as the
 * run up to its tangent plus its arc. The distance list takes the figures first, merges the signal
 * lines in by net number, then counts pins, sorts and writes one text line per net. The other
 * measuring routines work directly on a string, a page, a net or a selection and need no list.
 */
#include "core/nets/net_lengths.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/lines.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/figures/line_list.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "platform/paths.h"

namespace {

constexpr uint32_t kFigNoLength = 0x100000;  // figure lines left out of lengths
constexpr uint32_t kDataTypeSignal = 2;
constexpr uint32_t kDataTypeSignal2 = 15;

// The geometry of a rounded corner: t1 is the tangent point towards the previous point, t2 the one
// towards the next. The side is handed on to the arc measurement unchanged.
struct Fillet {
  FmtXY centre{}, t1{}, t2{};
  int side = 0;
};

FmtXY At(const SigPoint* p) { return FmtXY{p->x, p->y}; }

int32_t Dist(FmtXY a, FmtXY b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }

// The fillet at corner k of the string, from its neighbours.
bool FilletAt(DDMContext* ctx, const void* s, int32_t k, Fillet* f) {
  // The corner point's own value is the fillet radius. False means no fillet could be worked out,
  // and f must then not be used.
  const SigPoint* c = SigStringPoint(s, k);
  const FmtXY prev = SIG_GetPrevPoint(ctx, s, k), next = SIG_GetNextPoint(ctx, s, k);
  return calc_Fillet(c->x, c->y, prev.x, prev.y, next.x, next.y, c->value, &f->centre, &f->t1, &f->t2, &f->side,
                     nullptr) != 0;
}

// The fillet's arc from its first tangent to its second.
int32_t FilletArc(const Fillet& f, int32_t radius) {
  return GetArcDistance2(f.t1.x, f.t1.y, f.t2.x, f.t2.y, f.side, f.centre.x, f.centre.y, radius);
}

// The length of a figure arc from its stored ends and radius.
int32_t ArcLength(const QNFigRec& r) {
  // For an arc record the length field carries the radius, not a length. The two stored ends are
  // turned into angles around the centre, and a clockwise arc passes them swapped, so both kinds
  // are measured in the same sense of rotation.
  const auto& e = r.u.ends;
  const double a1 = GetAngle(r.p.centre.x, r.p.centre.y, e.x1, e.y1);
  const double a2 = GetAngle(r.p.centre.x, r.p.centre.y, e.x2, e.y2);
  return static_cast<int32_t>(r.kind == kFigKindArcCw ? GetArcDistance(r.length, a2, a1)
                                                      : GetArcDistance(r.length, a1, a2));
}

// A figure line's or arc's length; 0 for other kinds.
int32_t FigLength(const QNFigRec& r, bool* counted) {
  *counted = true;
  // A line has its length stored in the record, so no coordinates are needed.
  if (r.kind == kFigKindLine) return r.length;
  if (r.kind == kFigKindArcCw || r.kind == kFigKindArcCcw) return ArcLength(r);
  *counted = false;
  return 0;
}

// One row of the distance list, keyed by net. AddNet keeps the nets unique, so adding up by net
// number never meets a second row.
struct DistEntry {
  int32_t pins = 0, vias = 0, pieces = 0, length = 0, net = 0;
};

// The result points into the vector and is valid only until the list grows.
DistEntry* Find(std::vector<DistEntry>& list, int32_t net) {
  for (DistEntry& e : list)
    if (e.net == net) return &e;
  return nullptr;
}

// Net numbers of 0 or below mean no net here and never get a row.
void AddNet(std::vector<DistEntry>& list, int32_t net) {
  if (net > 0 && !Find(list, net)) list.push_back(DistEntry{0, 0, 0, 0, net});
}

// Levels count from 1 to the number in use; a level outside that range, or a missing level table,
// is no signal level.
bool SignalLevel(DDMContext* ctx, int16_t level) {
  DataPH* t = TLV_Of(ctx);
  if (!t || level < 1 || level > TLV_Get_Level_UseNum(t)) return false;
  const uint32_t type = TLV_GetLevCode_DatType(t, level);
  return type == kDataTypeSignal || type == kDataTypeSignal2;
}

// Live records of the figure-line pages on levels of signal data types.
template <typename Fn>
void ForEachSignalFigure(DDMContext* ctx, uint32_t pageCode, Fn fn) {
  ForEachLevelEntry(ctx, [&](int16_t level, DataPH* h, void* page) {
    // Only line pages are filtered by the level's data type. Via pages are passed on whatever
    // level they lie on.
    if (DAM_GetPageCode(page) != pageCode) return;
    if (pageCode == kPageCodeFigLinePage && !SignalLevel(ctx, level)) return;
    ForEachLive<QNFigRec>(h, kFigDeleted, fn);
  });
}

std::vector<DistEntry> FigureList(DDMContext* ctx) {
  std::vector<DistEntry> list;
  // The first walk only collects nets, including those whose lines are all flagged as left out of
  // lengths; such a net stays in the list with length 0. Each net then costs two more walks over
  // the figure pages.
  ForEachSignalFigure(ctx, kPageCodeFigLinePage, [&](const QNFigRec& r) { AddNet(list, r.phNet); });
  // Every net is measured, also after one of length 0.
  for (DistEntry& e : list) {
    ForEachSignalFigure(ctx, kPageCodeFigLinePage, [&](const QNFigRec& r) {
      if (r.phNet != e.net || (r.status & kFigNoLength)) return;
      bool counted = false;
      e.length += FigLength(r, &counted);
      e.pieces += counted ? 1 : 0;
    });
    // Vias are counted by net number alone; the flag that leaves lines out of lengths plays no
    // part.
    ForEachSignalFigure(ctx, kPageCodeFigViaPage, [&](const QNFigRec& r) { e.vias += r.phNet == e.net ? 1 : 0; });
  }
  return list;
}

std::vector<DistEntry> SignalList(DDMContext* ctx) {
  std::vector<DistEntry> list;
  // Selects the net groups and has their strings and vias expanded into temporary figure records,
  // so FigLength can measure them like drawn figures. Each step runs only if the one before gave a
  // result.
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = cond ? DDM_GetNetGroups(ctx, cond) : nullptr;
  DDMLHead* lines = nets ? DDM_SigToDDML(ctx, nets, 0, 0) : nullptr;
  DDMLHead* vias = nets ? DDM_SigToDDMV(ctx, nets) : nullptr;
  const DDMLRec* l = lines ? DDML_Records(lines) : nullptr;
  const int32_t nl = lines ? lines->count : 0, nv = vias ? vias->count : 0;
  for (int32_t i = 0; i < nl; ++i) AddNet(list, l[i].fig.phNet);
  for (DistEntry& e : list) {
    int32_t pieces = 0, sum = 0;
    for (int32_t i = 0; i < nl; ++i) {
      // The expanded list holds the lines of all selected nets, so each net picks out its own.
      if (l[i].fig.phNet != e.net) continue;
      bool counted = false;
      sum += FigLength(l[i].fig, &counted);
      ++pieces;
    }
    // A net whose lines add up to 0 keeps its row, but with pieces and vias left at 0.
    if (sum == 0) continue;
    e.pieces = pieces;
    e.length = sum;
    for (int32_t i = 0; i < nv; ++i) e.vias += DDML_Records(vias)[i].fig.phNet == e.net ? 1 : 0;
  }
  // Both lists belong to this routine and are freed before the selection and its condition. The
  // rows hold copied numbers, so nothing points into the freed lists.
  if (lines) MemFree(ctx->owner, lines, nullptr);
  if (vias) MemFree(ctx->owner, vias, nullptr);
  DDM_SelectObjFree(ctx, nets);
  if (cond) DDM_DelSelCondition(ctx, cond);
  return list;
}

// Goes through the pin figures of every placed part for a single net, so the cost grows with nets
// times pins. Deleted pin records do not count.
int32_t PinCount(DDMContext* ctx, int32_t net) {
  int32_t n = 0;
  for (int32_t i = 0, parts = SymPartCount(ctx); i < parts; ++i)
    if (SymPlace* part = SymPartAt(ctx, i))
      ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
        for (int32_t r = 0, m = PinRecCount(ctx, page); r < m; ++r) {
          const auto* rec = reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, page, r));
          if (rec && !(rec->status & kPinRecDeleted) && rec->phNet > 0 && rec->phNet == net) ++n;
        }
      });
  return n;
}

// Longest first, exchanging each later longer entry into place at once.
void SortLongestFirst(std::vector<DistEntry>& list) {
  // The exchange does not keep equal lengths in order: with A 5, B 5 and C 9, C changes places
  // with A and the result is C, B, A.
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[j].length > list[i].length) std::swap(list[i], list[j]);
}

std::string Line(DDMContext* ctx, const DistEntry& e) {
  char name[64] = {};
  // A net without a name, or with an empty one, is listed under its number.
  if (!SigLin_GetNameFromNetNo(ctx, e.net, name) || name[0] == '\0') std::snprintf(name, sizeof name, "%ld", long(e.net));
  char buf[160];
  // With 2 pins, 1 via, 3 pieces and a length of 250000 units, net N1 gives N1[2,1,3,2.5000].
  std::snprintf(buf, sizeof buf, "%s[%ld,%ld,%ld,%.4lf]\r\n", name, long(e.pins), long(e.vias), long(e.pieces),
                double(static_cast<uint32_t>(e.length)) / kUnitsPerMm);
  return buf;
}

// Gives the string a selection entry names, or null when the page number is empty, the page is not
// a string page or the slot holds no string. Callers skip a null.
const void* StringOfEntry(DDMContext* ctx, const SelectGrpData& e) {
  void* page = IsPagenoEmpty(e.pageNo) ? nullptr : DAM_GetPage(ctx->dam, e.pageNo);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigString) return nullptr;
  const auto* s = static_cast<const SigStringData*>(DDM_GetSigStringData(ctx, page, e.index));
  return s && s->kind == kSigKindString ? s : nullptr;
}

// The piece from point d to point d + 1; false when a fillet there fails.
bool PieceLength(DDMContext* ctx, const void* s, int32_t d, int32_t* sum) {
  const int32_t used = StringUsedPoints(s);
  // A point index outside the string adds nothing and still counts as success, so the caller goes
  // on to the next entry.
  if (d < 0 || d >= used) return true;
  Fillet f;
  // The arc belongs to the piece that starts at the fillet corner, together with the run from its
  // second tangent to the next point.
  if (SigStringPoint(s, d)->kind == kSigPointFillet) {
    if (!FilletAt(ctx, s, d, &f)) return false;
    *sum += Dist(SIG_GetNextPoint(ctx, s, d), f.t2) + FilletArc(f, SigStringPoint(s, d)->value);
  } else if (d + 1 < used && SigStringPoint(s, d + 1)->kind == kSigPointFillet) {
    // The piece before a fillet ends at the first tangent. The arc is left to the next piece, so
    // selecting both counts it once.
    if (!FilletAt(ctx, s, d + 1, &f)) return false;
    *sum += Dist(f.t1, At(SigStringPoint(s, d)));
  } else {
    *sum += Dist(At(SigStringPoint(s, d)), SIG_GetNextPoint(ctx, s, d));
  }
  return true;
}

int32_t SelectedLength(DDMContext* ctx, const SelectObj* sel, bool leaveLast) {
  if (!ctx || !sel) return 0;
  int32_t sum = 0;
  for (int32_t g = 0; g < DDM_GetSelectGrpNum(ctx, sel); ++g) {
    // An empty group gives a count of -1 with leaveLast set, and the loop below simply does not
    // run.
    const int32_t n = DDM_GetSelectGrpDataNum(ctx, sel, g) - (leaveLast ? 1 : 0);
    for (int32_t c = 0; c < n; ++c) {
      const SelectGrpData* e = SelEntry(sel, g, c);
      const void* s = e ? StringOfEntry(ctx, *e) : nullptr;
      // A failed fillet ends only its own group: the lengths added so far stay, and the next group
      // is still measured.
      if (s && !PieceLength(ctx, s, e->pointIndex, &sum)) break;
    }
  }
  return sum;
}

}  // namespace

int32_t ddm_DrcStringDistCalc(DDMContext* ctx, int32_t* pieces, const void* s) {
  if (!ctx || !s) return 0;
  int32_t sum = 0, counted = 0;
  for (int32_t k = 0, n = StringUsedPoints(s); k < n; ++k) {
    const SigPoint* p = SigStringPoint(s, k);
    // Each point accounts for the run that leads to it, so the run after a fillet is added by the
    // point that follows.
    if (p->kind == kSigPointLine) {
      sum += Dist(SIG_GetPrevPoint(ctx, s, k), At(p));
      ++counted;
    } else if (p->kind == kSigPointFillet) {
      Fillet f;
      // A fillet that cannot be worked out adds neither length nor pieces, and the rest of the
      // string is still measured.
      if (!FilletAt(ctx, s, k, &f)) continue;
      sum += Dist(SIG_GetPrevPoint(ctx, s, k), f.t1) + FilletArc(f, p->value);
      // The straight run and the arc are two pieces, so a fillet followed by a line point counts
      // 3.
      counted += 2;
    }
  }
  if (pieces) *pieces += counted;
  return sum;
}

int32_t ddm_DrcSignalLineDistCalc(DDMContext* ctx, void* page, int32_t* pieces, int32_t sum) {
  if (!ctx || !page) return sum;
  const int32_t count = SigPageCount(ctx, page);
  for (int32_t n = 0; n < count; ++n) {
    const auto* s = static_cast<const SigStringData*>(DDM_GetSigStringData(ctx, page, n));
    // The first slot that holds no string ends the page, while a deleted string is only passed
    // over.
    if (!s || s->kind != kSigKindString) break;
    if (!(s->status & kSigStsDeleted)) sum += ddm_DrcStringDistCalc(ctx, pieces, s);
  }
  return sum;
}

int32_t DDM_GetNetLength(DDMContext* ctx, int32_t netNo) {
  if (!ctx || netNo < 1) return 0;
  int32_t sum = 0, pieces = 0;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    // The running sum goes in and comes back enlarged, so pages of several groups with the same
    // number add up. Returning false keeps the walk going.
    if (grp->netNo == netNo) sum = ddm_DrcSignalLineDistCalc(ctx, page, &pieces, sum);
    return false;
  });
  return sum;
}

int32_t DDM_GetSelObjNetLength2(DDMContext* ctx, const SelectObj* sel) { return SelectedLength(ctx, sel, false); }

int32_t DDM_GetSelObjNetLength2_CDel(DDMContext* ctx, const SelectObj* sel) { return SelectedLength(ctx, sel, true); }

int32_t DDM_GetSelObjNetLength(DDMContext* ctx, const SelectObj* sel) {
  if (!ctx || !sel) return 0;
  int32_t sum = 0;
  for (int32_t g = 0; g < DDM_GetSelectGrpNum(ctx, sel); ++g)
    for (int32_t c = 0, n = DDM_GetSelectGrpDataNum(ctx, sel, g); c < n; ++c) {
      const SelectGrpData* e = SelEntry(sel, g, c);
      const void* s = e ? StringOfEntry(ctx, *e) : nullptr;
      const int32_t used = s ? StringUsedPoints(s) : 0, d = e ? e->pointIndex : -1;
      if (d < 0 || d >= used) continue;
      const FmtXY p = At(SigStringPoint(s, d));
      // Both neighbouring runs are added for each selected point, so a run between two selected
      // points counts twice. With line points at 0, 10 and 30, selecting the middle one gives 30,
      // and selecting the last one as well gives 50.
      if (d < used - 1) sum += Dist(p, SIG_GetNextPoint(ctx, s, d));
      if (d > 0) sum += Dist(SIG_GetPrevPoint(ctx, s, d), p);
    }
  return sum;
}

int DDM_DrcSignalLineDistanceOut(DDMContext* ctx, const DRCParam* param) {
  if (!ctx || !param) return 1;
  std::vector<DistEntry> list = FigureList(ctx);
  const std::vector<DistEntry> signal = SignalList(ctx);
  for (const DistEntry& s : signal) {
    // The pointer is used up before the other branch can grow the list and move its rows.
    if (DistEntry* f = Find(list, s.net)) {
      f->length += s.length;
      f->pieces += s.pieces;
      f->vias += s.vias;
    } else {
      list.push_back(s);
    }
  }
  // Pins are counted only after the merge, once the list holds every net of both sources.
  for (DistEntry& e : list) e.pins = PinCount(ctx, e.net);
  SortLongestFirst(list);
  // The path field may fill its whole width without a terminator, so its length is bounded.
  const std::string path(param->outputs[kDrcOutLineLength].path,
                         strnlen(param->outputs[kDrcOutLineLength].path, kDrcOutputPathBytes));
  // Binary mode keeps the line ends exactly as Line writes them.
  std::FILE* f = path.empty() ? nullptr : std::fopen(plat::NativePath(path).c_str(), "wb");
  if (!f) return 1;
  for (const DistEntry& e : list) {
    const std::string line = Line(ctx, e);
    std::fwrite(line.data(), 1, line.size(), f);
  }
  std::fclose(f);
  return 1;
}

int DDM_DeleteZukeiErrLine(int16_t level) {
  // The context is opened here on the current store, not handed in, so it has to be closed again
  // before returning.
  DDMContext* ctx = DDM_Open(DAM_GetStoreHandle());
  if (!ctx) return 0;
  ForEachLevelEntry(ctx, [&](int16_t pageLevel, DataPH* h, void* page) {
    if (pageLevel != level || DAM_GetPageCode(page) != kPageCodeFigLinePage) return;
    ForEachLive<QNFigRec>(h, kFigDeleted, [](QNFigRec& r) {
      // The record is only flagged and stays in its slot, so the walk over the page is not
      // disturbed.
      if (r.phNet > 0 && r.lgNet <= 0) r.status |= kFigDeleted;
    });
  });
  DDM_Close(ctx);
  return 0;
}
