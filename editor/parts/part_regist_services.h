// Services of the part registration: the summary the designer confirms, the
// hiding and holding of the collected elements while the part is registered,
// and the part-file name dialog.
#pragma once
#include <cstdint>
#include <string>

#include "core/editops/part_regist_data.h"
#include "platform/msgbox.h"

struct DDMContext;

// Hide 1 marks every collected via, line, text and fill deleted, 0 unmarks
// it; each is repainted, and the tapers on every line are deleted both ways.
void PartRegist_HideData(DDMContext* ctx, plat::Hwnd view, const PartRegistData* data, int hide);
// On 1 marks every collected element held, 0 releases it, with repainting;
// lines (with their tapers) are marked and reported through the design's
// in-use marking.
void PartRegist_SetInuse(DDMContext* ctx, plat::Hwnd view, const PartRegistData* data, int on);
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
