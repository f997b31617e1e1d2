// The progress box's exports over the library's one model and window.
#include "dialogs/tools/doing.h"

#include "dialogs/tools/doing_internal.h"

namespace zev {

DoingDialogScreen& DoingBoxScreen() {
  static DoingDialogScreen screen;
  return screen;
}

DoingModel& DoingBoxModel() {
  static DoingModel model(DoingBoxScreen());
  return model;
}

}  // namespace zev

ProgressPort* DOING_Start(plat::Hwnd, const char* title, int showCmd) {
  return zev::DoingBoxModel().Start(title ? title : "", showCmd);
}

void DOING_End() { zev::DoingBoxModel().End(); }

int DOING_IsCancel() { return zev::DoingBoxModel().IsCancel(); }
