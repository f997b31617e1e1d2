#include "editor/edit/update_pins.h"

#include <cstdio>

#include "core/concurrent/member_client.h"
#include "core/nets/pin_update.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/figure/pin_marked.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_layout.h"

namespace {

constexpr uint32_t kWork = 2;

struct PinAt {
  DataPH* page;
  QNFigRec* pin;
};
PinAt At(by_flag::Found f) {
  QNFigRec* pin = by_flag::RecordAt<PinKind>(f);
  return {pin ? dam_GetDataInPage(PinKind::kKind, f.serial) : nullptr, pin};
}

void Report(int op, const QNFigRec& pin, bool withRecord) {
  TZMC_UpdateData(TZMC_GetClient(), op, kPageCodePinReport, 0, 0, pin.elementNo, 0, 0, 0,
                  withRecord ? static_cast<int32_t>(sizeof pin) : 0, withRecord ? &pin : nullptr);
}
void RedrawNotice() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }

bool Passes(const NumberUpdatePanelRec& p, const QNFigRec& pin) { return !p.target || pin.tableNo == p.oldNo; }

}  // namespace

bool PinSinglePick(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, const NumberUpdatePanelRec& panel,
                   by_flag::Found* picked) {
  DataPH* page = nullptr;
  int kind = 0;
  QNFigRec* pin = ViaOrPinSearchPoint(ctx, x, y, &page, &kind);
  if (!pin || kind != kFoundPin || !Passes(panel, *pin)) return false;
  *picked = {dam_GetPageNo(page), static_cast<int32_t>(pin - static_cast<QNFigRec*>(DAM_GetPageData(page)))};
  PdlUpdateNotify(ctx, view, page, pin, 0, 1);
  Report(kTzmcLock, *pin, false);
  RedrawNotice();
  return true;
}

bool PinsBoxPick(DDMContext* ctx, plat::Hwnd view, const MinMaxRect& box, const NumberUpdatePanelRec& panel) {
  if (PdpPinBoxMark(ctx, 1, box, kWork) == 0) return false;
  int32_t kept = 0;
  by_flag::ForEach<PinKind>(kWork, by_flag::Match::Any, [&](DataPH*, int16_t, QNFigRec& pin) {
    if (Passes(panel, pin)) ++kept;
    else pin.status &= ~kWork;
  });
  if (kept == 0) return false;
  PdpPinSetEditFlags(kWork, 0, 1);
  PdpPinPaintMarked(ctx, view, kWork);
  return true;
}

int PinsConfirm(DDMContext* ctx, plat::Hwnd view, bool box, by_flag::Found picked, int32_t newViaNo) {
  int32_t cuts = 0;
  if (box) {
    by_flag::ForEach<PinKind>(kWork, by_flag::Match::Any, [&](DataPH*, int16_t, QNFigRec& pin) {
      if (!DDM_UpdatePin_Check(ctx, &pin, newViaNo)) ++cuts;
    });
  } else if (const PinAt at = At(picked); at.pin && !DDM_UpdatePin_Check(ctx, at.pin, newViaNo)) {
    cuts = 1;
  }
  if (cuts == 0) return kPinsGoOn;
  std::string text = EDT_LoadString(EDS_PIN_CUT_ONE);
  if (box) {
    char b[256];
    std::snprintf(b, sizeof b, EDT_LoadString(EDS_PIN_CUT_BOX), static_cast<int>(cuts));
    text = b;
  }
  const int pressed = VIEW_MessageBox(view, text, EDT_LoadString(box ? EDS_PIN_CUT_BOX_CAPTION : EDS_PIN_CUT_ONE_CAPTION),
                                      plat::MB_OKCANCEL);
  if (pressed == plat::IDOK) return kPinsGoOn;
  box ? PinsBoxRelease(ctx, view) : PinSingleRelease(ctx, view, picked);
  return kPinsCancelled;
}

void PinSingleApply(DDMContext* ctx, plat::Hwnd view, by_flag::Found picked, int apply, int32_t newViaNo) {
  const PinAt at = At(picked);
  if (!at.pin) return;
  PdlUpdateNotify(ctx, view, at.page, at.pin, 1, 0);
  DDM_UpdatePin_ViaNo(ctx, apply, apply ? newViaNo : 0, at.page, at.pin);
  PdlUpdateNotify(ctx, view, at.page, at.pin, 0, 0);
  Report(kTzmcUpdate, *at.pin, true);
  Report(kTzmcUnlock, *at.pin, false);
  RedrawNotice();
}

void PinsBoxApply(DDMContext* ctx, plat::Hwnd view, int apply, int32_t newViaNo) {
  PdpPinSetEditFlags(kWork, 1, 0);
  PdpPinPaintMarked(ctx, view, kWork);
  MAIN_SetCursorKind(2);
  by_flag::ForEachRecord<PinKind>([&](DataPH* page, int16_t, QNFigRec& pin) {
    if (apply) SetPinOldViaNo(pin, 0);
    if (!(pin.status & kWork)) return true;
    DDM_UpdatePin_ViaNo(ctx, apply, apply ? newViaNo : 0, page, &pin);
    Report(kTzmcUpdate, pin, true);
    Report(kTzmcUnlock, pin, false);
    return true;
  });
  RedrawNotice();
  MAIN_SetCursorKind(0);
  PdpPinSetEditFlags(kWork, 0, 0);
  PdpPinPaintMarked(ctx, view, kWork);
}

void PinSingleRelease(DDMContext* ctx, plat::Hwnd view, by_flag::Found picked) {
  const PinAt at = At(picked);
  if (!at.pin) return;
  PdlUpdateNotify(ctx, view, at.page, at.pin, 0, 0);
  Report(kTzmcUnlock, *at.pin, false);
}

void PinsBoxRelease(DDMContext* ctx, plat::Hwnd view) {
  PdpPinSetEditFlags(kWork, 0, 0);
  PdpPinPaintMarked(ctx, view, kWork);
}
