// Applying the updates other members of a concurrent design send: each one
// is checked whole against its body, then applied to the local design under
// the data-control lock, and logged before and after in the update log.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/qnt_api.h"

struct TzcClientRec;

// Messages the application raises to the editor (through the client's notice
// sink, always posted: the apply thread never waits for the UI).
inline constexpr int kTzcMsgSaveNotice = 0x408;      // wparam 2 another member saves, 0 it has finished
inline constexpr int kTzcMsgBackupNotice = 0x4112;   // wparam 1 show, 0 close: "backup in progress"
inline constexpr int kTzcMsgTextNotice = 0x4114;     // wparam 1 show (text), 0 close

// Applies one update message (the body of command 0x1000). Installed as the
// member client's apply sink; also called directly by tests and the fuzz
// target. A message that fails a size check is dropped whole with a log line.
QNT_API void tzc_ApplyUpdate(TzcClientRec* client, const unsigned char* message, size_t bytes);

// How many updates of other members reached the design (records, tables,
// holds) since the program started: a command that would put back a copy
// of the design compares it with what it was when the copy was taken.
QNT_API uint64_t TZC_DesignUpdatesApplied();

// How often the simultaneous-access warning was shown since the last reset
// (the warning shows only while this is 0), and the reset.
QNT_API int TZC_AccessWarningCount();
QNT_API void TZC_ResetAccessWarning();
