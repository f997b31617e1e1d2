// The merge option panel's window (template 280) over the panel model.
#pragma once

// Registers the panel windows of the files area.
void FilesPanelWindows_Register();
