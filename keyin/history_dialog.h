// The history list of the keyboard box ("LOG"): a caption-less pop-up over the
// edit line listing every history string, newest first.
#pragma once
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace quillet {

class HistoryDialog : public QDialog {
 public:
  // entries are CP932; edit_rect is the edit line in global coordinates.
  HistoryDialog(const std::vector<std::string>& entries, const QRect& edit_rect, QWidget* parent);
  // The chosen index after exec() returned Accepted, else -1.
  int Chosen() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QListWidget* list_;
};

// Runs the history dialog; the chosen index or -1.
int RunHistoryDialog(const std::vector<std::string>& entries, const QRect& edit_rect, QWidget* parent);

}  // namespace quillet
