// Steps the region booleans share with their indexed paths.
#pragma once
#include "core/void/heiro.h"
#include "core/void/void_owner.h"

// Cuts the area inside H from every region of Q in turn: an emptied region
// leaves Q, a region cut in pieces is replaced by its first piece and the
// others go to the end of Q (and are cut too). False on failure.
bool SubtractHoleFromAll(NurisPtr& q, const Heiro* h);
