// The routing-tool export's level list in the side column: every level's
// whole name can be read, however narrow the column, without scrolling
// sideways. Each row's painted text is compared, by its dark pixels, with
// the row's number and name painted whole in the list's font.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>

#include <cstdio>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

// Long names, with blanks and without (one that fits the list's four lines).
constexpr const char* kLongNames[] = {"RESIST BOTTOM", "ROUTE OUTLINE FOR THE ROUTER", "KEEPOUTAREAOFTHEBOTTOM12"};

// Two copper layers on levels 1 and 2; levels 10 to 12 named long.
bool Board(DDMContext* ctx) {
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(lt, &rows);
  if (rows < 12) return false;
  for (int32_t i = 1; i <= rows; ++i) {
    LevelRec& r = row[i];
    r.layer = r.number == 1 ? 1 : r.number == 2 ? 2 : 0;
    r.dbConvNo = r.layer;
    if (r.number >= 10 && r.number <= 12) std::snprintf(r.name, sizeof r.name, "%s", kLongNames[r.number - 10]);
  }
  TLV_Set_Layer_UseNum(lt, 2);
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

bool Dark(QRgb p) { return qGray(p) < 128; }

int DarkPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += Dark(image.pixel(x, y));
  return n;
}

// The words of text painted apart, whole, in font: the ink a row showing
// them all has.
int InkOfWords(const QString& text, const QFont& font) {
  int n = 0;
  for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
    QImage image(QFontMetrics(font).horizontalAdvance(word) + 8, QFontMetrics(font).height() + 8,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(4, 4 + QFontMetrics(font).ascent(), word);
    p.end();
    n += DarkPixels(image);
  }
  return n;
}

TEST(ProgramDsnLevelNames, EveryRowShowsItsWholeNameInTheSideColumn) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.MenuId(40250));  // 入出力 → ｽﾍﾟｸﾄﾗｱｳﾄ変換
  ASSERT_TRUE(editor.WaitPrompt("よろしいですか？[Y|N]")) << editor.Prompt();
  auto* list = editor.MainWindow()->findChild<QListWidget*>("1417");
  ASSERT_NE(list, nullptr);
  // 基板外形 lists every level that is not copper.
  editor.MainWindow()->findChild<QAbstractButton*>("1441")->click();
  editor.Settle();
  ASSERT_GE(list->count(), 3);

  list->clearSelection();  // rows drawn dark on light
  int longRows = 0;
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    bool isLong = false;
    for (const char* name : kLongNames) isLong = isLong || item->text().contains(QString::fromUtf8(name));
    if (!isLong) continue;
    ++longRows;
    list->scrollToItem(item);
    // What the user sees of the row: the part inside the list.
    const QImage shown = list->viewport()->grab(list->visualItemRect(item) & list->viewport()->rect()).toImage();
    // Antialiasing differs a little between a word painted alone and in its row.
    EXPECT_GE(DarkPixels(shown), InkOfWords(item->text(), list->font()) * 9 / 10) << item->text().toStdString();
  }
  EXPECT_EQ(longRows, 3);
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
  // The rows keep their text: the number in the first three places.
  EXPECT_EQ(list->item(0)->text().left(3).trimmed().toInt() > 0, true);

  editor.Click(editor.Pixel(0, 0), true);  // no: the export ends
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
