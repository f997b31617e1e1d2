// The signal via and pin change dialog of the defined-via mode (251): a
// resizable element dialog whose "ＶＩＡ" opens the defined-VIA detail and
// then shows the via lines anew.
#pragma once
#include "dialogs/template_dialog.h"

class ElemFrameDialog;
class SigViaDefViaDlgModel;
class PinDefViaDlgModel;

const zev::DlgTemplate& DefViaChangeDlg_Template();
// The window's own parts on a dialog built over either variant's model.
void DefViaChangeDlg_SetUp(ElemFrameDialog& d, SigViaDefViaDlgModel& model);
void DefViaChangeDlg_SetUp(ElemFrameDialog& d, PinDefViaDlgModel& model);
