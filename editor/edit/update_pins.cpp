#include "editor/edit/update_pins.h"

// The pin change of the core is not in yet: no pin is picked.
bool PinSinglePick(DDMContext*, plat::Hwnd, int32_t, int32_t, const NumberUpdatePanelRec&, by_flag::Found*) {
  return false;
}
bool PinsBoxPick(DDMContext*, plat::Hwnd, const MinMaxRect&, const NumberUpdatePanelRec&) { return false; }
int PinsConfirm(DDMContext*, plat::Hwnd, bool, by_flag::Found, int32_t) { return kPinsCancelled; }
void PinSingleApply(DDMContext*, plat::Hwnd, by_flag::Found, int, int32_t) {}
void PinsBoxApply(DDMContext*, plat::Hwnd, int, int32_t) {}
void PinSingleRelease(DDMContext*, plat::Hwnd, by_flag::Found) {}
void PinsBoxRelease(DDMContext*, plat::Hwnd) {}
