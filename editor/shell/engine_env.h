// What the command engine needs of the design, the environment table and the
// member client of concurrent design, in one small interface.
//
// The coordinate-input switches are the open design's environment fields
// (kept here while no design is open), and so is the cursor jump; there is
// no member client outside concurrent design (mode 0). Each function is
// the one call the engine makes.
#pragma once
#include <cstdint>

#include "core/db/store/work_file.h"

// Opens a design context on the work file, flushes the design file's buffers
// and closes the context again (the first step of a command's end).
void ENGENV_FlushDesign();
// The work file the editor holds for the whole run (null: none yet, and
// flushing does nothing).
void ENGENV_SetWorkStore(WPSHandle store);
WPSHandle ENGENV_WorkStore();
// Tests watch the order of a command's end through this hook: while set, it is
// called instead of flushing. Null: flush for real.
void ENGENV_SetFlushHook(void (*hook)());

// The environment's coordinate-input switches (0/1). env (assign input) is the
// environment table the caller holds, or null for the open design's.
int ENGENV_GetAbsZahyou();
void ENGENV_SetAbsZahyou(int on);
int ENGENV_GetRelZahyou();
void ENGENV_SetRelZahyou(int on);
int ENGENV_GetAssInZahyou();
void ENGENV_SetAssInZahyou(void* env, int on);

// The cursor-jump switch and the saved jump position (screen pixels): the
// open design's environment fields, kept here while there is none.
int ENGENV_GetCursorJump();
void ENGENV_SetCursorJump(int on);
void ENGENV_GetCsrJmpXY(int* x, int* y);
void ENGENV_SetCsrJmpXY(int x, int y);

// Concurrent design: 1 while the editor runs as a member, else 0.
int ENGENV_ConcurrentMode();
void ENGENV_SetConcurrentMode(int mode);

// The member client's calls the request layer makes (the client handle is the
// process-wide one). Without a client each returns -1.
class DinMemberClient {
 public:
  virtual ~DinMemberClient() = default;
  virtual int ReqLock2(int milliseconds, int command_no, int application_no) = 0;
  virtual int ReqUnlock2() = 0;
  virtual int UpdateData(int operation, int data_code, int sub_mode, int mode, int element, int v1, int v2,
                         int v3, int payload_length, const void* payload) = 0;
};
void ENGENV_SetMemberClient(DinMemberClient* client);
DinMemberClient* ENGENV_MemberClient();
