// The owner-drawn look the bars and the shortcut panel share: a button-face
// fill with one-pixel 3-D frames in white, shadow and window-frame colours,
// swapped when pressed, the content moved one pixel further when pressed.
#pragma once
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

#include <functional>

// The face of an owner-drawn button or row in r: button-face fill and two
// bevel frames, raised or pressed.
void DrawBarFace(QPainter& p, const QRect& r, const QPalette& pal, bool pressed);

class BarButton : public QPushButton {
 public:
  enum Content { TEXT, MAP_ICON };
  BarButton(int id, const QString& text, QWidget* parent, Content content = TEXT);
  // The text colour, asked at each paint (indicators turn red while on).
  void SetTextColour(std::function<QColor()> colour) { colour_ = std::move(colour); }
  // An opaque text background (the panel's page and edit buttons).
  void SetTextBackground(QColor back) { back_ = back; }
  // The pressed content offset: 2 for the icon and the panel, else 1.
  void SetPressedShift(int shift) { pressedShift_ = shift; }
  // Whether it shows its text (the map button shows its icon instead).
  bool ShowsText() const { return content_ == TEXT; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Content content_;
  std::function<QColor()> colour_;
  QColor back_;
  int pressedShift_ = 1;
};
