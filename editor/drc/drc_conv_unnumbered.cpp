// The report section that names the parts whose lines or fills carry no pin
// number (the hatched-fill check cannot place them), and its warning box.
#include <cstring>
#include <set>
#include <string>

#include "editor/drc/drc_conv_pads.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

// Appends one report section listing the logged part names, each distinct name once, then shows a
// warning box. An empty log gives 1 with no file or box touched; otherwise the result is 0, and
// the box appears even when the report cannot be opened.
int DrcLog_UnnumberedParts(plat::Hwnd owner, const char* reportPath) {
  const std::vector<DrcPartName>& log = DrcRun_State().shapes.unnumberedParts;
  if (log.empty()) return 1;
  if (DrcHandle h = DrcFile_Open(owner, reportPath, false)) {
    bool ok = DrcFile_Write(owner, h, plat::ToSjis(EDT_LoadString(EDS_DRC_UNNUMBERED_HEAD)).c_str()) != 0;
    std::set<std::string> written;
    for (const DrcPartName& entry : log) {
      // The copy gets its own terminator, so a name filling the whole field still ends inside the
      // buffer.
      char name[sizeof entry.name];
      std::memcpy(name, entry.name, sizeof name);
      name[sizeof name - 1] = '\0';
      DrcFile_TrimRight(name);
      // Names are compared after trimming, and a failed write skips the remaining lines.
      if (!ok || !written.insert(name).second) continue;
      const std::string line = std::string("   ") + name + "\n";
      ok = DrcFile_Write(owner, h, line.c_str()) != 0;
    }
    if (ok) DrcFile_Write(owner, h, plat::ToSjis(EDT_LoadString(EDS_DRC_UNNUMBERED_TAIL)).c_str());
    DrcFile_Close(owner, h);
  }
  SHELL_Port().MessageBox(owner, EDT_LoadString(EDS_DRC_UNNUMBERED_BOX), EDT_LoadString(EDS_DRC_UNNUMBERED_CAPTION),
                          plat::MB_OK | plat::MB_ICONWARNING);
  return 0;
}
