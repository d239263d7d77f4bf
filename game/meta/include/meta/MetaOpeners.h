#pragma once
// The home screens' openers, installed at game entry.

namespace meta {

// Installs the openers of this folder's screens: the main screen (with its background), the rank
// dialog, the gift-reward dialog and the rating prompt.
void InstallMetaScreens();

}  // namespace meta
