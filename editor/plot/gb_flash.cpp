// The via pass of the Gerber output: the pads of figure vias, of the pins of
// placed parts and of signal vias on the file's via output level, one flash
// each, with the warnings about pads on one point.
//
// NOTES ON THE DESIGN
//
// (1) The pre-passes collect the pads to flash with their D-codes directly
//     into two lists sorted by x (figure vias and pins; signal vias); the
//     design's records are never written.
// (2) The overlap check looks at every entry of equal x in both lists (found
//     by binary search), so coincident pads anywhere in a list are found.
#include <algorithm>
#include <set>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/db/figures/line_list.h"
#include "core/tables/hole_table.h"
#include "editor/plot/gb_figure_walk.h"
#include "editor/plot/gb_pass.h"
#include "editor/plot/gb_passes.h"
#include "editor/plot/out_run_state.h"
#include "core/db/figures/record_pages.h"

namespace {

constexpr int32_t kOwnLevelViaFrom = 1024;  // pins from this via number use the output level itself
constexpr uint16_t kDummyVia = 0x400;

enum : int16_t { kFromFigure = 0, kFromPin = 1, kFromMirroredPin = 2, kFromSignal = 3 };

// The dummy line takes the via number, the base size and the line end, in that order.
struct Source {
  GbFamily family;
  const char* dummyLine;
};

// Indexed by the source argument of Decide: 0 figure vias, 1 part pins, 2 signal vias. This is not
// the kind of a Pad, where a signal via is 3.
const Source kSources[] = {
    {{"自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが自動になっています。[ＶＩＡ]%s",
      "ＶＩＡ番号[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[ＶＩＡ]%s"},
     "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はダミーＶＩＡの為、ＧＢ出力しませんでした。[ＶＩＡ]%s"},
    {{"自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが自動になっています。[部品ピン]%s",
      "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[部品ピン]%s"},
     "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はダミーＶＩＡの為、ＧＢ出力しませんでした。[部品ピン]%s"},
    {{"自動ＤコードはＯＦＦですが、基準サイズ[%ld]番のＤコードが自動になっています。[信号ＶＩＡ]%s",
      "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はＤコード未設定の為、ＧＢ出力しませんでした。[信号ＶＩＡ]%s"},
     "ＶＩＡ[%ld]番(基準サイズ[%ld]番)はダミーＶＩＡの為、ＧＢ出力しませんでした。[信号ＶＩＡ]%s"},
};

// A pad enters a list with a nonzero D-code. During output, 0 marks a pad that an equal pad on the
// same point already covers.
struct Pad {
  int16_t kind;
  int32_t viaNo;
  int32_t x, y;
  int16_t dcode;
};

// Compares x alone, so that equal_range in Scan yields every pad of one x; y is tested there.
bool ByX(const Pad& a, const Pad& b) { return a.x < b.x; }

// Decide gathers the pads, SortLists orders them once the gathering is done, and Flashes then
// writes those of the current D-code. Sorting must come between, because the overlap check
// searches by x.
class ViaPass {
 public:
  ViaPass(OutRunState& run, GbOutParam* p, DDMContext* ctx)
      : run_(run), p_(p), ctx_(ctx), viaLevel_(p->files[run.gbFileIndex].viaLevel) {}

  // A mirrored pin with via number 1023 takes the swapped level, one with 1024 the output level.
  int16_t Level(const Pad& pad) const {
    return pad.kind == kFromMirroredPin && pad.viaNo < kOwnLevelViaFrom ? GbSwapLevel(p_, viaLevel_) : viaLevel_;
  }
  // Both tables are indexed up to and including count. The answer 0 stands for no size, whether a
  // table is absent, a number is out of range or the row holds 0.
  int32_t BaseSize(int32_t viaNo, int16_t level) const {
    if (!p_->viaTbl || !p_->levelTbl || viaNo < 0 || viaNo > p_->viaTbl->count || level < 0 ||
        level > p_->levelTbl->count)
      return 0;
    const int32_t layer = p_->levelTbl->rows[level].viaLayerIdx;
    return layer < 0 || layer > 128 ? 0 : p_->viaTbl->rows[viaNo].aptNo[layer];
  }
  // Kind 6 is the answer whenever no hole row can be found; otherwise it is the low byte of the
  // row's type.
  int HoleKind(int32_t viaNo) const {
    if (!ctx_ || !p_->viaTbl || viaNo < 0 || viaNo > p_->viaTbl->count) return 6;
    const int32_t drill = p_->viaTbl->rows[viaNo].drlNo;
    const HoleTblRec* row = drill >= 1 && drill <= THL_Get_HoleTbl_UseNum(ctx_) ? THL_Get_HoleTblRec(ctx_, drill) : nullptr;
    return row ? (row->type & 0xFF) : 6;
  }

  // The pre-pass of one pad: 0 stops the run.
  int Decide(Pad pad, int source, std::vector<Pad>* into) {
    // A via without a base size on its level is dropped silently, before any D-code is asked for.
    const int32_t apt = BaseSize(pad.viaNo, Level(pad));
    if (apt == 0) return 1;
    int16_t d = 0;
    // Only kStop ends the run here; a failed append goes on to the test of d.
    if (GbElementDcode(run_, p_, apt, pad.viaNo, kSources[source].family, &reported_[source], &d) ==
        GbDcodeOutcome::kStop)
      return 0;
    if (d == 0) return 1;
    // The row can be read without a further check: a nonzero base size has already shown that the
    // via table exists and the number is in range.
    if (p_->viaTbl->rows[pad.viaNo].setMode & kDummyVia) {
      // Each dummy via number is reported once per source, and no dummy reaches the lists or the
      // D-code list.
      if (!dummyReported_[source].insert(pad.viaNo).second) return 1;
      run_.gbWarn |= 8;
      return OutSummaryAppend(run_, OutFormat(kSources[source].dummyLine, long(pad.viaNo), long(apt), run_.outEol), 0);
    }
    pad.dcode = d;
    GbDcodeList_Add(run_, d);
    into->push_back(pad);
    return 1;
  }

  int Figures() {
    for (DataPH* h : GbPagesOfKind(kKindFigVias)) {
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
      for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i)
        if (!FigIsDeleted(recs[i]) &&
            !Decide({kFromFigure, recs[i].tableNo, recs[i].p.pos.x, recs[i].p.pos.y, 0}, 0, &figPin_))
          return 0;
    }
    return 1;
  }
  // Pins go into the same list as figure vias but carry their part's mirroring in kind, which
  // Level needs later.
  int Pins() {
    const GbPagesByOwner pinPages(kKindPartPins);
    for (const GbPart& part : GbLiveParts())
      for (DataPH* h : pinPages.Of(part.partKey)) {
        const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
        const int16_t kind = part.Mirrored() ? kFromMirroredPin : kFromPin;
        for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i)
          if (!(recs[i].status & kPdpDeleted) &&
              !Decide({kind, recs[i].tableNo, recs[i].p.pos.x, recs[i].p.pos.y, 0}, 1, &figPin_))
            return 0;
      }
    return 1;
  }
  int Signals() {
    const DDMLHead* list = GbSignalVias(run_, ctx_);
    for (int32_t i = 0, n = DDM_GetDDMLDataNum(list); i < n; ++i) {
      const QNFigRec& v = DDML_Records(list)[i].fig;
      if (int32_t(v.status) < 0) continue;
      if (!Decide({kFromSignal, v.tableNo, v.p.pos.x, v.p.pos.y, 0}, 2, &sig_)) return 0;
    }
    return 1;
  }
  // The stable sort keeps pads of equal x in the order they were collected, and that decides which
  // of several equal pads is flashed.
  void SortLists() {
    std::stable_sort(figPin_.begin(), figPin_.end(), ByX);
    std::stable_sort(sig_.begin(), sig_.end(), ByX);
  }

  // One call writes the pads of gbCurDcode alone, so each D-code needs its own call.
  int Flashes(const GbWriter& w, std::vector<Pad>& list) {
    OutRunState& r = run_;
    for (Pad& pad : list) {
      if (pad.dcode == 0 || pad.dcode != r.gbCurDcode) continue;
      if (!w.At(w.codes->flash, pad.x, pad.y)) return 0;
      const int16_t level = pad.kind == kFromSignal ? viaLevel_ : Level(pad);
      w.Use(BaseSize(pad.viaNo, level), HoleKind(pad.viaNo), 1);
      // The overlap check runs only in panel column 0, row 0, which keeps its warnings from
      // repeating for every panel cell. The zeros set by Scan stay in the lists, so cells written
      // afterwards leave out the same duplicates.
      if (r.panelColumn != 0 || r.panelRow != 0) continue;
      const int16_t kept = pad.dcode;
      // The pad is cleared during the check so that Scan does not count it against itself, then
      // restored so that it is flashed again in other panel cells.
      pad.dcode = 0;
      const int ok = p_->cur.viaOverlapCheck != 1 || OverlapCheck(kept, pad);
      pad.dcode = kept;
      if (!ok) return 0;
    }
    return 1;
  }

  std::vector<Pad> figPin_, sig_;

 private:
  int Scan(std::vector<Pad>& list, const Pad& flashed, int* counter) {
    OutRunState& r = run_;
    // Needs the list sorted by x. Clearing D-codes inside the range leaves the order intact, since
    // x does not change.
    auto range = std::equal_range(list.begin(), list.end(), flashed, ByX);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->dcode == 0 || it->y != flashed.y) continue;
      // An equal pad with the same D-code is counted and cleared, so the loop in Flashes passes
      // over it. One with a different D-code stays, and both are output with a warning.
      if (it->dcode == r.gbCurDcode) {
        ++*counter;
        it->dcode = 0;
        continue;
      }
      r.gbWarn |= 4;
      if (!OutSummaryAppend(
              run_,
              OutFormat("ﾜｰﾆﾝｸﾞ:( %lf, %lf )にDｺｰﾄﾞが異なるVIA[%d]とVIA[%d]が重なっています。＜両方出力＞%s",
                        (flashed.x - r.gbRepeatOriginX) / kUnitsPerMm, (flashed.y - r.gbRepeatOriginY) / kUnitsPerMm,
                        int(flashed.viaNo), int(it->viaNo), r.outEol),
              0))
        return 0;
    }
    return 1;
  }
  int OverlapCheck(int16_t dcode, const Pad& flashed) {
    OutRunState& r = run_;
    // Starts at 1 for the flashed pad itself. With one twin in figPin_ and another in sig_ it goes
    // from 1 to 3, and a single message reports 3 vias for one flash.
    int counter = 1;
    if (!Scan(figPin_, flashed, &counter) || !Scan(sig_, flashed, &counter)) return 0;
    if (counter <= 1) return 1;
    r.gbWarn |= 4;
    return OutSummaryAppend(
        run_,
        OutFormat("ﾜｰﾆﾝｸﾞ:( %lf, %lf )にDｺｰﾄﾞ[%d]のVIAが[%d]個重なっています。＜1個のみ出力＞%s",
                  (flashed.x - r.gbRepeatOriginX) / kUnitsPerMm, (flashed.y - r.gbRepeatOriginY) / kUnitsPerMm,
                  std::abs(int(dcode)), counter, r.outEol),
        0);
  }

  OutRunState& run_;
  GbOutParam* p_;
  DDMContext* ctx_;
  int16_t viaLevel_;
  GbReportedList reported_[3];
  std::set<int32_t> dummyReported_[3];
};

}  // namespace

int GbOutVias(OutRunState& r, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) {
  if (const int answer = GbPassTest_Answer(1, r, p, codes, use); answer >= 0) return answer;
  const int16_t viaLevel = p->files[r.gbFileIndex].viaLevel;
  // Level 0 means the file has no via output, which is a success without any message.
  if (viaLevel == 0) return 1;
  const bool viaLayer = p->levelTbl && viaLevel > 0 && viaLevel <= p->levelTbl->count &&
                        p->levelTbl->rows[viaLevel].viaLayerIdx != 0;
  if (!viaLayer) {
    r.gbWarn |= 0x200;
    return OutSummaryAppend(
        r,
        OutFormat("ＶＩＡ出力レベル[%ld]番はＶＩＡレイヤーではありません。ＶＩＡ出力しません。[ＶＩＡ]\n",
                  long(viaLevel)),
        0);
  }
  GbDesign design;
  // The steps below hold references to pass, so it must live until GbRunPass returns.
  ViaPass pass(r, p, design.ctx());
  GbDcodeList_Clear(r);
  // SortLists comes last among the pre-passes because it needs both lists complete.
  return GbRunPass(r, p, codes, use, design.ctx(),
                   {[&] { return pass.Figures(); }, [&] { return pass.Signals(); }, [&] { return pass.Pins(); },
                    [&] { return pass.SortLists(), 1; }},
                   {[&](const GbWriter& w) { return pass.Flashes(w, pass.figPin_); },
                    [&](const GbWriter& w) { return pass.Flashes(w, pass.sig_); }});
}
