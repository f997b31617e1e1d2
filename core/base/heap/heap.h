// Heap blocks and system-error messages for every module of the system.
//
// Every block is zero-filled when taken and when grown (unless taken or grown
// unfilled); each call names an owner window and a caption (by convention the
// calling function's name) so a failure message says where it happened. Safe
// on any thread.
#pragma once
#include <cstddef>

#include "core/qnt_api.h"
#include "platform/msgbox.h"

// A zero-filled block of 'bytes' (0 gives a valid empty block), or null after
// the message "メモリ(Heap)の確保に失敗しました．" (caption, default "MemAlloc").
QNT_API void* MemAlloc(plat::Hwnd owner, size_t bytes, const char* caption);

// MemAlloc without the zero fill, for a caller that writes every byte it will
// read (a copy about to be overwritten); freed, re-sized and counted as the
// others, and a growth by MemReAlloc is still zero-filled.
QNT_API void* MemAllocUnfilled(plat::Hwnd owner, size_t bytes, const char* caption);

// Frees a block of MemAlloc/MemReAlloc; nonzero on success. A pointer that is
// not such a block is reported (caption, default "MemFree") and 0 returned.
// Freeing null succeeds.
QNT_API int MemFree(plat::Hwnd owner, void* block, const char* caption);

// The block re-sized to 'bytes' (possibly moved); the content is kept and any
// growth is zero-filled. On failure: message (caption, default "MemReAlloc"),
// null, and the old block stays valid and the caller's.
QNT_API void* MemReAlloc(plat::Hwnd owner, void* block, size_t bytes, const char* caption);

// MemReAlloc without the zero fill of the growth, for a caller that writes
// every byte it will read; the same messages and results otherwise.
QNT_API void* MemReAllocUnfilled(plat::Hwnd owner, void* block, size_t bytes, const char* caption);

// The size a block was last taken or re-sized with.
QNT_API size_t MemSize(const void* block);

// Sounds the error beep and shows the system's text for error code 'error'
// (an errno value here) with the stop icon; caption default "debug". Returns
// the box's result.
QNT_API int ErrMsgFormat(plat::Hwnd owner, int error, const char* caption);

// The library instance handle the string resources are loaded through.
QNT_API void* DLL_GetInstance();
