// The temporary display of signal strings under edit (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Between start and end the work-list slot always names the buffer's
//     current block. A refill converts every string first and grows the
//     buffer once, so a growth that fails leaves the caller's block and its
//     slot as they were, never a block that an earlier growth moved.
// (2) Items name their source string by page number and record index. The
//     refill names the string of the entry it converts; items appended from
//     another caller's list take the string their entry's source lies in.
// (3) An entry of a kind the buffer does not show still takes its item, which
//     is emptied (type 0, never drawn), so that no item of an earlier fill
//     shows again.
#include "core/nets/sig_disp_tmp.h"

#include <cstring>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/line_list_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_sel_strings_internal.h"
#include "core/tables/work_list.h"

namespace {

constexpr uint32_t kPaintStringCode = 0xA5030;
constexpr uint32_t kPaintViaCode = 0xA5040;

struct Source {
  DAMPageNo page = 0;
  int32_t index = -1;
};

// The string page and record index an address lies in (note 2).
Source SourceOf(DDMContext* ctx, const void* rec) {
  Source out;
  if (!rec) return out;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    const char* from = static_cast<const char*>(page);
    if (rec < from || rec >= from + SigPageDataBytes(page)) return false;
    int32_t n = 0;
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (s != rec) return ++n, false;
      out = {DAM_GetPageNo(ctx->dam, page), n};
      return true;
    });
    return true;
  });
  return out;
}

void SetFlag(SigPlaceTmpItem& item, uint32_t bit, int flag) {
  item.flags = flag ? (item.flags | bit) : (item.flags & ~bit);
}

bool OfString(const SigPlaceTmpItem& item, const SelectGrpData& e) {
  return item.sourceString == e.pageNo && item.sourceIndex == e.index;
}
bool IsArc(const SigPlaceTmpItem& item) { return item.type == kPlaceItemArcCcw || item.type == kPlaceItemArcCw; }

// Sets or clears a flag on the line items of each selected segment.
int MarkSegments(DDMContext* ctx, SigDispTmp* buf, const SelectObj* sel, uint32_t bit, int flag) {
  if (!buf) return 1;
  ForEachSelString(ctx, sel, false, [&](const SelectGrpData& e, NetGrpData*, SigStringData*) {
    for (int32_t i = 0; i < buf->count; ++i) {
      SigPlaceTmpItem& item = buf->items[i];
      if (item.type == kPlaceItemLine && OfString(item, e) && int32_t(item.sourcePoint) == e.pointIndex)
        SetFlag(item, bit, flag);
    }
  });
  return 1;
}

}  // namespace

SigDispTmp* DDM_Sig_DispTmpStart(DDMContext* ctx) {
  if (!ctx) return nullptr;
  auto* buf = static_cast<SigDispTmp*>(MemAlloc(ctx->owner, SigDispTmpBytes(0), nullptr));
  if (!buf) return nullptr;
  buf->slot = WRK_AppendData(ctx, buf);
  WRK_SetKind(ctx, buf->slot, kWorkKindSignal);
  return buf;
}

int DDM_Sig_DispTmpEnd(DDMContext* ctx, SigDispTmp* buf) {
  if (!buf) return 1;
  if (ctx) WRK_DeleteData(ctx, buf->slot);
  return MemFree(ctx ? ctx->owner : nullptr, buf, nullptr);
}

SigDispTmp* DDM_TmpLineToDDML(DDMContext* ctx, const DDMLHead* list, SigDispTmp* buf) {
  if (!buf || !list) return buf;
  const DDMLRec* recs = DDML_Records(list);
  const void* lastSource = nullptr;
  Source source;
  for (int32_t r = 0; r < list->count; ++r) {
    const DDMLRec& rec = recs[r];
    const QNFigRec& f = rec.fig;
    SigPlaceTmpItem& item = buf->items[buf->count++];
    item = SigPlaceTmpItem{};  // note 3
    if (f.kind != kFigKindLine && f.kind != kFigKindArcCw && f.kind != kFigKindArcCcw) continue;
    if (rec.source != lastSource) {
      source = ctx ? SourceOf(ctx, rec.source) : Source{};
      lastSource = rec.source;
    }
    item.number = f.tableNo;
    item.net = f.lgNet;
    item.physNet = f.phNet;
    item.level = rec.level;
    item.sourceString = source.page;
    item.sourceIndex = source.index;
    item.sourcePoint = f.status;
    item.u.line.x1 = f.u.ends.x1;
    item.u.line.y1 = f.u.ends.y1;
    item.u.line.x2 = f.u.ends.x2;
    item.u.line.y2 = f.u.ends.y2;
    if (f.kind == kFigKindLine) {
      item.type = kPlaceItemLine;
      item.u.line.lastWord = f.elementNo;
    } else {
      item.type = f.kind == kFigKindArcCw ? kPlaceItemArcCw : kPlaceItemArcCcw;
      item.u.arc.cx = f.p.centre.x;
      item.u.arc.cy = f.p.centre.y;
      item.u.arc.radius = f.length;
      item.u.arc.lastWord = f.elementNo;
    }
  }
  return buf;
}

SigDispTmp* DDM_SigLine_DispTmpChange(DDMContext* ctx, SigDispTmp* buf, const SelectObj* sel) {
  if (!ctx || !buf) return nullptr;
  buf->count = 0;
  struct Converted {
    const SelectGrpData* entry;
    DDMLHead* list;
  };
  std::vector<Converted> lists;
  int32_t total = 0;
  ForEachSelString(ctx, sel, true, [&](const SelectGrpData& e, NetGrpData* grp, SigStringData* s) {
    DDMLHead* list = DDM_SigStrToDDML_Taper2(ctx, nullptr, grp, s, 0);
    total += DDM_GetDDMLDataNum(list);
    lists.push_back({&e, list});
  });
  // One growth for every list: a failure leaves the buffer where it was (note 1).
  auto* out = static_cast<SigDispTmp*>(MemReAlloc(ctx->owner, buf, SigDispTmpBytes(total), nullptr));
  if (out) {
    WRK_SetData(ctx, out->slot, out);
    for (const Converted& c : lists) {
      const int32_t first = out->count;
      DDM_TmpLineToDDML(ctx, c.list, out);
      for (int32_t i = first; i < out->count; ++i) {
        out->items[i].sourceString = c.entry->pageNo;
        out->items[i].sourceIndex = c.entry->index;
      }
    }
  }
  for (const Converted& c : lists) MemFree(ctx->owner, c.list, nullptr);
  return out;
}

int DDM_SigLine_DispTmp(DDMContext*, plat::Hwnd view, const SigDispTmp* buf, int erase) {
  for (int32_t i = 0; buf && i < buf->count; ++i) {
    const SigPlaceTmpItem& item = buf->items[i];
    if (item.type < kPlaceItemRats || item.type > kPlaceItemArcCw) continue;
    DDMLBlock<1> block;
    block.head.count = 1;
    DDMLRec& rec = block.recs[0];
    uint32_t code = kPaintStringCode;
    if (item.type == kPlaceItemVia) {
      DdmlSetVia(&rec, 0, item.number, FmtXY{item.u.via.x, item.u.via.y}, -1, item.net);
      code = kPaintViaCode;
    } else {
      const FmtXY a{item.u.line.x1, item.u.line.y1}, b{item.u.line.x2, item.u.line.y2};
      rec.level = item.level;
      if (IsArc(item))
        DdmlSetArc(&rec, item.type == kPlaceItemArcCw ? kFigKindArcCw : kFigKindArcCcw, item.number, -1, item.net, a,
                   b, FmtXY{item.u.arc.cx, item.u.arc.cy}, item.u.arc.radius);
      else
        DdmlSetLine(&rec, item.number, -1, item.net, a, b);
    }
    uint32_t flags = 0;
    if (item.flags & kPlaceItemPassed) flags |= 0x1;
    if ((item.flags & kPlaceItemHidden) || erase) flags |= 0x2;
    if (item.flags & kPlaceItemSelected) flags |= 0x4;
    rec.fig.status = flags;
    VPT_SendPaint(view, code, &block);
  }
  return 1;
}

int DDM_SigLine_WorkDataSelFlgSet(DDMContext* ctx, SigDispTmp* buf, const SelectObj* sel, int flag) {
  return MarkSegments(ctx, buf, sel, kPlaceItemSelected, flag);
}

int DDM_SigLine_WorkDataHiddenFlgSet(DDMContext* ctx, SigDispTmp* buf, const SelectObj* sel, int flag) {
  return MarkSegments(ctx, buf, sel, kPlaceItemHidden, flag);
}

int DDM_SigLine_WorkCDataSelFlgSet(DDMContext* ctx, SigDispTmp* buf, const SelectObj* sel, int flag) {
  if (!buf) return 1;
  ForEachSelString(ctx, sel, false, [&](const SelectGrpData& e, NetGrpData*, SigStringData*) {
    const int32_t c = e.pointIndex;
    for (int32_t i = 0; i < buf->count; ++i) {
      SigPlaceTmpItem& item = buf->items[i];
      if (item.type != kPlaceItemLine || !OfString(item, e)) continue;
      auto arcBeside = [&](int32_t k) {
        if (k >= 0 && k < buf->count && OfString(buf->items[k], e) && IsArc(buf->items[k]))
          SetFlag(buf->items[k], kPlaceItemSelected, flag);
      };
      if (int32_t(item.sourcePoint) == c - 1) {
        SetFlag(item, kPlaceItemSelected, flag);
        if (c > 0) arcBeside(i - 1);
      }
      if (int32_t(item.sourcePoint) == c) {
        SetFlag(item, kPlaceItemSelected, flag);
        arcBeside(i + 1);
      }
    }
  });
  return 1;
}

double DDM_SigLine_GetDistTmpData(DDMContext*, const SigDispTmp* buf) {
  double total = 0;
  for (int32_t i = 0; buf && i < buf->count; ++i) {
    const SigPlaceTmpItem& item = buf->items[i];
    const auto& l = item.u.line;
    if (item.type == kPlaceItemLine || item.type == kPlaceItemRats)
      total += Distance_Pnt_to_Pnt(l.x1, l.y1, l.x2, l.y2);
    else if (IsArc(item))
      total += GetArcDistance2(l.x1, l.y1, l.x2, l.y2, item.type == kPlaceItemArcCw ? 1 : 0, item.u.arc.cx,
                               item.u.arc.cy, item.u.arc.radius);
  }
  return total;
}
