// What the editor's shell asks of the member client about the session: the
// member list, whether another member's backup runs, and the synchronisation
// handshake with a member that joins.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct TzcClientRec;

struct TzcMemberEntry {
  char name[32];  // NUL-terminated, at most 30 characters
  int type;       // 1 parent, 2 child, 0 connected but not joined
};

// The number of connected members, copying at most 'capacity' entries: 1
// working alone; -1 (no client, not connected, not joined), -12 or the
// manager's error.
QNT_API int TZMC_ReqMemberList(TzcClientRec* client, TzcMemberEntry* entries, int capacity);
// The number of members joined to the design, this one among them (the
// list's entries of type 1 or 2; a connection that has not joined is nobody
// to wait for or lock against): 1 working alone; an error as
// TZMC_ReqMemberList gives it.
QNT_API int TZMC_JoinedMembers(TzcClientRec* client);
// The save-notice switch of the application of updates: 1 while another
// member has announced that its backup runs, else 0.
QNT_API int GetTZCAPLOnOff();
QNT_API void SetTZCAPLOnOff(int on);
// The synchronisation handshake: the starter's start, every other member's
// ready (to the starter's permit number) and the starter's finish. 0 when
// queued (and in local mode); -1 no client, not connected or not joined; -12.
QNT_API int TZMC_SyncSTART(TzcClientRec* client);
QNT_API int TZMC_SyncREADY(TzcClientRec* client, uint16_t number);
QNT_API int TZMC_SyncFINISH(TzcClientRec* client);
// The starter's view of its synchronisation: how many members have answered
// ready since its TZMC_SyncSTART, or the manager's refusal (-13 while another
// synchronisation runs); -1 for no client.
QNT_API int TZMC_SyncReadyCount(TzcClientRec* client);
// The window told when the synchronisation has finished (null: none).
QNT_API int TZMC_SetDialogWnd(TzcClientRec* client, plat::Hwnd dialog);
QNT_API plat::Hwnd TZMC_DialogWnd(TzcClientRec* client);
