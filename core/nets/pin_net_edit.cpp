/*
 * Moves picked pins between nets: joining a pin to another pin's net, taking a pin out of its net,
 * or exchanging the nets of two pins, with a few queries on a picked pin besides. An edit first
 * turns the routed lines at the pin into rats, then files the pin anew and marks its old reference
 * deleted, and finally lays or moves rats to suit. Storing can move pages, so the record pointers
 * in a PickedPin go stale, and ReadPin is called again from the selection between steps.
 */
#include "core/nets/pin_net_edit.h"

#include <cstring>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/netin_log.h"
#include "core/nets/netin_rats.h"
#include "core/nets/netlist_edit_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_names.h"
#include "core/nets/rats.h"
#include "core/nets/rats_optimize.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/rats_tidy.h"
#include "core/nets/sel_sym_pin.h"
#include "core/nets/sig_del_box_rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_register.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/box_search.h"
#include "core/select/net_sel_netno.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/via_level_apertures.h"

namespace {

// Only the first group of a selection is looked at; a null selection or an empty group counts as 0
// entries.
int32_t Entries(const SelectObj* sel) { return sel && sel->grpNum > 0 && sel->grp[0] ? sel->grp[0]->count : 0; }

// What an edit needs of a picked pin.
struct PickedPin {
  // pin, figure and ref point into pages and hold only until something is stored. The part page
  // and pin index stay usable after that.
  SymPin* pin = nullptr;        // entry 0
  DAMPageNo partPage{};
  int32_t pinIndex = 0;
  QNFigRec* figure = nullptr;   // entry 1
  PinRef* ref = nullptr;        // entry 2, null for a pin without net
  int32_t net = -1;
  char name[kNetNameBytes] = {}, name2[kNetNameBytes] = {};
};

// The pin; false when entry 2 exists but its record cannot be had.
bool ReadPin(DDMContext* ctx, const SelectObj* sel, PickedPin& p) {
  // One entry is enough for the pin itself. Without a usable entry 2 the function returns before
  // touching ref and net, so a fresh PickedPin keeps null and -1, which the callers take as a pin
  // without net.
  const int32_t n = Entries(sel);
  if (n < 1) return false;
  const SelectGrpData& e0 = sel->grp[0]->data[0];
  // Pin pages are walked to their end record, whatever their count says.
  void* pins = SelEntryPage(ctx, &e0);
  p.pin = pins && DAM_GetPageCode(pins) == kPageCodeSymPin ? SymPinAt(pins, e0.index) : nullptr;
  p.partPage = e0.ownerPageNo;
  p.pinIndex = e0.index;
  void* figs = n >= 2 ? SelEntryPage(ctx, &sel->grp[0]->data[1]) : nullptr;
  if (figs && DAM_GetPageCode(figs) == kPageCodePinFigure)
    p.figure = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, figs, sel->grp[0]->data[1].index));
  // The catch leaves an entry of the empty page for a pin without net.
  if (n < 3 || IsPagenoEmpty(sel->grp[0]->data[2].pageNo)) return p.pin != nullptr;
  p.ref = static_cast<PinRef*>(SelEntryRecord(ctx, &sel->grp[0]->data[2], nullptr));
  if (!p.ref) return false;
  int32_t word = 0;
  // The selection keeps naming the old reference after the pin is filed elsewhere, so a later read
  // through entry 2 still reaches that one. FileUnder and Unfile rely on this to mark it deleted.
  DDM_NetSelDataNetno(ctx, sel, 0, 2, &p.net, &word, p.name, p.name2);
  return p.pin != nullptr;
}

FmtXY Where(const PickedPin& p) { return {p.pin->x, p.pin->y}; }

struct RatsSettings {
  int16_t level;
  int32_t lineNo;
};

// The net's own rats level and line number come first, and the caller's values serve only where
// the net has none. With a given level of 3, a net level of 5 yields 5 and a net level of 0 yields
// 3.
RatsSettings SettingsOf(DDMContext* ctx, int32_t net, int16_t level, int32_t lineNo) {
  const int16_t own = SigLin_GetRatsLevelFromNetNo(ctx, net);
  const int32_t ownLine = SigLin_GetRatsLineNoFromNetNo(ctx, net);
  return {own < 1 ? level : own, ownLine < 1 ? lineNo : ownLine};
}

// The routed segments of the net that end at the pin on its via's levels
// become rats lines of the net.
void RipUp(DDMContext* ctx, plat::Hwnd view, const PickedPin& p, int16_t level, int32_t lineNo, int32_t aperture) {
  DDM_SigData_BitSet(ctx, kPageCodeSigString, 0, 1, kSigPtMarkWork, 0);
  std::vector<int32_t> levels(kAptNoTblEntries, 0);
  // The pin figure's via row is preferred; the part pin's number serves when the selection has no
  // figure.
  const int32_t viaNo = p.figure ? p.figure->tableNo : p.pin->viaNo;
  DDM_Get_AptNoTbl(ctx, 0, viaNo, levels.data());
  // Only via rows below 1024 change level on a part placed on the other side: row 1023 can swap,
  // row 1024 keeps its levels.
  const bool swap = p.figure && (p.figure->status & 0x8000) && viaNo < 1024;
  const FmtXY at = Where(p);
  // The returned selection is freed at once, because only what the catch leaves in the signal data
  // matters for the conversion below.
  DDM_SelectObjFree(ctx, DDM_SamePointSigLineCatch_Levels(ctx, at.x, at.y, p.net, levels.data(), swap ? 1 : 0));
  const RatsSettings s = SettingsOf(ctx, p.net, level, lineNo);
  DDM_SigData_BitSet(ctx, kPageCodeSigString, 1, 0, kSigPtMarkHidden, 0);
  // Page numbers are collected before any conversion, since converting lines can add or move pages
  // while a walk is running. The list covers the string pages of all net groups; the net itself
  // was applied in the catch above.
  std::vector<std::pair<DAMPageNo, DAMPageNo>> pages;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    pages.push_back({DAM_GetPageNo(ctx->dam, grp), DAM_GetPageNo(ctx->dam, page)});
    return false;
  });
  for (const auto& [grp, page] : pages)
    dDM_SigDelBox_ChangeRats_SigLine(ctx, EditSink_Members(), view, grp, page, 1, s.level, s.lineNo, aperture);
}

// Deletes the rats of the net ending at the point when there is exactly one.
void DeleteSingleRatsAt(DDMContext* ctx, plat::Hwnd view, int32_t net, FmtXY at) {
  SelectObj* rats = DDM_SamePointRatsCatch(ctx, at.x, at.y, net, 0);
  // With two or more rats at the point none is deleted, as the choice would be open.
  if (Entries(rats) == 1)
    if (auto* r = static_cast<Rats*>(SelEntryRecord(ctx, &rats->grp[0]->data[0], nullptr))) {
      r->status |= kSigStsDeleted;
      RatsReportDeleted(EditSink_Members(), *r);
      DDM_DspNetGrpData(ctx, view, r, -1, 0, net);
    }
  DDM_SelectObjFree(ctx, rats);
}

// Rip-up, the single rats at the pin, and the old net's rats re-unified as if
// the pin were gone.
void LeaveNet(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, PickedPin& p, int16_t level, int32_t lineNo,
              int32_t aperture) {
  // Needs a pin with a reference, which both callers check beforehand.
  RipUp(ctx, view, p, level, lineNo, aperture);
  DeleteSingleRatsAt(ctx, view, p.net, Where(p));
  ReadPin(ctx, sel, p);  // the rip-up may have moved pages
  const RatsSettings s = SettingsOf(ctx, p.net, level, lineNo);
  // The deleted mark is only temporary here: it keeps the pin out of the net while the remaining
  // pins are joined again. It is taken off afterwards, and the caller sets it for good through
  // FileUnder or Unfile.
  p.ref->status |= kSigStsDeleted;
  DDM_SigRats_RatsUnit(ctx, view, p.net, s.level, s.lineNo, 0);
  ReadPin(ctx, sel, p);
  p.ref->status &= ~kSigStsDeleted;
}

// Leaves the pin without net: slots emptied, figures at -1, reference deleted.
void Unfile(DDMContext* ctx, const SelectObj* sel, PickedPin& p) {
  // The const_cast is needed because the setters take a selection that is not const.
  DDM_Set_SelSymPinNetPage(ctx, sel, 0, 0, 0, DAMPageNo{});
  DDM_SetPinQnLGNet(ctx, const_cast<SelectObj*>(sel), 0, 1, -1);
  if (ReadPin(ctx, sel, p) && p.ref) p.ref->status |= kSigStsDeleted;
}

// Files the pin under the net (slot 0) and its figures; its old reference is
// marked deleted.
void FileUnder(DDMContext* ctx, const SelectObj* sel, PickedPin& p, int32_t net, const char* name, const char* name2) {
  auto* s = const_cast<SelectObj*>(sel);
  DDM_SetSymPinLGNet(ctx, s, 0, net, name, name2, 1, 0, 0);
  DDM_SetPinQnLGNet(ctx, s, 0, 1, net);
  // The record is read again before marking, because filing the pin may have moved the page of its
  // old reference.
  if (ReadPin(ctx, sel, p) && p.ref) p.ref->status |= kSigStsDeleted;
}

// The optimisation entry of the live pin reference of the net for the pin.
bool OptiPinOf(DDMContext* ctx, int32_t net, DAMPageNo partPage, int32_t pinIndex, NetinOptiPin& out) {
  const NetGrpData* grp = DDM_GetNetGrpData(ctx, net);
  return ForEachLivePinRefOf(ctx, grp, [&](int32_t i, int32_t r, PinRef& ref) {
    if (ref.partPage != partPage || ref.pinIndex != pinIndex) return false;
    // Returning true ends the walk and becomes the result, so out is filled only when a matching
    // live reference exists.
    out = {r, NetGrpPageAt(grp, i), partPage, pinIndex};
    return true;
  });
}

void LayRatsForPins(DDMContext* ctx, plat::Hwnd view, int32_t net, RatsSettings s, int32_t aperture,
                    const PickedPin& a, const PickedPin& b) {
  NetinOptiPinObj* obj = DDM_NetinOptiPinObjCreate(view, ctx, 2);
  if (!obj) return;
  // Each entry is written at the current count, which grows only when the pin's reference is
  // found. A pin without one leaves no gap, and its entry is overwritten by the next.
  for (const PickedPin* p : {&a, &b})
    if (OptiPinOf(ctx, net, p->partPage, p->pinIndex, NetinOptiEntries(obj)[obj->count].pin)) ++obj->count;
  NetInParam param{};
  param.flashAperture = aperture;
  // Starts at 1 so that rats are added only when the optimisation itself reports 0.
  int status = 1;
  // The optimisation hands back the object to use from here on, possibly null, so the old pointer
  // is replaced.
  obj = pDS_Netin_RatsOptimaize(view, ctx, -1, &param, net, s.level, s.lineNo, obj->count, obj, 0, &status);
  if (obj && status == 0) pDS_Netin_Rats_Add_Opti(view, ctx, -1, &param, net, s.level, s.lineNo, obj);
  DDM_NetinOptiPinObjDelete(view, ctx, obj);
}

// The rats of the net ending at the pin.
std::vector<Rats> RatsEndingAt(DDMContext* ctx, int32_t net, FmtXY at, SelectObj** sel) {
  // The rats are copied by value, so they outlast later changes to the pages. The selection goes
  // to the caller, who must free it; for net -1 it is null and the list is empty.
  std::vector<Rats> out;
  *sel = net == -1 ? nullptr : DDM_SamePointRatsCatch(ctx, at.x, at.y, net, 0);
  for (int32_t c = 0; c < Entries(*sel); ++c)
    if (auto* r = static_cast<Rats*>(SelEntryRecord(ctx, &(*sel)->grp[0]->data[c], nullptr))) out.push_back(*r);
  return out;
}

// Registers each rats anew for the net with its end at 'from' moved to 'to'.
void MoveRatsEnds(DDMContext* ctx, plat::Hwnd view, int32_t net, const std::vector<Rats>& rats, FmtXY from, FmtXY to) {
  if (rats.empty()) return;
  // All the new rats take level and line number from the first one, whatever the others had.
  const int16_t level = rats[0].level;
  const int32_t lineNo = rats[0].lineNo;
  for (const Rats& old : rats) {
    FmtXY e1{old.x1, old.y1}, e2{old.x2, old.y2};
    // One end of each caught rats lies at 'from', so if it is not end 1 it is taken to be end 2.
    // Moving from (10, 20) to (50, 20) turns a rats (10, 20)-(90, 20) into (50, 20)-(90, 20).
    if (e1.x == from.x && e1.y == from.y) e1 = to;
    else e2 = to;
    Rats r{};
    DDM_MakeFmtRats(ctx, level, lineNo, e1.x, e1.y, e2.x, e2.y, old.lgpin, old.lgpin, &r);
    RatsStoreNew(ctx, view, net, r, false, RatsPaint::kRecord);
  }
}

// Deletes everything in the selection, unlike DeleteSingleRatsAt, and leaves the freeing to the
// caller.
void DeleteCaught(DDMContext* ctx, plat::Hwnd view, int32_t net, SelectObj* sel) {
  for (int32_t c = 0; c < Entries(sel); ++c)
    if (auto* r = static_cast<Rats*>(SelEntryRecord(ctx, &sel->grp[0]->data[c], nullptr))) {
      r->status |= kSigStsDeleted;
      RatsReportDeleted(EditSink_Members(), *r);
      DDM_DspNetGrpData(ctx, view, r, -1, 0, net);
    }
}

}  // namespace

// Joins pin p to the net of pin q. p needs its pin and figure entries, q its reference entry too.
// Returns 1 when done, and 0 before any change when an entry is missing or cannot be read.
int DDM_NetModify(DDMContext* ctx, plat::Hwnd view, const SelectObj* p, const SelectObj* q, int16_t ratsLevel,
                  int32_t ratsLineNo, int32_t aperture) {
  if (!ctx || Entries(p) < 2 || Entries(q) < 3) return 0;
  PickedPin pp, qq;
  if (!ReadPin(ctx, p, pp) || !ReadPin(ctx, q, qq)) return 0;
  // A pin without net has nothing to rip up and goes straight to filing.
  if (pp.ref && pp.net > 0) LeaveNet(ctx, view, p, pp, ratsLevel, ratsLineNo, aperture);
  // Leaving the old net may have moved pages, so q is read again before its net and names are
  // used; filing p makes the same step necessary once more below.
  ReadPin(ctx, q, qq);
  const RatsSettings s = SettingsOf(ctx, qq.net, ratsLevel, ratsLineNo);
  FileUnder(ctx, p, pp, qq.net, qq.name, qq.name2);
  ReadPin(ctx, q, qq);
  // Comes after the filing, because the rats are laid between live references of the net, and p
  // has one there only now.
  LayRatsForPins(ctx, view, qq.net, s, aperture, pp, qq);
  return 1;
}

// Takes the pin out of its net. The rest of the net is joined again first, while the reference
// still exists, and only then is the pin unfiled. A pin without net gives 0.
int DDM_NetDelete(DDMContext* ctx, plat::Hwnd view, const SelectObj* pin, int16_t ratsLevel, int32_t ratsLineNo,
                  int32_t aperture) {
  if (!ctx || Entries(pin) < 3) return 0;
  PickedPin p;
  if (!ReadPin(ctx, pin, p) || !p.ref) return 0;
  LeaveNet(ctx, view, pin, p, ratsLevel, ratsLineNo, aperture);
  Unfile(ctx, pin, p);
  return 1;
}

// Exchanges the nets of two pins. With a on net 4 and b on net 7, a is filed under 7 and b under
// 4, and the rats of net 4 that ended at a now end at b. Either pin may be without net, shown as
// -1; the other pin then ends up without one.
int DDM_NetChange(DDMContext* ctx, plat::Hwnd view, const SelectObj* a, const SelectObj* b, int16_t ratsLevel,
                  int32_t ratsLineNo, int32_t aperture) {
  if (!ctx || Entries(a) < 1 || Entries(b) < 1) return 0;
  PickedPin pa, pb;
  if (!ReadPin(ctx, a, pa) || !ReadPin(ctx, b, pb)) return 0;
  const int32_t na = pa.net, nb = pb.net;
  char nameA[kNetNameBytes], nameA2[kNetNameBytes], nameB[kNetNameBytes], nameB2[kNetNameBytes];
  // Numbers and names are kept apart from pa and pb, which are read again while the pins are being
  // filed.
  std::memcpy(nameA, pa.name, sizeof nameA);
  std::memcpy(nameA2, pa.name2, sizeof nameA2);
  std::memcpy(nameB, pb.name, sizeof nameB);
  std::memcpy(nameB2, pb.name2, sizeof nameB2);
  if (na != -1) RipUp(ctx, view, pa, ratsLevel, ratsLineNo, aperture);
  ReadPin(ctx, b, pb);
  if (nb != -1) RipUp(ctx, view, pb, ratsLevel, ratsLineNo, aperture);
  const FmtXY at = Where(pa), bt = Where(pb);
  SelectObj *selA = nullptr, *selB = nullptr;
  // Caught after both rip-ups, so that rats made from routed lines are included, and before the
  // filing, while both pins still belong to their old nets.
  const std::vector<Rats> ratsA = RatsEndingAt(ctx, na, at, &selA), ratsB = RatsEndingAt(ctx, nb, bt, &selB);
  ReadPin(ctx, a, pa);
  FileUnder(ctx, a, pa, nb, nameB, nameB2);
  ReadPin(ctx, b, pb);
  FileUnder(ctx, b, pb, na, nameA, nameA2);
  MoveRatsEnds(ctx, view, na, ratsA, at, bt);
  MoveRatsEnds(ctx, view, nb, ratsB, bt, at);
  // The caught records are looked up again: storing may have moved their pages.
  DeleteCaught(ctx, view, na, selA);
  DeleteCaught(ctx, view, nb, selB);
  // Filing under -1 is not the end for a pin that receives no net: its slots and figures are
  // emptied here as well.
  if (nb == -1) Unfile(ctx, a, pa);
  if (na == -1) Unfile(ctx, b, pb);
  DDM_SelectObjFree(ctx, selA);
  DDM_SelectObjFree(ctx, selB);
  return 1;
}

int DDM_DirectEditGetAssPinName(DDMContext* ctx, const SelectObj* pin, char* text) {
  // Emptied first, so a failed call leaves an empty text.
  if (text) text[0] = '\0';
  PickedPin p;
  if (!ctx || !text || Entries(pin) < 3 || !ReadPin(ctx, pin, p)) return 0;
  return dDM_GetAssPinName(ctx, *p.ref, text);
}

int DDM_DirectEditGetAssPinName2(DDMContext* ctx, const SelectObj* pin, char* assign, char* pinName) {
  PickedPin p;
  if (!ctx || !assign || !pinName || !ReadPin(ctx, pin, p)) return 0;
  // Works for a pin without net too, as only the pin entry is needed. Both fields are copied whole
  // with their blanks, so the buffers must be as large as the fields. If the part does not
  // resolve, only one byte of assign is written.
  const SymPlace* part = SymPartOfPageNo(ctx, p.partPage);
  std::memcpy(assign, part ? part->assignName : "", part ? sizeof part->assignName : 1);
  std::memcpy(pinName, p.pin->pinName, sizeof p.pin->pinName);
  return 1;
}

int DDM_JointSigLineCheck(DDMContext* ctx, const SelectObj* pin) {
  PickedPin p;
  if (!ctx || !ReadPin(ctx, pin, p)) return 0;
  // The pin's own net is passed along, so the question is whether that net has a line point at the
  // pin.
  return DDM_SigStringPointExist(ctx, p.pin->x, p.pin->y, p.net, 0) ? 1 : 0;
}

// Tells whether a rats at the pin leads somewhere other than a pin of its net: 1 if so, 0 if not
// or if the pin cannot be read, and -1 for an empty selection.
int DDM_JointSigRats_PinCheck(DDMContext* ctx, const SelectObj* pin) {
  if (Entries(pin) < 1) return -1;
  PickedPin p;
  if (!ctx || !ReadPin(ctx, pin, p)) return 0;
  const FmtXY at = Where(p);
  SelectObj* sel = nullptr;
  const std::vector<Rats> rats = RatsEndingAt(ctx, p.net, at, &sel);
  // The selection can go at once, since the rats in the list are copies.
  DDM_SelectObjFree(ctx, sel);
  const NetGrpData* grp = DDM_GetNetGrpData(ctx, p.net);
  for (const Rats& r : rats) {
    // The far end is whichever end is not at the pin: for a pin at (10, 20), a rats (90, 20)-(10,
    // 20) gives (90, 20).
    const FmtXY far = (r.x1 == at.x && r.y1 == at.y) ? FmtXY{r.x2, r.y2} : FmtXY{r.x1, r.y1};
    const bool pinThere = ForEachLivePinRefOf(ctx, grp, [&](int32_t, int32_t, PinRef& ref) {
      const SymPin* other = DDM_GetSymPinRec(ctx, ref);
      // Only the coordinates are compared, and only against pins with a live reference in this
      // net. A pin of another net at the same point does not count.
      return other && other->x == far.x && other->y == far.y;
    });
    if (!pinThere) return 1;
  }
  return 0;
}
