// Taking the hold of the shared tables for a table editor. Two editors
// opened at two members in the same instant would each find the tables free
// before the other's hold arrived: the design manager grants the hold to one
// member at a time (TzmTablesHold), and the editor waits for its answer
// before it lets anything be written.
//
// The answer is an update the manager sends: the member's own lock coming
// back (relayed to every member, its sender too) grants the hold; the
// holder's lock with this member's permit number as sub-mode refuses it.
#pragma once
#include <cstddef>

#include "core/qnt_api.h"

struct TzcClientRec;

// Holds the tables at the other members (see TZMC_HoldTables): 1 when this
// member holds them now, 0 when another member does or no answer came in
// time (the lock is then let go again). Working alone they are held at once.
// TZMC_HoldTables(client, 0) lets them go.
QNT_API int TZMC_TakeTables(TzcClientRec* client);

// The link's look at a received update (socket thread): the manager's answer
// to the lock this member waits for, if it is one.
void TzcTablesAnswer(TzcClientRec* client, const unsigned char* body, size_t bytes);
