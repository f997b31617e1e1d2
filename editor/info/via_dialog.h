// The VIA information and change dialog (190) and the signal via change
// dialog of the normal via mode (192) over the element dialog frame; their
// templates for the layout check.
#pragma once
#include "dialogs/template_dialog.h"

inline constexpr int kViaDlgList = 1310;
inline constexpr int kSigViaDlgList = 1302;
inline constexpr int kViaDetailButton = 1311;
const zev::DlgTemplate& ViaDlg_Template();
const zev::DlgTemplate& SigViaDlg_Template();
