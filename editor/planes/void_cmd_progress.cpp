// The void commands' progress port at the screen's rate (see void_cmd_progress.h).
#include "editor/planes/void_cmd_progress.h"

#include "dialogs/tools/doing_model.h"
#include "platform/clock.h"

VoidCmdProgress::VoidCmdProgress(ProgressPort* box, Now now) : box_(box), now_(now) {}

// Called with m_ held. Within a frame of the last pass the values stay kept and newer ones replace
// them: texts a, b, c in one frame reach the box as a, then c on a later call.
void VoidCmdProgress::PassOnKept() {
  if (!textKept_ && !posKept_) return;
  const std::chrono::nanoseconds now = now_();
  if (passedAny_ && now - passedAt_ < zev::kDoingFrame) return;
  passedAny_ = true;
  passedAt_ = now;
  if (textKept_) {
    textPassedAny_ = true;
    textPassedAt_ = now;
    box_->Text(text_.c_str());
  }
  if (posKept_) box_->Pos(done_, total_);
  textKept_ = posKept_ = false;
}

void VoidCmdProgress::Text(const char* utf8) {
  std::lock_guard<std::mutex> hold(m_);
  text_ = utf8 ? utf8 : "";
  textKept_ = true;
  PassOnKept();
}

void VoidCmdProgress::Pos(int32_t done, int32_t total) {
  std::lock_guard<std::mutex> hold(m_);
  done_ = done, total_ = total;
  posKept_ = true;
  PassOnKept();
}

int VoidCmdProgress::IsCancel() {
  {
    // The lock ends before the box is asked, so a slow answer does not hold up other threads.
    std::lock_guard<std::mutex> hold(m_);
    PassOnKept();
  }
  return box_->IsCancel();
}

bool VoidCmdProgress::TextShown() {
  std::lock_guard<std::mutex> hold(m_);
  // True once no text is waiting and the last one has stood for a frame, or none was ever passed.
  return !textKept_ && (!textPassedAny_ || now_() - textPassedAt_ >= zev::kDoingFrame);
}

intptr_t VoidCmdProgress::Detail(uint32_t message, intptr_t wParam, intptr_t lParam) {
  return box_->Detail(message, wParam, lParam);
}
