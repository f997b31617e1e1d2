// DXF input command (menu "DXF入力"): up to fifteen DXF files, each onto
// its level with its line number, a summary log "DxfIn.log" beside the
// design, and the messages of what could not be taken over.
#pragma once
#include "dialogs/options/dxf_in_param.h"
#include "platform/msgbox.h"

struct DDMContext;

// The dialog command: 0 when the dialog was not confirmed or the log could
// not be created, else 1.
int DxfInMain(plat::Hwnd owner, DDMContext* dc);

// The entries the command keeps for the program's run, and whether they
// were filled once (tests reset it).
DxfInParam& DxfInKeptParam();
bool& DxfInParamFilled();
