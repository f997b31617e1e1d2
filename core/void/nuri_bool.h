// Union and difference on fill regions with holes and on sets of regions,
// built on the contour operations. Region operations return new sets owned by
// the caller, or null on failure with their work released. The set
// operations consume the set on success; on failure they return it
// unchanged and, when 'failures' is given, raise the count there.
#pragma once
#include <cstdint>

#include "core/void/heiro.h"

class NurisBook;
class NurisJoinBook;

// '-' the difference, '+' the union; any other operator gives null and
// leaves the set alone.
Nuris* NurisOpNuri(Nuris* s, char op, const Nuri* r, int32_t* failures = nullptr);
// The same with a region made of a copy of the contour.
Nuris* NurisOpHeiro(Nuris* s, char op, const Heiro* h, int32_t* failures = nullptr);
// The regions of S that do not merge with R, in order, then R united with
// every region that merged when it was visited. BOOK, when given, is kept
// describing the set on the indexed path (see nuris_join_book.h) and
// forgotten on the plain one or after a failure.
Nuris* NurisUnion(Nuris* s, const Nuri* r, int32_t* failures = nullptr, NurisJoinBook* book = nullptr);
// BOOK, when given, is kept describing the set on the indexed path (see
// nuris_book.h) and forgotten on the plain one.
Nuris* NurisDifference(Nuris* s, const Nuri* r, int32_t* failures = nullptr, NurisBook* book = nullptr);

// One region, or two when A and B stay apart (also when one lies in a hole
// of the other: the outer one with that hole, then the inner one whole).
Nuris* NuriUnion(const Nuri* a, const Nuri* b);
// The fragments of A outside B.
Nuris* NuriDifference(const Nuri* a, const Nuri* b);
// R minus the area inside H; R's holes that H reaches merge into the cut.
// Uses the scratch words of R's holes.
Nuris* NuriSubtractHole(Nuri* r, const Heiro* h);
