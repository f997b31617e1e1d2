// The text commands through the command thread: the text design of
// text_test_fixture.h (glyphs 'A', 'B', 'I' of 32 units) with the command
// engine under the scripted UI stand-in, level 1 active, text line 1, every
// panel slot filled, and helpers that list the live texts and the reports.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tables/level_table.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_panels.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_state.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/parts/text_test_fixture.h"

namespace tolva::test {

struct TextCmdFixture : CommandThread<TextFixture> {
  char panelMarks[kPanelCount] = {};

  void SetUp() override {
    CommandThread::SetUp();
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &panelMarks[i];
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
    TextMoveSettings& m = TEXT_MoveSettings();
    m.height = 32 / 100000.0, m.angle = 0.0, m.mirror = 0;
    m.heightFixed = 0, m.angleFixed = 0, m.mirrorFixed = 0, m.toActive = 0;
    TZMC_TestTakeReports();
  }

  struct Live {
    int16_t level;
    int32_t elementNo;
    int32_t x, y;
    std::string text;
    bool operator==(const Live&) const = default;
  };
  // The texts not deleted, in page order.
  std::vector<Live> Texts() {
    std::vector<Live> out;
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t level, TextRec& t) {
      if (t.status & kTextDeleted) return true;
      std::string s;
      for (int i = 0; i < t.count; ++i) s.push_back(char(t.codes[i]));
      out.push_back({level, t.elementNo, t.x, t.y, s});
      return true;
    });
    return out;
  }
  int Beeps() { return int(ui->Calls(PortCall::kBeep).size()); }
};

inline void PrintTo(const TextCmdFixture::Live& l, std::ostream* os) {
  *os << "{L" << l.level << " #" << l.elementNo << " (" << l.x << "," << l.y << ") " << l.text << "}";
}

}  // namespace tolva::test
