// The value-input library: modal keyboard entry of a string, integers, reals or
// coordinate pairs, each checked against the caller's limits.
//
// Every entry function returns 1 when all values were accepted and written, 2
// when the box was closed with its close key "閉", and 0 for escape, cancel, a
// right click, or a library that was not given its parameter block. Values are
// written only when accepted. Limits and coordinates are design units
// (1/100000 mm); coordinates are typed in millimetres. One box runs at a time;
// a call from another thread runs the box on the UI thread while it waits.
#pragma once
#include <cstdint>

#include "keyin/quillet_api.h"
#include "keyin/quillet_param.h"
#include "platform/msgbox.h"

// Character check: (character code, check mode) -> non-zero when the character
// may be typed. The code is the byte, or lead * 256 + trail for a double-byte
// CP932 character.
using QuilletCharCheck = int (*)(int code, int mode);

// A coordinate pair in design units.
struct QuilletPoint {
  int32_t x;
  int32_t y;
};
static_assert(sizeof(QuilletPoint) == 8);

// Keeps the block (and the character check, which the block cannot hold) for
// every later box; the block given last serves. The instance is not used.
// Returns 1.
QUILLET_API int QuilletInitialize(void* instance, QuilletParam* param, QuilletCharCheck check);

// Text into buf (max_len + 1 bytes, CP932). show_initial: the box starts with
// buf's text. check_mode goes to the character check. A text longer than
// max_len is not copied and gives 0.
QUILLET_API int QuilletString(plat::Hwnd owner, char* buf, int max_len, int show_initial, int check_mode);

// count integers into values, each in [min, max]; a typed real is truncated
// toward zero.
QUILLET_API int QuilletInteger(plat::Hwnd owner, int32_t* values, int32_t min, int32_t max, int count,
                               int show_initial);

// count reals into values, each in [min, max].
QUILLET_API int QuilletFloat(plat::Hwnd owner, double* values, double min, double max, int count,
                             int show_initial);

// count pairs into points, both axes in [min, max]; the last pair becomes the
// X and Y memo.
QUILLET_API int QuilletZahyou(plat::Hwnd owner, QuilletPoint* points, int32_t min, int32_t max, int count,
                              int show_initial);

// As QuilletZahyou with a range per axis.
QUILLET_API int QuilletZahyou2(plat::Hwnd owner, QuilletPoint* points, int32_t min_x, int32_t max_x,
                               int32_t min_y, int32_t max_y, int count, int show_initial);

namespace quillet {

// Rounding of typed millimetres to design units: truncate(x + 0.1) for x >= 0,
// truncate(x - 0.1) below, so 0.3 mm gives 30000 and not 29999. Values beyond
// the 32-bit range saturate. Not the core library's dtol, which adds 0.5.
QUILLET_API int32_t dtol(double x);

}  // namespace quillet
