// The three pages of the Gerber output dialog as child windows of its tab
// control: basic (129), levels (132) and codes (130). A page shows what its
// model says; the host connects the controls and shows the pages again after
// every change. Enter inside a page does nothing; Escape ends the host with
// Cancel.
#pragma once
#include <string>

#include "dialogs/template_dialog.h"

namespace zev {

class GbOutPage : public TemplateDialog {
 public:
  // page: kGbBasicPageId, kGbLevelsPageId or kGbCodesPageId.
  GbOutPage(int page, QWidget* host);
  int Page() const { return page_; }
  void accept() override {}
  void reject() override {}

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int page_;
  QWidget* host_;
};

// The control ids of a page's radio groups, each group exclusive on its own.
const std::vector<std::vector<int>>& GbRadioGroups(int page);
// The check boxes and edit boxes of the basic page.
const std::vector<int>& GbBasicChecks();
const std::vector<int>& GbBasicEdits();

// Texts of the templates with their line breaks as Qt shows them.
std::string GbTemplateText(int textId);

}  // namespace zev
