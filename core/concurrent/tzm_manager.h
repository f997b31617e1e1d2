// The design manager of concurrent design: it listens on a port of this
// machine, serves up to eight member connections, each on a thread of its own
// with its own send queue, answers their requests (join and leave, element
// numbers, member list, dialog notices, join permission) and relays updates
// and synchronisation messages between the joined members.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/concurrent/tzm_packet.h"
#include "core/concurrent/tzm_queue.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"
#include "platform/socket.h"
#include "platform/sync.h"

struct TzmServerRec;

// The manager's time constants. The defaults are those of the protocol;
// tests shorten them.
struct TzmTimings {
  int stepMs = 1000;           // one wait of a thread
  int idleSteps = 1200;        // a member sending no whole packet for this many steps is dropped
  int joinWaitMs = 5000;       // a connection not joined by then is closed
  int stallSteps = kQuePutAttempts;   // a member whose send queue stays full this many steps is dropped
  long backlogLimit = 64L << 20;      // bytes waiting behind a full send queue before its member is dropped
  int tableWaitMs = 1000;      // for the table mutex
  int threadEndMs = 1000;      // for a thread to end when it is told to
};

struct TzmMemberSlot {
  std::thread thread;
  plat::FdEvent* stopEvent;
  plat::Event* ended;  // manual-reset: set as the thread's last act
  int active;          // 1 while a connection occupies the slot
  char name[kTzmNameBytes + 1];
  int16_t permitNo;    // slot index + 1
  uint8_t memberType;  // 1 parent, 2 child, 0 not joined
  int socket;
  int joinRefused;
  int dialogCount;
  QUE* sendQueue;
  plat::FdEvent* sendEvent;  // the queue's has-data event
  unsigned char* sendPkt;
  long sendPending;
  long sendPos;
  int recvHeaderDone;  // 1 while a body is wanted
  unsigned char* recvPkt;
  long recvWanted;
  long recvPos;
  // The last whole packet, and since when the connection is not joined: a
  // peer trickling bytes that never make a packet, or never joining, holds
  // its slot only for a bounded time.
  std::chrono::steady_clock::time_point lastPacketAt;
  std::chrono::steady_clock::time_point unjoinedSince;
  int relayUsers;  // relays putting into this slot's queue right now
  // Packets that found the send queue full wait here, in order, and move in
  // as the member thread empties the queue: no sender ever waits for a
  // member that reads slowly. A member whose queue stays full for the stall
  // time, or whose backlog passes its limit, is dropped.
  std::mutex backlogMutex;
  std::deque<std::vector<unsigned char>> backlog;
  long backlogBytes;
  std::chrono::steady_clock::time_point backlogSince;  // the last packet moved in while some waited
  std::atomic<int> overrun;                            // the backlog passed its limit
  // What the member holds at the others, by data code and element number (net
  // locks by their code and the net number): released for it when it leaves
  // the session without letting go. Read and changed on the slot's thread.
  std::set<std::pair<uint32_t, int32_t>> holds;
  int released;    // ended by the manager's release: no box
  TzmServerRec* server;
};

struct TzmServerRec {
  char tag[4];  // "TZM"
  plat::Hwnd mainWindow;
  uint32_t joinKey;
  plat::FdEvent* stopEvent;
  std::thread acceptThread;
  plat::Event* acceptEnded;
  int tableWaitMs;
  TzmTimedMutex tableMutex;
  int joinedCount;
  TzmMemberSlot slots[kTzmSlots];
  std::atomic<int32_t> sequence;
  int32_t elementNo;
  int syncFlag;
  int syncStarter;  // the slot index that set the flag, -1 for none
  int16_t tablesHolder;  // the permit number holding the tables, 0 for none (under the table mutex)
  uint16_t port;
  int noHealth;
  int logging;
  int listenSocket;
  std::atomic<uint16_t> boundPort;
  TzmTimings timings;
  std::mutex noticeMutex;
  TzcNoticeSink noticeSink;  // null: boxes are posted to the UI thread
};

// Makes a manager for the main window: mode 1 listens and serves, any other
// mode holds the record and its settings only. Null when it cannot be made.
// 'timings' null: the defaults.
QNT_API TzmServerRec* TZM_Open(plat::Hwnd main_window, int mode, uint32_t join_key,
                              const TzmTimings* timings = nullptr);
// Stops every thread, closes the sockets and frees the record. A null record or
// one without the tag is left alone.
QNT_API void TZM_Close(TzmServerRec* manager);
// The port the manager listens on (0 while it does not listen).
QNT_API uint16_t TZM_GetBoundPort(const TzmServerRec* manager);
// Where the manager's boxes go (the lost-member notice): the sink gets them
// as a box notice raised on a member thread, which must not wait for the UI.
// Null (the default): they are posted to the UI thread.
QNT_API void TZM_SetNoticeSink(TzmServerRec* manager, TzcNoticeSink sink);
// The process's manager made by TZM_Create (null when none).
QNT_API TzmServerRec* TZM_GetManager();
