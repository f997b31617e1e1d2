// The assign edit dialogs over Qt; the rules and the renames are the model's
// (assign_edit_model.h). The prefix list is drawn in a monospace font in
// cells of 15, 15, 9 and 5 average character widths, and a click picks its
// cell by the same widths.
#include "editor/nets/assign_edit_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/base/view/view_port.h"
#include "core/editops/design_run_kind.h"
#include "editor/nets/assign_log.h"
#include "platform/clipboard.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

// These numbers become Qt object names through Make, which is how the constructor finds the first
// radio button again. The four kMode ids also serve as button group ids, and SetMode turns them
// into the model's mode values.
enum : int {
  kModeMark = 1532, kModeCountUp = 1533, kModeNamed = 1534, kModeUnmark = 1535, kList = 1540, kHeading = 1433,
  kProvisional = 1541, kLogName = 1537, kBrowse = 1538, kAppend = 1553, kRun = 1539, kExit = 2,
  kUpdateList = 1536, kContinue = 1552, kHeadNew = 1430, kHeadNumber = 1431, kHeadOld = 1432,
};

// Names in the settings are Shift-JIS and have to pass through here before Qt shows them.
QString Q(const std::string& sjis) { return QString::fromStdString(plat::FromSjis(sjis)); }

// The parent goes last because Qt widget constructors take it there. The parent then owns the
// widget, so nothing here is deleted by hand.
template <typename W, typename... A>
W* Make(QWidget* parent, int id, A&&... args) {
  auto* w = new W(std::forward<A>(args)..., parent);
  w->setObjectName(QString::number(id));
  return w;
}

// A fixed pitch is needed twice: Cell aligns the columns with blanks, and a click is matched to
// its column by multiples of the average character width.
QFont ListFont() {
  QFont f(QStringLiteral("IPAGothic"));
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  return f;
}

// Uses the dialog's size and screen position, so it is called once the dialog is being shown.
void PointerToCentre(QDialog* d) {
  const QPoint p = d->mapToGlobal(QPoint(d->width() / 2, d->height() / 2));
  plat::SetPointerPos(p.x(), p.y());
}

// A rename run over the whole design: each rename is told by the core's
// rename; the run ends through the batch with the whole view drawn again.
void RunEnded(DDMContext* ctx) { DesignRun_End(ctx, VPT_DefaultWindow(), false); }

// A cell's text padded to its column width (in characters): " %s ", left
// aligned or, for the number, right aligned.
QString Cell(const std::string& sjis, int width, bool right) {
  // The last argument cuts text that is too long, so a long name cannot push the later columns out
  // of place. "R" at width 15 gives " R " and 12 more blanks; "1" right aligned at width 9 gets 6
  // blanks in front of " 1 ".
  QString t = QLatin1Char(' ') + Q(sjis) + QLatin1Char(' ');
  return right ? t.rightJustified(width, QLatin1Char(' '), true) : t.leftJustified(width, QLatin1Char(' '), true);
}

// Lists the renames the named mode would make and lets the user switch them one by one. Row n of
// the list stands for s_->updates[n], so neither may be reordered without the other. Ends with 1
// after a run and with 0 on cancel.
class UpdateDialog : public QDialog {
 public:
  UpdateDialog(QWidget* owner, AssignEditSettings* s, DDMContext* ctx) : QDialog(owner), s_(s), ctx_(ctx) {
    setWindowTitle(QStringLiteral("アサイン編集－更新（名指定）"));
    auto* grid = new QGridLayout(this);
    list_ = Make<QListWidget>(this, kUpdateList);
    list_->setFont(ListFont());
    list_->setMinimumWidth(QFontMetrics(list_->font()).averageCharWidth() * 46);
    grid->addWidget(list_, 0, 0, 1, 2);
    auto* go = Make<QPushButton>(this, kContinue, QStringLiteral("続行"));
    auto* cancel = Make<QPushButton>(this, kExit, QStringLiteral("ｷｬﾝｾﾙ"));
    grid->addWidget(go, 1, 0);
    grid->addWidget(cancel, 1, 1);
    // Builds the update entries from the current prefix lines and the design; it has to come
    // before the loop that shows them.
    AssignUpdateDlgInit(s_, ctx_);
    for (const AssignUpdateEntry& e : s_->updates) list_->addItem(Q(AssignUpdate_Line(e)));
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
      const int row = list_->currentRow();
      if (row < 0 || row >= int(s_->updates.size())) return;
      AssignUpdate_Toggle(s_, row);
      list_->item(row)->setText(Q(AssignUpdate_Line(s_->updates[size_t(row)])));
    });
    connect(go, &QPushButton::clicked, this, [this] {
      // With no entries there is nothing to run, and the dialog stays open.
      if (s_->updates.empty()) return;
      // A result of 0 means a refusal or a declined question that the model has already handled;
      // the dialog then stays open so the switches can be changed. The batch is ended just for a
      // run that took place.
      if (AssignUpdate_Continue(s_, ctx_, this) == 1) {
        RunEnded(ctx_);
        done(1);
      }
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
  }

 private:
  // Settings and context belong to the caller and must outlive the dialog.
  AssignEditSettings* s_;
  DDMContext* ctx_;
  QListWidget* list_;
};

// Shows and edits the caller's settings. List line n is s_->prefixes[n]; changing the mode refills
// both through SetMode. The mark, unmark and named runs leave the dialog open, while a built
// count-up list closes it with 1.
class EditDialog : public QDialog {
 public:
  EditDialog(QWidget* owner, AssignEditSettings* s, DDMContext* ctx, std::string* remembered)
      : QDialog(owner), s_(s), ctx_(ctx), remembered_(remembered) {
    setWindowTitle(QStringLiteral("アサイン編集"));
    auto* grid = new QGridLayout(this);
    auto* modes = new QButtonGroup(this);
    // The position in this array sets the order on screen, and the id carries the meaning, so rows
    // may be reordered freely.
    const std::pair<int, const char*> buttons[] = {{kModeMark, "変更（仮文字付加〉"},
                                                   {kModeNamed, "更新（アサイン名指定）"},
                                                   {kModeCountUp, "更新（カウントアップ）"},
                                                   {kModeUnmark, "削除（仮文字）"}};
    int row = 0;
    for (const auto& [id, text] : buttons) {
      auto* b = Make<QRadioButton>(this, id, QString::fromUtf8(text));
      modes->addButton(b, id);
      grid->addWidget(b, row++, 0, 1, 4);
    }
    auto* headOld = Make<QLabel>(this, kHeadOld, QStringLiteral("編集前"));
    headNew_ = Make<QLabel>(this, kHeadNew, QStringLiteral("編集後"));
    headNumber_ = Make<QLabel>(this, kHeadNumber, QStringLiteral("番号"));
    heading_ = Make<QLabel>(this, kHeading, QString());
    grid->addWidget(headOld, row, 0), grid->addWidget(headNew_, row, 1), grid->addWidget(headNumber_, row, 2);
    grid->addWidget(heading_, row++, 3);
    list_ = Make<QListWidget>(this, kList);
    list_->setFont(ListFont());
    // At least 1, because AssignEdit_ColumnAt rejects a width of 0 and no click would find its
    // cell. The cells take 15 + 15 + 9 + 5 = 44 widths, so a minimum of 46 leaves a little room.
    charWidth_ = std::max(1, QFontMetrics(list_->font()).averageCharWidth());
    list_->setMinimumWidth(charWidth_ * 46);
    // Mouse events of a Qt item view arrive at its viewport, so a filter on the list itself would
    // not see the clicks.
    list_->viewport()->installEventFilter(this);
    grid->addWidget(list_, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("仮文字"), this), row, 0);
    provisional_ = Make<QLineEdit>(this, kProvisional);
    // Nothing is typed into this field. Its focus event, caught in eventFilter, opens an entry box
    // instead; the log name field works the same way.
    provisional_->setReadOnly(true);
    provisional_->installEventFilter(this);
    grid->addWidget(provisional_, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("ログファイル"), this), row, 0);
    log_ = Make<QLineEdit>(this, kLogName);
    log_->setReadOnly(true);
    log_->installEventFilter(this);
    grid->addWidget(log_, row, 1, 1, 2);
    browse_ = Make<QPushButton>(this, kBrowse, QStringLiteral("…"));
    browse_->setAutoDefault(false);
    grid->addWidget(browse_, row++, 3);
    append_ = Make<QCheckBox>(this, kAppend, QStringLiteral("追加"));
    grid->addWidget(append_, row++, 0);
    auto* run = Make<QPushButton>(this, kRun, QStringLiteral("実行"));
    exit_ = Make<QPushButton>(this, kExit, QStringLiteral("EXIT"));
    // Push buttons in a QDialog are auto-default, so Enter could otherwise start a run. Browse is
    // switched off likewise, which leaves EXIT as the button Enter can press.
    run->setAutoDefault(false);
    grid->addWidget(run, row, 0), grid->addWidget(exit_, row, 3);

    // Has to be set before SetMode below, since filling the prefix list uses this character to
    // split names. The value the settings came in with is replaced.
    s_->provisional.assign(1, '#');
    provisional_->setText(Q(s_->provisional));
    log_->setText(Q(s_->logName));
    s_->append = 1;
    append_->setChecked(true);
    connect(append_, &QCheckBox::toggled, this, [this](bool on) { s_->append = on ? 1 : 0; });
    connect(browse_, &QPushButton::clicked, this, [this] {
      if (AclFileDialog(this, 2, &s_->logName)) log_->setText(Q(s_->logName));
    });
    connect(modes, &QButtonGroup::idClicked, this, [this](int id) { SetMode(id); });
    connect(run, &QPushButton::clicked, this, [this] { Run(); });
    connect(exit_, &QPushButton::clicked, this, [this] {
      s_->prefixes.clear();
      done(0);
    });
    // setChecked does not raise idClicked, so SetMode is called by hand to fill the list and set
    // the enabled fields.
    findChild<QRadioButton*>(QString::number(kModeMark))->setChecked(true);
    SetMode(kModeMark);
  }

 protected:
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    PointerToCentre(this);
  }
  // Watches the two read-only fields for focus and the list's viewport for clicks. Events are
  // passed on to the base class in every case, so the widgets still do their own handling.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn && (o == provisional_ || o == log_)) {
      // The focus leaves the field first, so closing the box does not open it again.
      exit_->setFocus();
      // A zero timer opens the box after the focus change has been fully processed. Giving the
      // dialog as context drops the call if the dialog is gone by then.
      QTimer::singleShot(0, this, [this, o] {
        if (o == provisional_ && AssignEdit_AskProvisional(s_, this)) provisional_->setText(Q(s_->provisional));
        if (o == log_ && AssignEdit_AskLogName(s_, this)) log_->setText(Q(s_->logName));
      });
    }
    if (o == list_->viewport() && e->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton) {
        const int line = std::max(list_->currentRow(), list_->indexAt(m->position().toPoint()).row());
        const int column = AssignEdit_ColumnAt(m->position().toPoint().x(), charWidth_);
        if (line >= 0 && line < int(s_->prefixes.size()) && column >= 0) {
          exit_->setFocus();
          // The model changes the entry, perhaps after asking for a value, so the line is drawn
          // again afterwards.
          AssignEdit_ClickCell(s_, this, line, column);
          ShowLine(line);
        }
      }
    }
    return QDialog::eventFilter(o, e);
  }

 private:
  int Mode() const { return s_->mode; }

  void SetMode(int id) {
    const int mode = id == kModeMark ? kAssignModeMark : id == kModeNamed ? kAssignModeNamed
                   : id == kModeCountUp ? kAssignModeCountUp : kAssignModeUnmark;
    // This walks the design and rebuilds the prefix lines, so new prefixes, numbers and switches
    // set under the previous mode are dropped. Fill has to follow it.
    AssignEdit_SetMode(s_, ctx_, mode);
    headNew_->setEnabled(AssignEdit_NewPrefixEditable(mode));
    headNumber_->setEnabled(AssignEdit_NumberEditable(mode));
    heading_->setText(mode == kAssignModeMark ? QStringLiteral("変更")
                      : mode == kAssignModeUnmark ? QStringLiteral("削除") : QStringLiteral("更新"));
    const bool log = AssignEdit_LogEnabled(mode);
    append_->setEnabled(log), browse_->setEnabled(log), log_->setEnabled(log);
    Fill();
  }

  void Fill() {
    list_->clear();
    for (size_t i = 0; i < s_->prefixes.size(); ++i) {
      // The empty item comes first because ShowLine sets the text of an item that already exists.
      list_->addItem(QString());
      ShowLine(int(i));
    }
    if (list_->count() > 0) list_->setCurrentRow(0);
  }

  void ShowLine(int line) {
    const AssignPrefixEntry& e = s_->prefixes[size_t(line)];
    QListWidgetItem* item = list_->item(line);
    if (!item) return;
    item->setText(e.prefix.empty() ? QString()
                                    : Cell(e.prefix, 15, false) + Cell(e.newPrefix, 15, false) +
                                          Cell(e.number, 9, true) + Cell(e.on ? "ON" : "OFF", 5, false));
  }

  // Acts on the chosen mode. Whatever the outcome, the log name of the settings is copied back to
  // the caller's remembered one, in the count-up case before the early return.
  void Run() {
    switch (Mode()) {
      case kAssignModeMark:
      case kAssignModeUnmark: {
        const int n = AssignEdit_RunMarks(s_, ctx_, this);
        // A result of 0 or more means the user agreed and the rename pass ran, so the batch is
        // ended even if no part changed. For -1 the model has already dealt with the user.
        if (n >= 0) {
          RunEnded(ctx_);
          char text[64];
          std::snprintf(text, sizeof text, "更新個数 = %d", n);
          plat::MessageBox(this, text, "アサイン編集", plat::MB_OK | plat::MB_ICONINFORMATION);
        }
        break;
      }
      case kAssignModeNamed: {
        UpdateDialog d(this, s_, ctx_);
        // The renames have changed the names in the design, so the prefix lines are collected
        // again.
        if (d.exec() == 1) SetMode(kModeNamed);
        break;
      }
      case kAssignModeCountUp:
        if (AssignEdit_BuildCountUp(s_, this)) {
          *remembered_ = s_->logName;
          // The count-up list holds its own copies of the prefixes, so the lines can go before the
          // dialog closes.
          s_->prefixes.clear();
          done(1);
          return;
        }
        break;
      default:
        break;
    }
    *remembered_ = s_->logName;
  }

  AssignEditSettings* s_;
  DDMContext* ctx_;
  std::string* remembered_;
  QLabel *headNew_, *headNumber_, *heading_;
  QListWidget* list_;
  QLineEdit *provisional_, *log_;
  QPushButton *browse_, *exit_;
  QCheckBox* append_;
  int charWidth_ = 8;
};

// Empty means the real dialog is used.
AssignEditRunner g_runner;

}  // namespace

void AssignEditDlg_SetRunner(AssignEditRunner runner) { g_runner = std::move(runner); }

int AssignEditDlg_Run(plat::Hwnd owner, AssignEditSettings* s, DDMContext* ctx, std::string* rememberedLog) {
  if (g_runner) return g_runner(s, ctx, rememberedLog);
  int result = 0;
  // The lambda uses the caller's locals by reference, which relies on the call waiting until the
  // dialog has closed.
  plat::CallOnUiThread([&] {
    EditDialog d(static_cast<QWidget*>(owner), s, ctx, rememberedLog);
    // Leaving by EXIT or by the window's close button gives something other than 1 and so counts
    // as 0.
    result = d.exec() == 1 ? 1 : 0;
  });
  return result;
}
