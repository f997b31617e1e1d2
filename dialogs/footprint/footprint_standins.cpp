// The generators until their dialogs exist: each answers "cancelled" and
// writes nothing, so the editor's command never starts.
#include "dialogs/footprint/footprint_dialogs.h"

int DLG_CHIQFP(plat::Hwnd, ChiGenParam*) { return 0; }
int DLG_CHISOP(plat::Hwnd, ChiGenParam*) { return 0; }
int DLG_CHIPCHI(plat::Hwnd, ChiGenParam*) { return 0; }
int DLG_CHIBGA(plat::Hwnd, ChiGenParam*) { return 0; }
