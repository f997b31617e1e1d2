/*
 * Shows and edits one number kept as raw bytes in a panel record. The panel procedure formats it
 * into the field, and focusing that field opens the keyboard value box, whose accepted result goes
 * to the record first and then back to the field. Reading and writing share one lock, so a reader
 * on another thread cannot see a half-written double.
 */
#include "editor/parts/align_panel.h"

#include <cstdint>
#include <cstring>
#include <mutex>

#include "editor/parts/part_panels.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "keyin/quillet.h"

namespace {

// The record is written on the UI thread and read on the command thread.
std::mutex g_pitchLock;

class AlignPitchProc : public PanelProc {
 public:
  explicit AlignPitchProc(PanelRecord* record) : rec_(record) {}
  void Create(PanelControls& c) override { c.SetText(kAlignPitchField, Text()); }
  void Shown(PanelControls& c, bool on) override {
    if (!on) return;
    AlignPitch_Set(rec_, kAlignPitchDefault);
    c.SetText(kAlignPitchField, Text());
  }
  void Command(PanelControls& c, int id, int code) override {
    if (id != kAlignPitchField || code != kPanelFocused) return;
    // The box starts from the stored pitch; any answer but 1 leaves both record and field as they
    // were.
    double v = AlignPitch(rec_);
    if (QuilletFloat(c.Window(), &v, 0.0, 50.0, 1, 0) != 1) return;
    AlignPitch_Set(rec_, v);
    c.SetText(kAlignPitchField, Text());
  }

 private:
  std::string Text() const { return PartPanel_Format("%7.2lf", AlignPitch(rec_)); }
  PanelRecord* rec_;
};

}  // namespace

double AlignPitch(const PanelRecord* record) {
  if (!record) return kAlignPitchDefault;
  double mm = 0.0;
  std::lock_guard<std::mutex> g(g_pitchLock);
  // Copied bytewise because the double spans two words of the record; reading it through a cast
  // pointer could break alignment or aliasing rules.
  std::memcpy(&mm, record->words, sizeof mm);
  return mm;
}
void AlignPitch_Set(PanelRecord* record, double mm) {
  if (!record) return;
  std::lock_guard<std::mutex> g(g_pitchLock);
  std::memcpy(record->words, &mm, sizeof mm);
}
double AlignPitch_Current() {
  MainWndState* st = MAIN_GetState();
  return AlignPitch(st ? PANEL_Record(st, kAlignPanelNo) : nullptr);
}

std::unique_ptr<PanelProc> AlignPitchPanelProc(PanelRecord* record) {
  return std::make_unique<AlignPitchProc>(record);
}
