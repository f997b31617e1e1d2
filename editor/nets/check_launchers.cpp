// The check menu's launchers and the correct-net dialog's work.
//
// NOTES ON THE DESIGN
// (1) The result dialog, the pin numbering and the net-file writer belong
//     to the design rule check; it installs them as ports, and until then
//     the launchers run only their own part.
// (2) The file-name field's texts are Shift-JIS bytes; a cut keeps whole
//     characters.
#include "editor/nets/check_launchers.h"

#include "platform/sjis.h"

namespace {

CheckLauncherPorts g_ports;

// The length of the first at most n bytes that end on a character boundary.
size_t FitBytes(const std::string& s, size_t n) {
  size_t i = 0;
  while (i < s.size()) {
    const size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
    if (i + step > n) break;
    i += step;
  }
  return i;
}

}  // namespace

std::atomic<uint16_t>& DrcCheckOptions() {
  static std::atomic<uint16_t> options{0};
  return options;
}

void CheckLaunchers_SetPorts(const CheckLauncherPorts& ports) { g_ports = ports; }

int CMD_DrcResultDisp(plat::Hwnd owner) {
  if (g_ports.resultDialog) g_ports.resultDialog(owner);
  return 1;
}

int CMD_CorrectNetOut(plat::Hwnd owner) {
  NetFileDlg_Run(owner);
  return 1;
}

std::string NetFileDlg_InitialPath(const char* designFolder) {
  return std::string(designFolder ? designFolder : "") + "default" + ".net";
}

std::string NetFileDlg_Folder(const std::string& text) {
  const std::string t = text.substr(0, FitBytes(text, kNetFileTextMax));
  size_t cut = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(t[i])) && i + 1 < t.size()) {
      ++i;
      continue;
    }
    if (t[i] == '\\') cut = i + 1;
  }
  return t.substr(0, cut);
}

std::string NetFileDlg_Choose(int mode, plat::Hwnd owner, const std::string& folder) {
  if (mode != 1 && mode != 2) return "";
  plat::FileDialogCall call;
  call.kind = mode == 1 ? plat::FileDialogKind::Open : plat::FileDialogKind::Save;
  call.owner = owner;
  call.title = "開く！！";
  call.filters = {{"netファイル(*.net)", "*.net"}, {"全てのファイル(*.*)", "*.*"}};
  call.defaultExt = "net";
  call.folder = folder;
  std::string path = plat::RunFileDialog(call);
  return path.substr(0, FitBytes(path, kNetFileTextMax));
}

std::string NetFileDlg_Browse(plat::Hwnd owner, const std::string& text) {
  const std::string chosen = NetFileDlg_Choose(2, owner, NetFileDlg_Folder(text));
  return chosen.empty() ? text : chosen;
}

void NetFileDlg_Output(plat::Hwnd owner, const std::string& text) {
  const std::string path = text.substr(0, FitBytes(text, kNetFileTextMax));
  DrcCheckOptions().fetch_or(kCheckOptCorrectNetOut, std::memory_order_relaxed);
  if (g_ports.setPinTable) g_ports.setPinTable();
  if (g_ports.outNetFile) g_ports.outNetFile(owner, path.c_str());
}
