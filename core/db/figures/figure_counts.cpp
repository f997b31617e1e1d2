// Whole-design counts and extents over parts, nets and level pages. Pages may
// come from design files: every walk is bounded by the page's own bytes.
#include "core/db/figures/figure_counts.h"

#include <algorithm>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/text_line_rect.h"
#include "core/db/parts/part_class.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// Starts inside out, the maximum at the low limit and the minimum at the high one, so that the
// first point sets both: after Add(5, 7) alone, both are (5, 7). If nothing is added the inverted
// pair is given out, and a maximum below the minimum tells the caller that there was nothing to
// measure.
struct Extents {
  FmtXY maxPt{-kWorkAreaLimit, -kWorkAreaLimit};
  FmtXY minPt{kWorkAreaLimit, kWorkAreaLimit};
  void Add(int32_t x, int32_t y) {
    maxPt = {std::max(maxPt.x, x), std::max(maxPt.y, y)};
    minPt = {std::min(minPt.x, x), std::min(minPt.y, y)};
  }
  void Add(int32_t minx, int32_t miny, int32_t maxx, int32_t maxy) {
    Add(minx, miny);
    Add(maxx, maxy);
  }
  void Give(FmtXY* maxOut, FmtXY* minOut) const {
    if (maxOut) *maxOut = maxPt;
    if (minOut) *minOut = minPt;
  }
};

// Calls fn(record) for every live fixed record of the kind on every page of
// the code in every net.
template <typename Rec, typename Fn>
void ForEachLiveSigRecord(DDMContext* ctx, uint32_t pageCode, int32_t bytes, uint16_t kind, Fn fn) {
  ForEachNetPage(ctx, pageCode, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
      auto* r = static_cast<Rec*>(SigFixedSlot(page, bytes, i));
      // The first empty slot or record of another kind ends this page, while a deleted record of
      // the right kind is only passed over.
      if (!r || r->kind != kind) break;
      if (!(r->status & kSigStsDeleted)) fn(*r);
    }
    return false;
  });
}

void AddParts(DDMContext* ctx, Extents* ext, int32_t* count) {
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    const SymPlace* part = SymPartAt(ctx, i);
    DataPH* rec = part ? dAM_GetPage(ctx->dam, part->partRecordPage) : nullptr;
    // The size is checked before the symbol record is read, so a page too short to hold one is
    // skipped.
    if (!rec || rec->dataCode != kPageCodeSymbol || rec->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    if (static_cast<const SymbolRec*>(DAM_GetPageData(rec))->head & kPdpDeleted) continue;
    LtrbRect r{};
    PDP_GetSymbolRect(&r, rec);
    ext->Add(r.left, r.bottom, r.right, r.top);
    ++*count;
  }
}

// A plane is deleted through its page's status, not through a bit in a record as figures and texts
// are.
bool PlaneLive(DDMContext* ctx, void* data) { return !(DAM_GetStatus(ctx->dam, data) & kPlanePageDeleted); }

void AddPlaneArea(DDMContext* ctx, void* data, Extents* ext) {
  int32_t r[4];
  DAM_GetArea(ctx->dam, data, r);
  ext->Add(r[0], r[1], r[2], r[3]);
}

void AddFigure(const QNFigRec& f, Extents* ext) {
  MinMaxRect r{};
  PDL_GetMinMaxPoint(&r, &f);
  ext->Add(r.minx, r.miny, r.maxx, r.maxy);
}

void AddString(DDMContext* ctx, const SigStringData* s, Extents* ext) {
  MinMaxRect r{};
  DDM_GetStringMinMax(&r, ctx, s);
  // An inverted box holds no extent. Adding it would treat its two corners as real points and
  // stretch the result.
  if (r.minx <= r.maxx) ext->Add(r.minx, r.miny, r.maxx, r.maxy);
}

// Only the via's position counts towards the extents, not the size of its pads.
void AddSigVias(DDMContext* ctx, Extents* ext, int32_t* count) {
  ForEachLiveSigRecord<SigVia>(ctx, kPageCodeSigVia, kSigViaBytes, kSigKindVia, [&](const SigVia& v) {
    ext->Add(v.x, v.y);
    ++*count;
  });
}

}  // namespace

int32_t FIG_AllDataCount(DDMContext* ctx, FmtXY* maxPt, FmtXY* minPt, int32_t* figLines, int32_t* figVias,
                         int32_t* texts, int32_t* planes, int32_t* parts, int32_t* sigPoints, int32_t* sigVias) {
  Extents ext;
  int32_t nParts = 0, nTexts = 0, nVias = 0, nLines = 0, nPlanes = 0, nPoints = 0, nSigVias = 0;
  // Without a design the outputs are still written below: zero counts and the inverted extents.
  if (ctx) {
    AddParts(ctx, &ext, &nParts);
    ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
      return ForEachStringOf(ctx, page, [&](SigStringData* s) {
        if (s->status & kSigStsDeleted) return false;
        // Points are summed over live strings only; the strings themselves are not counted.
        nPoints += StringUsedPoints(s);
        AddString(ctx, s, &ext);
        return false;
      });
    });
    AddSigVias(ctx, &ext, &nSigVias);
    ForEachLevelEntry(ctx, [&](int16_t level, DataPH* h, void* data) {
      switch (h->dataCode) {
        case kPageCodeTextPage:
          // Texts on level 0 are bulletin-board lines, not drawing.
          if (level != 0)
            ForEachLive<TextRec>(h, kTextDeleted, [&](const TextRec& t) {
              int32_t r[4];
              FIG_GetTextLineRect(r, &t);
              ext.Add(r[0], r[1], r[2], r[3]);
              ++nTexts;
            });
          break;
        case kPageCodeFigViaPage:
          ForEachLive<QNFigRec>(h, kFigDeleted, [&](const QNFigRec& f) {
            ext.Add(f.p.pos.x, f.p.pos.y);
            ++nVias;
          });
          break;
        case kPageCodeFigLinePage:
          ForEachLive<QNFigRec>(h, kFigDeleted, [&](const QNFigRec& f) {
            AddFigure(f, &ext);
            ++nLines;
          });
          break;
        case kPageCodePlanePage:
          // A live plane page counts as one plane, and its extent is the area stored for the page.
          if (PlaneLive(ctx, data)) {
            AddPlaneArea(ctx, data, &ext);
            ++nPlanes;
          }
          break;
        default:
          break;
      }
    });
  }
  ext.Give(maxPt, minPt);
  // Each output is paired with its count, and a null output is skipped.
  for (auto [out, v] : {std::pair{figLines, nLines}, {figVias, nVias}, {texts, nTexts}, {planes, nPlanes},
                        {parts, nParts}, {sigPoints, nPoints}, {sigVias, nSigVias}})
    if (out) *out = v;
  // Signal points and signal vias are left out of the total: 2 parts, 3 lines and 40 signal points
  // return 5.
  return nParts + nTexts + nVias + nLines + nPlanes;
}

int FIG_LEVDataCount(DDMContext* ctx, const int16_t* levels, int32_t n, FmtXY* maxPt, FmtXY* minPt) {
  Extents ext;
  if (ctx) {
    // The shared helpers need a counter; its value is never used here.
    int32_t ignored = 0;
    // Parts are added once, whatever levels are asked for, even with an empty list.
    AddParts(ctx, &ext, &ignored);
    for (int32_t k = 0; levels && k < n; ++k) {
      const int16_t want = levels[k];
      // Level 0 is passed over, so a list of zeros alone gives the extents of the parts.
      if (want == 0) continue;
      ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
        void* first = DDM_GetSigStringData(ctx, page, 0);
        // The level of the page's first string decides for the whole page; the strings after it
        // are not tested.
        if (!first || static_cast<SigStringData*>(first)->level != want) return false;
        return ForEachStringOf(ctx, page, [&](SigStringData* s) {
          if (!(s->status & kSigStsDeleted)) AddString(ctx, s, &ext);
          return false;
        });
      });
      // Signal vias are added without a level test. Repeating this for each level does not change
      // the extents, as adding the same point again has no effect.
      AddSigVias(ctx, &ext, &ignored);
      ForEachLevelEntry(ctx, [&](int16_t level, DataPH* h, void* data) {
        if (level != want) return;
        if (h->dataCode == kPageCodeTextPage)
          ForEachLive<TextRec>(h, kTextDeleted, [&](const TextRec& t) {
            // The stored corners are used here, whereas FIG_AllDataCount takes the text's line
            // rectangle, so the two can give different extents for the same text.
            for (const TextCorner& c : t.corner) ext.Add(c.x, c.y);
          });
        else if (h->dataCode == kPageCodeFigViaPage)
          ForEachLive<QNFigRec>(h, kFigDeleted, [&](const QNFigRec& f) { ext.Add(f.p.pos.x, f.p.pos.y); });
        else if (h->dataCode == kPageCodeFigLinePage)
          ForEachLive<QNFigRec>(h, kFigDeleted, [&](const QNFigRec& f) { AddFigure(f, &ext); });
        else if (h->dataCode == kPageCodePlanePage && PlaneLive(ctx, data))
          AddPlaneArea(ctx, data, &ext);
      });
    }
  }
  ext.Give(maxPt, minPt);
  return 1;
}

// Resets the physical net to -1 on live strings, signal vias, figures and planes. Logical nets are
// not touched, and deleted records keep their old value.
int DRC_FIG_AllDataPhnetClr(DDMContext* ctx) {
  if (!ctx) return 1;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (!(s->status & kSigStsDeleted)) s->physNet = -1;
      return false;
    });
  });
  ForEachLiveSigRecord<SigVia>(ctx, kPageCodeSigVia, kSigViaBytes, kSigKindVia, [](SigVia& v) { v.physNet = -1; });
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void* data) {
    // For a plane the net lies in the head of the page's first record, so the page must hold at
    // least one whole record before it is written.
    if (h->dataCode == kPageCodeFigViaPage || h->dataCode == kPageCodeFigLinePage)
      ForEachLive<QNFigRec>(h, kFigDeleted, [&](QNFigRec& f) { f.phNet = -1; });
    else if (h->dataCode == kPageCodePlanePage && PlaneLive(ctx, data) && FigPageRecordCount(h, sizeof(PzbRec)) > 0)
      static_cast<PzbRec*>(data)->head.phNet = -1;
  });
  return 1;
}

int DDM_SearchQVEXTPIN(DDMContext* ctx) {
  if (!ctx) return 0;
  bool found = false;
  // A single live pin reference is enough for 1, but the walk still visits the remaining records,
  // since the callback cannot stop it.
  ForEachLiveSigRecord<PinRef>(ctx, kPageCodePinRef, kPinRefBytes, kSigKindPinRef, [&](PinRef&) { found = true; });
  return found ? 1 : 0;
}
