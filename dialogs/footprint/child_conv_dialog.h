// The via-number conversion wizard's windows: the host (template 175) with
// its two pages as child windows, page one (172: folder, filter, part list)
// and page two (173: conversion rows, table file, row edits). Enter and
// Escape do not end the host; page one's "ｷｬﾝｾﾙ" ends it, page two's "実行"
// converts and ends it.
#pragma once
#include <functional>

#include "dialogs/footprint/child_conv_model.h"
#include "dialogs/template_dialog.h"

class QListWidget;

namespace zev {

// A page: a child window whose Enter and Escape are its own OK and cancel.
class ChildConvPage : public TemplateDialog {
 public:
  ChildConvPage(const DlgTemplate& tmpl, QWidget* host);
  std::function<void()> onOk, onCancel;
  void accept() override {
    if (onOk) onOk();
  }
  void reject() override {
    if (onCancel) onCancel();
  }
};

class ChildConvDialog : public TemplateDialog {
 public:
  ChildConvDialog(ChildConvModel& model, QWidget* parent);

  ChildConvPage* Page1() const { return page1_; }
  ChildConvPage* Page2() const { return page2_; }
  // The step message between the pages and the host: page 1 or 2, forward
  // (1) or back (-1).
  void Step(int page, int direction);

  void accept() override {}
  void reject() override {}

 private:
  void ShowPage1();
  void ShowRows();

  ChildConvModel& model_;
  ChildConvPage* page1_ = nullptr;
  ChildConvPage* page2_ = nullptr;
  QListWidget* parts_ = nullptr;
  QListWidget* rows_ = nullptr;
  bool showing_ = false;  // lists being refilled: their signals are not the user's
};

}  // namespace zev
