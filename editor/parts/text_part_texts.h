// Texts made at parts: for every part whose status holds any bit of the mask,
// a new text with its assign name or its part name at the part's origin, on
// the active level in the active text line, turned by the placement rules of
// the design's text settings (text_settings.h). Each new text is registered;
// no flush report.
#pragma once
#include <cstddef>
#include <cstdint>

struct DDMContext;

// Blanks are dropped from the name ("U 1" gives "U1"); a part whose name is
// then empty gets no text.
void AssignTxPlaceMarked(DDMContext* ctx, uint32_t mask);
// The first 61 bytes of the part name (never half a character), blanks
// dropped; a text is made even when nothing is left.
void PartTxPlaceMarked(DDMContext* ctx, uint32_t mask);

// The angle word of a part text from the part's placement word and the
// kind's settings (mode 0-4, angle word, angle fixed, mirror fixed).
uint32_t PdtPartTextAngle(uint32_t placement, int32_t mode, uint32_t angle, int32_t angleFixed, int32_t mirrorFixed);
// The name with every blank removed, cut to at most maxBytes bytes at a
// character boundary.
void PdtNameWithoutBlanks(const char* name, size_t nameBytes, size_t maxBytes, char* out);
