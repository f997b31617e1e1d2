// A whole design carried to the other members of a concurrent design, for
// edits that change too much of it for record reports (a merge of another
// design file, its take-back): the member that made the edit writes its
// design as a design file and sends the file's bytes, in order, in pieces of
// code kTzcDesignBytesCode; every other member, once it has them all, puts
// that design in place of its own (element numbers as written), keeping each
// designer's own display choices.
//
// The piece: operation kTzmcUpdate, the transfer's number as the element
// number (each transfer of one member has its own), value 1 the offset of
// the piece in the file, value 2 the file's size, the bytes as the payload.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/qnt_api.h"

struct TzcClientRec;

inline constexpr uint32_t kTzcDesignBytesCode = 0xB2100;
// The bytes one piece carries.
inline constexpr uint32_t kTzcDesignPieceBytes = 60000;
// A larger file is not sent (nor gathered): a member would hold it whole.
inline constexpr uint32_t kTzcDesignMaxBytes = 512u << 20;
// What an edit that would send a larger design says before it starts.
inline constexpr const char* kTzcDesignTooLargeText =
    "設計データが512MBを超えるため、並行設計のほかの設計者に送れません。\n処理を中止します。";
// The notice the application raises once it put a carried design in place
// (wparam 1) or refused one (0): the windows show the new design.
inline constexpr int kTzcMsgDesignNotice = 0x4117;

// Sends the design file's bytes to the others: the number of pieces, or -1
// when the file is too large or a piece was not sent.
QNT_API int TZMC_SendDesignBytes(TzcClientRec* client, const unsigned char* bytes, size_t size);
