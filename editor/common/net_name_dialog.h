// The net-name selection dialog (105) over Qt: the filter buttons, the list
// of names and OK / Cancel, each handed to NetNameDlgModel.
#pragma once
#include <functional>

#include "editor/common/net_name_model.h"
#include "platform/msgbox.h"

// Runs the dialog modally on the list: 1 with the chosen name in
// list->selected, 0 when cancelled. Call on the UI thread.
int NetNameDlg_Run(plat::Hwnd owner, NetNameList* list);

// Answers every run instead of the screen while set (tests); an empty
// function puts the dialog back.
using NetNameDlgRunner = std::function<int(NetNameList* list)>;
void NetNameDlg_SetRunner(NetNameDlgRunner runner);
