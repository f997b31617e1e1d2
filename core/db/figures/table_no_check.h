// The range check run after a design file is read: records whose line,
// text-line, level or via number lies outside its table are repaired (the
// table's maximum taken) and each repair is written to a log file.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Creates the log anew (a stored path; an open failure shows the system's
// message, captioned "ファイルオープン", and gives 0), then over every net's
// rats, strings and vias, every level page's texts, lines, arcs and vias and
// every live placed part's pins:
// a rats, string, text, line or arc with a bad number is stored again with
// the repaired numbers (numbered and reported) and the old one marked
// deleted; a via or pin is repaired in place (a pin in its part pin too).
// The shapes the parts use are checked too and only reported. 1 when nothing was found, 0 when
// something was repaired or a log line could not be written.
QNT_API int DDM_TabalNoCheck(DDMContext* ctx, plat::Hwnd owner, const char* logName);
