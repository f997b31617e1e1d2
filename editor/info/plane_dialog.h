// The plane dialog (188, "塗り込み"): the information dialog shows the plane
// page; the change dialog moves it to another level, sets its plane-line
// number and toggles its hatching.
#pragma once
#include "dialogs/template_dialog.h"

inline constexpr int kPlaneDialogId = 188;
inline constexpr int kPlaneList = 1308;

const zev::DlgTemplate& PlaneDlg_Template();
