// The VIA and pin pass of a plot file (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The pens of figure VIAs, pins and signal VIAs are kept in the pass's
//     own lists (sorted by x, entries of equal x in design order); the
//     design's records are never written.
// (2) The overlap check looks at every entry of equal x in both lists (found
//     by binary search), so coincident pads anywhere in a list are found.
// (3) The dummy VIAs already reported are a set of VIA numbers of any size:
//     VIA numbers of defined VIAs start at 1024.
// (4) The plot file is closed on every path: after a failed write it is
//     closed already, after a summary line that cannot be written it is
//     closed here.
// (5) A pad is a flash whatever its base size's use says, and the Gerber
//     output flashes it so. A size marked for lines only takes no flash pen
//     (the pen page refuses one), so its pads are plotted with its line pen
//     rather than left out of every plot; a size that takes a flash pen and
//     has none is still left out and reported.
#include "editor/plot/hp_vias.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <utility>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "editor/plot/gb_pass.h"
#include "editor/plot/hp_draw.h"
#include "editor/plot/hp_marks.h"
#include "editor/plot/hp_text_vias.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"

namespace {

constexpr uint16_t kDummyVia = 0x400;

std::function<int(HpRunState&, PlotParam*, PlotCountTbl*)>& Hook() {
  static std::function<int(HpRunState&, PlotParam*, PlotCountTbl*)> hook;
  return hook;
}

// The summary lines of one source (VIA number, base size, line end).
struct Source {
  const char* noPen;
  const char* dummy;
  const char* noDcode;
};
constexpr Source kFigSource{
    "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はペン番号未設定の為、ＨＰ出力しませんでした。[ＶＩＡ]%s",
    "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はダミーＶＩＡの為、ＨＰ出力しませんでした。[ＶＩＡ]%s",
    "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ作成では出力されません。[ＶＩＡ]%s"};
constexpr Source kPinSource{
    "ＶＩＡ[%ld](基準サイズ[%ld]番)はペン番号未設定の為、ＨＰ出力しませんでした。[部品ピン]%s",
    "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はダミーＶＩＡの為、ＨＰ出力しませんでした。[部品ピン]%s",
    "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ作成では出力されません。[部品ピン]%s"};
constexpr Source kSigSource{
    "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はペン番号未設定の為、ＨＰ出力しませんでした。[信号ＶＩＡ]%s",
    "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はダミーＶＩＡの為、ＨＰ出力しませんでした。[信号ＶＩＡ]%s",
    "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ作成では出力しません。[信号ＶＩＡ]%s"};

// The pen rule of one source, with its once-reporting.
class PenRule {
 public:
  PenRule(const HpViaSizes& sizes, const Source& source) : sizes_(sizes), src_(source) {}

  // The pen of VIA viaNo on the level into *pen (0: not plotted); false when
  // a summary line could not be written.
  bool Pen(HpRunState& run, int32_t viaNo, int16_t level, int32_t* pen) {
    *pen = 0;
    const int32_t s = sizes_.BaseSize(viaNo, 0, level);
    if (s == 0) return true;
    const PlotSizeRow& row = sizes_.Size(s);
    const int32_t padPen = sizes_.PadPen(s);  // see note (5)
    OutRunState& o = run;
    if (padPen == 0) {
      o.gbWarn |= 1;
      return !penOnce_.Report(viaNo) || Line(run, src_.noPen, viaNo, s);
    }
    if (sizes_.Dummy(viaNo)) {
      o.gbWarn |= 8;
      return !dummyOnce_.insert(viaNo).second || Line(run, src_.dummy, viaNo, s);
    }
    bool ok = true;
    if (row.dcode == 0) {
      o.gbWarn |= 0x10;
      ok = !dcodeOnce_.Report(viaNo) || Line(run, src_.noDcode, viaNo, s);
    }
    *pen = padPen;
    HpPenListAdd(run, static_cast<int16_t>(padPen));
    return ok;
  }

 private:
  static bool Line(HpRunState& run, const char* format, int32_t viaNo, int32_t s) {
    return OutSummaryAppend(run, OutFormat(format, static_cast<long>(viaNo), static_cast<long>(s), run.outEol), 1) != 0;
  }

  const HpViaSizes& sizes_;
  const Source& src_;
  GbReportedList penOnce_, dcodeOnce_;
  std::set<int32_t> dummyOnce_;  // see note (3)
};

bool ByX(const HpViaEntry& a, const HpViaEntry& b) { return a.x < b.x; }

enum class Drawn { kOk, kWriteFailed, kLineFailed };

class ViaPass {
 public:
  ViaPass(HpRunState& run, PlotParam* p, DDMContext* ctx) : p_(p), ctx_(ctx), sizes_(run, p, ctx) {}

  const HpViaSizes& Sizes() const { return sizes_; }

  int PensFig(HpRunState& run, int32_t* count) {
    PenRule rule(sizes_, kFigSource);
    for (DataPH* h : GbPagesOfKind(kKindFigVias)) {
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
      for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i) {
        const QNFigRec& v = recs[i];
        if (FigIsDeleted(v)) continue;
        int32_t pen = 0;
        if (!rule.Pen(run, v.tableNo, sizes_.ViaLevel(), &pen)) return 0;
        if (pen == 0) continue;
        figPin_.push_back({0, v.tableNo, v.p.pos.x, v.p.pos.y, pen, 0});
        ++*count;
      }
    }
    return 1;
  }

  int PensPin(HpRunState& run, int32_t* count) {
    PenRule rule(sizes_, kPinSource);
    const GbPagesByOwner pinPages(kKindPartPins);
    for (const GbPart& part : GbLiveParts()) {
      const int16_t side = part.Mirrored() ? 2 : 1;
      for (DataPH* h : pinPages.Of(part.partKey)) {
        const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
        for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i) {
          const QNFigRec& v = recs[i];
          if (v.status & kPdpDeleted) continue;
          int32_t pen = 0;
          if (!rule.Pen(run, v.tableNo, Level(side, v.tableNo), &pen)) return 0;
          if (pen == 0) continue;
          pins_.push_back({side, v.tableNo, v.p.pos.x, v.p.pos.y, pen, 0});
          ++*count;
        }
      }
    }
    return 1;
  }

  // The signal VIAs of every net with their pens; those without are left
  // out.
  int ListSig(HpRunState& run) {
    if (!ctx_) return 1;
    DDMLHead* list = nullptr;
    SelCondition* cond = DDM_CleateSelCondition(ctx_, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0);
    if (SelectObj* nets = cond ? DDM_GetNetGroups(ctx_, cond) : nullptr) {
      list = DDM_SigToDDMV(ctx_, nets);
      DDM_SelectObjFree(ctx_, nets);
    }
    if (cond) DDM_DelSelCondition(ctx_, cond);
    PenRule rule(sizes_, kSigSource);
    int ok = 1;
    for (int32_t i = 0, n = DDM_GetDDMLDataNum(list); i < n && ok; ++i) {
      const QNFigRec& v = DDML_Records(list)[i].fig;
      if (static_cast<int32_t>(v.status) < 0) continue;
      int32_t pen = 0;
      if (!rule.Pen(run, v.tableNo, sizes_.ViaLevel(), &pen))
        ok = 0;
      else if (pen != 0) sig_.push_back({0, v.tableNo, v.p.pos.x, v.p.pos.y, pen, 0});
    }
    MemFree(nullptr, list, nullptr);
    std::stable_sort(sig_.begin(), sig_.end(), ByX);
    return ok;
  }

  // The overlap list: figure VIAs, then pins, then the special texts, by x.
  void MakeOverlapList(HpViaList texts) {
    figPin_.insert(figPin_.end(), pins_.begin(), pins_.end());
    pins_.clear();
    std::stable_sort(figPin_.begin(), figPin_.end(), ByX);
    if (!texts.empty()) HpTextViaAppend(&figPin_, std::move(texts));
  }

  Drawn DrawFigPin(HpRunState& run, OutHandle h, PlotCountTbl* counts) { return Draw(run, h, counts, &figPin_, false); }
  Drawn DrawSig(HpRunState& run, OutHandle h, PlotCountTbl* counts) { return Draw(run, h, counts, &sig_, true); }

 private:
  int16_t Level(int16_t side, int32_t viaNo) const {
    const int16_t level = sizes_.ViaLevel();
    return side == 2 && viaNo < kHpOwnLevelViaFrom ? sizes_.SwapOf(level) : level;
  }

  Drawn Draw(HpRunState& run, OutHandle h, PlotCountTbl* counts, HpViaList* list, bool sig) {
    HpRunState& r = run;
    for (HpViaEntry& e : *list) {
      if (e.pen == 0 || e.pen != r.hpPen) continue;
      const int16_t level = sig ? sizes_.ViaLevel() : Level(e.side, e.viaNo);
      const int32_t size = sizes_.BaseSize(e.viaNo, sig ? 0 : e.viaKind, level);
      HpSizeSelect(run, p_->sizeTbl, size);
      const int ok = r.hpHalfX < 5 ? HpViaDrawTiny(run, h, nullptr, p_->cur, e.x, e.y)
                                   : HpViaDrawMark(run, h, nullptr, p_, e.x, e.y, size);
      if (!ok) return Drawn::kWriteFailed;
      HpCountAdd(run, counts, size, 1);
      e.pen = 0;
      if (p_->cur.viaOverlapCheck == 1 && !OverlapCheck(run, e)) return Drawn::kLineFailed;
    }
    return Drawn::kOk;
  }

  static double Mm(int32_t v, int32_t origin) { return (static_cast<double>(v) - origin) / kUnitsPerMm; }

  bool Scan(HpRunState& run, HpViaList& list, const HpViaEntry& drawn, int* n) {
    const HpRunState& r = run;
    OutRunState& o = run;
    const auto range = std::equal_range(list.begin(), list.end(), drawn, ByX);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->pen == 0 || it->y != drawn.y) continue;
      if (it->viaNo == drawn.viaNo) {
        ++*n;
        it->pen = 0;
        continue;
      }
      o.gbWarn |= 4;
      if (!OutSummaryAppend(run,
                            OutFormat("ﾜｰﾆﾝｸﾞ:( %lf, %lf )にVIA[%d]とVIA[%d]が重なっています。＜両方出力＞ %s",
                                      Mm(drawn.x, r.hpOriginX), Mm(drawn.y, r.hpOriginY), static_cast<int>(drawn.viaNo),
                                      static_cast<int>(it->viaNo), o.outEol),
                            1))
        return false;
    }
    return true;
  }

  bool OverlapCheck(HpRunState& run, const HpViaEntry& drawn) {
    int n = 1;
    if (!Scan(run, figPin_, drawn, &n) || !Scan(run, sig_, drawn, &n)) return false;
    if (n <= 1) return true;
    const HpRunState& r = run;
    OutRunState& o = run;
    o.gbWarn |= 4;
    return OutSummaryAppend(run,
                            OutFormat("ﾜｰﾆﾝｸﾞ:( %lf, %lf )にVIA[%d]が[%d]個重なっています。＜1個のみ出力＞ %s",
                                      Mm(drawn.x, r.hpOriginX), Mm(drawn.y, r.hpOriginY), static_cast<int>(drawn.viaNo),
                                      n, o.outEol),
                            1) != 0;
  }

  PlotParam* p_;
  DDMContext* ctx_;
  HpViaSizes sizes_;
  HpViaList figPin_, pins_, sig_;
};

}  // namespace

HpViaSizes::HpViaSizes(HpRunState& run, const PlotParam* p, DDMContext* ctx)
    : p_(p), viaLevel_(p->files[run.gbFileIndex].viaLevel) {
  if (!ctx) return;
  void* defVias = DDM_Open_DefViaTable(ctx);
  if (defVias && TDV_Get_DefViaTbl_UseNum(defVias) > 0) defVias_ = defVias;
  if (void* vias = DDM_Open_ViaTable(ctx)) layers_ = TVT_Get_TvtViaLayerTbl(vias);
}

int32_t HpViaSizes::LayerOf(int16_t level) const {
  const GbLevelTbl* t = p_->levelTbl;
  return t && level >= 0 && level <= t->count ? t->rows[level].viaLayerIdx : 0;
}

int16_t HpViaSizes::SwapOf(int16_t level) const {
  const GbLevelTbl* t = p_->levelTbl;
  return t && level >= 0 && level <= t->count && t->rows[level].swapLevel != 0 ? t->rows[level].swapLevel : level;
}

int32_t HpViaSizes::DefLayerOf(int16_t level) const {
  const int32_t layer = LayerOf(level);
  if (!defVias_ || !layers_ || layer < 0 || layer >= kViaLayerRows) return 0;
  return layers_[layer].defViaLevel;
}

bool HpViaSizes::Negative(int16_t level) const {
  const GbLevelTbl* t = p_->levelTbl;
  return t && level >= 0 && level <= t->count && (t->rows[level].modeWord & 3) != 0;
}

int32_t HpViaSizes::BaseSize(int32_t n, int32_t viaKind, int16_t level) const {
  const int32_t layer = LayerOf(level);
  if (layer <= 0 || layer >= kViaLayerRows || n < 0) return 0;
  if (viaKind == 0) {
    const GbViaTbl* v = p_->viaTbl;
    return v && n <= v->count ? v->rows[n].aptNo[layer] : 0;
  }
  if (!defVias_) return 0;
  const int padKind = (viaKind == 1 ? 0 : 1) + (Negative(level) ? 2 : 0);
  return TDV_GetAptNo(TDV_Get_DefViaTblRec(defVias_, n), DefLayerOf(level), padKind);
}

bool HpViaSizes::Dummy(int32_t viaNo) const {
  const GbViaTbl* v = p_->viaTbl;
  return v && viaNo >= 0 && viaNo <= v->count && (v->rows[viaNo].setMode & kDummyVia) != 0;
}

const PlotSizeRow& HpViaSizes::Size(int32_t sizeNo) const {
  static const PlotSizeRow kBlank{};
  const PlotSizeTbl* t = p_->sizeTbl;
  return t && sizeNo >= 0 && sizeNo <= t->count ? t->rows[sizeNo] : kBlank;
}

int32_t HpViaSizes::PadPen(int32_t sizeNo) const {
  const PlotSizeRow& row = Size(sizeNo);
  if (row.flashPen != 0 || (row.flags & 3) != 0) return row.flashPen;
  return row.linePen;
}

void HpViaOutTest_SetHook(std::function<int(HpRunState&, PlotParam*, PlotCountTbl*)> hook) { Hook() = std::move(hook); }

int HpViaOut(HpRunState& run, PlotParam* p, PlotCountTbl* counts) {
  if (Hook()) return Hook()(run, p, counts);
  OutRunState& o = run;
  HpRunState& r = run;
  const int16_t viaLevel = p->files[o.gbFileIndex].viaLevel;
  if (viaLevel == 0) return 1;
  GbDesign design;
  ViaPass pass(run, p, design.ctx());
  if (pass.Sizes().LayerOf(viaLevel) == 0) {
    o.gbWarn |= 0x200;
    return OutSummaryAppend(
        run,
        OutFormat("ＶＩＡ出力レベル[%ld]番はＶＩＡレイヤーではありません。ＶＩＡ出力しません。[ＶＩＡ]\n",
                  static_cast<long>(viaLevel)),
        1);
  }
  r.hpPenList.clear();
  int32_t count = 0, t = 0;
  HpViaList texts;
  if (!pass.PensFig(run, &count) || !pass.ListSig(run) || !pass.PensPin(run, &count) ||
      !HpTextViaPensFig(run, p, pass.Sizes(), &texts, &t) || !HpTextViaPensPart(run, p, pass.Sizes(), &texts, &t))
    return 0;
  HpPenListSort(run);
  if (count + t != 0) pass.MakeOverlapList(std::move(texts));

  const OutHandle h = OutCreateFile(nullptr, p->files[o.gbFileIndex].path, OutAccess::kWrite, OutDisposition::kOpenAlways);
  if (h == kOutNoFile) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_HP_FILE_OPEN_CAP));
    return 0;
  }
  OutBufferBegin(run, h);  // flushed when the file is closed
  Drawn drawn = Drawn::kOk;
  for (const int16_t pen : r.hpPenList) {
    if (pen != r.hpPen) {
      r.hpPen = pen;
      if (!HpWrite(run, h, nullptr, p->cur, "PA0,0;SP0;SP" + std::to_string(pen) + ";")) {
        drawn = Drawn::kWriteFailed;
        break;
      }
    }
    drawn = pass.DrawFigPin(run, h, counts);
    if (drawn == Drawn::kOk) drawn = pass.DrawSig(run, h, counts);
    if (drawn != Drawn::kOk || o.gbError != 0) break;
  }
  if (drawn != Drawn::kWriteFailed && !OutCloseFile(run, nullptr, h, 1)) {  // see note (4)
    o.gbError |= kGbErrClose;
    return 0;
  }
  return drawn == Drawn::kOk && o.gbError == 0 ? 1 : 0;
}
