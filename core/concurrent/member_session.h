// Starting and ending a concurrent-design session: the design manager, the
// member client's creation, its connection to the manager and its joining.
// The design manager is real (tzm_manager.h); until the networked client
// exists the client's steps succeed locally, and tests can make one fail
// (member_client_internal.h) with the code the client would answer.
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
// 1 when the member client was made.
QNT_API int TZMC_Create(plat::Hwnd window, int mode);
QNT_API void TZMC_Release();
// Connects the client to the manager on this machine: 0, or an error code.
QNT_API int TZMC_Connect(TzcClientRec* client);
// Joins the session (as the parent when parent is 1): 0, or an error code.
QNT_API int TZMC_ReqJoin(TzcClientRec* client, int parent, uint32_t product_key);
// The text of an error code -1 to -14 (UTF-8), or null for any other code.
QNT_API const char* TZMC_ErrorMsg(int code);
