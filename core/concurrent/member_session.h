// Starting and ending a concurrent-design session: the design manager, the
// member client's creation, its connection to the manager and its joining.
// Until the networked client exists every step succeeds locally; tests can
// make one fail (member_client_internal.h).
#pragma once
#include <cstdint>

#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct TzcClientRec;

// The product's key, which the design manager expects from every member that
// joins. It identifies the product to the manager; it is no secret and
// authenticates nothing.
inline constexpr uint32_t kTzmProductKey = 0x544F4C56;

// 1 when the design manager runs for window in the mode (0 alone, 1 concurrent).
QNT_API int TZM_Create(plat::Hwnd window, int mode, uint32_t product_key);
QNT_API void TZM_Release();
// 1 when the member client was made.
QNT_API int TZMC_Create(plat::Hwnd window, int mode);
QNT_API void TZMC_Release();
// Connects the client to the manager on this machine: 0, or an error code.
QNT_API int TZMC_Connect(TzcClientRec* client);
// Joins the session (as the parent when parent is 1): 0, or an error code.
QNT_API int TZMC_ReqJoin(TzcClientRec* client, int parent, uint32_t product_key);
// The text of an error code (UTF-8), or null when the code is no error.
QNT_API const char* TZMC_ErrorMsg(int code);
