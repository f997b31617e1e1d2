// Steps the region booleans share with their indexed paths.
#pragma once
#include "core/void/heiro.h"
#include "core/void/void_owner.h"

// Cuts the area inside H from every region of Q in turn: an emptied region
// leaves Q, a region cut in fragments is replaced by its first fragment and the
// others go to the end of Q (and are cut too). False on failure.
bool SubtractHoleFromAll(NurisPtr& q, const Heiro* h);
// That cut on region k alone: 1 when it was replaced (its further fragments
// appended to Q), 0 when it left Q, -1 on failure.
int SubtractHoleAt(NurisPtr& q, int32_t k, const Heiro* h);
// The difference of A and a region of the one contour B, built in place:
// the same result as the plain steps, holes the cut passes far from put in
// front without cutting them one by one.
Nuris* NuriDifferenceIndexed(const Nuri* a, const Heiro* b);
