// The run's error array and the move of a layer's findings into it (see the
// header).
#include "editor/drc/drc_collect.h"

#include "core/base/check/check_strings.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/shell_port.h"

namespace {


// The physical net of one side as the object behind it now holds it.
int32_t CurrentNet(int16_t kind, const void* shape, const void* source, int32_t net) {
  // Pins and part copper read the net from the check shape, VIAs and lines from the database
  // record in source, fills from the page in source. A null pointer or a kind without a case
  // leaves the recorded net as it was.
  switch (kind) {
    case kDrcElemPin:
      return shape ? static_cast<const DrcFlashRec*>(shape)->net : net;
    case kDrcElemPartLine:
    case kDrcElemSignalLine:
      return shape ? static_cast<const DRCLA*>(shape)->net : net;
    case kDrcElemPartFill:
      // Unlike the part line above, a recorded net of 0 or more wins here; the shape is asked only
      // when the recorded net is negative.
      return net < 0 && shape ? static_cast<const DRCLA*>(shape)->net : net;
    case kDrcElemVia:
    case kDrcElemLine:
      return source ? static_cast<const QNFigRec*>(source)->phNet : net;
    // For a fill, source is the page and not a record, so the net comes from the head of the
    // page's first record.
    case kDrcElemFill: {
      if (!source) return net;
      const void* data = DAM_GetPageData(static_cast<const DataPH*>(source));
      return data ? static_cast<const PzbRec*>(data)->head.phNet : net;
    }
    default:
      return net;
  }
}

// True when both sides are VIA, pin or part copper, unless both are part copper: a pin against a
// part line counts, a part line against a part fill does not. The order of the sides makes no
// difference.
bool IsSameNetPinViaPair(int16_t a, int16_t b) {
  const auto copper = [](int16_t k) {
    return k == kDrcElemVia || k == kDrcElemPartLine || k == kDrcElemPin || k == kDrcElemPartFill;
  };
  const auto partCopper = [](int16_t k) { return k == kDrcElemPartLine || k == kDrcElemPartFill; };
  return copper(a) && copper(b) && !(partCopper(a) && partCopper(b));
}

// Tests run from the unconditional cases to the optional ones, so the options matter only for
// pairs that PairNets does not report as two nets. The fill option needs the same-net fill kind on
// both sides.
bool IsFinding(const DrcErrRec& r) {
  const DrcPairRec& p = r.pair;
  if (p.errorClass == kDrcOverlap || p.errorClass == kDrcHoleContact) return true;
  if (DrcErr_PairNets(p) == DrcPairNets::kTwo) return true;
  if (DrcOpt_SameNetPinVia() && IsSameNetPinViaPair(p.kindA, p.kindB)) return true;
  return DrcOpt_SameNetFill() && p.kindA == kDrcElemSameNetFill && p.kindB == kDrcElemSameNetFill;
}

// Stores one record; true when the array is now past its capacity (the box
// has been shown).
bool Store(const DrcErrRec& r) {
  DrcErrArray& a = DrcErr_Array();
  // The record goes in before the count is tested, so the one that overruns is kept too: with a
  // capacity of 100000, the 100001st is stored and then returns true.
  a.recs.push_back(r);
  if (a.Count() <= a.capacity) return false;
  SHELL_Port().MessageBox(nullptr, EDT_LoadString(EDS_DRC_ERROR_ARRAY_FULL), QNT_LoadString(kIdsDrcFatalCaption),
                          plat::MB_OK);
  return true;
}

}  // namespace

DrcErrArray& DrcErr_Array() { return DrcRun_State().errors; }

void DrcErr_ResetArray() {
  DrcErrArray& a = DrcErr_Array();
  a.recs.clear();
  // clear alone would keep the vector's allocation.
  a.recs.shrink_to_fit();
  a.capacity = kDrcErrCapacity;
}

int16_t DrcErr_CollectLevel(plat::Hwnd owner) {
  // The loop takes references, so the fresh nets are written into the level list itself and stay
  // there after the copy. They must be set before the filter, which judges each pair by them.
  for (DrcErrRec& r : DrcErr_LevelList().recs) {
    DrcPairRec& p = r.pair;
    p.netA = CurrentNet(p.kindA, p.prim_a, p.source_a, p.netA);
    p.netB = CurrentNet(p.kindB, p.prim_b, p.source_b, p.netB);
  }
  return DrcErr_CopyFiltered(owner);
}

int16_t DrcErr_CopyFiltered(plat::Hwnd) {
  for (const DrcErrRec& r : DrcErr_LevelList().recs)
    if (IsFinding(r) && Store(r)) return 1;
  return 0;
}

int16_t DrcErr_CopyAll(plat::Hwnd) {
  int16_t full = 0;
  for (const DrcErrRec& r : DrcErr_LevelList().recs) {
    if (Store(r)) {
      // Leaves the loop instead of returning, so the level list is emptied even when the array is
      // full; records not yet copied are dropped with it.
      full = 1;
      break;
    }
  }
  DrcErr_ResetLevelList();
  return full;
}

// Sets only the measured part of the pair. Kinds, nets and the shape and source pointers are not
// touched, so they may be filled in before or after this call.
int DrcErr_InitRecordTail(int32_t clearance, int32_t allowance, DrcPairRec* pair) {
  pair->errorClass = kDrcNone;
  pair->distance = 0;
  pair->ax = pair->ay = pair->bx = pair->by = 0;
  pair->clearance = clearance;
  pair->tolerance = allowance;
  return 1;
}
