// Fuzz target of the stroke-font reader: every input is read as "text.fnt",
// and every glyph it gave is then drawn and measured as a one-character text.
// Message boxes are answered at once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "core/base/font/font.h"
#include "core/base/font/font_internal.h"
#include "core/base/heap/heap.h"
#include "platform/msgbox.h"

namespace {

const std::string& FontPath() {
  static const std::string path = [] {
    plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
    const char* dir = std::getenv("TOLVA_FUZZ_DIR");
    return std::string(dir ? dir : "/dev/shm") + "/font_file_fuzz." + std::to_string(::getpid()) + ".fnt";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(FontPath().c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  FntReadFontPath(FontPath());
  for (FontGlyph* g = FNT_Search(1); g; g = FNT_Search(0)) {
    uint16_t code = static_cast<uint16_t>(g->code);
    FntStrokeList* strokes = FNT_Text2Line(&code, 0, 1000, 1.0, 1, 0, 0, PlaceFlags{}, 5, PlaceFlags{}, 0, 0);
    MemFree(nullptr, strokes, "fuzz");
  }
  return 0;
}
