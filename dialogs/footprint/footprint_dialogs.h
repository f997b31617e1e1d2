// The footprint generators' dialogs (QFP, SOP, chip and BGA parts): the
// entry points the editor calls.
//
// Each dialog is a Qt-free model (<name>_model.h) beside its Qt window
// (<name>_dialog.h); this header declares only the entry points, Qt-free.
#pragma once
#include "dialogs/footprint/chi_gen_param.h"
#include "dialogs/zevdlg_api.h"
#include "platform/msgbox.h"

// Runs the generator's dialog on the record: nonzero when confirmed and the
// part file written, 0 when cancelled.
ZEVDLG_API int DLG_CHIQFP(plat::Hwnd owner, ChiGenParam* param);
ZEVDLG_API int DLG_CHISOP(plat::Hwnd owner, ChiGenParam* param);
ZEVDLG_API int DLG_CHIPCHI(plat::Hwnd owner, ChiGenParam* param);
ZEVDLG_API int DLG_CHIBGA(plat::Hwnd owner, ChiGenParam* param);

// The part via-number conversion wizard, modal over the active window; the
// context gives the via and defined-via tables' sizes. 1 whatever happened.
struct DDMContext;
ZEVDLG_API int DLG_ChildConv(DDMContext* dc);
