#pragma once
// The home screens' openers, installed at game entry.

namespace meta {

// Installs the openers of this folder's screens: the main screen (with its background), the rank
// dialog, the gift-reward dialog, the rating prompt, prayer and The Way; and the tip that follows
// a share.
void InstallMetaScreens();

}  // namespace meta
