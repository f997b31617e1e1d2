// Tool dialogs of the design: the entry points of their windows, the editor's
// and those registered for the core library's ports (dialogs/zevdlg_load.cpp).
//
// Each dialog is a Qt-free model beside its Qt window (<name>_dialog.h); this
// header declares only the entry points, Qt-free. The inner-layer conduction
// table's model sits in the core library, which opens the dialog itself.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/progress/progress.h"
#include "core/db/pages/environ_table.h"
#include "core/db/pages/inner_dialog_model.h"
#include "dialogs/zevdlg_api.h"
#include "platform/msgbox.h"

namespace zev {

// Shows the inner-layer conduction dialog modally over owner (on the UI
// thread); 1 for OK, else 0. The window of the core's inner-layer port.
int RunInnerLayerDialog(inn::InnerDialogModel& model, plat::Hwnd owner);

// Shows the real-time check's missing-clearance notice modally over owner
// (on the UI thread) until "OK" is pressed. The window of the core's notice
// port.
void RunRealTimeNotice(plat::Hwnd owner, const char* caption, const char* text);

}  // namespace zev

// The progress box of long operations: at most one at a time, kept by the
// library until the run ends it. Callable from any thread; the box itself
// lives on the UI thread (see doing_model.cpp).
//
// DOING_Start opens the box with the title (UTF-8) and its cancel button
// shown unless showCmd is 0, ending a box still open, and clears the cancel
// flag; it gives the box's port, or null when no box can be made (no screen).
// parent is the caller's window; the box has no owner.
ZEVDLG_API ProgressPort* DOING_Start(plat::Hwnd parent, const char* title, int showCmd);
// Closes the open box, if any.
ZEVDLG_API void DOING_End();
// 1 when the user confirmed the cancel question since the last DOING_Start,
// else 0 (also after DOING_End).
ZEVDLG_API int DOING_IsCancel();

// The start hint: how work can be started, shown from the opening dialog.
// Runs it modally over the active window; 1 whatever the user did.
ZEVDLG_API int HintPcbDLG();

// The folder picker starting at the folder in the buffer of size bytes
// (stored form; a folder that does not exist starts at the drives). Runs it
// modally over the active window: 1 with the chosen folder, ending with a
// backslash, copied into the buffer; 0 with the buffer unchanged (cancelled,
// or a null or empty buffer). A path that does not fit the buffer is never
// given: OK then shows a notice and the picker stays open.
ZEVDLG_API int DLG_SelFolder(char* folder, size_t size);

// Tests: while set, DLG_SelFolder hands the hook the picker's model (started
// at the caller's folder) instead of a window; the hook moves through it as
// the user would and answers 1 for OK. The path must still fit the buffer.
// Null removes it.
namespace zev {
class SelFolderModel;
}
using SelFolderHook = int (*)(zev::SelFolderModel& model);
ZEVDLG_API void DLG_SelFolderSetTestHook(SelFolderHook hook);

// The shortcut registration over the caller's data: the page table (5 x 17
// record positions, -1 empty; pages 0-3 and slots 0-15 are edited), the page
// shown first (0-3), the shape (non-zero vertical), the record array (218-byte
// records ended by one of category -1, at most 100 of one category) and the
// button size (0-2). Runs it modally over the active window: on "登録" it
// writes back all of them (button names possibly renamed, every record's
// position filled in) and returns 1; on cancel it writes nothing and returns 0.
ZEVDLG_API int DLG_CTMenu(int32_t* slots, int* page, int* arrangement, void* pool, int* size);

// Tests: while set, DLG_CTMenu hands the hook the dialog's model (opened as
// the window opens it) instead of a window; the hook clicks through it as the
// user would and answers 1 for "登録". Null removes it.
namespace zev {
class CtMenuModel;
}
using CtMenuHook = int (*)(zev::CtMenuModel& model);
ZEVDLG_API void DLG_CTMenuSetTestHook(CtMenuHook hook);

// The bulletin board: a modeless window over the caller's block of 1001
// rows (bbs_model.h), at most one at a time, on the UI thread.
//
// The board's finish callback: board window, block, placement {x, y, width,
// height}, update-date text (a buffer of 64 bytes the callback may rewrite),
// registered flag. Called once when the board closes; it takes the block over.
using BbsFinish = int (*)(plat::Hwnd board, void* block, int32_t* placement, char* date, int save);

// Opens the board over the block at the placement (width 0: the board's own
// size at the placement's x and y), with the view state kept for registering
// displays and the update-date text copied. The board's window; null when a
// board is open already (its close is then asked of the owner port) or
// without a block. The design context is not used.
ZEVDLG_API plat::Hwnd BBS_ButtonClick(plat::Hwnd view, void* design, void* block, int32_t* placement,
                                      BbsFinish finish, void* view_state, char* date);
// Closes the open board as registered (the finish callback follows); nothing
// without one.
ZEVDLG_API void BBS_DialogClose(plat::Hwnd view);
// The open board's window, or null.
ZEVDLG_API plat::Hwnd BBS_GetWindow();

// The design management information of the open design (design: its folder
// and base name) or of another design file, modal; owner owns the error
// boxes. 1 whatever the user did.
ZEVDLG_API int APL_TPWINFO(EnvPathFile design, plat::Hwnd owner, DDMContext* dc);
