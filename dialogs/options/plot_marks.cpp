// The mark pictures of the plot dialog's pen page, compiled in from the XPM
// text in res/images (drawn by tools/plot_marks.py).
#include "dialogs/options/plot_marks.h"

#include <iterator>

#include "res/images/MARK00U.xpm"
#include "res/images/MARK00D.xpm"
#include "res/images/MARK01U.xpm"
#include "res/images/MARK01D.xpm"
#include "res/images/MARK02U.xpm"
#include "res/images/MARK02D.xpm"
#include "res/images/MARK03U.xpm"
#include "res/images/MARK03D.xpm"
#include "res/images/MARK04U.xpm"
#include "res/images/MARK04D.xpm"
#include "res/images/MARK05U.xpm"
#include "res/images/MARK05D.xpm"
#include "res/images/MARK06U.xpm"
#include "res/images/MARK06D.xpm"
#include "res/images/MARK07U.xpm"
#include "res/images/MARK07D.xpm"
#include "res/images/MARK08U.xpm"
#include "res/images/MARK08D.xpm"
#include "res/images/MARK09U.xpm"
#include "res/images/MARK09D.xpm"
#include "res/images/MARK10U.xpm"
#include "res/images/MARK10D.xpm"
#include "res/images/MARK11U.xpm"
#include "res/images/MARK11D.xpm"
#include "res/images/MARK12U.xpm"
#include "res/images/MARK12D.xpm"
#include "res/images/MARK13U.xpm"
#include "res/images/MARK13D.xpm"
#include "res/images/MARK14U.xpm"
#include "res/images/MARK14D.xpm"
#include "res/images/MARK15U.xpm"
#include "res/images/MARK15D.xpm"
#include "res/images/MARK16U.xpm"
#include "res/images/MARK16D.xpm"
#include "res/images/MARK17U.xpm"
#include "res/images/MARK17D.xpm"
#include "res/images/MARK18U.xpm"
#include "res/images/MARK18D.xpm"
#include "res/images/MARK19U.xpm"
#include "res/images/MARK19D.xpm"
#include "res/images/MARK20U.xpm"
#include "res/images/MARK20D.xpm"
#include "res/images/MARK21U.xpm"
#include "res/images/MARK21D.xpm"
#include "res/images/MARK22U.xpm"
#include "res/images/MARK22D.xpm"
#include "res/images/MARK23U.xpm"
#include "res/images/MARK23D.xpm"
#include "res/images/MARK24U.xpm"
#include "res/images/MARK24D.xpm"
#include "res/images/MARK25U.xpm"
#include "res/images/MARK25D.xpm"
#include "res/images/MARK26U.xpm"
#include "res/images/MARK26D.xpm"
#include "res/images/MARK27U.xpm"
#include "res/images/MARK27D.xpm"
#include "res/images/MARK28U.xpm"
#include "res/images/MARK28D.xpm"
#include "res/images/MARK29U.xpm"
#include "res/images/MARK29D.xpm"
#include "res/images/MARK30U.xpm"
#include "res/images/MARK30D.xpm"
#include "res/images/MARK31U.xpm"
#include "res/images/MARK31D.xpm"
#include "res/images/MARK32U.xpm"
#include "res/images/MARK32D.xpm"
#include "res/images/MARK33U.xpm"
#include "res/images/MARK33D.xpm"
#include "res/images/MARK34U.xpm"
#include "res/images/MARK34D.xpm"
#include "res/images/MARK35U.xpm"
#include "res/images/MARK35D.xpm"
#include "res/images/MARK36U.xpm"
#include "res/images/MARK36D.xpm"
#include "res/images/MARK37U.xpm"
#include "res/images/MARK37D.xpm"
#include "res/images/MARK38U.xpm"
#include "res/images/MARK38D.xpm"
#include "res/images/MARK39U.xpm"
#include "res/images/MARK39D.xpm"
#include "res/images/MARK40U.xpm"
#include "res/images/MARK40D.xpm"
#include "res/images/MARK41U.xpm"
#include "res/images/MARK41D.xpm"
#include "res/images/MARK42U.xpm"
#include "res/images/MARK42D.xpm"
#include "res/images/MARK43U.xpm"
#include "res/images/MARK43D.xpm"
#include "res/images/MARK44U.xpm"
#include "res/images/MARK44D.xpm"
#include "res/images/MARK45U.xpm"
#include "res/images/MARK45D.xpm"
#include "res/images/MARK46U.xpm"
#include "res/images/MARK46D.xpm"
#include "res/images/MARK47U.xpm"
#include "res/images/MARK47D.xpm"
#include "res/images/MARK48U.xpm"
#include "res/images/MARK48D.xpm"
#include "res/images/MARK49U.xpm"
#include "res/images/MARK49D.xpm"
#include "res/images/MARK50U.xpm"
#include "res/images/MARK50D.xpm"
#include "res/images/MARK51U.xpm"
#include "res/images/MARK51D.xpm"
#include "res/images/MARK52U.xpm"
#include "res/images/MARK52D.xpm"
#include "res/images/MARK53U.xpm"
#include "res/images/MARK53D.xpm"
#include "res/images/MARK54U.xpm"
#include "res/images/MARK54D.xpm"
#include "res/images/MARK55U.xpm"
#include "res/images/MARK55D.xpm"
#include "res/images/MARK56U.xpm"
#include "res/images/MARK56D.xpm"
#include "res/images/MARK57U.xpm"
#include "res/images/MARK57D.xpm"
#include "res/images/MARK58U.xpm"
#include "res/images/MARK58D.xpm"
#include "res/images/MARK59U.xpm"
#include "res/images/MARK59D.xpm"
#include "res/images/MARK60U.xpm"
#include "res/images/MARK60D.xpm"
#include "res/images/MARK61U.xpm"
#include "res/images/MARK61D.xpm"
#include "res/images/MARK62U.xpm"
#include "res/images/MARK62D.xpm"
#include "res/images/MARK63U.xpm"
#include "res/images/MARK63D.xpm"
#include "res/images/MARK64U.xpm"
#include "res/images/MARK64D.xpm"
#include "res/images/MARK65U.xpm"
#include "res/images/MARK65D.xpm"
#include "res/images/MARK66U.xpm"
#include "res/images/MARK66D.xpm"
#include "res/images/MARK67U.xpm"
#include "res/images/MARK67D.xpm"
#include "res/images/MARK68U.xpm"
#include "res/images/MARK68D.xpm"
#include "res/images/MARK69U.xpm"
#include "res/images/MARK69D.xpm"
#include "res/images/MARK70U.xpm"
#include "res/images/MARK70D.xpm"
#include "res/images/MARK71U.xpm"
#include "res/images/MARK71D.xpm"
#include "res/images/MARK72U.xpm"
#include "res/images/MARK72D.xpm"
#include "res/images/MARK73U.xpm"
#include "res/images/MARK73D.xpm"
#include "res/images/MARK74U.xpm"
#include "res/images/MARK74D.xpm"
#include "res/images/MARK75U.xpm"
#include "res/images/MARK75D.xpm"
#include "res/images/MARK76U.xpm"
#include "res/images/MARK76D.xpm"
#include "res/images/MARK77U.xpm"
#include "res/images/MARK77D.xpm"
#include "res/images/MARK78U.xpm"
#include "res/images/MARK78D.xpm"
#include "res/images/MARK79U.xpm"
#include "res/images/MARK79D.xpm"
#include "res/images/MARK80U.xpm"
#include "res/images/MARK80D.xpm"
#include "res/images/MARK81U.xpm"
#include "res/images/MARK81D.xpm"
#include "res/images/MARK82U.xpm"
#include "res/images/MARK82D.xpm"
#include "res/images/MARK83U.xpm"
#include "res/images/MARK83D.xpm"
#include "res/images/MARK84U.xpm"
#include "res/images/MARK84D.xpm"
#include "res/images/MARK85U.xpm"
#include "res/images/MARK85D.xpm"
#include "res/images/MARK86U.xpm"
#include "res/images/MARK86D.xpm"
#include "res/images/MARK87U.xpm"
#include "res/images/MARK87D.xpm"
#include "res/images/MARK88U.xpm"
#include "res/images/MARK88D.xpm"
#include "res/images/MARK89U.xpm"
#include "res/images/MARK89D.xpm"
#include "res/images/MARK90U.xpm"
#include "res/images/MARK90D.xpm"
#include "res/images/MARK91U.xpm"
#include "res/images/MARK91D.xpm"
#include "res/images/MARK92U.xpm"
#include "res/images/MARK92D.xpm"
#include "res/images/MARK93U.xpm"
#include "res/images/MARK93D.xpm"
#include "res/images/MUJI.xpm"

namespace zev {
namespace {

// Finds a mark picture by its resource name in a table built at compile time. Each entry pairs a
// name with the XPM text that one of the included image files defines, and PlotMarkPicture walks
// the entries and hands out the matching pointer. Nothing is loaded, copied or allocated at run
// time, so there is no set-up call and no state to keep. The result points to static data, which
// callers must neither free nor change. A new picture needs both its include and its table entry:
// without the include the entry does not compile, and without the entry the picture cannot be
// found.
struct Picture {
  // The lookup key, a string literal written exactly as callers must spell it. PlotMarkPicture
  // turns it into a string_view for the comparison, which measures its length, so it must not be
  // null.
  const char* name;
  // Points to the first string of the picture's XPM array. The entry carries no length because XPM
  // holds it in its own first string, which gives the width, height, number of colours and
  // characters per pixel; a reader works out from these how many strings follow. This is also the
  // form that Qt's QPixmap and QImage constructors for XPM data accept.
  const char* const* xpm;
};

// Holds the marks 00 to 93, each as a U and a D picture, and the single MUJI without such a pair:
// 94 times 2 plus 1 makes 189 entries. The mark number always has two digits, so mark 7 is found
// as "MARK07U" and not as "MARK7U". The name and the array beside it are written out separately
// and the compiler does not compare them; a slip in one of them would show the wrong picture
// without any error. The order does not affect the result as long as the names are unique.
constexpr Picture kPictures[] = {
    {"MARK00U", kPictureMARK00U}, {"MARK00D", kPictureMARK00D},
    {"MARK01U", kPictureMARK01U}, {"MARK01D", kPictureMARK01D},
    {"MARK02U", kPictureMARK02U}, {"MARK02D", kPictureMARK02D},
    {"MARK03U", kPictureMARK03U}, {"MARK03D", kPictureMARK03D},
    {"MARK04U", kPictureMARK04U}, {"MARK04D", kPictureMARK04D},
    {"MARK05U", kPictureMARK05U}, {"MARK05D", kPictureMARK05D},
    {"MARK06U", kPictureMARK06U}, {"MARK06D", kPictureMARK06D},
    {"MARK07U", kPictureMARK07U}, {"MARK07D", kPictureMARK07D},
    {"MARK08U", kPictureMARK08U}, {"MARK08D", kPictureMARK08D},
    {"MARK09U", kPictureMARK09U}, {"MARK09D", kPictureMARK09D},
    {"MARK10U", kPictureMARK10U}, {"MARK10D", kPictureMARK10D},
    {"MARK11U", kPictureMARK11U}, {"MARK11D", kPictureMARK11D},
    {"MARK12U", kPictureMARK12U}, {"MARK12D", kPictureMARK12D},
    {"MARK13U", kPictureMARK13U}, {"MARK13D", kPictureMARK13D},
    {"MARK14U", kPictureMARK14U}, {"MARK14D", kPictureMARK14D},
    {"MARK15U", kPictureMARK15U}, {"MARK15D", kPictureMARK15D},
    {"MARK16U", kPictureMARK16U}, {"MARK16D", kPictureMARK16D},
    {"MARK17U", kPictureMARK17U}, {"MARK17D", kPictureMARK17D},
    {"MARK18U", kPictureMARK18U}, {"MARK18D", kPictureMARK18D},
    {"MARK19U", kPictureMARK19U}, {"MARK19D", kPictureMARK19D},
    {"MARK20U", kPictureMARK20U}, {"MARK20D", kPictureMARK20D},
    {"MARK21U", kPictureMARK21U}, {"MARK21D", kPictureMARK21D},
    {"MARK22U", kPictureMARK22U}, {"MARK22D", kPictureMARK22D},
    {"MARK23U", kPictureMARK23U}, {"MARK23D", kPictureMARK23D},
    {"MARK24U", kPictureMARK24U}, {"MARK24D", kPictureMARK24D},
    {"MARK25U", kPictureMARK25U}, {"MARK25D", kPictureMARK25D},
    {"MARK26U", kPictureMARK26U}, {"MARK26D", kPictureMARK26D},
    {"MARK27U", kPictureMARK27U}, {"MARK27D", kPictureMARK27D},
    {"MARK28U", kPictureMARK28U}, {"MARK28D", kPictureMARK28D},
    {"MARK29U", kPictureMARK29U}, {"MARK29D", kPictureMARK29D},
    {"MARK30U", kPictureMARK30U}, {"MARK30D", kPictureMARK30D},
    {"MARK31U", kPictureMARK31U}, {"MARK31D", kPictureMARK31D},
    {"MARK32U", kPictureMARK32U}, {"MARK32D", kPictureMARK32D},
    {"MARK33U", kPictureMARK33U}, {"MARK33D", kPictureMARK33D},
    {"MARK34U", kPictureMARK34U}, {"MARK34D", kPictureMARK34D},
    {"MARK35U", kPictureMARK35U}, {"MARK35D", kPictureMARK35D},
    {"MARK36U", kPictureMARK36U}, {"MARK36D", kPictureMARK36D},
    {"MARK37U", kPictureMARK37U}, {"MARK37D", kPictureMARK37D},
    {"MARK38U", kPictureMARK38U}, {"MARK38D", kPictureMARK38D},
    {"MARK39U", kPictureMARK39U}, {"MARK39D", kPictureMARK39D},
    {"MARK40U", kPictureMARK40U}, {"MARK40D", kPictureMARK40D},
    {"MARK41U", kPictureMARK41U}, {"MARK41D", kPictureMARK41D},
    {"MARK42U", kPictureMARK42U}, {"MARK42D", kPictureMARK42D},
    {"MARK43U", kPictureMARK43U}, {"MARK43D", kPictureMARK43D},
    {"MARK44U", kPictureMARK44U}, {"MARK44D", kPictureMARK44D},
    {"MARK45U", kPictureMARK45U}, {"MARK45D", kPictureMARK45D},
    {"MARK46U", kPictureMARK46U}, {"MARK46D", kPictureMARK46D},
    {"MARK47U", kPictureMARK47U}, {"MARK47D", kPictureMARK47D},
    {"MARK48U", kPictureMARK48U}, {"MARK48D", kPictureMARK48D},
    {"MARK49U", kPictureMARK49U}, {"MARK49D", kPictureMARK49D},
    {"MARK50U", kPictureMARK50U}, {"MARK50D", kPictureMARK50D},
    {"MARK51U", kPictureMARK51U}, {"MARK51D", kPictureMARK51D},
    {"MARK52U", kPictureMARK52U}, {"MARK52D", kPictureMARK52D},
    {"MARK53U", kPictureMARK53U}, {"MARK53D", kPictureMARK53D},
    {"MARK54U", kPictureMARK54U}, {"MARK54D", kPictureMARK54D},
    {"MARK55U", kPictureMARK55U}, {"MARK55D", kPictureMARK55D},
    {"MARK56U", kPictureMARK56U}, {"MARK56D", kPictureMARK56D},
    {"MARK57U", kPictureMARK57U}, {"MARK57D", kPictureMARK57D},
    {"MARK58U", kPictureMARK58U}, {"MARK58D", kPictureMARK58D},
    {"MARK59U", kPictureMARK59U}, {"MARK59D", kPictureMARK59D},
    {"MARK60U", kPictureMARK60U}, {"MARK60D", kPictureMARK60D},
    {"MARK61U", kPictureMARK61U}, {"MARK61D", kPictureMARK61D},
    {"MARK62U", kPictureMARK62U}, {"MARK62D", kPictureMARK62D},
    {"MARK63U", kPictureMARK63U}, {"MARK63D", kPictureMARK63D},
    {"MARK64U", kPictureMARK64U}, {"MARK64D", kPictureMARK64D},
    {"MARK65U", kPictureMARK65U}, {"MARK65D", kPictureMARK65D},
    {"MARK66U", kPictureMARK66U}, {"MARK66D", kPictureMARK66D},
    {"MARK67U", kPictureMARK67U}, {"MARK67D", kPictureMARK67D},
    {"MARK68U", kPictureMARK68U}, {"MARK68D", kPictureMARK68D},
    {"MARK69U", kPictureMARK69U}, {"MARK69D", kPictureMARK69D},
    {"MARK70U", kPictureMARK70U}, {"MARK70D", kPictureMARK70D},
    {"MARK71U", kPictureMARK71U}, {"MARK71D", kPictureMARK71D},
    {"MARK72U", kPictureMARK72U}, {"MARK72D", kPictureMARK72D},
    {"MARK73U", kPictureMARK73U}, {"MARK73D", kPictureMARK73D},
    {"MARK74U", kPictureMARK74U}, {"MARK74D", kPictureMARK74D},
    {"MARK75U", kPictureMARK75U}, {"MARK75D", kPictureMARK75D},
    {"MARK76U", kPictureMARK76U}, {"MARK76D", kPictureMARK76D},
    {"MARK77U", kPictureMARK77U}, {"MARK77D", kPictureMARK77D},
    {"MARK78U", kPictureMARK78U}, {"MARK78D", kPictureMARK78D},
    {"MARK79U", kPictureMARK79U}, {"MARK79D", kPictureMARK79D},
    {"MARK80U", kPictureMARK80U}, {"MARK80D", kPictureMARK80D},
    {"MARK81U", kPictureMARK81U}, {"MARK81D", kPictureMARK81D},
    {"MARK82U", kPictureMARK82U}, {"MARK82D", kPictureMARK82D},
    {"MARK83U", kPictureMARK83U}, {"MARK83D", kPictureMARK83D},
    {"MARK84U", kPictureMARK84U}, {"MARK84D", kPictureMARK84D},
    {"MARK85U", kPictureMARK85U}, {"MARK85D", kPictureMARK85D},
    {"MARK86U", kPictureMARK86U}, {"MARK86D", kPictureMARK86D},
    {"MARK87U", kPictureMARK87U}, {"MARK87D", kPictureMARK87D},
    {"MARK88U", kPictureMARK88U}, {"MARK88D", kPictureMARK88D},
    {"MARK89U", kPictureMARK89U}, {"MARK89D", kPictureMARK89D},
    {"MARK90U", kPictureMARK90U}, {"MARK90D", kPictureMARK90D},
    {"MARK91U", kPictureMARK91U}, {"MARK91D", kPictureMARK91D},
    {"MARK92U", kPictureMARK92U}, {"MARK92D", kPictureMARK92D},
    {"MARK93U", kPictureMARK93U}, {"MARK93D", kPictureMARK93D},
    {"MUJI", kPictureMUJI},
};

}  // namespace

// Takes a string_view, so a caller can pass a literal, a std::string or a part of a longer text
// without a copy, and the text need not be terminated. The name is used only during the call,
// while the returned pointer stays valid for the whole run of the program.
const char* const* PlotMarkPicture(std::string_view name) {
  // Goes through the table from the front and stops at the first match, so a second entry with the
  // same name would never be reached. The comparison covers the full length and respects case:
  // "MARK05", "mark05U" and "MARK05U.xpm" all miss, while "MARK05U" matches. The last entry, MUJI,
  // is found after 189 comparisons, which is also the cost of a name that is not there.
  for (const Picture& p : kPictures)
    if (name == p.name) return p.xpm;
  // An unknown or empty name ends here, as no entry has an empty name. Callers that build the name
  // from a mark number must therefore expect null for a number outside 0 to 93, for example
  // "MARK94U", and test the result before they read the picture from it.
  return nullptr;
}

}  // namespace zev
