// A plane's contours as figure chains (see the header).
//
// NOTES ON THE DESIGN
// (1) A contour's records are its closing record (at the first vertex), the
//     first vertex, then the further vertices with each arc centre between
//     the two vertices of its arc; an arc centre that is the contour's last
//     record ends at the closing record.
// (2) Every walk stays inside the page's record count, whatever a head says.
#include "editor/planes/plane_figure_records.h"

#include <algorithm>

#include "core/db/figures/figure_line.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"

namespace {

QNFigRec Line(int32_t lineNo, FmtXY a, FmtXY b) {
  QNFigRec rec{};
  PDL_MakeNewQNLine(kFigKindLine, &rec, lineNo, -1, -1, -1, a.x, a.y, b.x, b.y);
  return rec;
}

QNFigRec Arc(int16_t kind, int32_t lineNo, FmtXY from, FmtXY to, FmtXY centre, int32_t radius) {
  QNFigRec rec{};
  PDL_MakeNewQNArc(kind, &rec, lineNo, -1, -1, -1, kPdlArcGiven, &from, &to, nullptr, &centre, &radius);
  return rec;
}

std::vector<QNFigRec> Contour(const PzbRec* r, int32_t head, int32_t n, int32_t lineNo) {
  const PzbHead& h = r[head].head;
  auto at = [&](int32_t k) { return FmtXY{h.ox + r[k].pt.x, h.oy + r[k].pt.y}; };
  const int32_t close = head + 1, last = head + n;
  std::vector<QNFigRec> out;
  if (n == 3 && PzbIsCentre(r[last].pt.kind)) {
    out.push_back(Arc(kFigKindArcCcw, lineNo, at(close + 1), at(close), at(last), r[last].pt.length));
    return out;
  }
  FmtXY prev = at(close);
  for (int32_t k = close; k <= last; ++k) {
    const uint16_t kind = r[k].pt.kind;
    if (kind == kPzbStartPoint) {
      prev = at(k);
    } else if (kind == kPzbPoint && k != close) {
      out.push_back(Line(lineNo, prev, at(k)));
      prev = at(k);
    } else if (PzbIsCentre(kind)) {
      const FmtXY end = k < last ? at(k + 1) : at(close);
      out.push_back(Arc(kind == kPzbArcCw ? kFigKindArcCw : kFigKindArcCcw, lineNo, prev, end, at(k), r[k].pt.length));
      prev = end;
      ++k;  // the arc's end, passed over
    }
  }
  if (last != close && r[last].pt.kind == kPzbPoint) out.push_back(Line(lineNo, prev, at(close)));
  return out;
}

}  // namespace

std::vector<std::vector<QNFigRec>> PzbPlaneFigRecords(const DataPH* plane, int32_t lineNo) {
  std::vector<std::vector<QNFigRec>> out;
  if (!plane) return out;
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(plane)));
  const int64_t room = plane->pageSize > kDataPHBytes ? (int64_t{plane->pageSize} - kDataPHBytes) / sizeof(PzbRec) : 0;
  const int32_t cnt = static_cast<int32_t>(std::clamp<int64_t>(plane->cnt, 0, room));
  for (int32_t i = 0; i < cnt;) {
    const PzbHead& h = r[i].head;
    if (!PzbIsHead(h.kind) || h.n < 1) {
      ++i;
      continue;
    }
    const int32_t n = std::min(h.n, cnt - i - 1);
    out.push_back(Contour(r, i, n, lineNo));
    i += n + 1;
  }
  return out;
}
