// The window map (template 168): the mini view above one or two rows of
// owner-drawn buttons, placed by LayoutMap at every change. It floats over
// the editor, never closes on Enter or Escape, and asks its owner (through
// the model's port) to destroy it when it is to close.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dialogs/template_dialog.h"
#include "dialogs/tools/map_model.h"

class QPushButton;

namespace zev {

class MapMiniView;
class ToolTipWindow;

extern const DlgTemplate kMapTemplate;

class MapWindow : public TemplateDialog {
 public:
  // Takes the model; the window's destruction ends the map.
  MapWindow(std::unique_ptr<MapModel> model, QWidget* owner);
  ~MapWindow() override;

  MapModel& Model() { return *model_; }
  MapMiniView* Mini() const { return mini_; }
  // The map's tooltip control: active, with no tools of its own.
  ToolTipWindow* Tip() const { return tip_; }
  QPushButton* Button(int id) const;
  // LayoutMap: the window's size, the mini view and the buttons.
  void Relayout();
  // A button's click as the window handles it.
  void Press(int id);
  // The text a button shows (a display set's name, when it has one).
  std::string TextOf(int id) const;
  // The view's proportion changed (the owner's view was resized).
  void ViewResized(int width, int height);

  // The settings dialog's run (tests replace it): true for OK.
  static std::function<bool(MapWindow*)> runSettings;

 public:
  void accept() override {}
  void reject() override {}

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void PaintButton(QPushButton* b, int id);
  void RefreshLabels();
  // True when the window was moved down to keep its caption on the screen.
  bool KeepCaptionOnScreen();
  // The caption asks for a slot while the model deletes one, and is the
  // map's title again afterwards.
  void ShowCaption();
  bool deleteCaption_ = false;

  std::unique_ptr<MapModel> model_;
  MapMiniView* mini_ = nullptr;
  ToolTipWindow* tip_ = nullptr;
  std::vector<std::string> setLabels_;
};

// The open map's window, or null.
MapWindow* MapOpenWindow();

}  // namespace zev
