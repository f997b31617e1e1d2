// The level designation panels' windows, registered with the shell.
#pragma once

// Registers the templates of panels 72 and 73 with their procedure.
void LevelDesignPanelWindows_Register();
