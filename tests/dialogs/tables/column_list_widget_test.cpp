// The column list widget in a template dialog: it takes the template list's
// place, paints its rows through the column drawing, and lays the headers
// over its columns so that the layout check accepts them.
#include "dialogs/tables/column_list_widget.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "dialogs/template_dialog.h"
#include "platform/dc_recording.h"
#include "tests/dialogs/layout_check.h"

namespace {

using zev::DlgControl;
using zev::DlgKind;

constexpr zev::LBColumn kCols[] = {{4, 'R', 1001, zev::kLbCellKey, 0},
                                   {12, 'L', 1002, zev::kLbCellNormal, 0},
                                   {30, 'L', 1003, zev::kLbCellNormal, 0},
                                   {0, 0, 0, 0, 0}};

TEST(ZevColumnList, ReplacesTheTemplatesListAndLaysItsHeadersOut) {
  const DlgControl controls[] = {{DlgKind::Static, 1001, 0, 0, 0, 10, 8},
                                 {DlgKind::Static, 1002, 0, 0, 0, 10, 8},
                                 {DlgKind::Static, 1003, 0, 0, 0, 10, 8},
                                 {DlgKind::ListBox, 1000, 0, 7, 20, 120, 80},
                                 {DlgKind::DefPushButton, 1, 0, 80, 110, 50, 14}};
  const zev::DlgTemplate t{901, zev::kDlgFontPGothic, 9, 140, 130, 0, controls, 5};
  zev::TemplateDialog dlg(t, nullptr, Qt::Dialog, [](const DlgControl& c) {
    return c.id == 1001 ? std::string("No") : c.id == 1002 ? std::string("名前") : std::string();
  });
  const QRect place = dlg.Control(1000)->geometry();
  auto* list = zev::ZevColumnList::ReplaceControl(&dlg, 1000, kCols, [](int i) {
    return zev::LbRow{zev::LbTexts({std::to_string(i + 1), "row", ""}), 0};
  });
  EXPECT_EQ(dlg.Control(1000), list);
  EXPECT_EQ(list->geometry(), place);
  list->SetCount(3);
  list->LayoutHeaders();
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->sizeHintForRow(0), zev::kLbItemHeight);
  // Headers from 16 above the list to 2 into it, the third one hidden: its
  // column ends past the client width less 9.
  EXPECT_EQ(dlg.Control(1001)->geometry(), QRect(place.left() + 2, place.top() - 16, 24, 18));
  EXPECT_EQ(dlg.Control(1002)->geometry(), QRect(place.left() + 26, place.top() - 16, 72, 18));
  EXPECT_TRUE(dlg.Control(1003)->isHidden());
  tolva::test::ExpectCleanLayout(&dlg);

  // On screen the key column is grey and the text column the window colour.
  const QImage image = list->viewport()->grab().toImage();
  EXPECT_EQ(image.pixelColor(2, 14 + 7), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(image.pixelColor(24 + 70, 14 + 7), list->palette().color(QPalette::Base));

  plat::RecordingDc dc;
  list->DrawItem(&dc, 1, {0, 14, 300, 28}, false);
  int texts = 0;
  for (const std::string& c : dc.Calls()) texts += c.rfind("DrawText \"2\"", 0) == 0 || c.rfind("DrawText \"row\"", 0) == 0;
  EXPECT_EQ(texts, 2);
}

}  // namespace
