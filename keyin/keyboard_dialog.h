// The keyboard box's window ("画面キーボード"): the edit line, the prompt, the
// keys and the registered lists over one KeyboardBox. Widgets are named after
// their control ids ("1000" the edit, "1093" Enter, ...).
#pragma once
#include <QDialog>
#include <map>

#include "keyin/edit_line_widget.h"
#include "keyin/keyboard_box.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace quillet {

class KeyButton;

class KeyboardDialog : public QDialog, private EditLineOwner {
 public:
  KeyboardDialog(KeyboardBox& box, QWidget* parent);
  ~KeyboardDialog() override;

  KeyboardBox& Box() { return box_; }
  // Presses a key as a click on it would (tests, and the hidden default button).
  void Press(int id);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  void reject() override;

 private:
  // EditLineOwner
  void EditText(const QString& text) override;
  void EditBackspace() override;
  void EditDelete() override;
  void EditKey(int id) override { Press(id); }
  void EditCopy(bool cut) override;
  void EditPaste() override;
  bool EditLeftClick() override;
  void EditRightClick(bool left_held) override;
  void EditCursorMoved() override;

  void Build();
  void Relayout();
  void Sync();
  void SyncEdit();
  void SyncCombo(int list);
  void Finish();
  void ShowHistory();
  void EndRegisterAt(QPoint global, bool choose);

  KeyboardBox& box_;
  EditLine* edit_ = nullptr;
  QLabel* prompt_ = nullptr;
  std::map<int, KeyButton*> keys_;
  QComboBox* combo_[2] = {};
  QLabel* label_[2] = {};
  QFrame* strip_symbols_ = nullptr;
  QFrame* strip_lists_ = nullptr;
  QPushButton* default_button_ = nullptr;
  bool syncing_ = false;
  bool grabbing_ = false;
  bool finished_ = false;
  int laid_out_flags_ = -1;
  int laid_out_layout_ = -1;
};

// Shows the box modally over owner until it ends (a box whose window is closed
// otherwise counts as escaped).
void RunKeyboardDialog(KeyboardBox& box, plat::Hwnd owner);

}  // namespace quillet
