// Steps the region booleans share with their indexed paths.
#pragma once
#include <cstdint>
#include <vector>

#include "core/void/heiro.h"
#include "core/void/nuris_join_book.h"
#include "core/void/void_owner.h"

class NurisBook;

// Cuts the area inside H from every region of Q in turn: an emptied region
// leaves Q, a region cut in fragments is replaced by its first fragment and the
// others go to the end of Q (and are cut too). False on failure.
bool SubtractHoleFromAll(NurisPtr& q, const Heiro* h);
// That cut on region k alone: 1 when it was replaced (its further fragments
// appended to Q), 0 when it left Q, -1 on failure.
int SubtractHoleAt(NurisPtr& q, int32_t k, const Heiro* h);
// The difference of A and a region of the one contour B, built in place:
// the same result as the plain steps, holes the cut passes far from put in
// front without cutting them one by one. When LENT is given, the holes put
// in front after the last plain step are A's own records instead of copies,
// their indexes in A listed there: they stay A's until the caller takes them
// over (clearing those slots of A) or gives them back (NurisUnlend) before
// releasing the result. *clean, when given, tells whether the result is one
// region whose holes are known clean (see NurisBook::Entry). BOOK, when
// given, holds A at PLACE and lends the rows of A's holes.
Nuris* NuriDifferenceIndexed(const Nuri* a, const Heiro* b, std::vector<int32_t>* lent = nullptr,
                             bool* clean = nullptr, NurisBook* book = nullptr, int32_t place = 0);
// HeiroDifference of A and B, told by A's rows when A has many edges (a
// contour clear within A needs no split then; heiro_bool.cpp, note 7).
Nuris* HeiroDifferenceLarge(const Heiro* a, const Heiro* b);
// Clears the slots of Q that hold the listed holes of A.
void NurisUnlend(Nuris* q, const Nuri* a, const std::vector<int32_t>& lent);

// Whether the contour has the slots its copy would have: those appends
// give. A merge that drops vertices leaves more.
inline bool HasCopySlots(const Heiro* h) { return h->capacity == HeiroAppendedSlots(h->count); }
// The union of T and Q as NuriUnion makes it, for a T the caller gives up:
// T's holes beyond the reach of Q's outline move into the result instead of
// being copied (they are copies already), and T keeps only the others. RUNS
// describes T's holes (nuris_join_book.h; read afresh when it holds another
// count of them), and on success the merged region's. The merged region, or null: with *apart set when the two stay
// apart, clear on failure (either way nothing moved).
Nuri* NuriUnionTaking(Nuri* t, const Nuri* q, bool* apart, HoleRuns* runs);
