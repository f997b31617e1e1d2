// The palette from its menu (40081) in the running program: a colour chosen
// for a colour the view shows is in the design afterwards, and the view,
// redrawn, shows it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <set>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_kinds.h"
#include "tests/core/display/redraw_board.h"
#include "core/display/draw_tools.h"
#include "core/tables/system_table.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command.h"
#include "platform/colour_dialog.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

// Design units per millimetre: the test line, from -5 to 5 times this, is 10 mm long, and its
// width of 50000 is half a millimetre.
constexpr int32_t kMm = 100000;

// A wide figure line on level 1 across the view's middle.
bool LineDesign(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx) || !PDL_ModuleInit(ctx)) return false;
  // Steps over the page header, 16 more bytes and one whole row to reach the row at index 1; a
  // change to that layout would make the writes below land elsewhere.
  auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                         sizeof(ZLinTbl));
  row->aptNo = 0;
  row->width = 50000;
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, -5 * kMm, 0, 5 * kMm, 0);
  DataPH* page = nullptr;
  if (!PDL_InsertNewData(1, &line, &page)) return false;
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{0, 0});
  ENV_SetZoom(DDM_Open_EnvironTable(ctx), 10.0);
  return true;
}

// A colour number 4..99 whose colour the image shows, or 0.
int ShownColour(const QImage& image) {
  std::set<QRgb> seen;
  // Reading every second pixel both ways is enough for a wide line; the mask drops alpha so that
  // the set holds bare RGB values.
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) seen.insert(image.pixel(x, y) & 0xFFFFFF);
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  int found = 0;
  for (int n = 4; n <= 99 && !found; ++n) {
    const uint32_t rgb = DDM_GetRealRGB(ctx, 0x1000000 | n);
    // The table's colour has red in its low byte and QRgb has it in the high one, so 0x56E412
    // becomes 0x12E456 before the lookup.
    const QRgb q = qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF) & 0xFFFFFF;
    // A zero entry is passed over, so black is not reported as a shown colour.
    if (rgb != 0 && seen.count(q)) found = n;
  }
  DDM_Close(ctx);
  return found;
}

TEST(ProgramPalette, AChosenColourIsInTheDesignAndOnTheView) {
  ASSERT_TRUE(MakeWorkFile(LineDesign));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  EXPECT_EQ(ROUTE_IsUnavailable(40081), 0);
  const QImage before = editor.ViewImage();
  const int n = ShownColour(before);
  ASSERT_NE(n, 0) << "the view shows some palette colour";
  const plat::ColorRef chosen = plat::Rgb(0x12, 0xE4, 0x56);
  // Answers the colour dialog at once with the chosen colour; it refers to a local of this test,
  // hence the reset below.
  plat::SetColourDialogHook([&](const plat::ColourDialogCall&, plat::ColorRef* c) {
    *c = chosen;
    return true;
  });
  bool clicked = false;
  QTimer poll;
  // Polls for the modal box, since the clicks have to come while it is open. The flag is set
  // before clicking, so a tick arriving during a click does nothing.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "365" || clicked) return;
    clicked = true;
    // The button's object name is 1837 plus the colour number, so colour 4 is on "1841".
    d->findChild<QAbstractButton*>(QString::number(1837 + n))->click();
    d->findChild<QAbstractButton*>(QStringLiteral("1"))->click();  // 閉じる
  });
  poll.start(10);
  ASSERT_TRUE(editor.MenuId(40081));
  ASSERT_TRUE(editor.WaitIdle());
  poll.stop();
  plat::SetColourDialogHook({});
  EXPECT_TRUE(clicked);
  editor.Settle();
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(DDM_Open_SystemTable(ctx)->palette[n].colour, chosen);
  DDM_Close(ctx);
  const QImage after = editor.ViewImage();
  EXPECT_GT(DifferentPixels(before, after), 0) << "colour " << n << " redrawn";
  // Matching a fresh drawing of the design shows that the whole view was brought up to date, not
  // just some pixels.
  EXPECT_EQ(DifferentPixels(after, editor.DrawnDesign()), 0);
}

}  // namespace
