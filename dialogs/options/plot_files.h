// The plot dialog's parameter file (.hpp: the values of every setting),
// level file (.hpl: VIA and output levels of every setting, adding settings)
// and pen file (.hpn: the pen table of every setting, checked against the
// base sizes before anything is read).
#pragma once
#include <string>

#include "dialogs/options/plot_param.h"

namespace zev {

class PlotModel;

// Load results.
enum PlotLoadResult : int { kPlotLoaded = 0, kPlotNotOpened = 1, kPlotLoadFailed = -1, kPlotRefused = -2 };

bool PlotSaveParamFile(const PlotParam& p, const std::string& storedPath);
// Reads into settings 1 to the setting count; 'quiet': nothing shown when
// the file cannot be opened.
PlotLoadResult PlotLoadParamFile(PlotParam* p, const std::string& storedPath, bool quiet = false);

bool PlotSaveLevelFile(const PlotParam& p, const std::string& storedPath);
// Reads sections from the first, adding settings through the host (copies
// of the previous one) up to the file's sections, at most 99.
PlotLoadResult PlotLoadLevelFile(PlotModel& host, const std::string& storedPath);

bool PlotSavePenFile(const PlotParam& p, const std::string& storedPath);
// Reads the pen tables of the existing settings; a file whose first section
// has not one line per base size, or whose pens do not suit a size's use,
// gives its notice and changes nothing (kPlotRefused).
PlotLoadResult PlotLoadPenFile(PlotParam* p, const std::string& storedPath);

}  // namespace zev
