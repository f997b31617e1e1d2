// The routing-tool export's output-level panel window, registered with the
// shell.
#pragma once

// Registers the template of panel 27 with its procedure.
void SpectraLevelPanelWindow_Register();
