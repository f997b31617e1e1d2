// The member client of concurrent design as the core library sees it: element
// numbers for new records, the report of every change, and the dialog notices.
// Until the networked client exists this client works alone: numbers come from
// a local counter and reports are kept for inspection (member_client_internal.h).
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

struct TzcClientRec;

// Update operations.
enum : int { kTzmcRegister = 1, kTzmcDelete = 2, kTzmcUpdate = 3, kTzmcLock = 4, kTzmcUnlock = 5 };

// The process's member client (never null).
QNT_API TzcClientRec* TZMC_GetClient();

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

// Announces that this member enters (1) or leaves (0) the modal dialog 'dialogId'.
QNT_API void TZMC_EnterDialog(int entering, int dialogId);

// 1 when dialogs that change the whole design must be read-only (networked with
// more than one member), else 0.
QNT_API int TZMC_GetDlgLimitLevel();

// Asks the design manager to allow (1) or refuse (0) further members: 1 when
// granted, which is always so while no other designer takes part; 0 when
// others have joined and joins are to be refused; -1 for a null client.
// Working alone this answers at once; the networked client asks the manager.
QNT_API int TZMC_ReqJoinEnable(TzcClientRec* client, int allow);
// Whether joins are allowed now (1) or refused (0), as the last request left
// them (tests).
QNT_API int TZMC_TestJoinsAllowed();
