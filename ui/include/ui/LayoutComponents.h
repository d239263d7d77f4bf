#pragma once
// Registers the layout readers of the UI framework's own components (custom visuals, touch
// helpers), so layouts can place them with their settings. Safe to call more than once.
namespace ui {
void RegisterLayoutComponents();
}
