#pragma once

// Registers the program's compiled-in resources (bitmaps, icons, menus, dialog
// templates under ":/veltrane"); safe to call any number of times.
void RegisterVeltraneResources();
