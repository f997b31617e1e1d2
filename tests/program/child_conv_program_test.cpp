// The via-number conversion wizard in the running program: 旧部品変換 opens
// the wizard on the design's part-library folder; a part file chosen there,
// its via number set to -1 and executed is rewritten in place.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/parts/chi_format.h"
#include "core/db/store/design_context.h"
#include "dialogs/footprint/child_conv_dialog.h"
#include "platform/paths.h"
#include "tests/core/display/redraw_board.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::TempDir;

// The closing slash is needed, as file names are appended directly.
std::string PartsDir() { return TempDir() + "lib/"; }

bool Board(DDMContext* ctx) {
  if (!redraw_board::Build(ctx, {8, 2, 10, 3})) return false;
  ENV_SetPLBpathname(DDM_Open_EnvironTable(ctx), plat::WindowsPath(PartsDir()).c_str());
  return true;
}

TEST(ProgramChildConv, TheWizardConvertsAChosenPartFile) {
  std::filesystem::create_directories(PartsDir());
  // The file is built as a header followed by its via records, so viaCount must equal the number
  // of records appended below.
  ChiHeader h{};
  h.version = 100;
  h.viaCount = 2;
  std::string part(reinterpret_cast<const char*>(&h), sizeof h);
  for (uint16_t v : {5, 5}) {
    ChiViaRec r{};
    r.viaNo = v;
    part.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // editor starts.
  std::ofstream(PartsDir() + "dip.chi", std::ios::binary) << part;

  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  bool played = false;
  // Stays -1 if the wizard never opens, which tells that apart from an empty list's 0.
  int listed = -1;
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::ChildConvDialog>();
    if (!dlg || played) return;
    // Stopped and marked before the clicks, so a tick arriving while they are handled cannot play
    // the wizard twice.
    player.stop();
    played = true;
    auto* parts = static_cast<QListWidget*>(dlg->Page1()->Control(zev::kCcParts));
    listed = parts->count();
    if (listed > 0) parts->item(0)->setSelected(true);
    tolva::test::Click(dlg->Page1(), 1);
    tolva::test::Click(dlg->Page2(), zev::kCcRowDown);
    tolva::test::Click(dlg->Page2(), zev::kCcRowMinus1);
    tolva::test::Click(dlg->Page2(), 1);
    // A wizard still open after the last click is closed here, so that it does not hold up the
    // wait for idle.
    if (dlg->isVisible()) dlg->done(0);
  });
  player.start();
  ASSERT_TRUE(editor.MenuId(40328));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played; }, 20000));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(listed, 1);
  std::ifstream f(PartsDir() + "dip.chi", std::ios::binary);
  const std::string out((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The offsets below rest on the layout being unchanged, so the size is checked first.
  ASSERT_EQ(out.size(), part.size());
  uint16_t version;
  int16_t def0, def1;
  std::memcpy(&version, out.data(), 2);
  // The header takes 30 bytes and a record 32, so the records start at 30 and 62 and the field 16
  // bytes in is read at 46 and 78. It is read as signed, because an unsigned 65535 would not
  // compare equal to -1.
  std::memcpy(&def0, out.data() + 30 + 16, 2);
  std::memcpy(&def1, out.data() + 62 + 16, 2);
  EXPECT_EQ(version, 200);
  EXPECT_EQ(def0, -1);
  EXPECT_EQ(def1, -1);
}

}  // namespace
