// The net-input log view ("ネットインログ表示"): the log's lines in a list,
// closed only by "閉じる" (or Enter), not by Esc.
#pragma once
#include <string>
#include <vector>

#include "platform/window_class.h"

void NetInLogDlg_Run(plat::Hwnd owner, const std::vector<std::string>& lines);
