// The keyboard box's window.
//
// The window holds no state of its own beyond widgets: every key, typed
// character, click and clipboard action goes to the KeyboardBox, and Sync()
// then writes the box's text, caret, prompt, key faces, lists and areas back
// into the widgets. The box ending (Result() set) closes the window.
//
// NOTES ON THE DESIGN
// (1) While the box chooses a list for "REG" the window grabs mouse and
//     keyboard: a left release over a list's combo chooses it, anything else
//     (a release elsewhere, Escape, a right press) ends without a choice.
// (2) Geometry is laid out on a 20-pixel key grid from the edit line down; the
//     symbol row and the list area come and go with the display flags and the
//     window's height follows them.
#include "keyin/keyboard_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>

#include <algorithm>

#include "keyin/history_dialog.h"
#include "keyin/key_button.h"
#include "keyin/key_ids.h"
#include "keyin/quillet_history.h"
#include "keyin/quillet_strings.h"
#include "keyin/sjis_text.h"
#include "platform/clipboard.h"
#include "platform/sjis.h"

namespace quillet {
namespace {

constexpr int kMargin = 5;
constexpr int kKey = 20;

// Offsets of the letters in the letter block, by layout.
QPoint LetterOffset(int letter, int layout) {
  if (layout == kLayoutQwerty) {
    static const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // Each row starts 10 pixels further right than the one above, as on a real keyboard. 'S'
    // (letter 18) is found at r = 1, i = 1 and gets x = 10 + 20 = 30, y = 20.
    for (int r = 0; r < 3; ++r)
      for (int i = 0; rows[r][i]; ++i)
        if (rows[r][i] == 'A' + letter) return {r * 10 + i * kKey, r * kKey};
    return {};
  }
  // Nine letters to a row: 'Z' (letter 25) gets column 25 % 9 = 7 and row 25 / 9 = 2, so x = 140,
  // y = 40.
  return {(letter % 9) * kKey, (letter / 9) * kKey};
}

// The clipboard's text as CP932, cut at its first character CP932 cannot
// hold, at most max_bytes.
std::string ClipboardSjis(size_t max_bytes) {
  QString text = QString::fromStdString(plat::GetClipboardText());
  std::string out;
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is taken as one unit, since neither half can be converted alone.
    qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    std::string ch;
    // The limit counts CP932 bytes and is tested before appending, so a double-byte character is
    // never split: with 255 bytes held and a limit of 256, a two-byte character ends the loop.
    if (!plat::TryToSjis(text.mid(i, n).toStdString(), &ch) || out.size() + ch.size() > max_bytes) break;
    out += ch;
    i += n;
  }
  return out;
}

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Holds box by reference, and the destructor still calls into it, so the box must outlive the
// window. Build() has to come before Sync(), which writes into the widgets it creates. The move
// precedes Sync() because a box that has already ended makes Sync() store the window's position.
KeyboardDialog::KeyboardDialog(KeyboardBox& box, QWidget* parent) : QDialog(parent), box_(box) {
  setObjectName("101");
  setWindowTitle(Utf8(QuilletCaption(kIdBox)));
  QFont f;
  f.setFamilies({"IPAGothic", "Monospace"});
  f.setPointSize(10);
  setFont(f);
  Build();
  box_.SetOwner(this);
  move(box_.Param()->posX, box_.Param()->posY);
  Sync();
}

// Finish() normally drops the grab and clears grabbing_; this covers a window destroyed while a
// list is still being chosen. The owner is cleared so that the box keeps no pointer to a dead
// window.
KeyboardDialog::~KeyboardDialog() {
  if (grabbing_) {
    releaseMouse();
    releaseKeyboard();
  }
  box_.SetOwner(nullptr);
}

void KeyboardDialog::Build() {
  prompt_ = new QLabel(this);
  prompt_->setObjectName(QString::number(kIdPrompt));
  edit_ = new EditLine(this, this);
  auto add_key = [this](int id) {
    auto* key = new KeyButton(id, this);
    keys_[id] = key;
    connect(key, &QAbstractButton::clicked, this, [this, id] { Press(id); });
  };
  // Relies on the ids from kIdReg to kIdHash being consecutive. Relayout() dereferences keys_[id]
  // without a test, so an id placed there must have been added here or in the next line.
  for (int id = kIdReg; id <= kIdHash; ++id) add_key(id);
  for (int id : {kIdClose, kIdEsc, kIdSort1, kIdChoose1, kIdSort2, kIdChoose2}) add_key(id);
  for (int list = 0; list < 2; ++list) {
    combo_[list] = new QComboBox(this);
    combo_[list]->setObjectName(QString::number(list == 0 ? kIdCombo1 : kIdCombo2));
    combo_[list]->installEventFilter(this);
    connect(combo_[list], &QComboBox::activated, this, [this, list](int index) {
      // The box numbers its lists 1 and 2, while the widget arrays start at 0.
      if (!syncing_) box_.SelectListEntry(list + 1, index);
    });
    label_[list] = new QLabel(Utf8(box_.KeyCaption(list == 0 ? kIdLabel1 : kIdLabel2)), this);
    label_[list]->setObjectName(QString::number(list == 0 ? kIdLabel1 : kIdLabel2));
  }
  strip_symbols_ = new QFrame(this);
  strip_symbols_->setObjectName(QString::number(kIdStripSymbols));
  strip_lists_ = new QFrame(this);
  strip_lists_->setObjectName(QString::number(kIdStripLists));
  for (QFrame* strip : {strip_symbols_, strip_lists_}) strip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  default_button_ = new QPushButton(this);
  default_button_->setObjectName(QString::number(kIdDefault));
  default_button_->hide();
  connect(default_button_, &QPushButton::clicked, this, [this] { Press(kIdDefault); });
}

void KeyboardDialog::Relayout() {
  // Remembers what this layout was made for. Sync() compares these two values with the box and
  // lays out again only when one has changed.
  laid_out_flags_ = static_cast<int>(box_.Param()->displayFlags & (kShowLists | kShowSymbols));
  laid_out_layout_ = box_.Layout();
  auto place = [this](int id, int x, int y) { keys_[id]->setGeometry(QRect(QPoint(x, y), KeySize(id))); };

  QFontMetrics fm(edit_->font());
  prompt_->setGeometry(kMargin, kMargin, 330, fm.height());
  int row = kMargin + prompt_->height() + 5;
  // Function row: 20-pixel steps, "*UP" 30 wide and a gap of 10 after it.
  for (int id = kIdReg, x = kMargin; id <= kIdDate; ++id) {
    place(id, x, row);
    x += KeySize(id).width() + (id == kIdNumUp ? 10 : 0);
  }
  // Edit line: sixteen full-width digits and one average character wide, three lines high.
  int frame = 2 * (edit_->frameWidth() + static_cast<int>(edit_->document()->documentMargin()));
  int edit_w = fm.horizontalAdvance(QString::fromUtf8("１２３４５６７８９０１２３４５６")) + fm.averageCharWidth() + frame;
  // At least 60 pixels high, because the AC, BS and DEL keys are stacked upwards from the edit
  // line's bottom and take three key heights.
  int edit_h = std::max(3 * fm.lineSpacing() + 8 + frame, 3 * kKey);
  int edit_y = row + 25;
  edit_->setGeometry(kMargin, edit_y, edit_w, edit_h);
  // The stack starts at 280, or further right when the font makes the edit line wider, keeping 5
  // pixels between them.
  int stack_x = std::max(280, kMargin + edit_w + 5);
  place(kIdAc, stack_x, edit_y + edit_h - kKey);
  place(kIdBs, stack_x, edit_y + edit_h - 2 * kKey);
  place(kIdDel, stack_x, edit_y + edit_h - 3 * kKey);

  int sym_y = edit_y + edit_h + 5;
  for (int id = kIdSymbolFirst; id <= kIdSymbolLast; ++id) place(id, kMargin + (id - kIdSymbolFirst) * kKey, sym_y);
  // Letter block.
  int lx = kMargin, ly = sym_y + kKey;
  for (int id = kIdLetterA; id <= kIdLetterZ; ++id) {
    QPoint off = LetterOffset(id - kIdLetterA, laid_out_layout_);
    place(id, lx + off.x(), ly + off.y());
  }
  // In the QWERTY layout the third letter row is indented by 2 * 10 = 20 pixels, and the row below
  // it lines up with that.
  int last_x = laid_out_layout_ == kLayoutQwerty ? 20 : 0;
  for (int id : {kIdCase, kIdFullWidth, kIdSpace1, kIdComma1, kIdPeriod1}) {
    place(id, lx + last_x, ly + 3 * kKey);
    last_x += kKey;
  }
  // Numeric pad at x = 210 on the symbol-key row.
  static const int pad[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
  // The table gives the digit at each grid place: 5 is at r = 1, c = 1, so it lands at x = 230,
  // one key below sym_y.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) place(kIdDigit0 + pad[r][c], 210 + c * kKey, sym_y + r * kKey);
  place(kIdMinus, 270, sym_y);
  place(kIdComma2, 270, sym_y + kKey);
  place(kIdPeriod2, 270, sym_y + 2 * kKey);
  place(kIdSpace2, 210, sym_y + 3 * kKey);
  place(kIdDigit0, 230, sym_y + 3 * kKey);
  place(kIdHash, 250, sym_y + 3 * kKey);
  // Keeps the Enter column clear of the 30 pixels reserved for the DEL/BS/AC stack: a stack at 280
  // puts it at 280 + 30 + 5 = 315. The window's width follows from this.
  int right_x = std::max(295, stack_x + 30 + 5);
  place(kIdEnter, right_x, sym_y);
  place(kIdClose, right_x, sym_y + 45);
  place(kIdEsc, right_x, sym_y + 70);
  int width = right_x + KeySize(kIdEnter).width() + kMargin;
  // The letter block's last row (cp 全 sp , .) is the lowest of the keys; the
  // special symbol row, when shown, follows it after the margin.
  int bottom = ly + 4 * kKey + kMargin;

  // Optional areas.
  bool symbols = box_.ShowSymbols(), lists = box_.ShowLists();
  // The same height as bottom at this point: ly is sym_y + 20, and four key rows plus the margin
  // add 85. A change to the rows above must keep the two equal.
  int special_y = sym_y + 105;
  for (int id = kIdSpecialFirst; id <= kIdSpecialLast; ++id) {
    place(id, kMargin + (id - kIdSpecialFirst) * kKey, special_y);
    keys_[id]->setVisible(symbols);
  }
  strip_symbols_->setGeometry(1, special_y, 3, kKey);
  strip_symbols_->setVisible(symbols);
  if (symbols) bottom = special_y + kKey + 5;
  // The lists start wherever the keys end: at sym_y + 105 without the symbol row, at sym_y + 130
  // with it.
  int list_y = bottom;
  // Two equal blocks share the width left after the left, middle and right margins. Within a block
  // the last 30 pixels are for the buttons, with a gap of 5 before them.
  int block_w = (width - 3 * kMargin) / 2;
  for (int list = 0; list < 2; ++list) {
    int x = kMargin + list * (block_w + kMargin);
    int choose = list == 0 ? kIdChoose1 : kIdChoose2, sort = list == 0 ? kIdSort1 : kIdSort2;
    label_[list]->setGeometry(x, list_y, block_w - 35, kKey);
    place(choose, x + block_w - 30, list_y);
    combo_[list]->setGeometry(x, list_y + kKey + 2, block_w - 35, 22);
    place(sort, x + block_w - 30, list_y + kKey + 2);
    for (QWidget* w : {static_cast<QWidget*>(label_[list]), static_cast<QWidget*>(combo_[list]),
                       static_cast<QWidget*>(keys_[choose]), static_cast<QWidget*>(keys_[sort])})
      w->setVisible(lists);
  }
  strip_lists_->setGeometry(1, list_y, 3, kKey + 24);
  strip_lists_->setVisible(lists);
  if (lists) bottom = list_y + kKey + 2 + 22 + kMargin;
  setFixedSize(width, bottom);
}

// ---------------------------------------------------------------- sync

void KeyboardDialog::SyncEdit() {
  const std::string& text = box_.Text();
  QString want = Utf8(plat::FromSjis(text));
  // The text is replaced only when it differs, because setPlainText also resets the cursor and the
  // undo history.
  if (edit_->toPlainText() != want) edit_->setPlainText(want);
  // The box counts bytes and the widget counts characters: after one single-byte and one
  // double-byte character, byte offset 3 becomes position 2.
  int anchor = static_cast<int>(SjisCharOfByte(text, box_.Anchor()));
  int caret = static_cast<int>(SjisCharOfByte(text, box_.Caret()));
  QTextCursor c = edit_->textCursor();
  if (c.anchor() != anchor || c.position() != caret) {
    // The first call moves both ends to the anchor and the second drags only the caret, so a
    // selection made backwards keeps its direction.
    c.setPosition(anchor);
    c.setPosition(caret, QTextCursor::KeepAnchor);
    edit_->setTextCursor(c);
  }
}

void KeyboardDialog::SyncCombo(int list) {
  QComboBox* combo = combo_[list - 1];
  QStringList want;
  for (const std::string& e : box_.ListShown(list)) want << Utf8(plat::FromSjis(e));
  QStringList have;
  for (int i = 0; i < combo->count(); ++i) have << combo->itemText(i);
  if (have != want) {
    combo->clear();
    combo->addItems(want);
  }
  // Set on each sync, even when the entries are unchanged, since refilling a combo disturbs its
  // current index. An index of -1 shows no entry as chosen.
  combo->setCurrentIndex(box_.ListSelection(list));
}

void KeyboardDialog::Sync() {
  // While this is set, EditCursorMoved() and the combo handler ignore signals caused by the writes
  // below. Otherwise a half-updated cursor would be sent back to the box as the user's selection.
  syncing_ = true;
  SyncEdit();
  prompt_->setText(Utf8(box_.Prompt()));
  for (auto& [id, key] : keys_) {
    bool alternate = (id == kIdFullWidth && box_.FullWidth()) || (id == kIdLayout && box_.Layout() == kLayoutQwerty) ||
                     (id == kIdCase && !box_.UpperCase());
    key->SetFace(Utf8(box_.KeyCaption(id)), alternate);
    key->setEnabled(box_.KeyEnabled(id));
  }
  SyncCombo(1);
  SyncCombo(2);
  if (static_cast<int>(box_.Param()->displayFlags & (kShowLists | kShowSymbols)) != laid_out_flags_ ||
      box_.Layout() != laid_out_layout_)
    Relayout();
  syncing_ = false;
  // Comes last, after syncing_ is cleared, because it closes the window. Callers that go on after
  // Sync() have to test finished_ first, as Press() does.
  if (box_.Done()) Finish();
}

// Runs its body once, however many syncs follow the box's end. The position goes back into the
// parameters that the constructor reads, and the box's result becomes the dialog's result code.
void KeyboardDialog::Finish() {
  if (finished_) return;
  finished_ = true;
  if (grabbing_) {
    releaseMouse();
    releaseKeyboard();
    grabbing_ = false;
  }
  box_.Param()->posX = x();
  box_.Param()->posY = y();
  done(box_.Result());
}

// ---------------------------------------------------------------- input

void KeyboardDialog::Press(int id) {
  if (finished_ || grabbing_) return;
  switch (id) {
    // Clipboard and history keys need the window, so they are handled here and return early; their
    // handlers do their own Sync(). Other keys go to the box.
    case kIdCut: case kIdCopy: return EditCopy(id == kIdCut);
    case kIdPaste: return EditPaste();
    case kIdLog: return ShowHistory();
    default: break;
  }
  box_.PressKey(id);
  Sync();
  if (finished_) return;
  // Opens the list just sorted so that its new order can be seen. Sync() has already refilled the
  // combo by now.
  if (id == kIdSort1 || id == kIdSort2) {
    QComboBox* combo = combo_[id == kIdSort1 ? 0 : 1];
    combo->setFocus();
    combo->showPopup();
    return;
  }
  // The key press has put the box into choosing a list. A button's clicked signal comes on
  // release, so the next left release seen by the grab is already the user's choice.
  if (box_.Registering()) {
    grabbing_ = true;
    grabMouse();
    grabKeyboard();
  }
}

// Ends the choice of a list. With choose false the loop does not run and list stays 0, meaning
// none; otherwise a visible combo containing the point gives 1 or 2. Hidden combos are skipped
// because they keep their geometry.
void KeyboardDialog::EndRegisterAt(QPoint global, bool choose) {
  int list = 0;
  for (int i = 0; choose && i < 2; ++i)
    if (combo_[i]->isVisible() && QRect(combo_[i]->mapToGlobal(QPoint(0, 0)), combo_[i]->size()).contains(global))
      list = i + 1;
  // The grab is dropped before the box acts; a message box opened during EndRegister() would
  // otherwise get no mouse or keyboard input.
  releaseMouse();
  releaseKeyboard();
  grabbing_ = false;
  box_.EndRegister(list);
  Sync();
}

// Typed text goes to the box, not straight into the widget; Sync() then shows whatever the box let
// through.
void KeyboardDialog::EditText(const QString& text) {
  if (grabbing_ || finished_) return;
  box_.TypeText(text.toStdString());
  Sync();
}

void KeyboardDialog::EditBackspace() {
  if (grabbing_ || finished_) return;
  box_.TypeChar(0x08);
  Sync();
}

void KeyboardDialog::EditDelete() {
  if (grabbing_ || finished_) return;
  box_.DeleteForward();
  Sync();
}

void KeyboardDialog::EditCopy(bool cut) {
  if (grabbing_ || finished_) return;
  std::string s = cut ? box_.Cut() : box_.Copy();
  // With nothing selected the clipboard keeps its previous contents.
  if (!s.empty()) plat::SetClipboardText(plat::FromSjis(s));
  Sync();
}

void KeyboardDialog::EditPaste() {
  if (grabbing_ || finished_) return;
  box_.Paste(ClipboardSjis(256));
  Sync();
}

// False tells the caller that the click was not used. Sync() runs only when the box has used the
// click.
bool KeyboardDialog::EditLeftClick() {
  if (grabbing_ || finished_ || !box_.ClickEdit()) return false;
  Sync();
  return true;
}

void KeyboardDialog::EditRightClick(bool left_held) {
  if (finished_) return;
  if (grabbing_) return EndRegisterAt({}, false);
  box_.RightClick(left_held);
  Sync();
}

// The reverse of SyncEdit(): the widget's character positions become byte offsets in the box's
// text. This is right only while both hold the same text.
void KeyboardDialog::EditCursorMoved() {
  if (syncing_) return;
  QTextCursor c = edit_->textCursor();
  const std::string& text = box_.Text();
  box_.SetSelection(SjisByteOfChar(text, static_cast<size_t>(c.anchor())),
                    SjisByteOfChar(text, static_cast<size_t>(c.position())));
}

void KeyboardDialog::ShowHistory() {
  QRect edit_rect(edit_->mapToGlobal(QPoint(0, 0)), edit_->size());
  int chosen = RunHistoryDialog(HistoryEntries(box_.Param()), edit_rect, this);
  // A negative result means that no entry was chosen, and the box is left unchanged.
  if (chosen >= 0) box_.ChooseHistory(chosen);
  Sync();
  edit_->setFocus();
}

void KeyboardDialog::mousePressEvent(QMouseEvent* e) {
  if (grabbing_) {
    if (e->button() == Qt::RightButton) EndRegisterAt({}, false);
    return;
  }
  if (e->button() == Qt::RightButton) {
    box_.RightClick(e->buttons() & Qt::LeftButton);
    Sync();
    return;
  }
  QDialog::mousePressEvent(e);
}

void KeyboardDialog::mouseReleaseEvent(QMouseEvent* e) {
  if (grabbing_ && e->button() == Qt::LeftButton) return EndRegisterAt(e->globalPosition().toPoint(), true);
  QDialog::mouseReleaseEvent(e);
}

void KeyboardDialog::keyPressEvent(QKeyEvent* e) {
  if (grabbing_) {
    if (e->key() == Qt::Key_Escape) EndRegisterAt({}, false);
    return;  // other keys are ignored while a list is chosen
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return Press(kIdDefault);
  QDialog::keyPressEvent(e);  // Escape comes back as reject()
}

// Does not call the base class, which would close the window at once. The box gets its ESC key
// instead, and the window closes through Finish() only if that ends the box.
void KeyboardDialog::reject() {
  if (!finished_) Press(kIdEsc);
}

void KeyboardDialog::closeEvent(QCloseEvent* e) {
  if (!finished_) Press(kIdEsc);
  // ESC may leave the box running, and Press() does nothing during a grab. The close is then
  // refused, so the window cannot vanish before the box has a result.
  if (finished_) e->accept();
  else e->ignore();
}

void KeyboardDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  QPoint centre = mapToGlobal(rect().center());
  // Moves the mouse pointer to the window's centre. The base handler has run first, and the edit
  // line takes the focus so that typing works at once.
  plat::SetPointerPos(centre.x(), centre.y());
  edit_->setFocus();
}

bool KeyboardDialog::eventFilter(QObject* watched, QEvent* event) {
  // A press on a combo outside its drop-down arrow only moves the focus: to the
  // edit line while no entry is chosen, to the combo otherwise.
  for (QComboBox* combo : combo_) {
    if (watched != combo || event->type() != QEvent::MouseButtonPress) continue;
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton) return false;
    int arrow = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // False lets the combo handle the press itself and open its list. With a combo 100 wide and an
    // arrow of 16, that is from x = 84 on.
    if (me->position().x() >= combo->width() - arrow) return false;
    if (combo->currentIndex() < 0) edit_->setFocus();
    else combo->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void RunKeyboardDialog(KeyboardBox& box, plat::Hwnd owner) {
  // Returns without touching the box, so a box that was running still has kBoxRunning as its
  // result.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;  // no widgets without one
  KeyboardDialog dlg(box, static_cast<QWidget*>(owner));
  // Blocks until Finish() calls done(). The return value is dropped because the caller can read
  // Result() from the box.
  dlg.exec();
}

}  // namespace quillet
