// The via-number computation shared by every via-number function: span,
// drill and pad words of a via or pin of a defined via, then the generated
// row that holds them.
//
// NOTES ON THE DESIGN
//
// (1) Deterministic: levels are visited in number order, drill candidates in
//     their order, rows are searched from 1024 up, and only integers are
//     used, so every member of a concurrent design derives the same rows
//     from the same data without being told.
// (2) The engine holds via numbers, not row addresses: adding a row grows
//     the via page, which then moves. The starting row, the defined via and
//     the via layers are copied before anything is added.
// (3) Numbers from files are checked: a via number no row holds reads as an
//     empty row (no defined via, no pads, no drill), a defined-via number no
//     row holds as the empty defined via, a drill no hole row holds as no
//     hole.
// (4) A rats level's pad is the fixed connected word of the first usable
//     land aperture; with no such aperture the word gets aperture 0 rather
//     than an all-ones aperture number.
// (5) The line test is asked at most once per level and skip-marked flag:
//     the span and the pads ask the same question.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/pages/text_checks.h"
#include "core/nets/sig_line_near.h"
#include "core/tables/aperture_table.h"
#include "core/tables/aperture_table_internal.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/via_number_engine_internal.h"
#include "core/tables/via_table_internal.h"

namespace {

// Null until TVT_SetViaPlaneTest installs one; until then Plane answers false and no level is
// connected through a plane.
ViaPlaneTest g_planeTest = nullptr;

constexpr uint32_t kLevelSelectedBit = 0x4000000;

// One level's fields, copied out of the level table by Load. negative is set by either of the two
// low flag bits.
struct LevelInfo {
  int16_t number;
  int16_t layer;
  int32_t viaLayer;
  bool rats;
  bool negative;
  uint32_t status;
};

bool Fixed(uint32_t w) { return (w & kViaAptFixed) != 0; }

// One engine works through one job. Load copies the tables, Span gathers the connected layers into
// low_ to high_, Drill picks a hole for them and leaves its limits, the loop in Run writes the pad
// words, and FindOrAdd turns the words into a via number. Each step reads what earlier ones left,
// so the order matters. The words are changed in place in the job, and a run that fails midway can
// leave them partly changed.
class Engine {
 public:
  Engine(DDMContext* ctx, ViaJob& job) : ctx_(ctx), job_(job) {}

  ViaJobResult Run() {
    ViaJobResult out;
    if (!Load()) return out;
    uint32_t* w = job_.words;
    // Comes before any word changes, so a forced level without a physical layer or a usable via
    // layer ends the run with the job untouched.
    for (int i = 0; job_.forcedBothRequired && i < job_.forcedCount; ++i) {
      const LevelInfo* lv = Find(job_.forced[i]);
      if (!lv || lv->layer < 1 || lv->viaLayer < 1 || lv->viaLayer >= kViaLayerRows) return out;
    }
    if (job_.padRule == ViaPadRule::kGiven) return FindOrAdd(job_.drill);
    if (job_.padRule == ViaPadRule::kRefreshOnly) {
      RefreshAll();
      return FindOrAdd(job_.drill);
    }
    // Must precede Span, because the words written here are fixed: with a nonzero inner mode they
    // get kind 4 and widen the span, with mode 0 they get kind 3 and do not.
    if (job_.inner) {
      int r = InnerConnect();
      if (r < 1) return Fail(r);
    }
    Span();
    if (!Drill(&out.result)) return out;
    bool anySet = false;
    uint32_t forcedWord[kViaLayerRows];
    bool forcedSet[kViaLayerRows] = {};
    // Several levels may share a via layer and so write the same word; a later level starts from
    // what an earlier one left.
    for (const LevelInfo& lv : levels_) {
      if (lv.layer < 1 || lv.viaLayer < 1 || lv.viaLayer >= kViaLayerRows) continue;
      int32_t v = lv.viaLayer;
      // Handled ahead of the hole test, so a rats level gets its pad even outside the hole's
      // limits.
      if (lv.rats) {
        w[v] = TVT_MakeAptNo(1, 2, ratsAperture_);
        anySet = true;
        continue;
      }
      // Clears fixed words too: a layer outside the hole's limits, or other than the single layer,
      // has no pad.
      if (!Inside(lv.layer) || (singleLayer_ > 0 && lv.layer != singleLayer_)) {
        w[v] = 0;
        continue;
      }
      int e = viaLayers_[v].defViaLevel;
      if (e < 1 || e >= kDefViaLevels) continue;
      int u = 0, c = 1;
      if (singleLayer_ == 0) Kinds(lv, e, &u, &c);
      if (job_.handLayer == v) {
        // Pad still runs after this. It keeps the kind if handFixed marked the word fixed;
        // otherwise its line and plane tests decide again.
        int r = HandRule(lv, e, u, c);
        if (r < 1) return Fail(r);
      }
      int r = Pad(lv, e, u, c, forcedWord, forcedSet);
      if (r < 1) return Fail(r);
      anySet = true;
    }
    // Put back last, since another level on the same via layer may have replaced the word: with
    // levels 3 and 7 sharing one and only 3 forced, 7 could leave it unconnected.
    for (int v = 1; v < kViaLayerRows; ++v)
      if (forcedSet[v]) w[v] = forcedWord[v];
    if (!anySet) return out;
    return FindOrAdd(drill_);
  }

 private:
  bool Load() {
    DataPH* levels = DDM_Open_LevelTable(ctx_);
    void* vt = DDM_Open_ViaTable(ctx_);
    defVias_ = DDM_Open_DefViaTable(ctx_);
    if (!vt || !defVias_) return false;
    std::memcpy(viaLayers_, TVT_Get_TvtViaLayerTbl(vt), sizeof viaLayers_);
    def_ = *TDV_Get_DefViaTblRec(defVias_, job_.d);
    if (job_.d < 1 || def_.number != job_.d) std::memset(&def_, 0, sizeof def_);
    int32_t held = 0;
    TLV_LevelRows(levels, &held);
    // Without a level table n is 0 and Load still succeeds: jobs whose words are given can do
    // without levels, the others end with no via number.
    int32_t n = levels ? std::min(TLV_Get_Level_UseNum(levels), held) : 0;
    for (int32_t k = 1; k <= n && k <= INT16_MAX; ++k) {
      LevelRec rec;
      if (!TLV_Get_LevTblRec(levels, int16_t(k), &rec)) continue;
      levels_.push_back(LevelInfo{int16_t(k), rec.layer, rec.viaLayerIdx, (rec.levelCode & 0xF) == kLevDataTypeRats,
                                  (rec.flags & 3) != 0, rec.status});
    }
    int32_t rats = DDM_Tsz_Use1stIdx2(ctx_);
    ratsAperture_ = rats < 1 ? 0 : uint32_t(rats);
    // Two entries per level, for mode 0 and for other modes; -1 means not asked yet.
    lineCache_.assign(levels_.size() * 2, -1);
    return true;
  }

  // kind counts from 0 here but from 1 in an aperture word, where 0 means no pad: word kind 4
  // reads pad 3.
  int32_t Apt(int e, int kind) const { return TDV_GetAptNo(&def_, e, kind); }

  // Picks the unconnected (u) and connected (c) pads. A negative level whose defined-via level has
  // a name takes pads 2 and 3, word kinds 3 and 4; other levels take 0 and 1, word kinds 1 and 2.
  void Kinds(const LevelInfo& lv, int e, int* u, int* c) const {
    bool named = lv.negative && Moji_DispStrCheck(TDV_Get_DefViaLevName(defVias_, e)) != 0;
    *u = named ? 2 : 0;
    *c = named ? 3 : 1;
  }

  bool Line(const LevelInfo& lv, int32_t mode) {
    // lv must be an element of levels_ itself, not a copy, as its address gives the slot: element
    // 5 with mode 1 uses slot 11.
    size_t slot = size_t(&lv - levels_.data()) * 2 + (mode ? 1 : 0);
    if (lineCache_[slot] < 0)
      lineCache_[slot] = DDM_SigDataExistCheck_SigLine(ctx_, job_.netNo, job_.x, job_.y, lv.number, mode) ? 1 : 0;
    return lineCache_[slot] == 1;
  }
  bool Plane(const LevelInfo& lv, int32_t mode) const {
    return g_planeTest && g_planeTest(ctx_, job_.netNo, job_.x, job_.y, lv.number, mode) != 0;
  }
  bool IsForced(int16_t level) const {
    for (int i = 0; i < job_.forcedCount; ++i)
      if (job_.forced[i] == level) return true;
    return false;
  }

  void Add(int32_t layer) {
    // Two zeros stand for an empty span, so the first layer sets both ends; a plain minimum would
    // stay 0. Layers 4 and then 2 give 4..4, then 2..4.
    if (low_ >= 1 || high_ >= 1) {
      low_ = std::min(low_, layer);
      high_ = std::max(high_, layer);
    } else {
      low_ = high_ = layer;
    }
  }

  void Span() {
    if (job_.spanEmpty) return;
    for (const LevelInfo& lv : levels_) {
      if (lv.rats || lv.layer < 1 || lv.viaLayer < 1 || lv.viaLayer >= kViaLayerRows) continue;
      // A via layer being disconnected by hand must not widen the span through its old word or a
      // line.
      if (job_.handLayer == lv.viaLayer && !job_.handConnect) continue;
      uint32_t w = job_.words[lv.viaLayer];
      // A fixed word decides alone: the connected kinds 2 and 4 widen the span, the others do not,
      // and neither lines nor planes are asked about.
      if (Fixed(w)) {
        uint32_t kind = ViaAptKind(w);
        if (kind == 2 || kind == 4) Add(lv.layer);
      } else if (Line(lv, job_.spanMode) || ExtraSpanRule(lv)) {
        Add(lv.layer);
      }
    }
    for (int i = 0; i < job_.forcedCount; ++i) {
      const LevelInfo* lv = Find(job_.forced[i]);
      if (lv && lv->layer >= 1) Add(lv->layer);
    }
    if (job_.handLayer > 0 && job_.handConnect) Add(viaLayers_[job_.handLayer].layer);
  }

  bool ExtraSpanRule(const LevelInfo& lv) const {
    if (job_.pinSpanRule) {
      int e = viaLayers_[lv.viaLayer].defViaLevel;
      if (e >= 1 && e <= 3 && Apt(e, 0) != 0) return true;
    }
    if (job_.planeSpanRule && job_.planeSwitch && Plane(lv, job_.spanMode)) return true;
    if (job_.bit26SpanRule && (lv.status & kLevelSelectedBit) && Plane(lv, job_.spanMode)) return true;
    return false;
  }

  const LevelInfo* Find(int16_t level) const {
    for (const LevelInfo& lv : levels_)
      if (lv.number == level) return &lv;
    return nullptr;
  }

  // The first candidate whose hole covers the span; remembers the last hole
  // looked at.
  bool Covering() {
    // Limits below 1 mean an open hole, which covers any span. For the span 2..5 a hole 1..4 is
    // passed over, while 1..6 or 0..0 is taken. Order matters: the first fit wins, not the
    // tightest.
    for (int k = 0; k < kDefViaDrills; ++k) {
      int32_t dn = def_.drills[k];
      const HoleTblRec* hole = dn > 0 ? THL_Get_HoleTblRec(ctx_, dn) : nullptr;
      if (!hole) continue;
      Look(hole);
      if (from_ < 1 || to_ < 1 || (from_ <= low_ && high_ <= to_)) {
        drill_ = dn;
        return true;
      }
    }
    return false;
  }
  void Look(const HoleTblRec* hole) {
    from_ = hole->fromLayer;
    to_ = hole->toLayer;
  }
  // Drill 0, keeping the limits of the last hole looked at.
  bool NoDrill() {
    // The kept limits still bound the pads: if Covering failed last on a hole 1..4, the via has no
    // drill, yet layer 5 gets word 0.
    drill_ = 0;
    return true;
  }

  bool Drill(int* result) {
    // Also true for an empty span, where both ends are 0; kPin tells the two apart by low_.
    bool single = low_ == high_ && def_.drills[0] == 0;
    switch (job_.drillRule) {
      case ViaDrillRule::kReference:
        if (single) return NoDrill();
        return Covering();
      case ViaDrillRule::kPin:
        if (single) {
          if (low_ < 1) {
            *result = job_.emptySingleIsError ? -1 : 0;
            return false;
          }
          // The only place that sets singleLayer_, so the single-layer treatment in Run and Pad
          // applies to this rule alone.
          singleLayer_ = low_;
          return NoDrill();
        }
        return Covering() || NoDrill();
      case ViaDrillRule::kCoverRequired:
        return Covering();
      case ViaDrillRule::kAnyOpen:
        for (int k = 0; k < kDefViaDrills; ++k) {
          int32_t dn = def_.drills[k];
          const HoleTblRec* hole = dn > 0 ? THL_Get_HoleTblRec(ctx_, dn) : nullptr;
          if (!hole) continue;
          Look(hole);
          if (from_ < 1 || to_ < 1) {
            drill_ = dn;
            return true;
          }
        }
        return NoDrill();
      case ViaDrillRule::kThroughSwitch:
        if (!job_.through) return Covering();
        // A through via gets pads on all layers, so the hole limits are switched off and Look is
        // not called.
        limits_ = false;
        for (int k = 0; k < kDefViaDrills; ++k) {
          int32_t dn = def_.drills[k];
          // A 0 entry ends the candidates and is accepted as no drill; running through them all
          // without an open hole or a 0 fails the run.
          if (dn == 0) return NoDrill();
          const HoleTblRec* hole = dn > 0 ? THL_Get_HoleTblRec(ctx_, dn) : nullptr;
          if (hole && hole->fromLayer < 1 && hole->toLayer < 1) {
            drill_ = dn;
            return true;
          }
        }
        return false;
      case ViaDrillRule::kCoverOrNone:
        if (single) return false;
        return Covering() || NoDrill();
      case ViaDrillRule::kGiven:
        // No hole is looked at, so from_ and to_ stay 0 and Inside accepts every layer.
        drill_ = job_.drill;
        return true;
    }
    return false;
  }

  bool Inside(int32_t layer) const {
    return !limits_ || from_ < 1 || to_ < 1 || (from_ <= layer && layer <= to_);
  }

  // Both values stop the run; they differ only in whether the caller sees an error (-1) or merely
  // no via (0).
  int Missing() const { return singleLayer_ > 0 && !job_.singleMissingIsError ? 0 : -1; }

  // The pad of a via layer connected or disconnected by hand.
  int HandRule(const LevelInfo& lv, int e, int u, int c) {
    uint32_t& w = job_.words[lv.viaLayer];
    if (!job_.handConnect) {
      // A line on the level forbids disconnecting it; -2 sets this apart from the -1 of a missing
      // connected pad.
      if (Line(lv, 1)) return -2;
      w = TVT_MakeAptNo(job_.handFixed, uint32_t(u + 1), uint32_t(Apt(e, u)));
      return 1;
    }
    int32_t a = Apt(e, c);
    if (a < 1) return -1;
    w = TVT_MakeAptNo(job_.handFixed, uint32_t(c + 1), uint32_t(a));
    return 1;
  }

  int Pad(const LevelInfo& lv, int e, int u, int c, uint32_t* forcedWord, bool* forcedSet) {
    uint32_t& w = job_.words[lv.viaLayer];
    bool single = singleLayer_ > 0;
    // A single layer falls back to the reference rule, which leaves only the line test and forced
    // levels to connect it.
    ViaPadRule rule = single ? ViaPadRule::kReference : job_.padRule;
    auto unconnected = [&] { w = TVT_MakeAptNo(0, uint32_t(u + 1), uint32_t(Apt(e, u))); };
    auto connected = [&](int fixed) {
      int32_t a = Apt(e, c);
      if (a < 1) return Missing();
      w = TVT_MakeAptNo(fixed, uint32_t(c + 1), uint32_t(a));
      return 1;
    };
    if (rule == ViaPadRule::kAllUnconnected) {
      unconnected();
      return 1;
    }
    // A fixed word keeps its kind but takes the aperture afresh from the defined via. It returns
    // before the forced levels are looked at, so being forced does not change it.
    if (Fixed(w)) {
      int k = int(ViaAptKind(w));
      int32_t a = k == 0 ? 0 : Apt(e, k - 1);
      if ((k == 2 || k == 4) && a < 1) return Missing();
      w = TVT_MakeAptNo(1, uint32_t(k), uint32_t(a));
      return 1;
    }
    bool lineOn = single || job_.lineSwitch;
    int32_t mode = single && job_.singleMode >= 0 ? job_.singleMode : job_.padMode;
    // The line test comes first because its connection stays unfixed, while one found through a
    // plane is marked fixed and later runs keep its kind.
    if (lineOn && Line(lv, mode)) {
      if (int r = connected(0); r < 1) return r;
    } else if (rule == ViaPadRule::kPlane && job_.planeSwitch && Plane(lv, mode)) {
      if (int r = connected(1); r < 1) return r;
    } else if (rule == ViaPadRule::kHaichi && (lv.status & kLevelSelectedBit) && Plane(lv, mode)) {
      if (int r = connected(1); r < 1) return r;
    } else if (rule == ViaPadRule::kClass2 && lineOn && ThermalClass(w)) {
      // Keeps the aperture number already in the word instead of reading one from the defined via.
      w = (w & kViaAptNumberMask) | 0x40000000u | kViaAptFixed;
    } else {
      unconnected();
    }
    if (IsForced(lv.number)) {
      // Replaces whatever was chosen above. The word is fixed only if the job asks for it and the
      // connected pad is 3.
      if (int r = connected(job_.forcedFixedAtThermal && c == 3); r < 1) return r;
      forcedWord[lv.viaLayer] = w;
      forcedSet[lv.viaLayer] = true;
    }
    return 1;
  }

  bool ThermalClass(uint32_t w) const {
    const TszTblRec* ap = TSZ_FindTszTblRec(DDM_Open_APSizeTable(ctx_), int32_t(w & kViaAptNumberMask));
    return ap && TSZ_Get_Classification(ap) == kTszClassThermal;
  }

  void RefreshAll() {
    // Goes by via layer, not by level, and ignores span and hole: the kind and the fixed mark stay
    // and only the aperture is read again, so kind 3 takes pad 2.
    for (int v = 1; v < kViaLayerRows; ++v) {
      int e = viaLayers_[v].defViaLevel;
      if (e < 1 || e >= kDefViaLevels) continue;
      uint32_t w = job_.words[v];
      int k = int(ViaAptKind(w));
      job_.words[v] = TVT_MakeAptNo(Fixed(w) ? 1 : 0, uint32_t(k), uint32_t(k == 0 ? 0 : Apt(e, k - 1)));
    }
  }

  int InnerConnect() {
    for (const LevelInfo& lv : levels_) {
      int32_t v = lv.viaLayer;
      if (lv.rats || v < 1 || v >= kViaLayerRows || !DDM_PinInnNetExist(job_.inner, v)) continue;
      int e = viaLayers_[v].defViaLevel;
      if (e < 1 || e >= kDefViaLevels) continue;
      if (job_.inner->mode == 0) {
        job_.words[v] = TVT_MakeAptNo(1, 3, uint32_t(Apt(e, 2)));
      } else {
        int32_t a = Apt(e, 3);
        if (a < 1) return -1;
        job_.words[v] = TVT_MakeAptNo(1, 4, uint32_t(a));
      }
      // Counts levels, so two levels on one via layer add 2.
      if (job_.innerCounter) ++*job_.innerCounter;
    }
    return 1;
  }

  ViaJobResult Fail(int r) const {
    ViaJobResult out;
    out.result = r;
    return out;
  }

  ViaJobResult FindOrAdd(int32_t drill) {
    ViaJobResult out;
    // built is filled even when an equal row already exists, so the caller can read it either way;
    // added tells whether the table grew.
    TVT_MakeViaTblData(&out.built, ctx_, job_.d, drill, job_.words);
    out.viaNo = TVT_SameViaTblDataUseCheck(ctx_, job_.d, drill, job_.words);
    if (out.viaNo == 0) {
      out.viaNo = TVT_AddViaTblRec(ctx_, &out.built);
      out.added = out.viaNo != 0;
    }
    out.result = out.viaNo != 0 ? 1 : 0;
    return out;
  }

  DDMContext* ctx_;
  ViaJob& job_;
  void* defVias_ = nullptr;
  DefViaTblRec def_{};
  // Holds no values until Load succeeds, so nothing may read it earlier.
  ViaLayerRec viaLayers_[kViaLayerRows];
  std::vector<LevelInfo> levels_;
  std::vector<int8_t> lineCache_;
  uint32_t ratsAperture_ = 0;
  int32_t low_ = 0, high_ = 0;
  int32_t drill_ = 0;
  int32_t from_ = 0, to_ = 0;
  bool limits_ = true;
  int32_t singleLayer_ = 0;
};

}  // namespace

void TVT_SetViaPlaneTest(ViaPlaneTest test) { g_planeTest = test; }

ViaJobResult VN_Run(DDMContext* ctx, ViaJob& job) { return Engine(ctx, job).Run(); }

// Returns a copy, which stays valid when adding a row moves the via page.
QNViaTblRec VN_RowOrEmpty(DDMContext* ctx, int32_t k) {
  QNViaTblRec row{};
  const QNViaTblRec* r = k >= 1 ? TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), k) : nullptr;
  if (r) row = *r;
  return row;
}

bool VN_DefViaExists(DDMContext* ctx, int32_t d) {
  void* t = DDM_Open_DefViaTable(ctx);
  // The number is compared because the row handed back for an unheld d is not that via's own.
  return t && d >= 1 && TDV_Get_DefViaTblRec(t, d)->number == d;
}

// Gives 0 both for a row without a defined via and for one naming a defined via that does not
// exist.
int32_t VN_RowDefVia(DDMContext* ctx, int32_t k) {
  int32_t d = VN_RowOrEmpty(ctx, k).defViaNo;
  return VN_DefViaExists(ctx, d) ? d : 0;
}
