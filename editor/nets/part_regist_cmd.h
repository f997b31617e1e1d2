// Part registration: the drawing data in a box written as a part-library
// file relative to a picked origin, then taken off the board; and the entry
// of the output of every shape as part files.
#pragma once
#include "core/db/parts/chi_collect.h"
#include "platform/msgbox.h"

struct DDMContext;
struct SelectObj;

// The most elements of one kind a part takes.
inline constexpr int32_t kPartRegistMax = 32000;

// folder, a backslash and name into out (260 bytes, cut to fit).
void PathJoin(const char* folder, const char* name, char* out);
// The shape's height, VIAs, lines, texts and fills collected into the output
// record, in that order; the last collector's result.
int PdpCHIOutAll(plat::Hwnd owner, const SelectObj* shape, DDMContext* ctx, ChiOutCollect* out);
// Opens the dialog of the output of every shape; 1.
int ChiOutDlg_Open(plat::Hwnd owner);
