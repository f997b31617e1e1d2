// One reset of the figure area's process-wide search state: the first-hit
// marks and spare positions of the figure-line and figure-via searches, the
// flash search's first hit, the pin-name position of the work-list display,
// the thermal row of the display areas and the pad-end search's position and
// mark. A newly loaded design calls it, so no mark names a record of the
// design before.
#pragma once

void FigResetMarks();
