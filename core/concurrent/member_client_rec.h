// The member client's record and what its source files share: the link to
// the design manager (member_link.cpp), the requests that wait for a reply,
// and the local answers (member_client.cpp).
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/concurrent/tzm_queue.h"
#include "platform/socket.h"

inline constexpr const char* kTzcLogTag = "TZC";

// The data-control lock: bound to the thread that holds it and re-entrant on
// it, with a bounded wait. An unlock by a thread that does not hold it
// changes nothing. Work done for a caller blocked in plat::CallOnUiThread
// counts as the caller's (plat::ActsFor), as with plat::CriticalSection.
class TzcDataLock {
 public:
  // True when the calling thread holds it within wait_ms (negative: no limit).
  bool Lock(int wait_ms) { return LockFor(std::this_thread::get_id(), wait_ms); }
  // The same with 'owner' as the holder once it is free.
  bool LockFor(std::thread::id owner, int wait_ms);
  // True when the calling thread held it (one level is let go).
  bool Unlock();
  bool HeldByMe();

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::thread::id owner_;
  int depth_ = 0;
};

struct TzcClientRec {
  char tag[4];  // "TZC"
  plat::Hwnd mainWindow = nullptr;
  plat::Hwnd viewWindow = nullptr;
  plat::Hwnd dialogWindow = nullptr;
  int mode = 0;  // 1 concurrent design, else local
  bool builtIn = false;  // the process's local client before any was created: never freed
  std::mutex mutex;      // the fields below that several threads read
  int32_t elementCounter = 0;
  std::atomic<int> socket{plat::kNoSocket};
  std::atomic<int16_t> permitNo{0};
  // The permit held when the link last ended by itself (0: none), so that a
  // designer whose session ended still knows it had joined another's design.
  std::atomic<int16_t> lostPermitNo{0};
  std::atomic<int> joined{0};
  // 1 once the user was told the link is gone: until the next connection,
  // each further change fails quietly, so local work goes on without a box
  // per change.
  std::atomic<int> linkLossTold{0};
  // The synchronisation this member started: the ready answers received
  // since its start, or the manager's refusal (negative).
  std::atomic<int> syncReady{0};
  uint16_t port = 7130;
  int noHealth = 0;
  int logging = 0;
  TzcDataLock dataLock;
  QUE* sendQueue = nullptr;
  plat::FdEvent* hasData = nullptr;
  plat::FdEvent* stopEvent = nullptr;
  std::thread socketThread;
  std::atomic<std::thread::id> socketThreadId{};
  std::atomic<int32_t> sequence{0};

  // Waiting requests: one at a time; the reply whose command answers it.
  std::mutex requestMutex;
  std::mutex replyMutex;
  std::condition_variable replyCv;
  uint16_t replyWanted = 0;  // 0 while no request waits
  int replyState = 0;        // 0 waiting, 1 arrived, -1 the link ended
  std::vector<unsigned char> replyBody;
  int replyWaitMs = 30000;

  // Received updates, applied in order by the apply thread.
  std::mutex applyMutex;
  std::condition_variable applyCv;
  std::deque<std::vector<unsigned char>> applyQueue;
  bool applyStop = false;
  int applyBusy = 0;
  std::thread applyThread;
  std::atomic<std::thread::id> applyThreadId{};
  TzcApplySink applySink;
  TzcNoticeSink noticeSink;

  // The manager's answer to this member's lock of the tables
  // (TZMC_HoldTables): 0 while none came, 1 granted, -1 refused.
  std::mutex tablesMutex;
  std::condition_variable tablesCv;
  bool tablesAsked = false;
  int tablesAnswer = 0;
};

bool TzcTagged(const TzcClientRec* client);
// Shows a box of the client without waiting for it (through the notice sink).
void TzcPostBox(TzcClientRec* client, const std::string& text, const std::string& caption);
void TzcPostNotice(TzcClientRec* client, int message, uintptr_t wparam);
// Queues one packet: 0, -12 when the queue refused it (logged, box shown), -3
// when its copy could not be made (nothing queued).
int TzcSend(TzcClientRec* client, const char* caller, uint16_t command, const void* body, size_t body_bytes);
// Sends a request and waits for its reply: 0 with the reply's body, -1 when
// not connected, the link ends while it waits, or the caller is one of the
// client's own threads; -12 when it could not be sent or no reply came in time.
int TzcRequest(TzcClientRec* client, const char* caller, uint16_t command, const void* body, size_t body_bytes,
               uint16_t reply, std::vector<unsigned char>* answer);
bool TzcConnected(const TzcClientRec* client);
// Starts the socket and apply threads over a connected socket: false when they
// cannot be started (the socket is then closed).
bool TzcStartLink(TzcClientRec* client, int socket);
// Ends the threads and closes the socket.
void TzcStopLink(TzcClientRec* client);
// Appends one line to "tzc_updatedata.log" (always on).
void TzcUpdateLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TzcUpdateLogStart();
std::string TzcUpdateLogPath();
