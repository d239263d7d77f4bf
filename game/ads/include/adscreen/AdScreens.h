#pragma once
// The ad screens' entry hook, called at game entry: the free-currency offer's opener, the card
// the desktop ad network shows, and the "no ad" tip every failed ad request ends with.

namespace adscreen {

void InstallAdScreens();

}  // namespace adscreen
