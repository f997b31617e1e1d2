// Load fix-ups of the pins of placed parts: names without trailing blanks, and the
// net each pin belongs to taken again from the nets' pin references.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Compacts the part pins of every live placed part: pins with a pin number
// above 0 move down (their pin references follow); a pin without one is
// dropped, telling the user when it has a name and marking its pin reference
// deleted when it had a net; deleted pins are dropped. Returns 1.
QNT_API int DDM_NotPinNoPinDef_Delete(DDMContext* ctx, plat::Hwnd owner);
// Cuts the trailing blanks from the pin names of every placed part's pin figures and
// part pins (Moji_spacecut). Returns 1.
QNT_API int DDM_PinName_SpaceCut(DDMContext* ctx);
// For every live pin of every live placed part: its first net link becomes
// the first net (in the root's net order) holding a live pin reference to
// that part and pin index, the empty page number when none does; the other
// links become empty. Returns 1.
QNT_API int DDM_PinDefNetPageUpdate(DDMContext* ctx);
