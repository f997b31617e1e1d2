// The list of assign names a merge changed (dialog 419): one line per
// change, and only OK closes it.
#pragma once
#include <string>
#include <vector>

#include "core/exchange/merge_info.h"

// "アサイン名[old]を[new]に変更" per entry (UTF-8), in list order.
std::vector<std::string> MergeRename_Lines(const MergeRenameList* list);
// Whether a command of the dialog closes it: OK (1) only, never Escape.
bool MergeRename_Closes(int command);
