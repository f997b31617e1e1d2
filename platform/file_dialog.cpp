// File dialogs over Qt's own (non-native) dialog, so that they look and
// behave the same on every desktop and in tests.
#include "platform/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include <mutex>

#include "platform/paths.h"
#include "platform/ui_thread.h"

namespace plat {
namespace {

// Guards g_hook, since any thread may install a hook or ask for a dialog.
std::mutex g_mutex;
FileDialogHook g_hook;

// Builds Qt's filter syntax: the pairs (Text, *.txt) and (All, *) become "Text (*.txt);;All (*)".
QString Filter(const FileDialogCall& call) {
  QStringList parts;
  for (const auto& [description, pattern] : call.filters)
    parts << QString::fromStdString(description) + " (" + QString::fromStdString(pattern) + ")";
  return parts.join(";;");
}

std::string ShowOnUiThread(const FileDialogCall& call) {
  auto* owner = static_cast<QWidget*>(call.owner ? call.owner : QApplication::activeWindow());
  QFileDialog dialog(owner, QString::fromStdString(call.title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const std::string folder = NativePath(call.folder);
  dialog.setDirectory(QString::fromStdString(folder));
  switch (call.kind) {
    case FileDialogKind::Open: dialog.setFileMode(QFileDialog::ExistingFile); break;
    case FileDialogKind::Save:
      // AnyFile accepts a name that does not exist yet; AcceptSave makes Qt ask before an existing
      // file is replaced.
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      break;
    case FileDialogKind::Folder:
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  if (!call.filters.empty()) dialog.setNameFilter(Filter(call));
  if (!call.defaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(call.defaultExt));
  if (!call.name.empty()) dialog.selectFile(QString::fromStdString(NativePath(call.name)));
  // The same dialog object opens again after a refused name, without a new set-up. The loop ends
  // with Cancel or with a name that can be stored.
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    std::string chosen = dialog.selectedFiles().first().toStdString();
    // A stored folder must end in a separator: "/home/a" becomes "/home/a/", while "/" stays as it
    // is.
    if (call.kind == FileDialogKind::Folder && (chosen.empty() || chosen.back() != '/')) chosen += '/';
    std::string stored;
    // A name the stored form cannot hold is refused rather than mangled.
    if (TryWindowsPath(chosen, &stored)) return stored;
    MessageBox(owner, call.unstorableText, call.title, MB_OK | MB_ICONWARNING);
  }
}

}  // namespace

void SetFileDialogHook(FileDialogHook hook) {
  std::lock_guard<std::mutex> g(g_mutex);
  g_hook = std::move(hook);
}

std::string RunFileDialog(const FileDialogCall& call) {
  FileDialogHook hook;
  {
    std::lock_guard<std::mutex> g(g_mutex);
    // Copied under the lock but called after it is released, so a hook may itself call
    // SetFileDialogHook or RunFileDialog without a deadlock.
    hook = g_hook;
  }
  if (hook) return hook(call);
  std::string result;
  // The lambda writes to a local by reference, which relies on CallOnUiThread returning only when
  // the dialog is done.
  CallOnUiThread([&] { result = ShowOnUiThread(call); });
  return result;
}

}  // namespace plat
