// How the output-level panel's list shows its rows: the side column is
// narrower than a row's padded text, so each row is shown as its number and
// name without the padding, wrapped within the list's width, so that every
// level's whole name can be read. The rows' texts stay as the panel model
// makes them.
#pragma once
#include "platform/msgbox.h"

// Sets up the list of that control id in the panel window (once, when the
// panel is made).
void DsnLevelListView_Fit(plat::Hwnd panel, int listId);
