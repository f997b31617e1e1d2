// Windows built from templates: pictures are as large as their images and
// stand at their template position; a control the template disables stays
// disabled and a click on it reaches nothing.
#include "dialogs/template_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>


namespace {

using K = zev::DlgKind;

// Each row gives kind, id, picture resource, x, y, width and height in dialog units, then two
// flags: the first hides the control (id 7), the second disables it (ids 11 to 13). The pictures
// carry a size of 0 x 0, so their size can come only from the image.
constexpr zev::DlgControl kControls[] = {
    {K::Static, -1, 0, 4, 4, 40, 8},
    {K::Bitmap, -1, 403, 10, 20, 0, 0},
    {K::Icon, -1, 358, 60, 20, 0, 0},
    {K::Bitmap, 7, 358, 10, 60, 0, 0, true},
    {K::Edit, 11, 0, 100, 4, 40, 12, false, true},
    {K::PushButton, 12, 0, 100, 20, 20, 14, false, true},
    {K::CheckBox, 13, 0, 100, 40, 10, 10, false, true},
};
constexpr zev::DlgTemplate kTemplate{900, zev::kDlgFontPGothic, 9, 200, 200, 0, kControls,
                                     int(std::size(kControls))};

TEST(TemplateDialog, PicturesTakeTheirImagesSizeAtTheirPlace) {
  zev::TemplateDialog dlg(kTemplate, nullptr, Qt::Dialog);
  const struct {
    int resource;
    bool icon;
    QPoint at;  // dialog units
    QSize size;
    bool hidden;
  } cases[] = {
      {403, false, {10, 20}, {24, 16}, false},
      {358, true, {60, 20}, {32, 32}, false},
      {358, false, {10, 60}, {140, 150}, true},
  };
  for (const auto& c : cases) {
    QLabel* pic = nullptr;
    const QPoint at = dlg.ToPixels(c.at.x(), c.at.y(), 0, 0).topLeft();
    // Resource 358 stands in the template twice, as an icon and as a bitmap, so the property alone
    // would not tell them apart; the position in pixels decides.
    for (QLabel* l : dlg.findChildren<QLabel*>())
      if (l->property(zev::kPictureProperty).toInt() == c.resource && l->pos() == at) pic = l;
    ASSERT_NE(pic, nullptr) << c.resource;
    EXPECT_EQ(pic->pixmap().size(), c.size) << c.resource;
    EXPECT_EQ(pic->size(), c.size) << c.resource << ": the control is as large as its picture";
    // The dialog is never shown here. isVisible would be false for all its children, while
    // isHidden is true just for a control hidden by its own flag.
    EXPECT_EQ(pic->isHidden(), c.hidden) << c.resource;
    EXPECT_TRUE(pic->text().isEmpty()) << c.resource;
  }
  // Three controls share the id -1; the lookup answers with the first of them.
  EXPECT_EQ(dlg.Control(-1), dlg.findChildren<QLabel*>().front()) << "the static first, as the template lists it";
  EXPECT_EQ(dlg.Control(7)->size(), QSize(140, 150));
}

TEST(TemplateDialog, AControlTheTemplateDisablesTakesNoClick) {
  zev::TemplateDialog dlg(kTemplate, nullptr, Qt::Dialog);
  dlg.show();
  for (int id : {11, 12, 13}) EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
  int clicks = 0;
  // The counter hears the push button alone; the check box is judged by its state below.
  QObject::connect(static_cast<QPushButton*>(dlg.Control(12)), &QPushButton::clicked, [&] { ++clicks; });
  QTest::mouseClick(dlg.Control(12), Qt::LeftButton);
  QTest::mouseClick(dlg.Control(13), Qt::LeftButton);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(static_cast<QCheckBox*>(dlg.Control(13))->isChecked());
}

}  // namespace
