// Telling the other members of a concurrent design which signal elements a
// command caught (a state notice per element) and, after a change, their
// new records. Only the selection list's first group is walked; rats, vias,
// strings and the tapers at a string's picked point are reported.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

struct SelectObj;

// Sends the notice kind (4 in use, 5 released; 0 sends nothing) for each
// element. Nothing is sent while no member has joined.
int SigSelNotifyTzm(DDMContext* ctx, const SelectObj* sel, uint16_t kind);
// Sends each live element's record as an update and, with a notice kind,
// the notice after it; then the closing update on which the members repaint.
int SigSelUpdateTzm(DDMContext* ctx, const SelectObj* sel, uint16_t kind);
