// Modal dialogs answered in the order a user meets them. Each step waits for
// the active modal dialog of its window title and plays on it. The play runs
// from a posted call of its own, not inside the poll: a click in it that opens
// a further modal box (a folder picker behind a button, a question) runs that
// box's loop while the poll goes on, so the next step answers the box and the
// play carries on once it is closed.
#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tolva::program {

class ModalSteps {
 public:
  using Play = std::function<void(QWidget*)>;

  ModalSteps() {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(10);
  }
  ModalSteps(const ModalSteps&) = delete;
  ModalSteps& operator=(const ModalSteps&) = delete;

  // The next dialog of that title (UTF-8) gets play.
  ModalSteps& Then(const char* title, Play play) {
    steps_.push_back({QString::fromUtf8(title), std::move(play)});
    return *this;
  }
  // Every step's dialog came up and its play has returned.
  bool Done() const { return finished_ == steps_.size(); }
  // The title of the step waited for, for a failure's message.
  std::string Waiting() const { return next_ < steps_.size() ? steps_[next_].title.toStdString() : ""; }

 private:
  struct Step {
    QString title;
    Play play;
  };
  void Poll() {
    QWidget* d = QApplication::activeModalWidget();
    if (next_ >= steps_.size() || !d || !d->isVisible() || d == last_ || d->windowTitle() != steps_[next_].title)
      return;
    last_ = d;
    Play play = steps_[next_++].play;
    QPointer<QWidget> dialog(d);
    QTimer::singleShot(0, [this, play, dialog] {
      if (dialog) play(dialog);
      ++finished_;
    });
  }

  QTimer poll_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  size_t finished_ = 0;
  QPointer<QWidget> last_;
};

// A click on the row of that text in the list, then a double click when
// open: as a user picks an entry of a folder list and goes into it. False
// when no row has the text.
inline bool ClickRow(QListWidget* list, const QString& text, bool open) {
  const QList<QListWidgetItem*> rows = list->findItems(text, Qt::MatchFixedString);
  if (rows.isEmpty()) return false;
  list->scrollToItem(rows.front());
  const QPoint at = list->visualItemRect(rows.front()).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  if (open) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  return true;
}

}  // namespace tolva::program
