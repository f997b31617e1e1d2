// The merge option panel's rules.
#include "editor/files/merge_panel_model.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps the merge options and the picture of the panel's controls in step. The options are atomic
// words that the merge reads, while the state holds the checks, enabled flags and texts that the
// window shows. A click changes both together, and showing the panel rebuilds checks and texts
// from the options. The angle and the mirror share one word: bit 0 is the mirror, and bits 8 up
// hold thousandths of a degree.
constexpr uint32_t kMirrorBit = 1;
constexpr uint32_t kLowBits = 0xFF;

void Store(std::atomic<int32_t>& word, bool on) { word.store(on ? 1 : 0, std::memory_order_relaxed); }
bool On(const std::atomic<int32_t>& word) { return word.load(std::memory_order_relaxed) != 0; }

void SetMirror(TpwMergeOptions* o, bool on) {
  // Load and store are two separate steps, so changes to this word have to come from one thread.
  const uint32_t w = static_cast<uint32_t>(o->angleMirror.load(std::memory_order_relaxed));
  o->angleMirror.store(static_cast<int32_t>(on ? w | kMirrorBit : w & ~kMirrorBit), std::memory_order_relaxed);
}

std::string AngleText(const TpwMergeOptions* o) {
  char text[32];
  const uint32_t w = static_cast<uint32_t>(o->angleMirror.load(std::memory_order_relaxed));
  std::snprintf(text, sizeof text, "%5.3lf", (w >> 8) / 1000.0);
  return text;
}

std::string AssignText(const TpwMergeOptions* o) {
  const uint32_t w = o->assignText.load(std::memory_order_relaxed);
  // The fifth byte stays zero and ends the text even when all four copied bytes are set.
  char text[5] = {};
  std::memcpy(text, &w, 4);
  return text;
}

void ClearAssign(TpwMergeOptions* o, MergePanelState* s) {
  o->assignText.store(0, std::memory_order_relaxed);
  s->assignText = " ";
}

}  // namespace

void MergePanel_Create(TpwMergeOptions* o, MergePanelState* s) {
  o->angleMirror.store(0, std::memory_order_relaxed);
  Store(o->figureLine, false);
  Store(o->part, false);
  Store(o->addAssign, false);
  *s = {};
  for (bool& e : s->enabled) e = true;
  s->enabled[MP_ASSIGN] = false;
}

void MergePanel_Show(TpwMergeOptions* o, MergePanelState* s) {
  s->angleText = AngleText(o);
  s->checked[MP_FIGURE] = On(o->figureLine);
  s->checked[MP_PART] = On(o->part);
  s->checked[MP_ADD] = On(o->addAssign);
  s->assignText = AssignText(o);
  // The angle survives from the last showing but the mirror does not, so it has to be chosen anew
  // each time.
  SetMirror(o, false);
  s->checked[MP_MIRROR] = false;
  s->enabled[MP_MIRROR] = On(o->part);
}

void MergePanel_SetAngle(TpwMergeOptions* o, MergePanelState* s, double degrees) {
  const uint32_t w = static_cast<uint32_t>(o->angleMirror.load(std::memory_order_relaxed));
  // Digits past the third decimal are cut off, not rounded. 45.5 degrees becomes 45500, stored
  // above the low eight bits, and reads back as "45.500".
  const uint32_t thousandths = static_cast<uint32_t>(degrees * 1000);
  o->angleMirror.store(static_cast<int32_t>((thousandths << 8) | (w & kLowBits)), std::memory_order_relaxed);
  s->angleText = AngleText(o);
}

void MergePanel_SetAssign(TpwMergeOptions* o, MergePanelState* s, const std::string& text) {
  uint32_t w = 0;
  // At most three bytes are taken and the rest of the word stays zero. An empty text gives 0,
  // which the merge command refuses while adding is on.
  std::memcpy(&w, text.c_str(), text.size() < 3 ? text.size() : 3);
  o->assignText.store(w, std::memory_order_relaxed);
  s->assignText = " " + AssignText(o);
}

void MergePanel_Click(TpwMergeOptions* o, MergePanelState* s, MergePanelControl box, bool on) {
  s->checked[box] = on;
  switch (box) {
    case MP_PART:
      Store(o->part, on);
      s->enabled[MP_MIRROR] = on;
      s->enabled[MP_ADD] = !on;
      // A part excludes both figure lines and an added assign text, so their options are cleared
      // along with their boxes.
      if (on) {
        Store(o->figureLine, false);
        s->checked[MP_FIGURE] = false;
        Store(o->addAssign, false);
        s->checked[MP_ADD] = false;
        ClearAssign(o, s);
        s->enabled[MP_ASSIGN] = false;
      } else {
        // The mirror goes with the part choice and is dropped with it; otherwise a hidden mirror
        // bit would still turn the outline.
        s->checked[MP_MIRROR] = false;
        SetMirror(o, false);
      }
      return;
    case MP_FIGURE:
      Store(o->figureLine, on);
      if (on) {
        Store(o->part, false);
        s->checked[MP_PART] = false;
        s->enabled[MP_MIRROR] = false;
        s->checked[MP_MIRROR] = false;
        SetMirror(o, false);
      }
      return;
    case MP_MIRROR: SetMirror(o, on); return;
    case MP_ADD:
      Store(o->addAssign, on);
      s->enabled[MP_ASSIGN] = on;
      if (!on) ClearAssign(o, s);
      return;
    default: return;
  }
}

void MergePanelEnable(MergePanelState* s) {
  s->enabled[MP_ANGLE] = s->enabled[MP_FIGURE] = s->enabled[MP_PART] = true;
  s->enabled[MP_MIRROR] = s->checked[MP_PART];
  s->enabled[MP_ADD] = s->enabled[MP_ASSIGN] = !s->checked[MP_PART];
}

void MergePanelDisable(MergePanelState* s) {
  for (bool& e : s->enabled) e = false;
}

// Turns the figure choice off, in the option and in its box. Whether the box can be clicked is
// left to MergePanelEnableKinds.
void MergePanelSetFigure(TpwMergeOptions* o, MergePanelState* s) {
  Store(o->figureLine, false);
  s->checked[MP_FIGURE] = false;
}

// Has to follow MergePanelEnable, which opens both kinds again and would undo a limit set before
// it.
void MergePanelEnableKinds(MergePanelState* s, bool figure, bool part) {
  s->enabled[MP_FIGURE] = figure;
  s->enabled[MP_PART] = part;
}
