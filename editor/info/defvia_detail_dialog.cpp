/*
 * Shows the layers of an element's via in a list and lets the user change the connection state and
 * assignment of the selected one. The constructor lays the column strip, list and radio buttons
 * out by font size, then fills the list from the model. Every button press goes through Command,
 * which asks the model for the change, rewrites that row's text and sets the radios again from the
 * model. Edits stay in the model until OK applies them to the element, so cancelling has nothing
 * to undo. A script can take the place of the user's session.
 */
#include "editor/info/defvia_detail_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <mutex>
#include <vector>

#include "editor/shell/editor_strings.h"

namespace {

// The radio ids within each group must stay consecutive and in this order, because ShowRadios and
// Command work out a button's index from its distance to the first id.
constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::DefPushButton, 1, EDS_DVDT_OK, 0, 0, 40, 14},
    {zev::DlgKind::PushButton, 2, EDS_DVDT_CANCEL, 44, 0, 40, 14},
    {zev::DlgKind::ListBox, kDefViaDetailList, 0, 0, 24, 262, 126},
    {zev::DlgKind::GroupBox, -1, EDS_DVDT_STATE, 268, 20, 48, 64},
    {zev::DlgKind::RadioButton, kDefViaConnect, EDS_DVDT_CONNECT, 274, 32, 38, 10},
    {zev::DlgKind::RadioButton, kDefViaOpen, EDS_DVDT_OPEN, 274, 44, 38, 10},
    {zev::DlgKind::RadioButton, kDefViaThermal, EDS_DVDT_THERMAL, 274, 56, 38, 10},
    {zev::DlgKind::RadioButton, kDefViaClear, EDS_DVDT_CLEAR, 274, 68, 38, 10},
    {zev::DlgKind::GroupBox, -1, EDS_DVDT_ASSIGN, 268, 90, 48, 40},
    {zev::DlgKind::RadioButton, kDefViaAuto, EDS_DVDT_AUTO, 274, 102, 38, 10},
    {zev::DlgKind::RadioButton, kDefViaForced, EDS_DVDT_FORCED, 274, 114, 38, 10},
};
// The last value is the number of entries in kControls and must change along with the table.
constexpr zev::DlgTemplate kTemplate{kDefViaDetailDialogId, zev::kDlgFontPGothic, 9, 320, 150, EDS_DVDT_CAPTION,
                                     kControls, 11};

// The width counts average characters, so the titles follow the font just as the list rows do.
struct Column {
  const char* title;
  int chars;
};
constexpr Column kColumns[] = {{"ﾚｲﾔ", 6}, {"用途", 10}, {"基準", 6}, {"Ｘ", 8}, {"Ｙ", 8},
                               {"使途", 6}, {"状態", 6}, {"Ｄｺｰﾄﾞ", 6}, {"割付", 6}};
// The sum of the column widths above: 6 + 10 + 6 + 8 + 8 + 6 + 6 + 6 + 6 = 62. The list is made
// this wide so that it ends where the title strip ends.
constexpr int kListChars = 62;

// The state each state button stands for, in button order.
constexpr int kStateOf[] = {1, 0, 3, 2};  // 結線, 未結, ｻｰﾏﾙ, ｸﾘｱ

// Guards gScript, which is set and read by separate functions.
std::mutex gScriptLock;
std::function<void(DefViaDetailDialog&)> gScript;

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

}  // namespace

DefViaDetailDialog::DefViaDetailDialog(DataPH* page, QNFigRec* rec, bool guardNet, QWidget* owner)
    : zev::TemplateDialog(kTemplate, owner, Qt::Dialog,
                          [](const zev::DlgControl& c) { return std::string(c.textId ? EDT_LoadString(c.textId) : ""); }),
      model_(page, rec, guardNet) {
  const int cw = fontMetrics().averageCharWidth();
  const int lh = fontMetrics().height() + fontMetrics().leading();
  QWidget* ok = Control(1);
  // The titles start right below the OK button, wherever the template's units put it in pixels.
  const int top = ok ? ok->geometry().bottom() + 1 : 0;
  int x = 1;
  for (const Column& c : kColumns) {
    auto* strip = new QLabel(Q(c.title), this);
    strip->setObjectName(QStringLiteral("-1"));
    strip->setAlignment(Qt::AlignCenter);
    strip->setAutoFillBackground(true);
    strip->setStyleSheet(QStringLiteral("background: rgb(192,192,192); border-right: 1px solid black; "
                                        "border-bottom: 1px solid black;"));
    strip->setGeometry(x, top, c.chars * cw, lh);
    x += c.chars * cw;
  }
  if (QListWidget* list = List()) {
    // Scroll bar and frame are added to the text width, so that neither covers the last column.
    const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 2 * list->frameWidth();
    list->setGeometry(0, top + lh, kListChars * cw + sb, height() - (top + lh));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const std::string& row : model_.Rows()) list->addItem(Q(row));
    connect(list, &QListWidget::currentRowChanged, this, [this](int) { ShowRadios(); });
    // The radio groups stay right of the list, however wide its characters are.
    const int shift = list->geometry().right() + 6 - ToPixels(268, 0, 0, 0).x();
    // Boxes and buttons move by the same distance, which keeps each button inside its box.
    std::vector<QWidget*> side;
    for (QGroupBox* g : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) side.push_back(g);
    for (int id : {kDefViaConnect, kDefViaOpen, kDefViaThermal, kDefViaClear, kDefViaAuto, kDefViaForced})
      if (QWidget* w = Control(id)) side.push_back(w);
    for (QWidget* w : side) w->move(w->x() + shift, w->y());
    // The window only grows; with a narrow font the shift can be negative, and then the width
    // stays.
    if (shift > 0) resize(width() + shift, height());
    list->setFocus();
  }
  for (int id : {1, 2, kDefViaConnect, kDefViaOpen, kDefViaThermal, kDefViaClear, kDefViaAuto, kDefViaForced})
    if (auto* b = qobject_cast<QAbstractButton*>(Control(id))) {
      // Without this a focused cancel button would become the default and take the Enter key from
      // OK.
      if (auto* p = qobject_cast<QPushButton*>(b); p && id != 1) p->setAutoDefault(false);
      // clicked comes from a press and not from setChecked, so ShowRadios can set the buttons
      // without getting back into Command.
      connect(b, &QAbstractButton::clicked, this, [this, id] { Command(id); });
    }
  // An ordinary via: nothing can be chosen.
  const bool editable = !model_.Entries().empty() && model_.Entries()[0].assign != 2;
  // Needed above all for an empty list, where ShowRadios returns before it touches a button.
  for (int id : {kDefViaConnect, kDefViaOpen, kDefViaThermal, kDefViaClear, kDefViaAuto, kDefViaForced})
    if (QWidget* w = Control(id)) w->setEnabled(editable);
  Select(0);
}

QListWidget* DefViaDetailDialog::List() const { return qobject_cast<QListWidget*>(Control(kDefViaDetailList)); }

// A row out of range leaves the selection alone, but the radios are still set again from the
// model.
void DefViaDetailDialog::Select(int row) {
  QListWidget* list = List();
  if (list && row >= 0 && row < list->count()) list->setCurrentRow(row);
  ShowRadios();
}

void DefViaDetailDialog::ShowRadios() {
  QListWidget* list = List();
  const int row = list ? list->currentRow() : -1;
  if (row < 0 || row >= static_cast<int>(model_.Entries().size())) return;
  const DefViaRadios r = model_.Radios(row);
  for (int k = 0; k < 4; ++k)
    if (auto* b = qobject_cast<QRadioButton*>(Control(kDefViaConnect + k))) {
      // The first two buttons belong to positive layers and the last two to negative ones, so at
      // most one pair is enabled.
      b->setEnabled(k < 2 ? r.connectOpen : r.thermalClear);
      // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness is
      // lifted while the state is set. With state 3 the button at k = 2 is checked, since
      // kStateOf[2] is 3.
      b->setAutoExclusive(false);
      b->setChecked(kStateOf[k] == r.state);
      b->setAutoExclusive(true);
    }
  for (int k = 0; k < 2; ++k)
    if (auto* b = qobject_cast<QRadioButton*>(Control(kDefViaAuto + k))) {
      b->setEnabled(r.assignEnabled);
      b->setAutoExclusive(false);
      // An ordinary via shows neither button checked.
      b->setChecked(r.assignEnabled && r.assign == k);
      b->setAutoExclusive(true);
    }
}

void DefViaDetailDialog::Command(int id) {
  if (id == 1) {
    // The dialog ends with IDOK whatever Apply returns; 0 only means that no via number was
    // stored.
    model_.Apply(this);
    done(plat::IDOK);
    return;
  }
  if (id == 2) {
    done(plat::IDCANCEL);
    return;
  }
  QListWidget* list = List();
  const int row = list ? list->currentRow() : -1;
  if (row < 0) return;
  bool changed = false;
  // The distance to the first id picks the state: 1560 - 1558 = 2, and kStateOf[2] is 3, the
  // thermal state.
  if (id >= kDefViaConnect && id <= kDefViaClear)
    changed = model_.SetState(this, row, kStateOf[id - kDefViaConnect]);
  else if (id == kDefViaAuto || id == kDefViaForced)
    changed = model_.SetAssign(this, row, id == kDefViaForced ? 1 : 0);
  if (changed && list) list->item(row)->setText(Q(model_.Rows()[size_t(row)]));
  // Also needed after a refusal: the click has already checked the pressed button, and this puts
  // back what the model holds.
  Select(row);
}

void DefViaDetailDlg_SetScript(std::function<void(DefViaDetailDialog&)> script) {
  std::lock_guard<std::mutex> g(gScriptLock);
  gScript = std::move(script);
}

int DefViaDetailDlg_Run(plat::Hwnd owner, DataPH* page, QNFigRec* rec, bool guardNet) {
  DefViaDetailDialog d(page, rec, guardNet, static_cast<QWidget*>(owner));
  std::function<void(DefViaDetailDialog&)> script;
  {
    std::lock_guard<std::mutex> g(gScriptLock);
    // The script is copied so that it runs without the lock; a script that calls
    // DefViaDetailDlg_SetScript would otherwise block itself.
    script = gScript;
  }
  if (!script) return d.exec();
  script(d);
  // A result of 0 means that the script never ended the dialog, since both OK and cancel set a
  // nonzero code.
  if (d.result() == 0) d.Command(2);
  return d.result();
}
