// Small reads the net-wide searches of this folder share: level display,
// via display slots, line widths, the pin figure of a pin reference, and
// setting or clearing bits of a word.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

struct PinRef;
struct QNFigRec;
struct SigPoint;
struct SymPin;
struct DataPH;

template <typename T>
inline void SetBits(T& word, uint32_t bits, bool on) {
  word = on ? T(word | bits) : T(word & ~bits);
}

// Whether a level is shown (display status bit 15 clear); true without a table.
bool LevelShown(DataPH* levels, int16_t level);
// Whether one of the via table's six display slots holds a level above 0.
bool AnyViaDisplayLevel(DDMContext* ctx);
// The line-table width of a row (0 without a table).
int32_t LineRowWidth(DDMContext* ctx, int32_t lineNo);
// The part pin and pin figure of a live pin reference; false when either
// cannot be had.
bool PinOfRef(DDMContext* ctx, const PinRef* ref, SymPin** pin, QNFigRec** figure);
// The pin figure of a pin reference whose part pin and figure can be had, or null.
QNFigRec* PinFigureOf(DDMContext* ctx, const void* pinRef);
// Sets or clears bits in the status of the point's first taper whose status
// has a bit of side (start side 0x4000000, end side 0x8000000); with
// markedOnly only a taper carrying 0x8000. True when one was changed.
bool SetTaperBits(DDMContext* ctx, const SigPoint* point, uint32_t side, uint32_t bits, bool on,
                  bool markedOnly = false);
