// Chain catches over the signal data of one net.
//
// NOTES ON THE DESIGN
//
// (1) One pass of a walk stands at the current point P: it checks the stops
//     (pin, via, branch), finds what of the net meets P on the levels of the
//     pass's level set, appends the next element and moves P to that
//     element's far end. The end is reached when the element just appended
//     entered at an end of the end element (or is the end element).
// (2) Level sets hold 1001 flags, levels 0..1000; a record on another level
//     is never marked or counted.
// (3) A result never holds more than 200 entries: elements (and vias) are
//     appended only while the list holds at most 198, the end element
//     without that test.
// (4) A pass that cannot append (the current element is neither a rats line
//     nor a segment) ends the walk as a dead end instead of standing still.
#include "core/select/chain_catch.h"

#include <algorithm>
#include <array>

#include "core/base/geometry/coordinates.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_strings_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/net_sel_netno.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_getters.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

enum class Walk { Full, Lines, Level };

constexpr int32_t kMaxBeforeAppend = 198;
constexpr uint32_t kRatsLevelType = 14;
constexpr int16_t kFilletKind = 322;

using LevelSet = std::array<int32_t, kAptNoTblEntries>;

// Same data page, record, point and the two words after it.
bool SameEntry(const SelectGrpData& a, const SelectGrpData& b) {
  return a.pageNo == b.pageNo && a.index == b.index && a.pointIndex == b.pointIndex && a.pointIndex2 == b.pointIndex2 &&
         a.spare == b.spare;
}

bool Same(FmtXY a, FmtXY b) { return IsEqualPoint(a.x, a.y, b.x, b.y) != 0; }

// A list of a same-point catch, freed with the pass.
class Found {
 public:
  Found(DDMContext* ctx, SelectObj* list) : ctx_(ctx), list_(list) {}
  ~Found() { DDM_SelectObjFree(ctx_, list_); }
  Found(const Found&) = delete;
  Found& operator=(const Found&) = delete;
  void Reset(SelectObj* list) {
    DDM_SelectObjFree(ctx_, list_);
    list_ = list;
  }
  SelectObj* list() const { return list_; }
  int32_t Count() const { return list_ ? list_->grp[0]->count : 0; }
  const SelectGrpData& At(int32_t i) const { return list_->grp[0]->data[i]; }
  // The entry other than prev (the second when the first is prev); -1 when none.
  int32_t Other(const SelectGrpData& prev) const {
    if (Count() == 0) return -1;
    if (!SameEntry(At(0), prev)) return 0;
    return Count() >= 2 ? 1 : -1;
  }

 private:
  DDMContext* ctx_;
  SelectObj* list_;
};

class ChainWalk {
 public:
  ChainWalk(DDMContext* ctx, Walk walk, SelectObj* start, SelectObj* end)
      : ctx_(ctx), walk_(walk), start_(start), end_(end), levels_(DDM_Open_LevelTable(ctx)) {}

  // One attempt; leaving the start element at its second point (first
  // attempt) or its first. The list (or null without one) and *status.
  SelectObj* Run(bool second, FmtXY* startOut, FmtXY* endOut, int32_t* status) {
    list_ = DDM_SelectObjCreate(ctx_);
    if (!list_) {
      *status = kChainNoStart;
      return nullptr;
    }
    const SelectGrpData s = *SelEntry(start_, 0, 0);
    end_e_ = *SelEntry(end_, 0, 0);
    FmtXY a{}, b{};
    DDM_GetSelSigLinPoint(ctx_, start_, 0, 0, &a, &b);
    DDM_GetSelSigLinPoint(ctx_, end_, 0, 0, &c_, &d_);
    Add(s, second ? 1 : 0);
    p_ = second ? a : b;
    *startOut = second ? b : a;
    level_ = DDM_GetSelLineLevel(ctx_, start_, 0, 0);
    endLevel_ = DDM_GetSelLineLevel(ctx_, end_, 0, 0);
    if (SameEntry(s, end_e_)) {
      *startOut = a;
      *endOut = b;
      *status = kChainFound;
      return list_;
    }
    if (!SelEntryNet(ctx_, &s) || !SelEntryPage(ctx_, &s)) {
      *status = kChainNoStart;
      return list_;
    }
    int32_t netWord = 0;
    char name[32], name2[32];
    DDM_NetSelDataNetno(ctx_, start_, 0, 0, &net_, &netWord, name, name2);
    prev_ = s;
    kind_ = DDM_GetSelDataPagCode(ctx_, start_, 0, 0);
    if (walk_ == Walk::Level) {
      set_.fill(0);
      Mark(level_);
    }
    int32_t st = 0;
    while ((st = Pass(endOut)) == 0) {
    }
    *status = st;
    return list_;
  }

 private:
  int32_t Count() const { return list_->grp[0]->count; }
  const SelectGrpData& Last() const { return list_->grp[0]->data[Count() - 1]; }

  void Add(const SelectGrpData& e, int32_t flags) {
    SelectObj* grown = DDM_SelectObj_GrowGrp(ctx_, list_, 0);
    if (!grown) return;
    list_ = grown;
    SelectGrpData& slot = list_->grp[0]->data[list_->grp[0]->count++];
    slot = e;
    slot.flags = flags;
  }

  void Mark(int32_t level) {
    if (level >= 0 && level < kAptNoTblEntries) set_[size_t(level)] = 1;
  }
  void MarkPadLevels(int32_t viaNo, int mirror) {
    int32_t table[kAptNoTblEntries] = {};
    DDM_Get_AptNoTbl(ctx_, mirror, viaNo, table);
    for (int32_t k = 0; k < kAptNoTblEntries; ++k)
      if (table[k] > 0) set_[size_t(k)] = 1;
  }
  int32_t LevelsInUse() const { return levels_ ? std::min(TLV_Get_Level_UseNum(levels_), kAptNoTblEntries - 1) : 0; }
  bool Marked(int32_t level) const { return level >= 0 && level < kAptNoTblEntries && set_[size_t(level)] >= 1; }

  bool Branch() const {
    if (DDM_GetSelDataPagCode(ctx_, list_, 0, Count() - 1) == kPageCodeSigString &&
        DDM_GetSelStringPointType(ctx_, list_, 0, Count() - 1) == kFilletKind) {
      FmtXY t1{}, t2{};
      DDM_GetSelSigLinPoint2(ctx_, list_, 0, Count() - 1, &t1, &t2);
      return DDM_SigTabunkiPointCheck(ctx_, net_, t1.x, t1.y, set_.data()) ||
             DDM_SigTabunkiPointCheck(ctx_, net_, t2.x, t2.y, set_.data());
    }
    return DDM_SigTabunkiPointCheck(ctx_, net_, p_.x, p_.y, set_.data()) != 0;
  }

  // One pass: 0 to go on, else the walk's status.
  int32_t Pass(FmtXY* endOut) {
    if (walk_ != Walk::Lines && DDM_SigPinCatch_Point(ctx_, p_.x, p_.y, net_, level_)) return kChainPin;
    if (walk_ == Walk::Level && DDM_SamePointViaCatch(ctx_, p_.x, p_.y, net_, level_)) return kChainVia;
    Found vias(ctx_, walk_ == Walk::Level ? nullptr : DDM_SameLgnetViaCatch_Point(ctx_, p_.x, p_.y, net_, level_));
    Found rats(ctx_, nullptr);
    if (walk_ == Walk::Full) {
      set_.fill(0);
      if (vias.Count() > 0)
        MarkPadLevels(DDM_GetSelViaViano(ctx_, vias.list(), 0, 0), 0);
      else
        Mark(level_);
      for (int32_t k = 1; k <= LevelsInUse(); ++k)
        if (DDM_Tlv_LevelTypeCheck(ctx_, int16_t(k), kRatsLevelType)) set_[size_t(k)] = 1;
      rats.Reset(DDM_SamePointRatsCatch_Levels(ctx_, p_.x, p_.y, net_, set_.data()));
      if (rats.Count() > 0)
        for (int32_t k = 1; k <= LevelsInUse(); ++k) set_[size_t(k)] = 1;
    } else if (walk_ == Walk::Lines) {
      set_.fill(0);
      Found pins(ctx_, DDM_SamePointPinRefCatch(ctx_, p_.x, p_.y, net_, level_));
      if (pins.Count() > 0)
        MarkPadLevels(DDM_GetSelPinRefViano(ctx_, pins.list(), 0, 0), DDM_GetSelPinRefMrr(ctx_, pins.list(), 0, 0));
      else if (vias.Count() > 0)
        MarkPadLevels(DDM_GetSelViaViano(ctx_, vias.list(), 0, 0), 0);
      else
        Mark(level_);
    }
    if (Branch()) return kChainBranch;
    Found segs(ctx_, walk_ == Walk::Level ? DDM_SamePointSigLineCatch(ctx_, p_.x, p_.y, net_, level_)
                                          : DDM_SamePointSigLineCatch_Levels(ctx_, p_.x, p_.y, net_, set_.data(), 0));
    const Found* from = &segs;
    int32_t next = -1;
    if (walk_ == Walk::Full) {
      if (segs.Count() == 0 && rats.Count() == 0) return kChainDeadEnd;
      for (int32_t i = 0; i < vias.Count(); ++i) {
        if (Count() > kMaxBeforeAppend) return kChainTooLong;
        Add(vias.At(i), 0);
      }
      if (kind_ == kPageCodeRats && rats.Count() == 1) {
        next = segs.Count() == 1 ? 0 : -1;  // only the current rats line: its one segment
      } else if (kind_ == kPageCodeRats) {
        from = &rats;
        next = rats.Other(prev_);
      } else if (kind_ == kPageCodeSigString && segs.Count() == 1) {
        from = &rats;  // only the current segment: its one rats line
        next = rats.Count() == 1 ? 0 : -1;
      } else if (kind_ == kPageCodeSigString) {
        next = segs.Other(prev_);
      }
    } else if (segs.Count() > 1) {
      next = segs.Other(prev_);
    }
    if (next < 0) return kChainDeadEnd;
    if (Count() > kMaxBeforeAppend) return kChainTooLong;
    return Step(*from, next, endOut);
  }

  // Appends element i of the list and moves on; 1 at the end, else 0.
  int32_t Step(const Found& from, int32_t i, FmtXY* endOut) {
    FmtXY n1{}, n2{};
    DDM_GetSelSigLinPoint(ctx_, from.list(), 0, i, &n1, &n2);
    const int32_t flags = Same(n1, p_) ? 0 : 1;
    const FmtXY at = p_;
    Add(from.At(i), flags);
    prev_ = from.At(i);
    kind_ = DDM_GetSelDataPagCode(ctx_, from.list(), 0, i);
    if (walk_ != Walk::Level) level_ = DDM_GetSelLineLevel(ctx_, from.list(), 0, i);
    p_ = flags == 0 ? n2 : n1;
    const bool levelOk = walk_ == Walk::Level || Marked(endLevel_);
    if (!levelOk || (!Same(at, c_) && !Same(at, d_))) return 0;
    *endOut = Same(at, c_) ? d_ : c_;
    if (!SameEntry(Last(), end_e_)) Add(end_e_, Same(c_, at) ? 0 : 1);
    return kChainFound;
  }

  DDMContext* ctx_;
  Walk walk_;
  SelectObj* start_;
  SelectObj* end_;
  DataPH* levels_;
  SelectObj* list_ = nullptr;
  SelectGrpData end_e_{}, prev_{};
  FmtXY c_{}, d_{}, p_{};
  int16_t level_ = 0, endLevel_ = 0;
  int32_t net_ = 0;
  uint32_t kind_ = 0;
  LevelSet set_{};
};

bool HasEntry(DDMContext* ctx, SelectObj* sel) {
  return DDM_GetSelectGrpNum(ctx, sel) > 0 && DDM_GetSelectGrpDataNum(ctx, sel, 0) > 0;
}

SelectObj* Catch(DDMContext* ctx, SelectObj* start, SelectObj* end, Walk walk, FmtXY* startPoint, FmtXY* endPoint,
                 int32_t* status) {
  if (!ctx || !HasEntry(ctx, start) || !HasEntry(ctx, end)) return nullptr;
  for (bool second : {false, true}) {
    FmtXY so{}, eo{};
    int32_t st = 0;
    ChainWalk w(ctx, walk, start, end);
    SelectObj* list = w.Run(second, &so, &eo, &st);
    if (startPoint) *startPoint = so;
    if (endPoint) *endPoint = eo;
    if (status) *status = st;
    if (st > 0) return list;
    DDM_SelectObjFree(ctx, list);
  }
  return nullptr;
}

}  // namespace

SelectObj* DDM_SigChaineDataCatch(DDMContext* ctx, SelectObj* start, SelectObj* end, int32_t, int32_t,
                                  FmtXY* startPoint, FmtXY* endPoint, int32_t* status) {
  return Catch(ctx, start, end, Walk::Full, startPoint, endPoint, status);
}

SelectObj* DDM_SigChaineDataCatch2(DDMContext* ctx, SelectObj* start, SelectObj* end, FmtXY* startPoint,
                                   FmtXY* endPoint, int32_t* status) {
  return Catch(ctx, start, end, Walk::Lines, startPoint, endPoint, status);
}

SelectObj* DDM_SigChaineDataCatch_Level(DDMContext* ctx, SelectObj* start, SelectObj* end, int32_t, int32_t, int32_t,
                                        FmtXY* startPoint, FmtXY* endPoint, int32_t* status) {
  return Catch(ctx, start, end, Walk::Level, startPoint, endPoint, status);
}
