/*
 * Draws a via's pad stack as a list of coloured rows with three texts and a close button below.
 * The constructor builds the stack items and adds one empty list item for each; StackDelegate then
 * paints row n from stack item n. Place measures the texts and sizes the window, after which the
 * stored position is applied. ViaCompositionDlg_Open wraps this in the member lock: let go before
 * the dialog is built and taken back after it ends. A script, if set, runs in place of the user's
 * session.
 */
#include "editor/info/via_stack_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <mutex>

#include "dialogs/tool_place_widget.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/shell/editor_strings.h"

namespace {

constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::ListBox, kViaStackList, 0, 3, 3, 150, 100},
    {zev::DlgKind::Static, kViaStackKindText, 0, 6, 110, 64, 10},
    {zev::DlgKind::Static, kViaStackHoleText, 0, 72, 110, 72, 10},
    {zev::DlgKind::Static, kViaStackNetText, 0, 6, 122, 84, 10},
    {zev::DlgKind::DefPushButton, 1, EDS_EPIN_CLOSE, 110, 120, 40, 14},
};
constexpr zev::DlgTemplate kTemplate{kViaStackDialogId, zev::kDlgFontPGothic, 9, 156, 138, EDS_VSTK_CAPTION,
                                     kControls, 5};

std::mutex gScriptLock;
std::function<void(ViaStackDialog&)> gScript;

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }
// The colour word keeps red in its low byte: 0x1B5715 gives red 21, green 87 and blue 27.
QColor Rgb(uint32_t colorref) {
  return QColor(int(colorref & 0xFF), int((colorref >> 8) & 0xFF), int((colorref >> 16) & 0xFF));
}

// Each row's cells, left to right, an average character each.
class StackDelegate : public QStyledItemDelegate {
 public:
  // Only a pointer to the dialog's items is kept, so the list must hold as many rows as that
  // vector, in the same order.
  StackDelegate(QObject* parent, const std::vector<ViaStackItem>* items, int cw, int rowPx)
      : QStyledItemDelegate(parent), items_(items), cw_(cw), rowPx_(rowPx) {}
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(kViaStackRowChars * cw_, rowPx_);
  }
  // The base class's painting is not called, so a cell without a fill shows the list's own
  // background. Each cell starts where the last one ended, which keeps the columns in line as long
  // as the character counts of the rows add up alike.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    if (row < 0 || row >= static_cast<int>(items_->size())) return;
    p->save();
    int x = option.rect.left();
    for (const ViaStackCell& c : ViaStack_Cells((*items_)[size_t(row)])) {
      const QRect r(x, option.rect.top(), c.chars * cw_, option.rect.height());
      if (c.fill != kStackNoFill) p->fillRect(r, Rgb(c.fill));
      if (!c.text.empty()) {
        p->setPen(c.textColour == kStackNoFill ? option.palette.color(QPalette::WindowText) : Rgb(c.textColour));
        p->drawText(r, (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, Q(c.text));
      }
      x += r.width();
    }
    p->restore();
  }

 private:
  const std::vector<ViaStackItem>* items_;
  int cw_, rowPx_;
};

// The four pixels are slack so that the label does not cut the text's last character.
int TextWidth(const QWidget* w, const std::string& text) { return w->fontMetrics().horizontalAdvance(Q(text)) + 4; }

}  // namespace

ViaStackDialog::ViaStackDialog(const ViaCompositionRec& rec, QWidget* owner)
    : zev::TemplateDialog(kTemplate, owner, Qt::Dialog,
                          [](const zev::DlgControl& c) { return std::string(c.textId ? EDT_LoadString(c.textId) : ""); }),
      items_(ViaStackList_Build(rec.viaNo)) {
  const ViaStackTexts texts = ViaStack_Texts(rec);
  if (auto* b = qobject_cast<QPushButton*>(Control(1))) connect(b, &QPushButton::clicked, this, [this] { CloseWith(1); });
  if (QListWidget* list = List()) {
    const int cw = fontMetrics().averageCharWidth();
    list->setItemDelegate(new StackDelegate(list, &items_, cw, fontMetrics().height()));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The items carry no text and insert themselves into the list, which owns them; they exist
    // only to give the delegate its rows.
    for (size_t i = 0; i < items_.size(); ++i) new QListWidgetItem(list);
  }
  Place(texts);
  // Both stay 0 when no position can be read, the same as for a dialog that was never placed.
  int x = 0, y = 0;
  ViaStack_Position(&x, &y);
  zev::PlaceToolWindow(this, x, y);
  if (QWidget* list = List()) list->setFocus();
}

QListWidget* ViaStackDialog::List() const { return qobject_cast<QListWidget*>(Control(kViaStackList)); }

// The list on top, as tall as its rows up to the limit; the texts and the
// button below it. A text is never narrower than it needs, and the button
// keeps clear of the drill text.
void ViaStackDialog::Place(const ViaStackTexts& texts) {
  QListWidget* list = List();
  QWidget* button = Control(1);
  auto* kind = qobject_cast<QLabel*>(Control(kViaStackKindText));
  auto* hole = qobject_cast<QLabel*>(Control(kViaStackHoleText));
  auto* net = qobject_cast<QLabel*>(Control(kViaStackNetText));
  // With any control missing, the window keeps the template's own layout and no text is set.
  if (!list || !button || !kind || !hole || !net) return;
  kind->setText(Q(texts.kindAndNumber));
  hole->setText(Q(texts.hole));
  net->setText(Q(texts.net));
  const int cw = fontMetrics().averageCharWidth();
  const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  const int frame = 2 * list->frameWidth();
  const int listH = ViaStack_ListHeight(fontMetrics().height(), static_cast<int>(items_.size()));
  const int h = button->height(), w = button->width();
  const int kindW = std::max(106, TextWidth(kind, texts.kindAndNumber));
  // At the least text width, 10 + 106 + 4 gives the usual 120. A text 150 pixels wide moves the
  // drill text to 164, so the two never overlap.
  const int holeX = std::max(120, 10 + kindW + 4);
  const int holeW = std::max(120, TextWidth(hole, texts.hole));
  const int netW = std::max(140, TextWidth(net, texts.net));
  // The widest of three needs wins: the list with its scroll bar, the drill text beside the
  // button, and the net text beside the button. The 6 is the least gap before the button and the
  // 14 the margin after it, matching the move below.
  const int width = std::max({38 * cw + sb + 12 + frame, holeX + holeW + 6 + w + 14, 10 + netW + 6 + w + 14});
  const int height = listH + frame + 3 * h + 15;
  setFixedSize(width, height);
  // The 37 characters are those of one stack row; scroll bar and frame are added so that neither
  // covers the last cells.
  list->setGeometry(5, 5, std::min(37 * cw + sb + 6 + frame, width - 10), listH + frame);
  // The texts one line high, so the net's stays inside the window.
  const int lh = fontMetrics().height() + 2;
  // The text lines are placed upwards from the bottom edge in button heights: with a button 20
  // high, the first starts 34 above the edge and the net text 16 above it.
  kind->setGeometry(10, height - 2 * h + 6, kindW, lh);
  hole->setGeometry(holeX, height - 2 * h + 6, holeW, lh);
  net->setGeometry(10, height - h + 4, netW, lh);
  button->move(width - w - 14, height - h - h / 2);
}

// Closing and cancelling end alike, since the dialog changes nothing but its own position. The
// position is stored before done(), and other ids are ignored.
void ViaStackDialog::CloseWith(int id) {
  if (id != 1 && id != 2) return;
  ViaStack_StorePosition(x(), y());
  done(plat::IDOK);
}

void ViaStackDlg_SetScript(std::function<void(ViaStackDialog&)> script) {
  std::lock_guard<std::mutex> g(gScriptLock);
  gScript = std::move(script);
}

int ViaCompositionDlg_Open(plat::Hwnd view, ViaCompositionRec* rec) {
  if (ElemDlg_CallHook(kDlgViaComposition, rec)) return kElemDlgCancel;
  return ElemDlg_RunModal(view, [&] {
    // The lock is let go before the dialog opens so that other members can go on working
    // meanwhile. The result is kept because only a lock that was held here may be taken back.
    const bool lent = ViaStack_OpenNotices();
    ViaStackDialog d(*rec, static_cast<QWidget*>(view));
    std::function<void(ViaStackDialog&)> script;
    {
      std::lock_guard<std::mutex> g(gScriptLock);
      // Copied under the lock and run outside it, so a script may set or clear the script itself.
      script = gScript;
    }
    if (script) {
      script(d);
      // The result is still 0 unless the script closed the dialog, as CloseWith sets IDOK; this
      // keeps the position from being stored twice.
      if (d.result() == 0) d.CloseWith(1);
    } else {
      d.exec();
    }
    if (lent) ViaStack_TakeBackLock();
    return d.result();
  });
}
