// The IDF library file: the part collection and the parts' outlines.
//
// NOTES ON THE DESIGN
// (1) One entry per part name, in the order the live placed parts are first
//     met (deleted parts and parts without shape data passed over: a part no
//     longer on the board has no place in its library). An
//     entry keeps the page number of the part's placement group, whose list
//     names the shape's data pages, and looks it up again when it is written.
//     A name met again with another shape is warned about once per run.
// (2) The outline of a part: on each shape figure page of a chosen level, in
//     record order, a full circle is taken at once; any other live record
//     starts a chain over the page's records (start points before end points,
//     the first free record at each step, arcs as their division points in
//     the fine mode). The first chain that closes wins; a failed one clears
//     the page's used marks and the next record is tried.
#include "editor/exchange/idf_library.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/outline_trace.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sym_place.h"
#include "editor/exchange/dsn_text.h"
#include "editor/exchange/idf_out.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {

constexpr const char* kCaption = "IdfElectricalWrite";

template <size_t N>
std::string TrimmedField(const char (&f)[N]) {
  std::string s(f, strnlen(f, N));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Entry {
  std::string partName;
  std::string shapeName;
  int32_t height;
  DAMPageNo group;  // the placement group; 0 when the part has none
};

std::vector<Entry> CollectParts(plat::Hwnd owner, DDMContext* dc, DrcHandle log, bool* ok) {
  std::vector<Entry> parts;
  bool warned = false;
  *ok = true;
  for (DataPH* part = dam_NextPage(nullptr, kKindParts, 0, 0); part; part = dam_NextPage(part, kKindParts, 0, 0)) {
    const SymbolRec* rec = IdfPageRecord<SymbolRec>(part);
    if (rec && (rec->head & kPdpDeleted)) continue;
    const ShapeRec* shapeRec = rec ? IdfPageRecord<ShapeRec>(PDP_GetSymUseShapeData(part)) : nullptr;
    if (!shapeRec) continue;
    const SymbolRec& s = *rec;
    const ShapeRec& shape = *shapeRec;
    const std::string name = TrimmedField(s.partName), shapeName = TrimmedField(shape.name);
    auto known = std::find_if(parts.begin(), parts.end(), [&](const Entry& e) { return e.partName == name; });
    if (known == parts.end()) {
      const SymPlace* group = DDM_GetSymSymPlace_groupQN(dc, dam_Get_key_of_DataPH(part, 4));
      parts.push_back({name, shapeName, shape.height, group ? DAM_GetPageNo(dc->dam, group) : DAMPageNo{}});
      continue;
    }
    if (warned || shapeName == known->shapeName) continue;
    warned = true;
    const std::string text = DsnFmt(plat::ToSjis(EDT_LoadString(EDS_IDF_NAME_SHAPES)).c_str(), name.c_str());
    if (!IdfTellAndLog(owner, log, text, EDS_IDF_CAP_WARN, plat::MB_OK | plat::MB_ICONWARNING)) {
      *ok = false;
      return parts;
    }
  }
  return parts;
}

bool IsFullCircle(const QNFigRec& r) {
  return r.kind != kFigKindLine && r.u.ends.x1 == r.u.ends.x2 && r.u.ends.y1 == r.u.ends.y2;
}

bool Grow(OutlinePointList*& list, int32_t points) {
  const size_t need = sizeof(OutlinePointList) + size_t(points) * sizeof(OutlinePoint);
  if (MemSize(list) >= need) return true;
  void* grown = MemReAlloc(nullptr, list, std::max(need, MemSize(list) * 2), kCaption);
  if (!grown) return false;
  list = static_cast<OutlinePointList*>(grown);
  return true;
}

// The closed outline chained from 'first' over the page's records (count
// written; the caller frees it), or null when the chain does not close.
OutlinePointList* ChainFrom(QNFigRec* recs, int32_t n, QNFigRec* first) {
  OutlineArrayMarkUsed(first, 1);
  const OutlinePoint closing{first->u.ends.x2, first->u.ends.y2};
  int32_t count = 0;
  auto* list = static_cast<OutlinePointList*>(MemAlloc(nullptr, 24, kCaption));
  if (list) list = OutlinePointsAppend(first, list, &count);
  if (!list) return nullptr;
  OutlinePoint cur{first->u.ends.x1, first->u.ends.y1};
  for (;;) {
    int end = 0;
    QNFigRec* next = OutlineSegFindNext(cur.x, cur.y, &end, recs, n);
    if (!next) break;
    OutlineArrayMarkUsed(next, 1);
    if (next->kind == kFigKindLine) {
      if (!Grow(list, count + 1)) break;
      OutlinePoints(list)[count++] = cur;
    } else {
      const int32_t from = count;
      OutlinePointList* grown = OutlinePointsAppend(next, list, &count);
      if (!grown) return nullptr;  // the old list is freed
      list = grown;
      OutlinePoint* run = OutlinePoints(list) + from;
      if (count > from && (run[0].x != cur.x || run[0].y != cur.y)) {
        // Leave the matched end toward the other: [M, p(n-1), ..., p(1)].
        std::reverse(run + 1, run + (count - from));
        run[0] = cur;
      }
    }
    cur = end == 0 ? OutlinePoint{next->u.ends.x2, next->u.ends.y2} : OutlinePoint{next->u.ends.x1, next->u.ends.y1};
    if (cur.x == closing.x && cur.y == closing.y) {
      if (!Grow(list, count + 1)) break;
      OutlinePoints(list)[count++] = cur;
      list->count = count;
      return list;
    }
  }
  MemFree(nullptr, list, kCaption);
  return nullptr;
}

// What a part's shape pages gave: nothing, a full circle or a closed chain.
struct Outline {
  const QNFigRec* circle = nullptr;
  OutlinePointList* points = nullptr;
};

Outline FindOutline(DDMContext* dc, const Entry& e, const IdfOutParam* p, bool* listed) {
  Outline found;
  *listed = false;
  if (IsPagenoEmpty(e.group)) return found;
  void* groupData = DAM_GetPage(dc->dam, e.group);
  if (!groupData || uint16_t(DAM_GetPageCode(groupData)) != uint16_t(kPageCodeSymPlace)) return found;
  *listed = true;
  const auto* group = static_cast<const SymPlace*>(groupData);
  const auto* pages = reinterpret_cast<const DAMPageNo*>(reinterpret_cast<const char*>(group) + kSymPlaceListOffset);
  const int64_t room =
      (int64_t(DAM_GetPageHeader(group)->pageSize) - int64_t(kDataPHBytes) - int64_t(kSymPlaceListOffset)) /
      int64_t(sizeof(DAMPageNo));
  const int64_t listed_n = std::min<int64_t>(std::min(group->count, group->capacity), room);
  for (int64_t k = 0; k < listed_n; ++k) {
    void* page = IsPagenoEmpty(pages[k]) ? nullptr : DAM_GetPage(dc->dam, pages[k]);
    if (!page || DAM_GetPageCode(page) != kPageCodeShapeLine) continue;
    const int32_t n = FigPageRecordCount(DAM_GetPageHeader(page), sizeof(QNFigRec));
    const auto level = int16_t(DAM_GetKey(dc->dam, page, 1));
    if (n < 1 || !(level == p->partLevel1 || (p->partLevel2 != 0 && level == p->partLevel2))) continue;
    auto* recs = static_cast<QNFigRec*>(page);
    OutlineArrayMarksClear(recs, n);
    for (int32_t i = 0; i < n; ++i) {
      if (FigIsDeleted(recs[i])) continue;
      if (IsFullCircle(recs[i])) {
        found.circle = &recs[i];
        return found;
      }
      found.points = ChainFrom(recs, n, &recs[i]);
      OutlineArrayMarksClear(recs, n);
      if (found.points) return found;
    }
  }
  return found;
}

std::string PointLine(int32_t x, int32_t y, const char* angle) {
  return DsnFmt("0%15.4lf%15.4lf", x / kUnitsPerMm, y / kUnitsPerMm) + angle;
}

// ".ELECTRICAL" and the name line, reporting a missing height ('named': the
// message that names the shape too); 0 when the log write failed.
int SectionHead(plat::Hwnd owner, DrcHandle log, const Entry& e, bool named, std::string* out) {
  *out = ".ELECTRICAL\r\n";
  if (e.height == -1 || e.height == 0) {
    const std::string tmpl = plat::ToSjis(EDT_LoadString(named ? EDS_IDF_NO_HEIGHT : EDS_IDF_NO_HEIGHT_CIRCLE));
    const std::string text = named ? DsnFmt(tmpl.c_str(), e.partName.c_str(), e.shapeName.c_str())
                                   : DsnFmt(tmpl.c_str(), e.partName.c_str());
    if (!IdfTellAndLog(owner, log, text, EDS_IDF_CAP_OUTLINE, plat::MB_OK)) return 0;
    *out += DsnFmt("%20s %20s      MM       0\r\n", e.partName.c_str(), e.shapeName.c_str());
  } else {
    *out += DsnFmt("%20s %20s      MM%8.2lf\r\n", e.partName.c_str(), e.shapeName.c_str(), e.height / 100000.0);
  }
  return 1;
}

}  // namespace

int IdfLibraryHeaderWrite(plat::Hwnd owner, DrcHandle library, DrcHandle, IdfOutParam*) {
  const std::string text =
      ".HEADER\r\nLIBRARY_FILE  3.0  \"Zu-Vorev Layout\"  " + IdfDateText() + "  1\r\n.END_HEADER\r\n";
  return DrcFile_Write(owner, library, text.c_str());
}

int IdfElectricalWrite(plat::Hwnd owner, DrcHandle library, DrcHandle log, IdfOutParam* p) {
  DDMContext* dc = p->context;
  bool ok = true;
  const std::vector<Entry> parts = CollectParts(owner, dc, log, &ok);
  if (!ok) return 0;
  for (const Entry& e : parts) {
    bool listed = false;
    const Outline o = FindOutline(dc, e, p, &listed);
    if (!listed) continue;
    std::string out;
    if (o.circle) {
      if (!SectionHead(owner, log, e, false, &out)) return 0;
      out += PointLine(o.circle->p.centre.x, o.circle->p.centre.y, "    0.0000\r\n");
      out += PointLine(o.circle->u.ends.x1, o.circle->u.ends.y1, "  360.0000\r\n");
    } else if (o.points) {
      const int32_t n = o.points->count;
      const OutlinePoint* pts = OutlinePoints(o.points);
      if (!SectionHead(owner, log, e, true, &out)) {
        MemFree(nullptr, o.points, kCaption);
        return 0;
      }
      for (int32_t i = 0; i < n; ++i) out += PointLine(pts[i].x, pts[i].y, "    0.0000\r\n");
      // The loop is closed by its first point, once: a chain that began with
      // an arc already ends on it.
      if (n > 0 && (pts[n - 1].x != pts[0].x || pts[n - 1].y != pts[0].y))
        out += PointLine(pts[0].x, pts[0].y, "    0.0000\r\n");
      MemFree(nullptr, o.points, kCaption);
    } else {
      FigLineUsedClear();
      const std::string text = DsnFmt(plat::ToSjis(EDT_LoadString(EDS_IDF_OUTLINE_ERROR)).c_str(),
                                      e.partName.c_str(), e.shapeName.c_str());
      if (!IdfTellAndLog(owner, log, text, EDS_IDF_CAP_OUTLINE, plat::MB_OK)) return 0;
      continue;
    }
    out += ".END_ELECTRICAL\r\n";
    if (!DrcFile_Write(owner, library, out.c_str())) return 0;
  }
  return 1;
}
