// Starting and ending a concurrent-design session: the design manager, the
// member client's creation, its connection to the manager and its joining.
// Tests can make one step fail (member_client_internal.h) with the code the
// client would answer.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct TzcClientRec;

// The product's key, which the design manager expects from every member that
// joins. It identifies the product to the manager; it is no secret and
// authenticates nothing.
inline constexpr uint32_t kTzmProductKey = 0x544F4C56;

// Makes the process's design manager for window in the mode (0 alone: the
// record only; 1 concurrent: it listens and serves): 1, or 0 when it could not
// be made. A manager made before is released first.
QNT_API int TZM_Create(plat::Hwnd window, int mode, uint32_t product_key);
// Ends the process's design manager, its threads and connections.
QNT_API void TZM_Release();
// Makes the process's member client for window in the mode (it becomes the
// current client): the record, or null.
QNT_API TzcClientRec* TZMC_Create(plat::Hwnd window, int mode);
// Releases the current client (see TZMC_Close).
QNT_API void TZMC_Release();
// Connects the client to the manager on this machine: 0, or an error code.
QNT_API int TZMC_Connect(TzcClientRec* client, const char* host = nullptr);
// Joins the session as member type 'type' (1 parent, 2 child): the permit
// number 1-8 in concurrent mode, 0 in local mode, or a negative error code.
QNT_API int TZMC_ReqJoin(TzcClientRec* client, int type, uint32_t product_key);
// The text of an error code -1 to -14 (UTF-8), or null for any other code.
QNT_API const char* TZMC_ErrorMsg(int code);
