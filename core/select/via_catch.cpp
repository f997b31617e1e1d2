// Signal via catches on the net scan, and the pin's via row at a route end.
#include "core/select/via_catch.h"

#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/base/res/string_table.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/net_group.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/net_scan_internal.h"
#include "core/select/pad_check.h"
#include "core/select/select_obj.h"
#include "core/select/select_strings.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

// Which pad test a catch uses: the pad on the condition's level, the centre check on that level,
// or the pads on the via display levels.
enum class Pad { Level, Centre, Display };

constexpr uint32_t kDefViaPageCode = 0x2060;
constexpr uint32_t kPinSelected = 0x40000000u;
constexpr uint32_t kPinDrawnAnyway = 0x800;
constexpr int32_t kGeneratedVias = 1024;
constexpr unsigned kMbIconError = 0x10;

class ViaCatch : public NetScanTest {
 public:
  ViaCatch(const SelCondition& cond, Pad pad, FmtXY p) : cond_(cond), pad_(pad), p_(p) {}
  // Optional result word, set to 1 when a hit is refused for its locked net. Nothing here clears
  // it, so the caller must zero it first.
  int32_t* locked = nullptr;
  bool refuseLocked = false;

  bool AdmitNet(const NetGrpData* grp) override { return cond_.net < 1 || grp->netNo == cond_.net; }
  bool AdmitPage(uint32_t code) override { return code == kPageCodeSigVia; }

  bool Test(DDMContext* ctx, const ScanRecord& r, int32_t*) override {
    const auto* v = static_cast<const SigVia*>(r.record);
    // Vias that are deleted or already marked are passed over before any pad is looked up.
    if (v->status & (kSelDeleted | kSelMarks)) return false;
    switch (pad_) {
      case Pad::Level:
        return DDM_PointInPadCheck(ctx, p_.x, p_.y, cond_.level, v->x, v->y, v->viaNo, 0) != 0;
      case Pad::Centre:
        return DDM_PointInPadCentreCheck(ctx, p_.x, p_.y, cond_.level, v->x, v->y, v->viaNo, 0) != 0;
      case Pad::Display:
        return NumberOk(ctx, v->viaNo) && DDM_SigViaDispLevelPadCheck(ctx, v, p_.x, p_.y, cond_.level) != 0;
    }
    return false;
  }

  bool Accept(const NetGrpData* grp) override {
    // Lock refusal is off unless asked for, so the other three catches return vias of locked nets
    // too.
    if (!refuseLocked || !(grp->status & kNetGrpLocked)) return true;
    plat::MessageBeep(0);
    if (locked) *locked = 1;
    return false;
  }

 private:
  bool NumberOk(DDMContext* ctx, int32_t viaNo) const {
    if (cond_.number <= 0) return true;
    // With kind 1 the filter names a defined via: number 5 then matches any via whose table row
    // refers to defined via 5, whatever its own row number. A missing table or row is no match.
    if (cond_.numberKind != 1) return viaNo == cond_.number;
    void* vias = DDM_Open_ViaTable(ctx);
    const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
    return row && TVT_Get_DefViaNo(row) == cond_.number;
  }

  // Held by reference, so the condition must outlive the catch object; Catch keeps both within one
  // call.
  const SelCondition& cond_;
  Pad pad_;
  FmtXY p_;
};

SelectObj* Catch(DDMContext* ctx, SelCondition* cond, Pad pad, int32_t x, int32_t y, int32_t* locked = nullptr,
                 bool refuse = false) {
  if (!ctx || !cond) return nullptr;
  ViaCatch c(*cond, pad, FmtXY{x, y});
  c.locked = locked;
  c.refuseLocked = refuse;
  return NetScanCatch(ctx, cond, c);
}

// A deleted pin record still counts as live when the drawn-anyway bit is set.
bool PinLive(const QNFigRec& r) { return !(r.status & kPinRecDeleted) || (r.status & kPinDrawnAnyway); }

}  // namespace

SelectObj* DDM_SigViaCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y) {
  return Catch(ctx, cond, Pad::Level, x, y);
}

SelectObj* DDM_SigViaCentreCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y) {
  return Catch(ctx, cond, Pad::Centre, x, y);
}

SelectObj* DDM_SigDispViaCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y) {
  return Catch(ctx, cond, Pad::Display, x, y);
}

SelectObj* DDM_SigDispViaNotLockCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t* locked) {
  return Catch(ctx, cond, Pad::Display, x, y, locked, true);
}

int DDM_SigViaDispLevelPadCheck(DDMContext* ctx, const void* via, int32_t x, int32_t y, int16_t levelFilter) {
  void* vias = ctx && via ? DDM_Open_ViaTable(ctx) : nullptr;
  if (!vias) return 0;
  const auto* v = static_cast<const SigVia*>(via);
  for (int slot = 0; slot < kViaDispSlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    // Unused slots are skipped. A filter of 0 tries each remaining slot; a filter of 3 tries only
    // slots showing level 3.
    if (level <= 0 || (levelFilter >= 1 && levelFilter != level)) continue;
    if (DDM_PointInPadCheck(ctx, x, y, level, v->x, v->y, v->viaNo, 0)) return 1;
  }
  return 0;
}

// Searches the parts in order for a live pin with the element number and moves it to the via row
// of its defined via for this level. Returns 1 when the pin was changed, 2 when its row is below
// 1024 and is left alone, and 0 when no pin qualifies or the change fails.
int DDM_SigPinExistCheck_GetPinElement(DDMContext* ctx, plat::Hwnd view, int16_t level, int32_t elementNo) {
  if (!ctx) return 0;
  void* vias = DDM_Open_ViaTable(ctx);
  for (int32_t i = 0; i < SymPartCount(ctx); ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (!part) continue;
    int result = -2;  // not yet decided
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      // The callback returns no value, so testing result here keeps later pages of the part from
      // being searched once a pin has decided the outcome.
      for (int32_t k = 0; result == -2 && k < PinRecCount(ctx, page); ++k) {
        auto* pin = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, k));
        if (!PinLive(*pin) || pin->elementNo != elementNo) continue;
        const int32_t oldVia = pin->tableNo;
        if (oldVia < kGeneratedVias) {
          result = 2;
          return;
        }
        const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, oldVia) : nullptr;
        const int32_t defVia = row ? TVT_Get_DefViaNo(row) : 0;
        // A pin whose row is missing or names no defined via decides nothing; the search goes on
        // to the next record.
        if (defVia == 0) continue;
        // Copied before the via change, because the register message below sends the pin as it
        // was.
        const QNFigRec before = *pin;
        // The pin takes the row of the defined via on this level, lines tested.
        if (DDM_SetPinNewViaNo(ctx, pin->lgNet, pin, defVia, oldVia, level, 1, 1) == -1) {
          plat::MessageBox(view, QNT_LoadString(kIdsDefViaNoFlash), QNT_LoadString(kIdsViaNoUpdateCaption),
                           kMbIconError);
          result = 0;
          return;
        }
        void* pinPage = DDM_GetSymPinPage_QnPinPage(ctx, page);
        if (!pinPage) {
          result = 0;
          return;
        }
        // The symbol's own pin record repeats the via number and must follow the figure record, or
        // the two would disagree.
        if (SymPin* sym = DDM_GetSymPinAdr_QnPin(ctx, page, k, pinPage)) sym->viaNo = pin->tableNo;
        TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kDefViaPageCode, 0, level, defVia, 0, oldVia, 1,
                        sizeof before, &before);
        const FmtXY pos{pin->p.pos.x, pin->p.pos.y};
        // Sent after the register message and built from the changed pin: tableNo is now the new
        // row, where the first message carried oldVia.
        TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kDefViaPageCode, 0, level, pin->tableNo, 0, 0, 0, sizeof pos,
                        &pos);
        // The pin is painted once with the selected bit and once without it; the bit ends up clear
        // even if it was set before.
        pin->status |= kPinSelected;
        VPT_SendPaint(view, kPageCodePinFigure | 1, pin);
        pin->status &= ~kPinSelected;
        VPT_SendPaint(view, kPageCodePinFigure | 1, pin);
        result = 1;
      }
    });
    // The first part that decides ends the search, so later parts with the same element number are
    // not touched.
    if (result != -2) return result;
  }
  return 0;
}
