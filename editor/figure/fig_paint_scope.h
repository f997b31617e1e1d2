// The view, its display context, a design context on the work file and the
// view's paint-in-progress flag (which keeps the view from drawing its rubber
// band on mouse moves), for drawing one element straight into the view. All
// are given back by scope, on every path.
#pragma once

#include "core/base/view/view_port.h"
#include "core/display/display_context.h"
#include "core/db/store/design_context.h"
#include "editor/shell/engine_env.h"

class FigPaintScope {
 public:
  FigPaintScope()
      : window_(VPT_DefaultWindow()),
        port_(window_ ? VPT_Find(window_) : nullptr),
        sc_(window_ ? DSP_GetDisplaySC(window_, nullptr, nullptr) : nullptr),
        ctx_(ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr) {
    if (ViewWndState* st = State()) st->painting = 1;
  }
  ~FigPaintScope() {
    if (sc_) DSP_ReleaseSC(window_, sc_);
    if (ctx_) DDM_Close(ctx_);
    if (ViewWndState* st = State()) st->painting = 0;
  }
  FigPaintScope(const FigPaintScope&) = delete;
  FigPaintScope& operator=(const FigPaintScope&) = delete;

  bool Ready() const { return sc_ && ctx_; }
  plat::Hwnd Window() const { return window_; }
  DisplaySC* Sc() const { return sc_; }
  DDMContext* Ctx() const { return ctx_; }

 private:
  ViewWndState* State() const { return port_ ? port_->State() : nullptr; }
  plat::Hwnd window_;
  ViewPort* port_;
  DisplaySC* sc_;
  DDMContext* ctx_;
};
