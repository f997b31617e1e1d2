// The four pages of the plot dialog as child windows of its tab control:
// basic (159), levels (160), pens and marks (161) and net pens (162). A page
// shows what its model says; the host connects the controls and shows the
// pages again after every change. Enter inside a page does nothing; Escape
// ends the host with Cancel.
#pragma once
#include <string>
#include <vector>

#include "dialogs/template_dialog.h"

namespace zev {

class PlotPage : public TemplateDialog {
 public:
  // page: kPlotBasicPageId, kPlotLevelsPageId, kPlotPensPageId or kPlotNetPensPageId.
  PlotPage(int page, QWidget* host);
  int Page() const { return page_; }
  void accept() override {}
  void reject() override {}

  // Page 161: the mark the preview draws inside group 1553 (-1 none; a mark
  // without a picture draws nothing).
  void SetPreview(int mark);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  int page_;
  QWidget* host_;
  int preview_ = -1;
};

// The mark tab bar of page 161 (object name 1680) over its template place.
QRect PlotMarkTabRect(const PlotPage& page);
// The pixel size the mark buttons show their pictures in.
inline constexpr int kPlotMarkIconPixels = 24;

}  // namespace zev
