// The mark pictures of the plot dialog's pen page by name: "MARK00U" to
// "MARK93U" (button up), "MARK00D" to "MARK93D" (down) and "MUJI", as XPM
// text; null for a name without a picture.
#pragma once
#include <string_view>

namespace zev {

const char* const* PlotMarkPicture(std::string_view name);

}  // namespace zev
