/*
 * Shows an element model's lines in a list box and stores the window position when the session
 * ends. The window keeps its own copy of the lines: ElemFrame_Fill and ElemFrame_DoubleClick
 * update that copy, and Show then rebuilds the list box from it. ElemDlg_Launch builds the dialog
 * inside ElemDlg_RunModal, whose open flag admits one run at a time, and ElemDlg_Exec chooses
 * between a script and the modal loop. The model is held by reference, so it must outlive the
 * dialog.
 */
#include "editor/info/elem_frame_dialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "editor/shell/editor_strings.h"
#include "editor/shell/shell_port.h"

namespace {

std::mutex& ScriptLock() {
  static std::mutex m;
  return m;
}
ElemDlgScript& Script() {
  static ElemDlgScript s;
  return s;
}
// Taken by compare-exchange in ElemDlg_RunModal, so a launch made while another dialog is up
// returns 0 at once instead of nesting.
std::atomic<bool> gOpen{false};

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

}  // namespace

ElemFrameDialog::ElemFrameDialog(const zev::DlgTemplate& tmpl, int listId, ElemDlgModel& model, QWidget* owner,
                                 bool change)
    : zev::TemplateDialog(tmpl, owner, Qt::Dialog,
                          [](const zev::DlgControl& c) { return std::string(c.textId ? EDT_LoadString(c.textId) : ""); }),
      model_(model),
      listId_(listId),
      change_(change) {
  if (const std::string caption = model_.Caption(); !caption.empty()) setWindowTitle(Q(caption));
  if (auto* list = qobject_cast<QListWidget*>(Control(listId_))) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this, list](QListWidgetItem* item) { DoubleClick(list->row(item)); });
  }
  for (int id : {1, 2})
    if (auto* b = qobject_cast<QPushButton*>(Control(id))) connect(b, &QPushButton::clicked, this, [this, id] { CloseWith(id); });
  ElemFrame_Fill(model_, &list_);
  Show();
  int x = 0, y = 0;
  if (ElemFrame_Position(&x, &y)) move(x, y);
}

void ElemFrameDialog::Show() {
  auto* list = qobject_cast<QListWidget*>(Control(listId_));
  if (!list) return;
  list->clear();
  for (const std::string& line : list_.lines) list->addItem(Q(line));
  if (list_.selected >= 0) list->setCurrentRow(list_.selected);
}

void ElemFrameDialog::DoubleClick(int line) {
  if (!change_) return;
  if (ElemFrame_DoubleClick(model_, &list_, line, this)) Show();
}

void ElemFrameDialog::OnButton(int id, std::function<void()> press) {
  auto* b = qobject_cast<QPushButton*>(Control(id));
  if (!b) return;
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, [press = std::move(press)] { press(); });
}

void ElemFrameDialog::Refresh(int select) {
  ElemFrame_Fill(model_, &list_);
  if (select >= 0 && select < static_cast<int>(list_.lines.size())) list_.selected = select;
  Show();
}

void ElemFrameDialog::FillBelowButtons() {
  fill_ = true;
  setSizeGripEnabled(true);
  setMinimumSize(size());
  PlaceList();
}

void ElemFrameDialog::PlaceList() {
  QWidget* list = Control(listId_);
  QWidget* button = Control(1);
  // A resize can arrive before FillBelowButtons was called; the template's own list placement must
  // then stand.
  if (!fill_ || !list || !button) return;
  // QRect's bottom() is the last row inside the button, hence the + 1: a button at y 10 with
  // height 20 gives top 30, and a window 200 high leaves the list 170.
  const int top = button->geometry().bottom() + 1;
  list->setGeometry(0, top, width(), std::max(0, height() - top));
}

void ElemFrameDialog::resizeEvent(QResizeEvent* event) {
  zev::TemplateDialog::resizeEvent(event);
  PlaceList();
}

void ElemFrameDialog::CloseWith(int id) {
  if (id != 1 && id != 2) return;
  ElemFrame_StorePosition(x(), y());
  done(plat::IDOK);
}

void ElemDlg_SetScript(ElemDlgScript script) {
  std::lock_guard<std::mutex> g(ScriptLock());
  Script() = std::move(script);
}

int ElemDlg_RunModal(plat::Hwnd view, const std::function<int()>& run) {
  bool expected = false;
  if (!gOpen.compare_exchange_strong(expected, true)) return 0;
  SHELL_Port().ViewReleaseCursor();
  const int result = run();
  if (auto* w = static_cast<QWidget*>(view)) w->repaint();
  gOpen.store(false);
  return result;
}

int ElemDlg_Exec(ElemFrameDialog& d) {
  ElemDlgScript script;
  {
    std::lock_guard<std::mutex> g(ScriptLock());
    // Copied out so that the lock is free while the script runs; a script that calls
    // ElemDlg_SetScript would otherwise block on it.
    script = Script();
  }
  if (!script) return d.exec();
  script(d);
  // A fresh dialog's result is 0 and CloseWith ends it with IDOK, so 0 means the script left it
  // open.
  if (d.result() == 0) d.CloseWith(1);
  return d.result();
}

int ElemDlg_Launch(plat::Hwnd view, const zev::DlgTemplate& tmpl, int listId, ElemDlgModel& model, bool change,
                   const std::function<void(ElemFrameDialog&)>& setup) {
  return ElemDlg_RunModal(view, [&] {
    ElemFrameDialog d(tmpl, listId, model, static_cast<QWidget*>(view), change);
    if (setup) setup(d);
    return ElemDlg_Exec(d);
  });
}
