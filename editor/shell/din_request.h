// Input requests: how a command asks the user for points, clicks and values.
//
// A command creates a request and pushes it on the one request stack that the
// command thread and the UI thread share; the command thread then blocks in
// the response wait until the UI answers the top request (answer kind, value,
// optional data) and wakes it. One critical section guards the stack and every
// field access through the DIN_ accessors; one auto-reset event wakes the
// command thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/rubber/rubber_list.h"

// What a request asks for.
enum DinReqType : int32_t {
  DIN_REQ_NONE = 0,          // the root's request, waits for a menu command
  DIN_REQ_POINT = 1,         // one point
  DIN_REQ_POINT_BASE = 2,    // one point, snapped relative to the base point
  DIN_REQ_POINT_LOCK = 3,    // one point, angle-locked from the base point
  DIN_REQ_TWO_POINTS = 4,
  DIN_REQ_FROM_TO = 5,
  DIN_REQ_BOX = 6,           // two opposite corners
  DIN_REQ_TWO_POINTS_B = 7,
  DIN_REQ_THREE_POINTS = 8,
  DIN_REQ_CLICK = 9,         // a confirming click
  DIN_REQ_CLICK_ALT = 10,    // a click, also finished by both buttons
  DIN_REQ_STRING = 11,
  DIN_REQ_REAL = 12,
  DIN_REQ_INTEGER = 13,
  DIN_REQ_ZAHYOU = 14,       // a coordinate pair
  DIN_REQ_PART_TABLE = 15,   // a pick from the part table
  DIN_REQ_PART_FILE = 16,    // a part-library file
};

// How a request was answered.
enum DinAnswerKind : int32_t {
  DIN_ANS_INPUT = 0,      // the input is complete
  DIN_ANS_CLICK = 1,      // left click on a click request
  DIN_ANS_RCLICK = 2,     // right click on a click request
  DIN_ANS_FINISH = 3,     // end the current input sequence
  DIN_ANS_BACK = 4,       // back one step or cancel
  DIN_ANS_MENU = 5,       // a menu command (value: menu id)
  DIN_ANS_SCROLL = 6,     // scroll (low 16 bits axes, high 16 bits directions)
  DIN_ANS_PANEL = 7,      // an option-panel control changed
  DIN_ANS_AUTOSCALE = 8,
  DIN_ANS_CHAR = 9,       // a character typed (value: code 0-255)
  DIN_ANS_CLOSE = 10,     // written by the engine: may the command close?
  DIN_ANS_LINE = 11,      // the active line-table row changed
  DIN_ANS_VIA = 14,       // the active via changed
  DIN_ANS_TERMINATE = 99, // written by the engine: end the command now
};

// Messages the request layer posts to the drawing view when a request waits.
enum DinViewMessage : int {
  DIN_MSG_STRING = 1024,
  DIN_MSG_REAL = 1025,
  DIN_MSG_INTEGER = 1026,
  DIN_MSG_ZAHYOU = 1027,
  DIN_MSG_PART_TABLE = 1030,
  DIN_MSG_POINTS = 1031,
  DIN_MSG_PART_FILE = 1036,
  DIN_MSG_KEPT_INPUT = 1040,  // a wait began while input is kept: hand it over
};

// One input request. In-memory only (never stored), so the three blocks it
// owns are real pointers.
struct DinRequest {
  int32_t funcNo;          // routing function number: whose handler gets the answer
  int32_t step;            // the command's own step bookkeeping
  int32_t busy;            // nonzero while a handler works on it
  int32_t type;            // DinReqType
  int32_t value;           // set at creation
  int32_t cursorKind;      // 3 for a click request, else 0
  int32_t promptNo;        // prompt table index
  int32_t value2;          // set at creation
  int32_t rubberBaseX, rubberBaseY;  // kept by the view while it waits
  int32_t rubberCursorX, rubberCursorY;
  int32_t rubberLockX, rubberLockY;
  int32_t baseX, baseY;    // DIN_SetBasePoint
  int32_t workCatch;       // 0/1: the view's edge snap may catch unstored work data
  RubberList* rubber;      // owned; freed with the request
  void* items;             // owned: DinPointItem array or the value record
  int32_t waiting;         // 1 while the command thread waits for this request
  int32_t answerKind;      // DinAnswerKind
  int32_t answerValue;
  int32_t itemCount;       // point items entered so far
  void* answerData;        // owned by the answering side
  int32_t closeReply;      // above 0: the handler agrees to be closed
  int32_t rubberOnGrid;    // 1: the band follows the cursor rounded to the input grid
};

// One entered point.
struct DinPointItem {
  int32_t x, y;            // pressed point (the snapped point when a lead-in pin was caught)
  int32_t snapX, snapY;
  int32_t pressX, pressY;    // pixels in the view's client area; (0, 0) when typed
  int32_t lockX, lockY;    // snapped point after the angle lock
  int32_t snapCode;        // 1 pin, 2 edge, 3 angle lock, 4 grid, 0 typed
};
static_assert(sizeof(DinPointItem) == 36);

// Value records: the item buffer of a value request.
#pragma pack(push, 1)
struct IntegerIORec {
  int32_t minimum, maximum, showInitial, value;
};
struct FloatIORec {
  double minimum, maximum;
  int32_t showInitial;
  double value;
};
struct StringIORec {
  int32_t maxLength;   // bytes of text, without the NUL
  int32_t checkMode;   // passed to the keyboard string box
  int32_t showInitial;
  // Shift-JIS text, NUL-terminated, follows (StringIOText).
};
struct ZahyouIORec {
  int32_t minimum, maximum, showInitial, x, y;
};
#pragma pack(pop)
static_assert(sizeof(IntegerIORec) == 16);
static_assert(sizeof(FloatIORec) == 28 && offsetof(FloatIORec, showInitial) == 16 && offsetof(FloatIORec, value) == 20);
static_assert(sizeof(StringIORec) == 12);
static_assert(sizeof(ZahyouIORec) == 20);

inline char* StringIOText(StringIORec* rec) { return reinterpret_cast<char*>(rec) + sizeof(StringIORec); }
inline const char* StringIOText(const StringIORec* rec) {
  return reinterpret_cast<const char*>(rec) + sizeof(StringIORec);
}

// ---- Set-up ----------------------------------------------------------------

// 1, or 0 after the message (caption "DINinitialize") when the event's string
// resource is missing. Empties the stack and resets the event.
int DINinitialize(void* instance);
// 1. Frees what is still stacked.
int DINending();

// ---- Creating and stacking (command thread) ---------------------------------

// A new request, or null when memory runs out (a given item record then stays
// the caller's). Without an item record, a point or value type gets a zeroed
// buffer of its table size; a given record belongs to the request from now on.
DinRequest* CreateRequest(int func_no, int type, int value, int prompt_no, int value2, void* items,
                          int work_catch);
DinRequest* CreateRequestNoLock(int func_no, int type, int value, int prompt_no, int value2, void* items);
// 1 and its prompt in the status bar, or 0 (null request, or 64 already
// stacked: the request stays the caller's).
int DIN_PushRequest(DinRequest* req);
// CreateRequestNoLock, the step stored, DIN_PushRequest; the request, or null
// when it could not be created or pushed (a pushed-out request is freed).
DinRequest* DIN_PushStepRequest(int func_no, int type, int value, int prompt_no, int value2, void* items,
                                int step);
// Closes the top request (the caller passes it) with its rubber list and item
// buffer; the new top, or null when the stack is then (or was) empty.
DinRequest* CloseRequest(DinRequest* req);
// Closes up to n requests from the top; the new top.
DinRequest* CloseRequestN(DinRequest* req, int n);
// CloseRequest n times (n as an unsigned 8-bit count), then the new top's
// prompt in the status bar; the new top.
DinRequest* DIN_CloseRequestsPrompt(int n, DinRequest* req);
struct FuncTblRec;
// DIN_CloseRequestsPrompt, then FUNC_End of the command; the new top.
DinRequest* DIN_CloseRequestsEnd(int n, DinRequest* req, const FuncTblRec* row);

// ---- Waiting and answering ---------------------------------------------------

// Command thread: posts the view the message of the top request's type and
// blocks until it is answered (or an answer kept for this wait is delivered).
void DIN_WaitAnswer();
// Answers the top request: 1, or 0 when the answer is dropped (empty stack,
// or a completion of a point request that lacks its points). The answer is
// written at once when the command thread waits and the top request is not
// busy; otherwise it is kept and delivered at the command thread's next wait.
int DIN_Answer(int kind, int value, void* data);
void DIN_SetEvent();
int DIN_GetTopRequest(DinRequest** out);
DinRequest* DIN_TopRequest();
// The request a posted view message (msg, wparam, lparam) was posted for, when
// it still waits for that very message; null when it was closed or answered
// in between (the view then ignores the message).
DinRequest* DIN_CheckViewMessage(int msg, uintptr_t wparam, void* lparam);

// ---- Input given while the command works -------------------------------------
//
// Clicks and keys that reach the view while the running command works (its top
// request is busy or not waiting yet) are kept in order for that command's run
// and handed back to the view, one by one, whenever its top request waits
// again; a run's input is dropped when the run ends, so it never reaches
// another command.

enum DinInputKind : int32_t {
  DIN_INPUT_LEFT = 1,   // a left click at the point
  DIN_INPUT_RIGHT = 2,  // a right click (value 1: with shift)
  DIN_INPUT_BOTH = 3,   // both buttons held together
  DIN_INPUT_CHAR = 4,   // a typed character (value: code 0-255)
};
struct DinQueuedInput {
  int32_t kind;            // DinInputKind
  int32_t value;
  int32_t x, y;            // the press in design units
  int32_t pixelX, pixelY;  // the press in the view's client pixels
};

// A command's run begins (takes_input 0 for the engine's own rows, whose
// input is never kept) or the latest run ends, dropping its kept input.
void DIN_BeginRun(int takes_input);
void DIN_EndRun();
// Forgets every run and all kept input (the engine is reset).
void DIN_ClearRuns();
// True when input arriving now must wait behind the running command: its top
// request is busy or does not wait, or earlier input is still kept for it.
bool DIN_InputMustWait();
// Keeps input for the current run; false (dropped) when no command's run is
// current.
bool DIN_KeepInput(const DinQueuedInput& in);
// The next kept input of the current run, taken off the queue, when the top
// request waits and is not busy; false when there is none to hand over now.
bool DIN_TakeKeptInput(DinQueuedInput* out);
// Inputs kept for any run.
int DIN_KeptInputCount();

// ---- Field accessors (locked; the null-request value in brackets) -----------
int DIN_GetType(const DinRequest* req);         // (-1)
int DIN_GetValue(const DinRequest* req);        // (-1)
int DIN_GetAnswerKind(const DinRequest* req);   // (-1)
int DIN_GetAnswerValue(const DinRequest* req);  // (-1)
void* DIN_GetAnswerData(const DinRequest* req); // (null)
int DIN_GetFuncNo(const DinRequest* req);       // (-1)
int DIN_GetPromptNo(const DinRequest* req);     // (-1)
int DIN_GetItemCount(const DinRequest* req);    // (0)
int DIN_IsBusy(const DinRequest* req);          // (0)
int DIN_IsWaiting(const DinRequest* req);       // (0)
int DIN_GetCloseReply(const DinRequest* req);   // (0)
int DIN_SetWaiting(DinRequest* req, int value); // former value (0)
int DIN_SetCloseReply(DinRequest* req, int value);  // 1 (0)
int DIN_SetAnswerKind(DinRequest* req, int kind);   // former kind (-1)
int DIN_SetBasePoint(DinRequest* req, int x, int y);  // 1 (0)
// The view moves the request's band to the cursor rounded to the input grid,
// where a click's snapped point lands, instead of the cursor itself: for a
// command that commits the snapped point and draws what it moves.
void DIN_SetRubberOnGrid(DinRequest* req, int on);
void DIN_GetBasePoint(const DinRequest* req, int* x, int* y);  // (0, 0)
// Stores on; the former busy value (1 for null). In concurrent design also
// takes or releases the member client's data lock and shows or clears the
// other members' wait notice.
int DIN_SetBusy(DinRequest* req, int on);

// ---- Point items (locked; n counts from 1) -----------------------------------

// The most items a request of the type holds (1, 2 or 3 for point types, else 0).
int DIN_MaxItems(int type);
// The new item count, or 0 when the request is null or full.
int DIN_AddItem(DinRequest* req, int x, int y, int snap_x, int snap_y, int press_x, int press_y, int lock_x,
                int lock_y, int snap_code);
void DIN_GetItemPoint(const DinRequest* req, int n, int* x, int* y);
void DIN_GetItemSnapPoint(const DinRequest* req, int n, int* x, int* y);
void DIN_GetItemRawPoint(const DinRequest* req, int n, int* x, int* y);
void DIN_GetItemLockPoint(const DinRequest* req, int n, int* x, int* y);
int DIN_GetItemSnapKind(const DinRequest* req, int n);  // (4)
// Removes the last item when there is one; the new count.
int DIN_DropLastItem(DinRequest* req);

// ---- Value records (no lock) ---------------------------------------------------
IntegerIORec* IntegerIO(int value, int minimum, int maximum, int show_initial);
FloatIORec* FloatIO(double value, double minimum, double maximum, int show_initial);
// The text (Shift-JIS) is copied and cut at max_length bytes, never inside a
// double-byte character.
StringIORec* StringIO(const char* text, int max_length, int check_mode, int show_initial);
ZahyouIORec* ZahyouIO(int x, int y, int minimum, int maximum, int show_initial);
// The answers of a value request (0, "" or (0, 0) when the request is null or
// holds no record of that kind).
int DIN_GetIntegerAnswer(const DinRequest* req);
double DIN_GetFloatAnswer(const DinRequest* req);
const char* DIN_GetStringAnswer(const DinRequest* req);
void DIN_GetZahyouAnswer(const DinRequest* req, int* x, int* y);

// ---- Prompts -------------------------------------------------------------------

// The Shift-JIS prompt text; loaded once and cached, so every call for one
// number returns the same pointer. Numbers outside 0-178 give prompt 0.
const char* DIN_GetMessage(int prompt_no);
