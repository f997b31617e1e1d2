// The inner-layer connection a part table row asks for (":A1,B2 C3": via
// letter and pin name) applied to the pins of a placed part.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct DDMContext;

inline constexpr int32_t kInnerTextMax = 23;     // bytes after the ':'
inline constexpr int32_t kInnerPinNameMax = 22;  // bytes of one pin name

// Nothing without pins or without the leading ':'. Each token takes the pin
// of its name (exact case) to the inner-layer table's replacement via for
// its letter and marks it connected; a pin the part lacks, or a letter or
// via the table has no replacement for, beeps and warns on the view and the
// next token goes on. Answers 1.
int SymPinInnerConnSet(const char* def, DataPH* pins, DDMContext* ctx, plat::Hwnd view);
