#pragma once
// Command line of the game.
#include <cstdint>
#include <optional>
#include <string>

#include "ads/SimulatedAdNetwork.h"
#include "engine/App.h"
#include "engine/Clock.h"
#include "frame/GameManager.h"

namespace app {

struct Options {
    engine::AppOptions app;
    frame::GameManager::Settings game;
    std::string dataDir;
    std::string now;  // "YYYY-MM-DD HH:MM:SS", local time
    std::optional<engine::Clock::TimePoint> nowMoment;  // --now, checked
    std::string preview;  // a layout shown alone instead of the game
    std::string script;  // an input script that drives the UI (ui/UIScript.h)
    bool help = false;
    int downloadBanner = 0;  // > 0: fetch and unpack that banner archive, then exit
    std::string contentUrl;  // replaces the build's content server address
    std::string analyticsUrl;  // replaces the build's analytics collector address
    std::string audioOut;  // headless: the mixed sound of the run is written to this WAV file
    bool reminders = false;  // print the reminder schedule and exit
    int autoplay = 0;            // > 0: play that many levels by taps, then exit (app/Autoplay.h)
    std::uint32_t seed = 1;      // the autoplay's and the game's random source
    bool seedGiven = false;      // --seed: the game's random source starts from it even without --autoplay
    double accuracy = 0.8;       // the autoplay's chance of a right answer
    std::optional<ads::SimMode> ads;  // how the desktop ad network behaves this run
};

// Parses argv; on a bad argument returns nullopt with the reason in error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();
// The data folder exists as a folder afterwards (made when missing); false with the reason when it
// is something else or cannot be made.
bool PrepareDataDir(const std::string& dir, std::string& error);

}  // namespace app
