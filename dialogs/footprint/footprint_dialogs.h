// The footprint generators' dialogs (QFP, SOP, chip and BGA parts): the
// entry points the editor calls.
//
// Each dialog is a Qt-free model (<name>_model.h) beside its Qt window
// (<name>_dialog.h); this header declares only the entry points, Qt-free.
#pragma once
#include "dialogs/footprint/chi_gen_param.h"
#include "dialogs/zevdlg_api.h"
#include "platform/msgbox.h"

struct DDMContext;

// Runs the generator's dialog on the record: 1 when the user expanded the
// part on the work screen and its file was written; 0 otherwise (cancelled,
// a null record after its message, a failure).
ZEVDLG_API int DLG_CHIQFP(plat::Hwnd owner, ChiGenParam* param);
ZEVDLG_API int DLG_CHISOP(plat::Hwnd owner, ChiGenParam* param);
ZEVDLG_API int DLG_CHIPCHI(plat::Hwnd owner, ChiGenParam* param);
ZEVDLG_API int DLG_CHIBGA(plat::Hwnd owner, ChiGenParam* param);

// The dialogs reach the design through the record's first word, a token the
// editor gives; the editor names the context of a token here.
using ChiGenContextSource = DDMContext* (*)(uint32_t token);
ZEVDLG_API void DLG_CHISetContextSource(ChiGenContextSource source);

// The part via-number conversion wizard, modal over the active window; the
// context gives the via and defined-via tables' sizes. 1 whatever happened.
ZEVDLG_API int DLG_ChildConv(DDMContext* dc);
