// Moving the rats of every net onto the rats level and rats line number that
// the signal-line settings table sets for the net.
#pragma once
#include "core/nets/sig_lin_dlg_row.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// In a design context of its own on the work store: for every net group, the
// first row of its net number gives the net group's rats level and rats line
// number, and those of every live rats record of the net. Net groups without
// a row are left alone. Returns 1.
QNT_API int DDM_RatsLevelMove(plat::Hwnd owner, const SigLinDlgTable* table);
