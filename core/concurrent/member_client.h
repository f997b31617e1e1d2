// The member client of concurrent design as the core library sees it: element
// numbers for new records, the report of every change, and the dialog notices.
// In concurrent mode the client is linked to the design manager on this
// machine and its numbers, member lists and notices come from there; working
// alone (local mode) it answers from a local counter, and reports are kept
// only for a test's recorder (member_client_internal.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct TzcClientRec;

// What the client tells the editor without waiting for it: a synchronisation
// start (message 0x410, wparam the starter's permit number), its end (0x411),
// or a box (message 0, text and caption).
inline constexpr int kTzcMsgSyncStart = 0x410;
inline constexpr int kTzcMsgSyncFinish = 0x411;
struct TzcNotice {
  int message;
  uintptr_t wparam;
  plat::Hwnd window;  // the main window (0x410, boxes) or the dialog window (0x411)
  std::string text;
  std::string caption;
  // Raised on the client's socket or apply thread, which must never wait
  // for the UI: the box is to be posted. Otherwise it may be shown at once.
  bool fromLinkThread;
};
using TzcNoticeSink = std::function<void(const TzcNotice&)>;
// A received update (the whole update message), handed over on the apply
// thread while it holds the data-control lock.
using TzcApplySink = std::function<void(TzcClientRec*, const unsigned char* message, size_t bytes)>;

// Update operations.
enum : int { kTzmcRegister = 1, kTzmcDelete = 2, kTzmcUpdate = 3, kTzmcLock = 4, kTzmcUnlock = 5 };

// The process's member client (never null): the one created last, or a local
// one while none was created.
QNT_API TzcClientRec* TZMC_GetClient();

// A client for the main window in the mode (1 concurrent, else local); it
// becomes the current client. Null when anything could not be made.
QNT_API TzcClientRec* TZMC_Open(plat::Hwnd main_window, int mode);
// Disconnects (concurrent mode) and frees the client; a record without the
// tag, and the process's built-in local client, are left alone.
QNT_API void TZMC_Close(TzcClientRec* client);
// Connects to the design manager on this machine (127.0.0.1 at the port of
// "dozar.are", whatever the host name): 0, or -1 for no client, already
// connected, or a failed step. Local mode: 0.
QNT_API int TZMC_ConnectTo(TzcClientRec* client, const char* host);
// Leaves the session and ends the link: 0; -1 for no client or not connected.
QNT_API int TZMC_Disconnect(TzcClientRec* client);
// Leaves the session: the reply's value, -1 (no client, not connected, not
// joined) or -12. Permit and joined flag are cleared whatever the reply says.
QNT_API int TZMC_ReqDisjoin(TzcClientRec* client);
QNT_API int TZMC_SetParentWnd(TzcClientRec* client, plat::Hwnd window);
QNT_API int TZMC_SetPlumeWnd(TzcClientRec* client, plat::Hwnd window);
// Where the client's notices go (null: boxes are shown, or posted to the UI
// thread when raised on a link thread; messages dropped).
QNT_API void TZMC_SetNoticeSink(TzcClientRec* client, TzcNoticeSink sink);
// Who applies received updates (null: they are dropped after the log line).
QNT_API void TZMC_SetApplySink(TzcClientRec* client, TzcApplySink sink);
// Run when the link to the manager ends by itself: clears the holds other
// members set in the local design (installed by whoever owns the design;
// null: nothing to clear).
using TzcLinkLostHook = void (*)(TzcClientRec*);
QNT_API void TZMC_SetLinkLostHook(TzcLinkLostHook hook);
void TZMC_ClearForeignHolds(TzcClientRec* client);
// The health packet when joined and idle: 0 queued or nothing to do, -12.
QNT_API int TZMC_Health(TzcClientRec* client);
// The permit number (0 while not joined) and the mode.
QNT_API int TZMC_PermitNo(const TzcClientRec* client);
// The permit number held when the link last ended by itself (0: it did not).
QNT_API int TZMC_LostPermitNo(const TzcClientRec* client);
QNT_API int TZMC_Mode(const TzcClientRec* client);
// This computer's name as members give it: TOLVA_COMPUTERNAME when set, else
// the short host name, cut to 14 bytes.
QNT_API std::string TZMC_ComputerName();

// The data-control lock (bound to the holding thread). TZMC_ReqLock waits
// without limit: 0, -1 for no client. TZMC_ReqLock2 waits up to 'wait_ms'
// (0 means 3000): 0, -1, or -2 on time-out (logged with the two numbers).
// Work a thread does for a caller blocked in plat::CallOnUiThread counts as
// the caller's: it may take the lock again and let it go when the caller
// holds it.
QNT_API int TZMC_ReqLock(TzcClientRec* client, int wait_ms);
QNT_API int TZMC_ReqLock2(TzcClientRec* client, int wait_ms, long command_no, long application_no);
// Let go when the calling thread holds it: 0; -1 for no client.
QNT_API int TZMC_ReqUnlock(TzcClientRec* client);
QNT_API int TZMC_ReqUnlock2(TzcClientRec* client);
// Whether the calling thread (or the caller it works for) holds the lock.
QNT_API bool TZMC_HoldsLock(TzcClientRec* client);
// Takes the lock for the caller the calling thread works for (itself outside
// such work), waiting up to 'wait_ms' as TZMC_ReqLock2: a dialog that let go
// of its waiting command's lock gives it back so the command goes on under it.
QNT_API int TZMC_RetakeLock(TzcClientRec* client, int wait_ms);

// Reserves 'count' consecutive element numbers (0 counts as 1) and gives the
// first. 0 on success; -1 for a null client or a negative count.
QNT_API int TZMC_ReqElementNo(TzcClientRec* client, int32_t* first, int32_t count);

// After a whole design was numbered 1..last: the next number handed out is
// last + 1. 0 on success; -1 for a null client or a negative number.
QNT_API int TZMC_ReqInitElementNo(TzcClientRec* client, int32_t last);

// Reports one change of the design. 0 on success, -1 for a null client. While
// other members have joined, -1 too, after a box that says so, for a report
// they cannot be sent whole: a level field outside 16 bits (a net above
// 32767: pass the net whole, never cut), a fill of more than 1,445 records,
// a payload longer than a packet carries.
QNT_API int TZMC_UpdateData(TzcClientRec* client, int operation, uint32_t dataCode, int32_t subMode,
                            int32_t levelOrMode, int32_t elementNo, int32_t value1, int32_t value2,
                            int32_t value3, int32_t payloadLength, const void* payload);

// 1 when a report would reach anyone (a recorder attached, or other members
// joined), else 0: a command may then skip gathering what it would report.
QNT_API int TZMC_ReportsWanted(TzcClientRec* client);

// The same report with nine values: the first four are those of TZMC_UpdateData
// (element number, values 1-3), the last five fill the head's spare word.
QNT_API int TZMC_UpdateData2(TzcClientRec* client, int operation, uint32_t dataCode, int32_t subMode,
                             int32_t levelOrMode, int32_t elementNo, int32_t value1, int32_t value2,
                             int32_t value3, int32_t value4, int32_t value5, int32_t value6, int32_t value7,
                             int32_t value8, int32_t payloadLength, const void* payload);

// Announces that this member enters (1) or leaves (0) the modal dialog
// 'dialogId': 0 (also in local mode), -12 not queued, -1 no client.
QNT_API int TZMC_EnterDialog(int entering, int dialogId);

// 1 when dialogs that change the whole design must be read-only (networked with
// more than one member), else 0; 0 while this member writes the design for
// the others (below).
QNT_API int TZMC_GetDlgLimitLevel();
// 1 while other members have joined (the tests' forced limit level too).
QNT_API int TZMC_OthersJoined();
// This member's editor that sends the design whole after its write runs
// (1) or ended (0): its dialogs are not read-only meanwhile.
QNT_API void TZMC_SetDesignWriter(int writing);

// Asks the design manager to allow (1) or refuse (0) further members: the
// number of joined members (1 while nobody else takes part), or -1, -12 or the
// manager's error. Working alone: 1, or 0 when refusing while the member
// switch of the tests plays others.
QNT_API int TZMC_ReqJoinEnable(TzcClientRec* client, int allow);
// Whether joins are allowed now (1) or refused (0), as the last request left
// them (tests).
QNT_API int TZMC_TestJoinsAllowed();
