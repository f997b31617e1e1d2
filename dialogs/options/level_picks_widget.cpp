// Picks on a level list (see the header).
#include "dialogs/options/level_picks_widget.h"

#include <QEvent>
#include <QListWidget>

namespace zev {
namespace {

// Merges two signals of a list into one callback. The viewport filter sees a mouse press before
// the view does and raises pressing_, so currentRowChanged stays silent while the press moves the
// current row; pressed then lowers the flag and calls pick_.
class LevelPicks : public QObject {
 public:
  LevelPicks(QListWidget* list, std::function<void(int)> pick) : QObject(list), pick_(std::move(pick)) {
    list->viewport()->installEventFilter(this);
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
      if (row >= 0 && !pressing_) pick_(row);
    });
    connect(list, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
      pressing_ = false;
      if (index.isValid()) pick_(index.row());
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) pressing_ = true;
    // A press on blank space emits no pressed signal, so the release must lower the flag.
    if (t == QEvent::MouseButtonRelease) pressing_ = false;
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(int)> pick_;
  bool pressing_ = false;
};

}  // namespace

// The list, as QObject parent, deletes the helper.
void ConnectLevelPicks(QListWidget* list, std::function<void(int row)> pick) { new LevelPicks(list, std::move(pick)); }

}  // namespace zev
