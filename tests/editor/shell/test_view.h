// A drawing view for tests without a window: a 1000 x 500 pixel view at 1000
// design units per pixel, zoom 1 about the origin, with a recording view
// port registered for it.
#pragma once
#include "core/base/view/view_port_recording.h"
#include "editor/shell/view_area.h"

namespace tolva::test {

struct TestView {
  ViewWndState st{};
  RecordingViewPort port;
  char window = 0;
  TestView() {
    VPT_Register(&window, &port);
    VIEW_SetState(&st);
    VIEW_SetZoomMax(3200);
    VIEW_EnvSetZoom(1.0);
    VIEW_EnvSetCenter(0, 0);
    VIEW_InitState(&st, 1000, 1000, 500, 0);
  }
  ~TestView() {
    VIEW_SetState(nullptr);
    VPT_Register(&window, nullptr);
  }
};

}  // namespace tolva::test
