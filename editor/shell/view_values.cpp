// Value entry from the view.
#include "editor/shell/view_values.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/geometry/angle_lock.h"
#include "core/base/grid/grid.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_lookup.h"
#include "core/db/store/design_context.h"
#include "core/db/store/design_session.h"
#include "core/display/display_list.h"
#include "core/display/paint.h"
#include "core/editops/assign_support.h"
#include "core/tables/system_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_input.h"
#include "editor/shell/view_widget.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

// The assign entry's lookup in the open design: the pin's (or the part's)
// point, the part remembered for a following pan.
bool LookupInDesign(const char* name, int32_t point[2]) {
  const WPSHandle store = ENGENV_WorkStore();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  if (!ctx) return false;
  FmtXY at{};
  DataPH* part = nullptr;
  const bool found = DDM_GetPoint_AssignPin(ctx, name, &at, &part) == 1;
  if (found) {
    DDM_PanAssSetQnSymAdr(part ? static_cast<SymbolRec*>(DAM_GetPageData(part)) : nullptr);
    point[0] = at.x;
    point[1] = at.y;
  }
  DDM_Close(ctx);
  return found;
}

bool (*g_lookup)(const char*, int32_t[2]) = LookupInDesign;
int (*g_table_pick)(plat::Hwnd, void*) = nullptr;
int (*g_file_choice)(plat::Hwnd, void*) = nullptr;

// Relative base point while no design is open.
int32_t g_rel_base[2] = {0, 0};

int AnswerOfBox(int result) {
  return result == 1 ? DIN_ANS_INPUT : result == 2 ? DIN_ANS_FINISH : DIN_ANS_BACK;
}

// The session's environment table holds the base if there is one, g_rel_base otherwise. SetRelBase
// chooses the same way and neither copies between the two, so a base set without a table does not
// show once there is one.
void RelBase(int32_t b[2]) {
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) {
    const FmtXY p = ENV_GetRelBasePnt(env);
    b[0] = p.x;
    b[1] = p.y;
  } else {
    b[0] = g_rel_base[0];
    b[1] = g_rel_base[1];
  }
}
void SetRelBase(const int32_t b[2]) {
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetRelBasePnt(env, FmtXY{b[0], b[1]});
  else g_rel_base[0] = b[0], g_rel_base[1] = b[1];
}

void AddTyped(DinRequest* req, const int32_t p[2]) {
  int32_t lock[2] = {p[0], p[1]};
  // Only a point-lock request gets a lock point of its own, rounded from the request's base point;
  // for other types it equals the typed point.
  if (DIN_GetType(req) == DIN_REQ_POINT_LOCK) {
    int32_t base[2];
    DIN_GetBasePoint(req, &base[0], &base[1]);
    const FmtXY l = MP_RoundAutoLock(base[0], base[1], p[0], p[1]);
    lock[0] = l.x, lock[1] = l.y;
  }
  DIN_AddItem(req, p[0], p[1], p[0], p[1], 0, 0, lock[0], lock[1], 0);
}

// Typed coordinates for a point request: absolute (about the origin) or
// relative (chained from the relative base point).
void TypedPoints(DinRequest* req, int wanted, bool relative) {
  VIEW_ReleaseInput();
  int32_t o[2];
  if (relative) {
    RelBase(o);
  } else {
    const FmtXY g = GRD_GetCurrentAbsGenten(SYS_GetGridBlock(DDM_SessionContext()));
    o[0] = g.x, o[1] = g.y;
  }
  std::vector<QuilletPoint> pts(static_cast<size_t>(wanted));
  // The bounds are shifted by o so that o plus an entry stays within the work area: with o[0] at
  // 100, x may run from -kWorkAreaLimit - 100 to kWorkAreaLimit - 100.
  const int r = QuilletZahyou2(VIEW_GetHwnd(), pts.data(), -kWorkAreaLimit - o[0], kWorkAreaLimit - o[0],
                               -kWorkAreaLimit - o[1], kWorkAreaLimit - o[1], wanted, 0);
  if (r == 1) {
    if (relative) RelBase(o);
    for (const QuilletPoint& q : pts) {
      int32_t p[2] = {o[0] + q.x, o[1] + q.y};
      // A relative entry moves o, so the next one is measured from it: from base 10,10 the entries
      // 5,0 and 0,5 give 15,10 and 15,15. Absolute entries keep the origin and would give 15,10
      // and 10,15 there. The last relative point becomes the new base through SetRelBase.
      if (relative) {
        o[0] = p[0], o[1] = p[1];
        VIEW_MarkRelBase(p[0], p[1]);
      }
      AddTyped(req, p);
    }
    if (relative) SetRelBase(o);
  }
  DIN_Answer(AnswerOfBox(r), 0, nullptr);
}

void PointRequest(DinRequest* req) {
  const int type = DIN_GetType(req);
  const bool points = type >= DIN_REQ_POINT && type <= DIN_REQ_THREE_POINTS;
  // Types up to 3 take one point, 4 to 7 two, higher ones three, less those the request already
  // has: type 5 with one item leaves 2 - 1 = 1. The number is used for point requests only.
  const int wanted = (type <= 3 ? 1 : type <= 7 ? 2 : 3) - DIN_GetItemCount(req);
  struct Mode {
    int (*on)();
    void (*off)(int);
    ZahyouModeBit bit;
  };
  static const Mode kModes[] = {{ENGENV_GetAbsZahyou, ENGENV_SetAbsZahyou, ZAHYOU_ABS},
                                {ENGENV_GetRelZahyou, ENGENV_SetRelZahyou, ZAHYOU_REL},
                                {ENGENV_GetAssInZahyou, [](int on) { ENGENV_SetAssInZahyou(nullptr, on); }, ZAHYOU_ASSIN}};
  for (const Mode& m : kModes) {
    if (!m.on()) continue;
    // The mode is switched off and shown as off, but DIN_Answer is not called, so the request gets
    // no answer here.
    if (!points) {
      m.off(0);
      SHELL_Port().ShowZahyouMode(m.bit, 0);
      return;
    }
    if (m.bit != ZAHYOU_ASSIN) {
      TypedPoints(req, wanted, m.bit == ZAHYOU_REL);
      return;
    }
    VIEW_ReleaseInput();
    int32_t q[2];
    const int r = AssignPinJump(VIEW_GetHwnd(), q);
    // AssignPinJump put its own prompt in the status text, so the menu prompt comes back whichever
    // way the box ended.
    SHELL_Port().SetStatusText(plat::ToSjis(EDT_LoadString(EDS_MENU_PROMPT)).c_str());
    // One pin fills all the points still wanted: with wanted at 2 the same point is added twice,
    // with no rounding for the lock point.
    if (r == 1)
      for (int i = 0; i < wanted; ++i) DIN_AddItem(req, q[0], q[1], q[0], q[1], 0, 0, q[0], q[1], 0);
    DIN_Answer(AnswerOfBox(r), 0, nullptr);
    return;
  }
}

}  // namespace

void VIEW_MarkRelBase(int32_t x, int32_t y) {
  const PaintMarker mark{0, x, y, 12, 0xFFFFFF};
  DSP_Marking(VIEW_GetHwnd(), &mark, 1);
}

void VIEW_SetAssignPinLookup(bool (*lookup)(const char*, int32_t[2])) { g_lookup = lookup ? lookup : LookupInDesign; }
void VIEW_SetPartChoosers(int (*table_pick)(plat::Hwnd, void*), int (*file_choice)(plat::Hwnd, void*)) {
  g_table_pick = table_pick;
  g_file_choice = file_choice;
}

int AssignPinJump(plat::Hwnd view, int32_t point[2]) {
  SHELL_Port().SetStatusText(plat::ToSjis(EDT_LoadString(EDS_ASSIGN_PIN_PROMPT)).c_str());
  for (;;) {
    char buf[65] = "";
    const int r = QuilletString(view, buf, 64, 0, 2);
    if (r != 1) return r;
    std::string name;
    for (const char* c = buf; *c; ++c)
      if (*c != ' ') name += *c;
    // Only what follows the last dash is put in capitals, so "ic 1-a3", its space already dropped,
    // is looked up as "ic1-A3". A name without a dash keeps its case.
    const size_t dash = name.rfind('-');
    if (dash != std::string::npos) {
      std::string pin = name.substr(dash + 1);
      for (char& c : pin) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      name = name.substr(0, dash) + "-" + pin;
    }
    if (g_lookup && g_lookup(name.c_str(), point)) return 1;
    SHELL_Port().MessageBeep(plat::MB_ICONHAND);
    std::string text = EDT_LoadString(EDS_ASSIGN_PIN_NOT_FOUND);
    text.replace(text.find("%s"), 2, plat::FromSjis(name));
    VIEW_MessageBox(view, text, EDT_LoadString(EDS_ASSIGN_PIN_CAPTION), plat::MB_OK);
  }
}

// Kept input is handed on without the ticket check. Other messages need a request to work for:
// points are dealt with in PointRequest, the rest open a box or chooser here and answer with its
// result at the end.
void VIEW_OnRequestMessage(int msg, uintptr_t ticket, void* record) {
  if (msg == DIN_MSG_KEPT_INPUT) return VIEW_HandKeptInput();
  DinRequest* req = DIN_CheckViewMessage(msg, ticket, record);
  if (!req && msg == DIN_MSG_POINTS) {
    // Switching a typed-coordinate mode on posts this without a ticket: a
    // waiting point request takes the typed point now, a waiting click
    // request only switches the mode off again.
    DinRequest* top = DIN_TopRequest();
    const int type = DIN_GetType(top);
    if (DIN_IsWaiting(top) && !DIN_IsBusy(top) &&
        (type == DIN_REQ_CLICK || type == DIN_REQ_CLICK_ALT || (type >= DIN_REQ_POINT && type <= DIN_REQ_THREE_POINTS)))
      req = top;
  }
  if (!req) return;
  // PointRequest releases the input itself, and only when it is about to open a box, so merely
  // switching a mode off leaves the input alone.
  if (msg == DIN_MSG_POINTS) {
    PointRequest(req);
    return;
  }
  VIEW_ReleaseInput();
  plat::Hwnd view = VIEW_GetHwnd();
  int r = 0;
  switch (msg) {
    case DIN_MSG_STRING: {
      // The string box gets the record's own text to work in. The number and coordinate boxes work
      // on a copy that is stored only on result 1, so a cancelled one leaves the record unchanged.
      auto* s = static_cast<StringIORec*>(record);
      r = QuilletString(view, StringIOText(s), s->maxLength, s->showInitial, s->checkMode);
      break;
    }
    case DIN_MSG_REAL: {
      auto* f = static_cast<FloatIORec*>(record);
      double v = f->value;
      r = QuilletFloat(view, &v, f->minimum, f->maximum, 1, f->showInitial);
      if (r == 1) f->value = v;
      break;
    }
    case DIN_MSG_INTEGER: {
      auto* n = static_cast<IntegerIORec*>(record);
      int32_t v = n->value;
      r = QuilletInteger(view, &v, n->minimum, n->maximum, 1, n->showInitial);
      if (r == 1) n->value = v;
      break;
    }
    case DIN_MSG_ZAHYOU: {
      auto* z = static_cast<ZahyouIORec*>(record);
      QuilletPoint p{z->x, z->y};
      r = QuilletZahyou(view, &p, z->minimum, z->maximum, 1, z->showInitial);
      if (r == 1) z->x = p.x, z->y = p.y;
      break;
    }
    case DIN_MSG_PART_TABLE:
      // Any nonzero result from a chooser counts as input; 0 or no chooser goes back, so a chooser
      // cannot answer finish.
      r = g_table_pick && g_table_pick(view, record) ? 1 : 0;
      break;
    case DIN_MSG_PART_FILE:
      r = g_file_choice && g_file_choice(view, record) ? 1 : 0;
      break;
    default:
      return;
  }
  DIN_Answer(AnswerOfBox(r), 0, nullptr);
}
