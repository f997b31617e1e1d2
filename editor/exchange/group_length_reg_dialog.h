// The equal-length group registration dialog (396) over Qt, run modally by
// the group length list on its working copy.
#pragma once
#include <QDialog>
#include <memory>

#include "editor/exchange/group_length_reg_model.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class GroupLengthRegDialog : public QDialog {
 public:
  GroupLengthRegDialog(QWidget* owner, GroupLengthWork* work, DDMContext* ctx);
  ~GroupLengthRegDialog() override;
  // A length report reached the list: the rows again from the pending
  // assignment.
  void Rebuild();
  GroupLengthRegModel& Model() { return *model_; }

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSettings();
  void FillNets();
  void FillRows();
  void ShowLimits(const char* format);
  void EnterLimit(int which);
  int SelectedRow() const;

  GroupLengthWork* work_;
  std::unique_ptr<GroupLengthRegModel> model_;
  QListWidget* nets_ = nullptr;
  QListWidget* rows_ = nullptr;
  QPushButton* groups_[kGroupCount] = {};
  QCheckBox* right_[3] = {};
  QLineEdit* limits_[2] = {};
  QCheckBox* sort_ = nullptr;
  QCheckBox* shortest_ = nullptr;
  QRadioButton* keys_[4] = {};
  QCheckBox* net3_ = nullptr;
  QPushButton* ok_ = nullptr;
  int avg_ = 8;
  bool entering_ = false;
};
