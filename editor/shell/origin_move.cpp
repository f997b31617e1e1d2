// The origin move.
#include "editor/shell/origin_move.h"

#include <cstdio>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/db/store/design_session.h"
#include "core/display/display_list.h"
#include "core/display/paint.h"
#include "core/tables/system_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/msgbox.h"
#include "platform/ui_thread.h"

int OriginDialog_Run(int16_t* index);  // origin_dialog.cpp

namespace {

constexpr int kOrigins = 8;
constexpr int32_t kMarkSize = 16;  // half size in pixels of the new place's cross
constexpr uint32_t kWhite = 0xFFFFFF;

// Set through ORIGIN_SetDialog; while it is null, ORIGIN_RunDialog falls back to OriginDialog_Run.
OriginDialogFn g_dialog = nullptr;
// The origin chosen in the dialog, kept in the run.
struct OriginState {
  int16_t index = 0;
};

// The origin's letter, full width ("Ａ" + index), in UTF-8.
std::string Letter(int index) {
  // The full width letters lie in the range that takes three UTF-8 bytes, so the bytes are put
  // together directly. Index 1 is U+FF22 and gives EF BC A2.
  const char32_t c = U'Ａ' + static_cast<char32_t>(index);
  std::string s;
  s += static_cast<char>(0xE0 | (c >> 12));
  s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  s += static_cast<char>(0x80 | (c & 0x3F));
  return s;
}

// Shows the dialog on the UI thread: 1 when a point is to be asked.
int DialogAgain(const FuncTblRec* row) {
  // The dialog writes straight into the run's state through this reference, so the choice is still
  // there when the point arrives in a later call. The Qt dialog sets it back to 0 each time it
  // opens.
  int16_t& index = FUNC_RunState<OriginState>(row).index;
  int r = 0;
  plat::CallOnUiThread([&] { r = ORIGIN_RunDialog(&index); });
  return r;
}

// Closes the command's requests and gives the 0 that CMD_OriginMove returns, so a path can finish
// with one return statement.
int End(DinRequest* req, const FuncTblRec* row) {
  DIN_CloseRequestsEnd(1, req, row);
  return 0;
}

}  // namespace

void ORIGIN_SetDialog(OriginDialogFn dialog) { g_dialog = dialog; }
int ORIGIN_RunDialog(int16_t* index) { return g_dialog ? g_dialog(index) : OriginDialog_Run(index); }

int ORIGIN_ResetAll() {
  // Any answer but OK leaves all origins as they are and skips the redraw.
  if (plat::MessageBox(nullptr, EDT_LoadString(EDS_ORIGIN_RESET_QUESTION), EDT_LoadString(EDS_ORIGIN_RESET_CAPTION),
                       plat::MB_OKCANCEL) != plat::IDOK)
    return 0;
  GrdObject* obj = SYS_GetGridBlock(DDM_SessionContext());
  for (int i = 0; i < kOrigins; ++i) GRD_SetGenten(obj, i, 0, 0);
  VIEW_Invalidate(nullptr, 1, 1);
  return 1;
}

// Flag 0 starts the command: it pushes a point request and opens the dialog. Other calls bring an
// answer to that request. The command alternates between dialog and point until the dialog is
// closed or a terminate answer comes.
int CMD_OriginMove(const FuncTblRec* row, int flag, DinRequest* req) {
  if (flag == 0) {
    if (!FUNC_Begin(row)) return 0;
    // The request is pushed before the dialog opens, so closing the dialog has a request for End
    // to close. When the request cannot be made or pushed, the run is ended directly with
    // FUNC_End.
    DinRequest* r = CreateRequest(row->funcNo, DIN_REQ_POINT, 0, PROMPT_NEW_POSITION, 0, nullptr, 0);
    if (!r || !DIN_PushRequest(r)) {
      FUNC_End(row);
      return 0;
    }
    if (!DialogAgain(row)) return End(r, row);
    return 0;
  }
  // Each path below that goes on with the request must clear the busy mark again before it
  // returns.
  DIN_SetBusy(req, 1);
  const int kind = DIN_GetAnswerKind(req);
  if (kind == DIN_ANS_INPUT) {
    int32_t p[2];
    DIN_GetItemSnapPoint(req, 1, &p[0], &p[1]);
    DIN_DropLastItem(req);
    const PaintMarker mark{0, p[0], p[1], kMarkSize, kWhite};
    DSP_Marking(SHELL_Port().ViewWindow(), &mark, 1);
    GrdObject* obj = SYS_GetGridBlock(DDM_SessionContext());
    const int16_t index = FUNC_RunState<OriginState>(row).index;
    const FmtXY g = GRD_GetGenten(obj, index);
    char text[512];
    // The question shows the shift from the origin's present place in millimetres, not the new
    // absolute position, so the old origin has to be read before it is set.
    std::snprintf(text, sizeof text, EDT_LoadString(EDS_ORIGIN_MOVE_QUESTION), Letter(index).c_str(),
                  (p[0] - g.x) / kUnitsPerMm, (p[1] - g.y) / kUnitsPerMm);
    const int answer = SHELL_Port().ViewMessageBox(nullptr, text, EDT_LoadString(EDS_ORIGIN_CAPTION), plat::MB_OKCANCEL);
    // The cross is taken off with the same marker values it was drawn with, and before the answer
    // is looked at, so it goes for OK and Cancel alike.
    DSP_Marking(SHELL_Port().ViewWindow(), &mark, 0);
    if (answer == plat::IDOK) {
      GRD_SetGenten(obj, index, p[0], p[1]);
      // The command asks for the redraw through the UI thread; ORIGIN_ResetAll can call it
      // directly when the dialog's button runs it.
      plat::CallOnUiThread([] { VIEW_Invalidate(nullptr, 1, 1); });
      DIN_SetBusy(req, 0);
      if (!DialogAgain(row)) return End(req, row);
      return 0;
    }
    // After Cancel the request stays open and the index is unchanged, so another point can be
    // given for the same origin.
    DIN_SetBusy(req, 0);
    return 0;
  }
  if (kind == DIN_ANS_FINISH || kind == DIN_ANS_BACK) {
    DIN_SetBusy(req, 0);
    // When FUNC_ResetZahyouModes returns nonzero, the answer is used up by that and the point
    // request goes on. Otherwise the dialog opens again, and closing it ends the command.
    if (!FUNC_ResetZahyouModes() && !DialogAgain(row)) return End(req, row);
    return 0;
  }
  if (kind == DIN_ANS_TERMINATE) return End(req, row);
  DIN_SetBusy(req, 0);
  return 2;
}
