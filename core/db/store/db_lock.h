// The database lock: one process-wide re-entrant lock that serialises the growth
// of shared page lists and the drawing of the design. Holders enter it, change
// one list (or draw) and leave it on every path; none takes another lock inside it.
// The UI thread never blocks on it: it uses DDM_TryEnterCriticalSection and
// retries later when the lock is busy.
#pragma once
#include "core/qnt_api.h"

QNT_API void DDM_InitCriticalSection();
QNT_API void DDM_EnterCriticalSection();
QNT_API bool DDM_TryEnterCriticalSection();
// Returns 0.
QNT_API int DDM_LeaveCriticalSection();

// Scoped holder for C++ callers.
struct DDM_LockGuard {
  DDM_LockGuard() { DDM_EnterCriticalSection(); }
  ~DDM_LockGuard() { DDM_LeaveCriticalSection(); }
  DDM_LockGuard(const DDM_LockGuard&) = delete;
  DDM_LockGuard& operator=(const DDM_LockGuard&) = delete;
};
