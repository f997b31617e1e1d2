// Signal-line conversion (see the header).
//
// The lists: a net's list on a level is every live, non-taper-outline,
// non-zero-length figure line of that physical net on the level, in page and
// record order, from its first such record on. Gathering them in one pass
// per level gives the same lists, in the same order, as seeding a list at
// each untaken record and collecting the rest of the level after it, and
// costs one walk instead of one per net.
//
// A net is converted only when its net group can take strings (it exists
// and has a name), and a polyline only when one string can hold its points:
// otherwise the registration would refuse the string and deleting the
// figures would lose the wiring, so those figures stay.
#include "editor/drc/drc_sig_convert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/intersect.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/ac_taper_lines.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_check_shapes.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string_walk.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_pages.h"
#include "core/select/select_obj.h"
#include "core/tables/check_levels.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_renumber.h"
#include "core/tables/via_table.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_report_internal.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_port.h"

using drc_report::Format;
using drc_report::Sj;

namespace {

constexpr int32_t kCollected = 1;
constexpr int32_t kUsedAsLine = 100;
constexpr int32_t kUsedAsCorner = 200;
constexpr int32_t kFirstGeneratedVia = 1024;
constexpr uint32_t kSigTaperAtStart = 0x4000000;
constexpr uint32_t kSigTaperAtEnd = 0x8000000;
constexpr uint16_t kSigTaperKindNo = 13;

FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }
bool Near(FmtXY a, FmtXY b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

bool IsCornerArc(const QNFigRec& r) { return (r.status & kDrcSigCornerArc) && r.kind != kFigKindLine; }
bool Free(const DrcSigEntry& e) { return e.rec.work <= kUsedAsCorner; }

// A record that can belong to a net's list.
bool Collectable(const QNFigRec& r) {
  return !FigIsDeleted(r) && !(r.status & kFigAcTaper) && r.work != kCollected && !Same(Start(r), End(r));
}

template <typename Fn>
void ForEachCheckLevel(DDMContext* ctx, Fn fn) {
  DataPH* levels = TLV_Of(ctx);
  if (!levels) return;
  const int32_t n = drcLevelsInUse(levels);
  for (int32_t k = 1; k <= n; ++k)
    if (TLV_Get_DrcMode(levels, static_cast<int16_t>(k)) == 0)
      if (!fn(static_cast<int16_t>(k))) return;
}

template <typename Fn>
void ForEachFigure(int kind, int chain, int32_t key, Fn fn) {
  for (DataPH* p = dam_PrevPage(nullptr, kind, chain, key); p; p = dam_PrevPage(p, kind, chain, key)) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i) fn(recs[i]);
  }
}

struct NetList {
  int32_t net;
  DrcSigLineList list;
};

// The nets' lists of one level, in the order of their first records; each
// record taken is marked in the design.
std::vector<NetList> CollectLevel(int16_t level) {
  std::vector<NetList> lists;
  std::unordered_map<int32_t, size_t> byNet;
  ForEachFigure(kKindFigLines, 1, level, [&](QNFigRec& r) {
    if (!Collectable(r)) return;
    auto at = byNet.find(r.phNet);
    if (at == byNet.end()) {
      if (r.phNet == -1 || r.phNet == 0) return;
      at = byNet.emplace(r.phNet, lists.size()).first;
      lists.push_back({r.phNet, {}});
    }
    r.work = kCollected;
    DrcSigLineList& l = lists[at->second].list;
    l.entries.push_back({r, &r});
    if (IsCornerArc(r)) l.hasCorners = true;
  });
  return lists;
}

// ---- Polylines -----------------------------------------------------------------

bool TooManyPoints(const DrcSigPolyline& p) {
  if (static_cast<int32_t>(p.points.size()) < kDrcSigMaxPoints) return false;
  SHELL_Port().MessageBox(nullptr, EDT_LoadString(EDS_DRC_SIG_TOO_MANY_CORNERS),
                          EDT_LoadString(EDS_DRC_SIG_CONVERT_CAPTION), plat::MB_OK | plat::MB_ICONWARNING);
  return true;
}

// Grows the polyline from its first (backward) or last (forward) point while
// an R-corner arc touches that end and a line goes on from the arc's far end.
// False at the point limit.
bool Walk(DrcSigLineList& list, DrcSigPolyline& p, bool forward) {
  std::vector<DrcSigEntry>& e = list.entries;
  for (;;) {
    const FmtXY x = forward ? p.points.back() : p.points.front();
    bool grown = false;
    for (size_t a = 0; a < e.size() && !grown; ++a) {
      DrcSigEntry& arc = e[a];
      if (!Free(arc) || !IsCornerArc(arc.rec)) continue;
      FmtXY y;
      if (Near(Start(arc.rec), x))
        y = End(arc.rec);
      else if (Near(End(arc.rec), x))
        y = Start(arc.rec);
      else
        continue;
      arc.rec.work += kUsedAsCorner;
      for (DrcSigEntry& z : e) {
        if (!Free(z)) continue;
        FmtXY far;
        if (Near(Start(z.rec), y))
          far = End(z.rec);
        else if (Near(End(z.rec), y))
          far = Start(z.rec);
        else
          continue;
        z.rec.work += kUsedAsLine;
        p.entries.push_back(a);
        p.entries.push_back(static_cast<size_t>(&z - e.data()));
        const size_t n = p.points.size();
        const FmtXY neighbour = forward ? p.points[n - 2] : p.points[1];
        FmtXY corner = x;
        LineLineCrossPointCalc(x.x, x.y, neighbour.x, neighbour.y, y.x, y.y, far.x, far.y, &corner);
        if (forward) {
          p.points.back() = corner;
          p.radii.back() = arc.rec.length;
          p.points.push_back(far);
          p.radii.push_back(0);
        } else {
          p.points.front() = corner;
          p.radii.front() = arc.rec.length;
          p.points.insert(p.points.begin(), far);
          p.radii.insert(p.radii.begin(), 0);
        }
        p.lineNos.push_back(z.rec.tableNo);
        if (TooManyPoints(p)) return false;
        grown = true;
        break;
      }
    }
    if (!grown) return true;
  }
}

// ---- The check pass ------------------------------------------------------------

double Mm(int32_t v) { return v / kUnitsPerMm; }

bool AppendLine(const char* reportPath, const std::string& text) {
  DrcHandle h = DrcFile_Open(nullptr, reportPath, false);
  if (!h) return false;
  const bool ok = DrcFile_Write(nullptr, h, text.c_str()) != 0;
  DrcFile_Close(nullptr, h);
  return ok;
}

// 1 when a line was written for the net; 0 otherwise or after a failed write.
int CheckCornerLines(DrcSigLineList& list, int16_t level, const char* reportPath) {
  if (!list.hasCorners) return 0;
  int result = 0;
  for (size_t a = 0; a < list.entries.size(); ++a) {
    const DrcSigEntry& arc = list.entries[a];
    if (!Free(arc) || !IsCornerArc(arc.rec)) continue;
    DrcSigPolyline p;
    const int built = DrcSig_BuildPolyline(list, a, &p);
    if (built < 0) return result;
    if (built == 0) {
      const QNFigRec& r = list.entries[a].rec;
      if (!AppendLine(reportPath, Format(Sj("R付けｴﾗｰ( %.3lf %.3lf, %.3lf %.3lf )\r\n").c_str(), Mm(r.u.ends.x1),
                                         Mm(r.u.ends.y1), Mm(r.u.ends.x2), Mm(r.u.ends.y2))))
        return 0;
      result = 1;
      continue;
    }
    for (size_t i = 0; i + 1 < p.points.size(); ++i) {
      if (p.radii[i] == 0 || p.radii[i + 1] == 0 || p.lineNos[i] == p.lineNos[i + 1]) continue;
      if (!AppendLine(reportPath, Format(Sj("*R付けﾗｲﾝ番号変更( Lev%d:%.3lf %.3lf, %.3lf %.3lf )\r\n").c_str(), level,
                                         Mm(p.points[i].x), Mm(p.points[i].y), Mm(p.points[i + 1].x),
                                         Mm(p.points[i + 1].y))))
        return 0;
      result = 1;
    }
  }
  return result;
}

// ---- The conversion --------------------------------------------------------------

struct Converter {
  DDMContext* ctx;
  int32_t net;
  int16_t level;
  DrcSigLineList& list;

  // The figure taper as a signal taper of the net, linked from the point's
  // taper field, and taken off its line. False when it could not be stored
  // (the figure taper then stays).
  bool MoveTaper(QNFigRec* line, FigTaperRec fig, uint32_t flags, SigPoint* point) {
    SigTaper t{};
    static_assert(sizeof(SigTaper) == sizeof(FigTaperRec));
    std::memcpy(reinterpret_cast<char*>(&t) + 8, reinterpret_cast<const char*>(&fig) + 8, 62);
    t.length = kSigTaperBytes;
    t.kind = kSigTaperKindNo;
    t.status = flags;
    TZMC_ReqElementNo(TZMC_GetClient(), &t.elementNo, 1);
    if (!DDM_RegistorSigTaper(ctx, &t, net, &point->taperPage)) return false;
    char taken[2 * kFigTaperBytes];
    DDM_FigTaper_1TaperDel(ctx, line, fig.status & (kFigTaperAtFirst | kFigTaperAtSecond), taken);
    return true;
  }

  // The tapers of the line at either end of a two-point string.
  void MoveLineTapers(QNFigRec* line, SigStringData* s) {
    int32_t count = 0;
    void* page = drcLineTaperData(ctx, *line, &count);
    if (!page) return;
    std::vector<FigTaperRec> tapers;
    for (int32_t i = 0; i < count; ++i)
      if (const FigTaperRec* t = FigTaperPageRecord(page, i)) tapers.push_back(*t);
    const FmtXY first{SigStringPoint(s, 0)->x, SigStringPoint(s, 0)->y};
    for (const FigTaperRec& t : tapers) {
      const bool atFirst = Same({t.bx, t.by}, first);
      MoveTaper(line, t, atFirst ? kSigTaperAtStart : kSigTaperAtEnd, SigStringPoint(s, atFirst ? 0 : 1));
    }
  }

  bool Register(std::vector<char>& buf) { return DDM_RegistorSigLine(ctx, buf.data(), net, "", "") > 0; }

  void TwoPoint(DrcSigEntry& e) {
    const FmtXY pts[2] = {Start(e.rec), End(e.rec)};
    std::vector<char> buf(static_cast<size_t>(SigStringBytes(2)));
    DDM_MakeFmtSigLine(ctx, e.rec.tableNo, level, net, 0, 2, 2, pts, buf.data());
    auto* s = reinterpret_cast<SigStringData*>(buf.data());
    if (e.rec.status & kFigTaperStart) SigStringPoint(s, 0)->furtherMarks |= kSigPtTaperOnStartingSeg;
    if (e.rec.status & kFigTaperEnd) SigStringPoint(s, 1)->furtherMarks |= kSigPtTaperOnEndingSeg;
    if (!IsPagenoEmpty(e.source->taperPage)) MoveLineTapers(e.source, s);
    if (!Register(buf)) e.keep = true;
  }

  // Taper marks of the string points at the ends of marked lines.
  void MarkTaperPoints(SigStringData* s, int32_t n) {
    for (const DrcSigEntry& e : list.entries) {
      if (!(e.rec.status & (kFigTaperStart | kFigTaperEnd))) continue;
      for (int32_t k = 0; k < n; ++k) {
        SigPoint* p = SigStringPoint(s, k);
        const FmtXY at{p->x, p->y};
        if (Same(at, Start(e.rec)) || Same(at, End(e.rec)))
          p->furtherMarks |= k == 0 ? kSigPtTaperOnStartingSeg : kSigPtTaperOnEndingSeg;
      }
    }
  }

  // At most one taper of each line used in a polyline per string point: the
  // first whose pad end is the point and whose far end lies along the
  // neighbouring segment.
  void PolylineTapers(SigStringData* s, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
      SigPoint* p = SigStringPoint(s, k);
      const SigPoint* q = SigStringPoint(s, k + 1 < n ? k + 1 : k - 1);
      for (DrcSigEntry& e : list.entries) {
        if (e.rec.work < kUsedAsLine || e.keep || IsPagenoEmpty(e.source->taperPage)) continue;
        int32_t count = 0;
        void* page = drcLineTaperData(ctx, *e.source, &count);
        for (int32_t i = 0; page && i < count; ++i) {
          const FigTaperRec* t = FigTaperPageRecord(page, i);
          if (!t || t->bx != p->x || t->by != p->y || OnLinePointCheck(t->ax, t->ay, p->x, p->y, q->x, q->y) != 0)
            continue;
          MoveTaper(e.source, *t, k == 0 ? kSigTaperAtStart : kSigTaperAtEnd, p);
          break;
        }
      }
    }
  }

  // One string per R-corner arc's polyline; false at the point limit.
  bool CornerLines() {
    for (size_t a = 0; a < list.entries.size(); ++a) {
      const DrcSigEntry& arc = list.entries[a];
      if (!Free(arc) || !IsCornerArc(arc.rec)) continue;
      DrcSigPolyline poly;
      const int built = DrcSig_BuildPolyline(list, a, &poly);
      if (built < 0) return false;
      if (built == 0) continue;
      const int32_t n = static_cast<int32_t>(poly.points.size());
      if (n > kSigStringMaxPoints) {
        for (size_t k : poly.entries) list.entries[k].keep = true;
        continue;
      }
      std::vector<char> buf(static_cast<size_t>(SigStringBytes(n)));
      DDM_MakeFmtSigLine(ctx, poly.lineNos.back(), level, net, 0, n, n, poly.points.data(), buf.data());
      auto* s = reinterpret_cast<SigStringData*>(buf.data());
      MarkTaperPoints(s, n);
      PolylineTapers(s, n);
      for (int32_t k = 1; k + 1 < n; ++k) {
        SigPoint* c = SigStringPoint(s, k);
        c->kind = kDrcSigFilletKind;
        c->marks = 0;
        c->value = poly.radii[static_cast<size_t>(k)];
      }
      if (!Register(buf))
        for (size_t k : poly.entries) list.entries[k].keep = true;
    }
    return true;
  }

  bool Run() {
    if (list.hasCorners) {
      if (!CornerLines()) return false;
      for (DrcSigEntry& e : list.entries)
        if (e.rec.work <= kUsedAsLine) TwoPoint(e);
    } else {
      for (DrcSigEntry& e : list.entries) TwoPoint(e);
    }
    for (DrcSigEntry& e : list.entries)
      if (!e.keep) e.source->status |= kFigDeleted;
    return true;
  }
};

bool NetTakesStrings(DDMContext* ctx, int32_t net) {
  const NetGrpData* grp = DDM_GetNetGrpData(ctx, net);
  return grp && grp->netName[0] != '\0';
}

// A figure VIA as a signal VIA of its physical net; false when not stored.
bool ConvertVia(DDMContext* ctx, QNFigRec& via) {
  if (!NetTakesStrings(ctx, via.phNet)) return false;
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, via.tableNo, via.phNet, 0, via.p.pos.x, via.p.pos.y, &v);
  TZMC_ReqElementNo(TZMC_GetClient(), &v.elementNo, 1);
  if (!DDM_RegistorSigVia(ctx, &v, via.phNet, "", "", nullptr)) return false;
  via.status |= kFigDeleted;
  return true;
}

// Step 2 of the conversion run: 1 when a VIA took its defined via's number
// and was converted.
int ConvertVias(DDMContext* ctx, bool definedVias) {
  int result = 0;
  ForEachFigure(kKindFigVias, 0, 0, [&](QNFigRec& via) {
    if (FigIsDeleted(via)) return;
    // Looked up for each VIA: a generated row added for the one before may
    // have grown the table's page.
    void* viaTable = definedVias ? DDM_Open_ViaTable(ctx) : nullptr;
    const QNViaTblRec* row = viaTable ? TVT_Get_QNViaTblRec(viaTable, via.tableNo) : nullptr;
    const int32_t defined = row ? row->convTarget : 0;
    if (!definedVias || defined == 0) {
      if (via.phNet != -1 && via.phNet != 0) ConvertVia(ctx, via);
      return;
    }
    if (via.tableNo >= kFirstGeneratedVia) return;
    DDM_dRC_SetViaNewViaNo(ctx, via.phNet, &via, defined, via.tableNo, 0, 1, 0, 0);
    if (via.phNet > 0 && ConvertVia(ctx, via)) result = 1;
  });
  return result;
}

// Every taper outline lying on a string segment that carries a taper mark is
// marked as attached to it.
void AttachAcTapers(DDMContext* ctx) {
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  if (!cond) return;
  while (SelectObj* one = DDM_GetNextNetGrpData(ctx, cond)) {
    DDM_SelectObjFree(ctx, one);
    const auto* grp = static_cast<const NetGrpData*>(cond->currentPage);
    if (!grp) continue;
    const auto* pages = reinterpret_cast<const DAMPageNo*>(reinterpret_cast<const char*>(grp) + kNetGrpListOffset);
    const int64_t room = (int64_t(DAM_GetPageHeader(grp)->pageSize) - int64_t(kDataPHBytes) -
                          int64_t(kNetGrpListOffset)) / int64_t(sizeof(DAMPageNo));
    const int64_t slots = std::min<int64_t>(std::min(grp->count, grp->capacity), room);
    for (int64_t i = 0; i < slots; ++i) {
      if (IsPagenoEmpty(pages[i])) continue;
      void* page = DAM_GetPage(ctx->dam, pages[i]);
      if (!page || DAM_GetPageCode(page) != kPageCodeSigString) continue;
      SIG_ForEachStringRecord(ctx, page, [](void* string, void*) {
        auto* s = static_cast<SigStringData*>(string);
        if (s->status & kSigStsDeleted) return;
        const int32_t n = std::min(s->used, s->capacity);
        for (int32_t k = 0; k < n; ++k) {
          const SigPoint* p = SigStringPoint(s, k);
          if ((p->furtherMarks & kSigPtTaperOnStartingSeg) && k + 1 < n) {
            const SigPoint* q = SigStringPoint(s, k + 1);
            PDL_ACT_ACTaperOnLine(p->x, p->y, q->x, q->y, 1, s->level);
          }
          if ((p->furtherMarks & kSigPtTaperOnEndingSeg) && k > 0) {
            const SigPoint* q = SigStringPoint(s, k - 1);
            PDL_ACT_ACTaperOnLine(q->x, q->y, p->x, p->y, 1, s->level);
          }
        }
      }, nullptr);
    }
  }
  DDM_DelSelCondition(ctx, cond);
}

}  // namespace

int DrcSig_BuildPolyline(DrcSigLineList& list, size_t arc, DrcSigPolyline* out) {
  std::vector<DrcSigEntry>& e = list.entries;
  e[arc].rec.work += kUsedAsCorner;
  const QNFigRec a = e[arc].rec;
  const FmtXY s = Start(a), t = End(a);
  FmtXY p1{}, p2{};
  bool have1 = false, have2 = false;
  std::vector<size_t> used{arc};
  for (DrcSigEntry& c : e) {
    if (have1 && have2) break;
    if (!Free(c)) continue;
    const FmtXY cs = Start(c.rec), ct = End(c.rec);
    if (!have1 && Same(cs, s))
      p1 = ct, have1 = true;
    else if (!have1 && Same(ct, s))
      p1 = cs, have1 = true;
    else if (!have2 && Same(cs, t))
      p2 = ct, have2 = true;
    else if (!have2 && Same(ct, t))
      p2 = cs, have2 = true;
    else
      continue;
    c.rec.work += kUsedAsLine;
    used.push_back(static_cast<size_t>(&c - e.data()));
  }
  if (!have1 || !have2) return 0;
  FmtXY corner = s;
  LineLineCrossPointCalc(s.x, s.y, p1.x, p1.y, t.x, t.y, p2.x, p2.y, &corner);
  *out = DrcSigPolyline{{p1, corner, p2}, {0, a.length, 0}, {a.tableNo, a.tableNo, a.tableNo}, used};
  if (!Walk(list, *out, false) || !Walk(list, *out, true)) return -1;
  return 1;
}

void DrcSig_ClearLineMarks(DDMContext* ctx) {
  ForEachCheckLevel(ctx, [](int16_t level) {
    ForEachFigure(kKindFigLines, 1, level, [](QNFigRec& r) {
      if (!FigIsDeleted(r)) r.work = 0;
    });
    return true;
  });
}

void DrcSig_ClearViaMarks() {
  ForEachFigure(kKindFigVias, 0, 0, [](QNFigRec& r) {
    if (!FigIsDeleted(r)) r.work = 0;
  });
}

int DrcSig_Check(const char* reportPath) {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  if (!ctx) return 0;
  int result = 0;
  DrcSig_ClearLineMarks(ctx);
  ForEachCheckLevel(ctx, [&](int16_t level) {
    for (NetList& n : CollectLevel(level))
      if (CheckCornerLines(n.list, level, reportPath)) result = 1;
    return true;
  });
  DDM_Close(ctx);
  return result;
}

int DrcSig_Convert(int definedVias, const DRCParam* param) {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  if (!ctx) return 0;
  DrcSig_ClearLineMarks(ctx);
  bool stopped = false;
  ForEachCheckLevel(ctx, [&](int16_t level) {
    for (NetList& n : CollectLevel(level)) {
      if (!NetTakesStrings(ctx, n.net)) continue;
      if (!Converter{ctx, n.net, level, n.list}.Run()) {
        stopped = true;
        return false;
      }
    }
    return true;
  });
  if (stopped) {
    DDM_Close(ctx);
    return 0;
  }
  int result = ConvertVias(ctx, definedVias != 0);
  AttachAcTapers(ctx);
  if (definedVias) {
    if (DDM_DrcMakePinDefVia(ctx) == 2) result = 1;
    DDM_UpdateAllSymPinPnt_QnPin(ctx);
    if (DDM_SpIn_SigViaUpdate3(ctx) == 2) result = 1;
  }
  const bool correction = !(param && (param->flags & kDrcNoDefinedViaCorrection));
  if (correction && DDM_GetDefViaUse(ctx)) {
    if (DDM_SpIn_PinUpdate(ctx) == 2) result = result == 1 ? 3 : 2;
    if (DDM_SpIn_SigViaUpdate(ctx) == 2) result = result == 1 ? 3 : (result == 0 ? 2 : result);
  }
  DDM_Close(ctx);
  return result;
}
