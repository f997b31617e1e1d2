// A design with its environment table and a recording view port of 200 x 100
// pixels, one design unit per pixel at zoom 1 about the origin, for the
// display tests.
#pragma once
#include <gtest/gtest.h>

#include "core/base/view/view_port_recording.h"
#include "core/db/pages/environ_access.h"
#include "core/display/display_context.h"
#include "tests/core/db/pages/design_fixture.h"
#include "tests/core/db/pages/env_fixture.h"

namespace tolva::test {

// The view of the display tests: 200 x 100 pixels, one unit a pixel at zoom
// 1 about the origin.
inline void SetUpTestView(RecordingViewPort& port, EnvironTable* env) {
  ENV_SetZoom(env, 1.0);
  ENV_SetCenter(env, FmtXY{0, 0});
  ViewWndState* v = port.State();
  v->clientWidth = 200;
  v->clientHeight = 100;
  v->unitsPerPixel = v->unitsPerPixelY = 1;
  v->x1 = -100, v->y1 = 50, v->x2 = 100, v->y2 = -50;
}

struct DisplayFixture : DesignFixture {
  RecordingViewPort port;
  plat::Hwnd window = reinterpret_cast<plat::Hwnd>(static_cast<intptr_t>(0x7001));
  EnvironTable* env = nullptr;

  void SetUp() override {
    DesignFixture::SetUp();
    env = NewEnvTable(ctx);
    ASSERT_NE(env, nullptr);
    SetUpTestView(port, env);
    VPT_Register(window, &port);
  }
  void TearDown() override {
    VPT_Register(window, nullptr);
    DesignFixture::TearDown();
  }
  // A context on the given device context (the port's when null).
  DisplaySC* Context(plat::Dc* dc = nullptr) { return DSP_GetDisplaySC(window, dc, nullptr); }
};

}  // namespace tolva::test
