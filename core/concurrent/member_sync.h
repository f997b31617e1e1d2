// What the editor's shell asks of the member client about the session: how
// many members have joined, whether another member's backup runs, and the
// synchronisation with a member that joins. Until the networked client
// exists this member works alone (one member, no backup of another member);
// tests can play a session (member_sync_internal.h).
#pragma once
#include <cstdint>

#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct TzcClientRec;

// The number of joined members: 1 working alone; -1 for a null client.
QNT_API int TZMC_ReqMemberList(TzcClientRec* client, int reserved1, int reserved2);
// 1 while another member has announced that its backup runs, else 0.
QNT_API int GetTZCAPLOnOff();
// Tells the session that the snapshot for the joining member is written.
QNT_API void TZMC_SyncREADY(TzcClientRec* client, uint16_t number);
// The window told when the synchronisation has finished (null: none).
QNT_API void TZMC_SetDialogWnd(TzcClientRec* client, plat::Hwnd dialog);
