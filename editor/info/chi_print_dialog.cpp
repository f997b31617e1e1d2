// The part-file print dialog over Qt; the printing is chi_print_model.
#include "editor/info/chi_print_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <mutex>

#include "dialogs/label_text_widget.h"
#include "editor/info/chi_print_model.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/dialog_script.h"
#include "keyin/quillet.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

// Built at first use and shared by ChiPrintDlg_SetScript and ChiPrintDlg_Run.
ScriptSlot<ChiPrintDialog>& Script() {
  static ScriptSlot<ChiPrintDialog> s;
  return s;
}

// The comment's bytes as the field keeps them at most (CP932).
constexpr size_t kCommentFieldBytes = 100;

// After the kind come the control's id, its text and its position and size. The labels with text 0
// are filled by ShowPrinter, and the ids 1 and 2 are the ones Command takes for print and close.
constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::GroupBox, -1, EDS_CHPR_PRINTER_GROUP, 7, 5, 240, 28},
    {zev::DlgKind::Static, kChiPrintPrinter, 0, 14, 17, 172, 10},
    {zev::DlgKind::PushButton, kChiPrintSetup, EDS_PRINT_SETUP, 192, 14, 48, 14},
    {zev::DlgKind::GroupBox, -1, EDS_CHPR_PAPER_GROUP, 7, 37, 240, 26},
    {zev::DlgKind::Static, kChiPrintPaper, 0, 14, 49, 110, 10},
    {zev::DlgKind::Static, kChiPrintOrientation, 0, 130, 49, 110, 10},
    {zev::DlgKind::GroupBox, -1, EDS_CHPR_SETTINGS_GROUP, 7, 67, 240, 62},
    {zev::DlgKind::CheckBox, kChiPrintNoDate, EDS_CHPR_NO_DATE, 14, 79, 112, 10},
    {zev::DlgKind::CheckBox, kChiPrintColour, EDS_PRINT_COLOUR, 132, 79, 108, 10},
    {zev::DlgKind::CheckBox, kChiPrintPdfFill, EDS_CHPR_PDF_FILL, 14, 94, 150, 10},
    {zev::DlgKind::CheckBox, kChiPrintComment, EDS_CHPR_COMMENT, 14, 111, 48, 10},
    {zev::DlgKind::Edit, kChiPrintCommentText, 0, 64, 109, 176, 13},
    {zev::DlgKind::DefPushButton, 1, EDS_PRINT_PRINT, 139, 135, 52, 14},
    {zev::DlgKind::PushButton, 2, EDS_PRINT_CLOSE, 195, 135, 52, 14},
};
constexpr zev::DlgTemplate kTemplate{kChiPrintDialogId, zev::kDlgFontPGothic, 9, 254, 156, EDS_CHPR_CAPTION,
                                     kControls, int(sizeof kControls / sizeof kControls[0])};

// The printer's name; a PDF file by its path, shortened in the middle to
// the label's width.
void ShowPrinterName(QLabel* label, const ChiPrintRecord& r) {
  if (!label) return;
  // An empty printer name marks a choice that prints to a PDF file.
  const std::string name =
      r.printer.printerName.empty() ? plat::DisplayPath(plat::WindowsPath(r.printer.pdfPath)) : r.printer.printerName;
  zev::SetElidedText(label, Q(name));
}

}  // namespace

// Keeps the pointer without owning the record, which must outlive the dialog. The three switches
// are taken from the record, while the comment starts off and empty at each opening.
ChiPrintDialog::ChiPrintDialog(QWidget* owner, ChiPrintRecord* record)
    : zev::TemplateDialog(kTemplate, owner, Qt::Dialog, EditorControlText), r_(record) {
  setWindowTitle(Q(EDT_LoadString(EDS_CHPR_CAPTION)));
  ShowPrinter();
  SetChecked(kChiPrintNoDate, r_->dateOff);
  SetChecked(kChiPrintPdfFill, r_->pdfFill);
  SetChecked(kChiPrintColour, r_->colour);
  SetChecked(kChiPrintComment, false);
  // The field is disabled to match its unchecked box. Command enables it later, and the event
  // filter then turns its gaining the focus into a call of EditComment.
  if (auto* e = qobject_cast<QLineEdit*>(Control(kChiPrintCommentText))) {
    e->clear();
    e->setReadOnly(true);  // typed in the keyboard box
    e->setEnabled(false);
    e->installEventFilter(this);
  }
  for (int id : {1, 2, kChiPrintSetup, kChiPrintComment}) {
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    if (!b) continue;
    // Push buttons in a QDialog are auto-default, so one holding the focus would take the Enter
    // key. Turning this off for the others leaves Enter to the print button.
    if (auto* p = qobject_cast<QPushButton*>(b); p && id != 1) p->setAutoDefault(false);
    connect(b, &QAbstractButton::clicked, this, [this, id] { Command(id); });
  }
  QCursor::setPos(mapToGlobal(rect().center()));
}

bool ChiPrintDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Control(kChiPrintCommentText) && event->type() == QEvent::FocusIn) {
    // Handled after the focus change is over: the box is modal.
    QMetaObject::invokeMethod(this, [this] { EditComment(); }, Qt::QueuedConnection);
  }
  // The event is passed on rather than swallowed, so the field still handles its focus change in
  // the normal way.
  return zev::TemplateDialog::eventFilter(watched, event);
}

void ChiPrintDialog::ShowPrinter() {
  ShowPrinterName(qobject_cast<QLabel*>(Control(kChiPrintPrinter)), *r_);
  if (auto* l = qobject_cast<QLabel*>(Control(kChiPrintPaper))) l->setText(Q(r_->printer.paperName));
  if (auto* l = qobject_cast<QLabel*>(Control(kChiPrintOrientation))) l->setText(Q(r_->orientation));
}

bool ChiPrintDialog::Checked(int id) const {
  auto* c = qobject_cast<QCheckBox*>(Control(id));
  return c && c->isChecked();
}

void ChiPrintDialog::SetChecked(int id, bool on) {
  if (auto* c = qobject_cast<QCheckBox*>(Control(id))) c->setChecked(on);
}

// Reads an edit field or a label as UTF-8; an id that is neither gives an empty string.
std::string ChiPrintDialog::Text(int id) const {
  if (auto* e = qobject_cast<QLineEdit*>(Control(id))) return e->text().toStdString();
  if (auto* l = qobject_cast<QLabel*>(Control(id))) return l->text().toStdString();
  return {};
}

void ChiPrintDialog::EditComment() {
  auto* e = qobject_cast<QLineEdit*>(Control(kChiPrintCommentText));
  // The call was queued, so the field may have been disabled in the meantime.
  if (!e || !e->isEnabled()) return;
  // The focus leaves the field before the modal box opens. If it stayed, its return after the box
  // closes would raise FocusIn again and reopen the box.
  if (QWidget* c = Control(kChiPrintComment)) c->setFocus();
  // Zeroed and one byte longer than the room passed on, so the text read back ends within the
  // buffer even when all 68 bytes are used.
  char buf[kChiPrintCommentBytes + 1] = {};
  if (QuilletString(this, buf, kChiPrintCommentBytes, 0, 0) == 1)
    e->setText(Q(plat::FromSjis(std::string_view(buf, strnlen(buf, sizeof buf)))));
  else
    e->clear();
}

// Copies the switches into the record, from where the page run reads them and the next opening
// restores them. The comment is not kept there.
void ChiPrintDialog::TakeSwitches() {
  r_->dateOff = Checked(kChiPrintNoDate);
  r_->pdfFill = Checked(kChiPrintPdfFill);
  r_->colour = Checked(kChiPrintColour);
}

// Serves the clicked buttons as well as reject and ChiPrintDlg_Run, so every end of the dialog by
// these routes stores the switches first.
void ChiPrintDialog::Command(int id) {
  switch (id) {
    case kChiPrintComment:
      if (QWidget* e = Control(kChiPrintCommentText)) e->setEnabled(Checked(kChiPrintComment));
      break;
    case kChiPrintSetup:
      // The labels are refreshed only on success; a cancelled set-up leaves the record, and so the
      // labels, as they were.
      if (ChiPrint_GetPrinter(this, false, r_)) ShowPrinter();
      break;
    case 1:
      // Must come before Print, because ChiPrint_Run takes colour, fill and date from the record
      // and not from the check boxes.
      TakeSwitches();
      Print();
      // The dialog ends with 1 whether or not the page was printed; Print has already reported a
      // failure.
      done(1);
      break;
    case 2:
      TakeSwitches();
      done(1);
      break;
    default:
      break;
  }
}

void ChiPrintDialog::Print() {
  std::string comment;
  if (Checked(kChiPrintComment)) {
    // The limit counts CP932 bytes, not characters: 100 bytes hold 50 two-byte characters. The
    // text is therefore converted, cut and converted back to the UTF-8 that ChiPrint_Run expects.
    std::string sjis = plat::ToSjis(Text(kChiPrintCommentText));
    if (sjis.size() > kCommentFieldBytes) sjis.resize(kCommentFieldBytes);
    comment = plat::FromSjis(sjis);
  }
  // The progress box is the dialog's own and modal to it; its button only
  // sets the flag, and the page in progress is then dropped.
  volatile int abort = 0;
  QDialog box(this);
  box.setWindowModality(Qt::WindowModal);
  box.setObjectName("203");
  box.setWindowTitle(Q(EDT_LoadString(EDS_PRINT_CAPTION)));
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(Q(EDT_LoadString(EDS_PRINT_PRINTING)), &box));
  auto* stop = new QPushButton(Q(EDT_LoadString(EDS_PRINT_ABORT)), &box);
  stop->setObjectName("2");
  layout->addWidget(stop);
  connect(stop, &QPushButton::clicked, &box, [&abort, &box] {
    abort = 1;
    box.hide();
  });
  box.show();
  // Printing runs on the thread that also serves the window, so events are processed here to let a
  // click on the stop button arrive. Once the flag is set, the function returns false and
  // processes no more events.
  if (r_->dc) r_->dc->SetAbortProc([&abort] {
      if (!abort) QApplication::processEvents();
      return abort == 0;
    });
  const int printed = ChiPrint_Run(this, r_, comment, &abort);
  // The device context lives on in the record, while the function refers to the local flag; it has
  // to be removed before this method returns.
  if (r_->dc) r_->dc->SetAbortProc(nullptr);
  box.hide();
  if (!printed)
    plat::MessageBox(this, EDT_LoadString(EDS_PRINT_NOT_DONE), EDT_LoadString(EDS_PRINT_CAPTION),
                     plat::MB_OK | plat::MB_ICONINFORMATION);
}

void ChiPrintDlg_SetScript(std::function<void(ChiPrintDialog&)> script) {
  Script().Set(std::move(script));
}

int ChiPrintDlg_Run(plat::Hwnd owner, ChiPrintRecord* record) {
  // ChiPrint_Open treats 0 as a dialog that did not run.
  if (!record) return 0;
  ChiPrintDialog d(static_cast<QWidget*>(owner), record);
  std::function<void(ChiPrintDialog&)> script = Script().Get();
  if (!script) return d.exec();
  script(d);
  // A result of 0 means the script has not ended the dialog. Command(2) then stores the switches
  // and sets the result to 1.
  if (d.result() == 0) d.Command(2);
  return d.result();
}
