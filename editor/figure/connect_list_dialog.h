// The connection list (dialog 267) of the net-check panel.
#pragma once
#include <string>
#include <vector>

#include "platform/msgbox.h"

// Shows the lines (CP932) in a modal list until OK or cancel; without lines
// it returns at once.
void ConnectListDlg_Run(plat::Hwnd owner, const std::vector<std::string>& lines);
