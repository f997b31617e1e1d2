// The signal via and pin change dialog of the defined-via mode (251).
#pragma once
#include "dialogs/template_dialog.h"

const zev::DlgTemplate& DefViaChangeDlg_Template();
