// A plain modal list with OK and Cancel: the net-name picker (dialog 105)
// until its own dialog exists.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/msgbox.h"

// Runs the list: 1 with the chosen row in *chosen when OK was pressed on a
// row, else 0. Rows and title are UTF-8.
int PlainListDlg_Run(plat::Hwnd owner, int dialogId, const std::string& title, const std::vector<std::string>& rows,
                     int* chosen);

// Answers every list instead of the screen while set (tests); an empty
// function puts the dialog back.
using PlainListRunner = std::function<int(int dialogId, const std::vector<std::string>& rows, int* chosen)>;
void PlainListDlg_SetRunner(PlainListRunner runner);
