// The text split dialog over Qt. The whole text is a line edit that takes
// no keys, drags, double or right clicks: a left press only moves the caret
// between two characters (a QChar per character of the text), and the model
// turns that position into the two pieces.
#include "editor/nets/text_split_dialog.h"

#include <QDialog>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <utility>

#include "platform/msgbox.h"
#include "platform/screen.h"
#include "platform/sjis.h"

namespace {

// Lets the user cut a text in two by clicking between its characters in a modal window. A press in
// the whole-text field hands the new caret position to TextSplit_Click, which rewrites both pieces
// in the shared TextSplitParam, and the two lower fields are then refilled from there. OK closes
// the window only when TextSplit_Ok accepts the pieces. TextSplit_Init has to run beforehand,
// because the window shows the pieces as it finds them. The parameter stays in Shift-JIS; only the
// displayed copies are converted.
QString Shown(const std::string& sjis) { return QString::fromStdString(plat::FromSjis(sjis)); }

// The whole text: only a left press reaches it, and moves the caret.
class SplitEdit : public QLineEdit {
 public:
  SplitEdit(const QString& text, QWidget* parent, std::function<void(int)> clicked)
      : QLineEdit(text, parent), clicked_(std::move(clicked)) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    // The base class moves the caret first, so the position read next belongs to this press and
    // not to the one before.
    QLineEdit::mousePressEvent(e);
    clicked_(cursorPosition());
  }
  void mouseMoveEvent(QMouseEvent*) override {}
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  // Qt delivers key events already accepted, so a key swallowed here does not go on to the dialog
  // either.
  void keyPressEvent(QKeyEvent*) override {}

 private:
  std::function<void(int)> clicked_;
};

class TextSplitDialogWindow : public QDialog {
 public:
  TextSplitDialogWindow(QWidget* owner, TextSplitParam* param) : QDialog(owner), p_(param) {
    setObjectName(QString::number(kSplitTemplate));
    setWindowTitle(QStringLiteral("文字分割"));
    auto* grid = new QGridLayout(this);
    // The callback uses first_ and second_, which are still null here; that holds because it runs
    // only on a mouse press, after the constructor has filled them.
    whole_ = new SplitEdit(Shown(p_->text), this, [this](int n) {
      TextSplit_Click(*p_, n);
      first_->setText(Shown(p_->first));
      second_->setText(Shown(p_->second));
    });
    whole_->setObjectName(QString::number(kSplitWhole));
    whole_->setReadOnly(true);
    first_ = Edit(kSplitFirst, Shown(p_->first));
    second_ = Edit(kSplitSecond, Shown(p_->second));
    // Moving the caret from code bypasses mousePressEvent, so the pieces stay as they were. After
    // TextSplit_Init the second piece is empty, and OK is refused until a click splits the text.
    whole_->setCursorPosition(16);
    auto* firstLabel = new QLabel(QStringLiteral("文字１"), this);
    auto* secondLabel = new QLabel(QStringLiteral("文字２"), this);
    firstLabel->setObjectName(QString::number(kSplitFirstLabel));
    secondLabel->setObjectName(QString::number(kSplitSecondLabel));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    ok->setObjectName(QString::number(kSplitOk));
    cancel->setObjectName(QString::number(kSplitCancel));
    ok->setDefault(true);
    grid->addWidget(whole_, 0, 0, 1, 3);
    grid->addWidget(firstLabel, 1, 0);
    grid->addWidget(first_, 1, 1, 1, 2);
    grid->addWidget(secondLabel, 2, 0);
    grid->addWidget(second_, 2, 1, 1, 2);
    grid->addWidget(ok, 3, 1);
    grid->addWidget(cancel, 3, 2);
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // The layout has to settle the size first, since Place searches with the window's width and
    // height.
    adjustSize();
    Place(owner);
  }

 private:
  QLineEdit* Edit(int id, const QString& text) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(QString::number(id));
    e->setReadOnly(true);
    return e;
  }
  void Ok() {
    if (TextSplit_Ok(*p_)) return accept();
    plat::MessageBeep(plat::MB_ICONERROR);
    plat::MessageBox(nullptr, "分割位置を指定して下さい", "文字分割", plat::MB_OK | plat::MB_ICONWARNING);
    whole_->setFocus();
  }
  // Beside the text to split where the screen has room.
  void Place(QWidget* owner) {
    FmtXY outline[4];
    for (int i = 0; i < 4; ++i) {
      const QPoint g = owner ? owner->mapToGlobal(QPoint(p_->outline[i].x, p_->outline[i].y))
                             : QPoint(p_->outline[i].x, p_->outline[i].y);
      outline[i] = {g.x(), g.y()};
    }
    const QRect own = frameGeometry();
    const plat::ScreenSize screen = plat::VirtualScreenSize();
    // Right and bottom are built from width and height because QRect::right() is left + width - 1,
    // one pixel short of the edge that TextSplit_Place subtracts from.
    const FmtXY at = TextSplit_Place({own.left(), own.top(), own.left() + own.width(), own.top() + own.height()},
                                     outline, screen.width, screen.height);
    move(at.x, at.y);
  }

  TextSplitParam* p_;
  QLineEdit* whole_ = nullptr;
  QLineEdit* first_ = nullptr;
  QLineEdit* second_ = nullptr;
};

}  // namespace

// Returns 1 after OK and after cancel alike; the choice is in param->result. A click changes the
// pieces at once, so they may differ from the start even when the result is 0.
int TextSplitDlg_Run(plat::Hwnd owner, TextSplitParam* param) {
  if (!param) return 0;
  TextSplitDialogWindow d(static_cast<QWidget*>(owner), param);
  d.exec();
  return 1;
}
