// Services of the part registration: the summary the designer confirms and
// the part-file name dialog.
#pragma once
#include <cstdint>
#include <string>

#include "core/editops/part_regist_data.h"
#include "platform/msgbox.h"

struct DDMContext;

// The summary (UTF-8): vias per via number, lines (with their tapers) per
// line number, texts per text-line number, the fills and the part height.
// Numbers outside their table are not counted.
std::string PartRegist_SummaryText(DDMContext* ctx, const PartRegistData* data);
// Shows the summary with OK and Cancel: 1 on OK.
int PartRegist_SummaryMsg(DDMContext* ctx, const PartRegistData* data);
// The save dialog of the part file, starting with the name in 'buffer'
// (trailing blanks cut). 1 with the chosen path in buffer[0..259] and its file
// title at buffer + 260 (each zero-ended, 260 bytes); 0 when cancelled.
int PartRegist_ChiFileDialog(plat::Hwnd owner, char* buffer);
