// The routing-tool export's error display, without its window.
#include "editor/exchange/dsn_error_dialog_model.h"

#include <algorithm>

#include "editor/exchange/dsn_text.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kLineLimit = 256;
constexpr char kCaption[] = "DSN OUT";

SpectraErrorWindow g_window = nullptr;

}  // namespace

SpectraErrorList SpectraErrorListRead(plat::Hwnd owner, const std::string& path) {
  SpectraErrorList list;
  DsnFile* file = DsnFileOpen(owner, path.c_str(), kDsnRead, kDsnOpenExisting);
  if (!file) {
    plat::MessageBox(owner, "ファイルがオープンできません。", kCaption, plat::MB_OK);
    return list;
  }
  char buffer[kLineLimit + 1];
  for (;;) {
    // A result of -1 ends the list quietly and any other negative one shows the message first.
    // Both leave by the break, so the file is closed and the lines read so far are kept.
    const int n = DsnLineRead(owner, file, kLineLimit, buffer);
    if (n == -1) break;
    if (n < 0) {
      plat::MessageBox(owner, "ファイルが読み込みエラーです。", kCaption, plat::MB_OK);
      break;
    }
    // Only a carriage return is dropped: the head of a line cut at the limit
    // keeps its last character.
    std::string line(buffer, size_t(n));
    // A line of just a carriage return becomes an empty entry and stays in the list.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Measured before the conversion: a kanji of two bytes in CP932 counts 2, though it takes
    // three in UTF-8.
    list.longest = std::max(list.longest, line.size());
    list.lines.push_back(plat::FromSjis(line));
  }
  DsnFileClose(owner, file);
  return list;
}

int SpectraErrorExtent(const SpectraErrorList& list, int averageCharWidth) {
  // A longest line of 80 bytes at 7 pixels gives 560; an empty list gives 0.
  return static_cast<int>(list.longest) * averageCharWidth;
}

void SpectraError_SetWindow(SpectraErrorWindow window) { g_window = window; }

int DsnErrorDialogShow(plat::Hwnd owner) {
  const SpectraErrorList list = SpectraErrorListRead(owner, DsnRun().listFilePath);
  // The list is shown even when the file could not be opened; it is then empty.
  if (SpectraErrorWindow window = g_window) plat::CallOnUiThread([&] { window(owner, list); });
  return 1;
}
