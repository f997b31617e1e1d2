// Starting and ending a concurrent-design session: the design manager, the
// member client's creation, its connection to the manager and its joining.
// Tests can make one step fail (member_client_internal.h) with the code the
// client would answer.
#pragma once
#include <cstdint>
#include <string>

#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct TzcClientRec;

// The product's key. It identifies the product and is no secret: what a
// member joins with is this key mixed with the design's secret, which the
// parent's manager makes anew for each session and leaves in the program
// folder, readable by the user only (TZM_DesignJoinKey).
inline constexpr uint32_t kTzmProductKey = 0x544F4C56;

// The key a member on this machine joins the current design with: the product
// key mixed with the design's secret; the product key alone when there is no
// secret to read (a manager that then listens refuses it).
QNT_API uint32_t TZM_DesignJoinKey(uint32_t product_key);
// The native path of the file that holds the design's secret (and, on its
// second line, the port the manager serves).
QNT_API std::string TZM_SecretPath();
// The program folder (native, ending in '/') of this user's other running
// editor whose design manager serves the port on this machine: the folder
// its manager named in the user's runtime folder, or else found among the
// user's running editors; its secret file must name that port. Empty when
// none does.
QNT_API std::string TZM_SessionFolder(uint16_t port);
// Another running editor of this user serves a concurrent design on the port
// the settings name: an editor started in concurrent design now joins it as
// a child, whatever was chosen at the start.
QNT_API bool TZM_SessionRunning();
// The port the settings of the program folder name for the design manager
// ("%tzm.port:" of "dozar.are"; 0: any free port).
QNT_API uint16_t TZMC_ConfiguredPort();

// Makes the process's design manager for window in the mode (0 alone: the
// record only; 1 concurrent: it listens and serves): 1, or 0 when it could not
// be made. A manager made before is released first. A manager that listens
// expects the key of a new design secret, which it writes for its members
// (no manager when it cannot); one that finds the port taken leaves the
// secret of the manager there as it is.
QNT_API int TZM_Create(plat::Hwnd window, int mode, uint32_t product_key);
// Ends the process's design manager, its threads and connections, and
// removes the secret it wrote.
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
// Joins the design of the editor whose manager serves the port the client is
// connected to, as a child member: with that editor's secret, under this
// computer's name, or, while a member of this computer has that name, the
// name ending in "-2" to "-8". *folder receives that editor's program folder
// (native), where it writes the snapshot the member takes its design from.
// The permit number, or a negative error code (the manager refuses the key
// when no such editor is found).
QNT_API int TZMC_ReqJoinRunning(TzcClientRec* client, uint32_t product_key, std::string* folder);
// The text of an error code -1 to -14 (UTF-8), or null for any other code.
QNT_API const char* TZMC_ErrorMsg(int code);
