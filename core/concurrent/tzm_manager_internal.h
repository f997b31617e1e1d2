// What the design manager's threads share among its source files, and what
// the packet fuzzer drives without sockets.
#pragma once
#include "core/concurrent/tzm_manager.h"

inline constexpr const char* kTzmLogTag = "TZM";
inline constexpr long kTzmBufferBytes = 10485760;

// The member thread of a slot (TZM_ServerThread).
void TzmServeSlot(TzmMemberSlot* slot);
// Readies a slot taken by an accepted connection (or by the fuzzer with no
// socket): events, queue and buffers. False when something could not be made;
// the slot is then as it was.
bool TzmPrepareSlot(TzmServerRec* manager, int index, int socket);
// Frees what TzmPrepareSlot made and marks the slot free, counting a joined
// member out. True when a joined member was counted out.
bool TzmRetireSlot(TzmMemberSlot* slot);

// The receive state machine: after 'got' bytes arrived at the receive
// position, checks a completed header or hands a completed packet to the
// dispatch. The bytes still wanted are in slot->recvWanted.
void TzmReceived(TzmMemberSlot* slot, long got);
// Dispatch of one received packet (tzm_DataReceived).
void TzmDataReceived(TzmMemberSlot* slot, const TzmPacketHeader& header, const unsigned char* body, size_t body_bytes);
// Builds a header with the manager's sequence and queues header and body on
// the slot's send queue: 1, or 0 when it could not be queued (logged).
int TzmSend(TzmMemberSlot* slot, uint16_t command, const void* body, size_t body_bytes);
// Queues a packet for the member of 'target' without waiting: behind the
// send queue's backlog when the queue is full. 0 when queued; -1 when the
// member is being dropped for not reading (its backlog passed the limit);
// -3 as QUE_Put (a bad length, no memory).
int TzmQueueFor(TzmMemberSlot* target, int bytes, const void* packet);
// Forgets every packet waiting behind the slot's full send queue.
void TzmClearBacklog(TzmMemberSlot* slot);
// Sends what is pending of the slot: false when the connection is broken.
bool TzmSendNow(TzmMemberSlot* slot);
// Puts a packet the manager made on the queues of every joined slot but
// 'from' ('name' for the log).
void TzmPutToOthers(TzmMemberSlot* from, const char* name, const unsigned char* packet, size_t bytes);
// What the manager made of an update of the tables' hold (code 0xB2000,
// element number 1; core/concurrent/tables_hold.h).
enum class TzmTablesHoldAnswer {
  kOther,    // no lock of the tables: relayed as any update
  kGranted,  // the sender holds them now: its lock goes to every member, the sender's own as the grant
  kRefused,  // another member holds them: the sender was told, nothing is relayed
};
// Grants the tables to one member at a time: a lock while another member
// holds them is answered to its sender alone with that member's lock, its
// sub-mode the sender's permit number (the refusal); an unlock of the holder
// lets them go.
TzmTablesHoldAnswer TzmTablesHold(TzmMemberSlot* slot, const unsigned char* body, size_t body_bytes);
// Under the table mutex: the slot's member leaves; it no longer holds the tables.
void TzmTablesHolderLeft(TzmMemberSlot* slot);
// Notes the holds an update of a joined member takes or lets go.
void TzmNoteHolds(TzmMemberSlot* slot, const unsigned char* body, size_t body_bytes);
// The slot's member left the session: the others are sent the releases of
// everything it still held, then a redraw; its holds are forgotten.
void TzmReleaseHolds(TzmMemberSlot* slot);
