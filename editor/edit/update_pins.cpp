// The part-pin steps of the via-number update commands.
//
// NOTES ON THE DESIGN
// (1) The picked pins are held by the run's edit batch from the pick to the
//     answer: a yes changes them and commits (each told with its record, let
//     go, the members asked to redraw), a no or a cancel takes them back.
// (2) The take back of a yes is a new edit over the same pins (the box's
//     work mark or the single pick), followed without a hold: the commit let
//     the pins go, so it tells their records and no lock.
#include "editor/edit/update_pins.h"

#include <cstdio>

#include "core/editops/edit_batch_inverse.h"
#include "core/editops/edit_batch_pin.h"
#include "core/nets/pin_update.h"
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

bool Passes(const NumberUpdatePanelRec& p, const QNFigRec& pin) { return !p.target || pin.tableNo == p.oldNo; }

}  // namespace

bool PinSinglePick(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, const NumberUpdatePanelRec& panel,
                   by_flag::Found* picked, EditBatch& batch) {
  DataPH* page = nullptr;
  int kind = 0;
  QNFigRec* pin = ViaOrPinSearchPoint(ctx, x, y, &page, &kind);
  if (!pin || kind != kFoundPin || !Passes(panel, *pin)) return false;
  *picked = {dam_GetPageNo(page), static_cast<int32_t>(pin - static_cast<QNFigRec*>(DAM_GetPageData(page)))};
  return batch.Kind<PinEditKind>().Touch(ctx, view, page, pin);
}

bool PinsBoxPick(DDMContext* ctx, plat::Hwnd view, const MinMaxRect& box, const NumberUpdatePanelRec& panel,
                 EditBatch& batch) {
  if (PdpPinBoxMark(ctx, 1, box, kWork) == 0) return false;
  by_flag::ForEach<PinKind>(kWork, by_flag::Match::Any, [&](DataPH* page, int16_t, QNFigRec& pin) {
    if (Passes(panel, pin)) batch.Kind<PinEditKind>().Touch(ctx, view, page, &pin, false);
    else pin.status &= ~kWork;
  });
  return !batch.Empty();
}

int PinsConfirm(DDMContext* ctx, plat::Hwnd view, bool box, EditBatch& batch, int32_t newViaNo) {
  int32_t cuts = 0;
  PinEditKind& pins = batch.Kind<PinEditKind>();
  for (size_t i = 0; i < pins.Count(); ++i)
    if (QNFigRec* pin = pins.Pin(ctx, i); pin && !DDM_UpdatePin_Check(ctx, pin, newViaNo)) ++cuts;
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
  PinsRelease(ctx, batch);
  return kPinsCancelled;
}

namespace {

// The last change taken back: the box's marked pins or the single pick given
// their via numbers back, told as changes.
void PinsApplyBack(DDMContext* ctx, plat::Hwnd view, bool box, by_flag::Found picked) {
  EditBatch back(view);
  PinEditKind& pins = back.Kind<PinEditKind>();
  if (box) {
    by_flag::ForEach<PinKind>(kWork, by_flag::Match::Any,
                              [&](DataPH* page, int16_t, QNFigRec& pin) { pins.Follow(ctx, page, &pin); });
  } else if (const PinAt at = At(picked); at.pin) {
    pins.Follow(ctx, at.page, at.pin);
  }
  for (size_t i = 0; i < pins.Count(); ++i) {
    DataPH* page = nullptr;
    if (QNFigRec* pin = pins.Pin(ctx, i, &page)) DDM_UpdatePin_ViaNo(ctx, 0, 0, page, pin);
  }
  back.Commit(ctx);
}

}  // namespace

void PinsApply(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, bool box, by_flag::Found picked,
               int32_t newViaNo) {
  PinEditKind& pins = batch.Kind<PinEditKind>();
  if (box) {
    MAIN_SetCursorKind(2);
    by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& pin) {
      SetPinOldViaNo(pin, 0);
      return true;
    });
  }
  for (size_t i = 0; i < pins.Count(); ++i) {
    DataPH* page = nullptr;
    if (QNFigRec* pin = pins.Pin(ctx, i, &page)) DDM_UpdatePin_ViaNo(ctx, 1, newViaNo, page, pin);
  }
  batch.Kind<EditInverseKind>().Record(
      [view, box, picked](DDMContext* c) { PinsApplyBack(c, view, box, picked); });
  batch.CommitKept(ctx);
  if (box) MAIN_SetCursorKind(0);
}

void PinsRelease(DDMContext* ctx, EditBatch& batch) { batch.TakeBack(ctx); }
