// The file dialogs: choosing a file to open, a file to save, or a folder.
//
// Callers speak the stored path form (CP932, backslashes, "c:\..."): the
// dialog starts in the folder of a stored path and answers one. Texts are
// UTF-8. Any thread may ask: the dialog runs on the UI thread while the
// caller waits. Tests install a hook that answers from a script.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/msgbox.h"

namespace plat {

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogCall {
  FileDialogKind kind = FileDialogKind::Open;
  Hwnd owner = nullptr;
  std::string title;  // UTF-8
  // Filters in order, the first chosen: description (UTF-8) and pattern ("*.tpw").
  std::vector<std::pair<std::string, std::string>> filters;
  std::string defaultExt;  // without the dot; added to a name typed without one
  std::string folder;      // stored form, with or without a trailing backslash
  std::string name;        // the file name shown first (stored form)
  // Shown (warning, caption title) when the chosen name has characters the
  // stored form cannot hold; the dialog then opens again.
  std::string unstorableText;
};

// The chosen file or folder as a stored full path (a folder ends in a
// backslash), or "" after Cancel. An open dialog answers only a file that
// exists; a save dialog has asked before replacing one; a folder dialog
// answers an existing folder.
std::string RunFileDialog(const FileDialogCall& call);

// The hook answers every file dialog instead of the screen while set (tests);
// it returns what RunFileDialog would. Pass an empty function to remove it.
using FileDialogHook = std::function<std::string(const FileDialogCall&)>;
void SetFileDialogHook(FileDialogHook hook);

}  // namespace plat
