/*
 * Turns the command line into an Options value and makes sure the data folder exists. ParseOptions
 * walks argv once, checking each value as it is read and stopping at the first bad one, then
 * settles the settings that depend on several flags, so the order of flags does not matter for
 * those. Failures come back as text in error; nothing is printed here.
 */
#include "Options.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

// The text is kept by hand beside ParseOptions, so a new flag has to be added in both places.
const char* Usage() {
    return "usage: lamplight [--headless] [--frames N] [--fixed-dt S] [--screenshot FILE]\n"
           "                 [--data-dir DIR] [--env Develop|Beta|PreRelease|Release]\n"
           "                 [--now \"YYYY-MM-DD HH:MM:SS\"] [--editor] [--size WxH]\n"
           "                 [--preview LAYOUT] [--script FILE] [--analytics-url URL]\n"
           "                 [--audio-out FILE.wav] [--seed S] [--autoplay N [--accuracy P]]\n"
           "                 [--ads fill|nofill|fail|slow|skip] [--draw-every N]\n"
           "       lamplight --reminders [--now \"YYYY-MM-DD HH:MM:SS\"] [--data-dir DIR]\n"
           "       lamplight --download-banner K [--content-url URL] [--data-dir DIR]\n";
}

// Looks before it creates, so that a plain file in the way gets its own message. Missing parent
// folders are made too.
bool PrepareDataDir(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(dir, ec);
    if (fs::is_directory(status)) return true;
    if (fs::exists(status)) {
        error = dir + ": not a folder";
        return false;
    }
    // The status call may have left a "not found" code in ec, which must not be taken for a
    // failure of the creation.
    ec.clear();
    fs::create_directories(dir, ec);
    // The folder is looked up again, so success rests on what is on disk and not on the error code
    // alone. The system's reason is added to the message only when there is one.
    if (ec || !fs::is_directory(fs::status(dir, ec))) {
        error = dir + ": cannot create the folder" + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    return true;
}

// A flag given twice keeps its last value. When nullopt is returned, the options read so far are
// dropped with it.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    // Tells a step the user chose from the default one, so that the headless default after the
    // loop does not overwrite it.
    bool fixedDtGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A value is never the next flag: "--data-dir --headless" lacks its folder.
        auto value = [&](const char* what) -> const char* {
            // Only a double dash marks a flag, so "--frames -5" does get "-5" as its value and is
            // refused by the range check below instead.
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
                error = arg + " needs " + what;
                return nullptr;
            }
            // Moves i onto the value, so the loop's own increment then steps past it to the next
            // flag.
            return argv[++i];
        };
        if (arg == "--headless") {
            o.app.headless = true;
        } else if (arg == "--editor") {
            o.game.editor = true;
            o.game.resMode = 0;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad argument after --help still makes the whole call fail.
            o.help = true;
        } else if (arg == "--frames") {
            const char* v = value("a number of frames");
            if (!v) return std::nullopt;
            auto [p, ec] = std::from_chars(v, v + std::strlen(v), o.app.frames);
            // The whole text must be a number: "60x" parses as 60 but leaves p on the "x", and an
            // empty or overflowing value sets ec.
            if (ec != std::errc() || *p || o.app.frames < 0) {
                error = std::string("--frames: not a frame count: ") + v;
                return std::nullopt;
            }
        } else if (arg == "--fixed-dt") {
            const char* v = value("seconds");
            if (!v) return std::nullopt;
            char* end = nullptr;
            o.app.fixedDt = std::strtod(v, &end);
            // The range test is written as a negated "inside" so that NaN, for which both
            // comparisons are false, is refused too. An empty value reads as 0 and falls out of
            // the range as well.
            if (!end || *end || !(o.app.fixedDt > 0 && o.app.fixedDt <= 1)) {
                error = std::string("--fixed-dt: seconds between 0 and 1 expected: ") + v;
                return std::nullopt;
            }
            fixedDtGiven = true;
        } else if (arg == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return std::nullopt;
            o.app.screenshot = v;
        } else if (arg == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = v;
        } else if (arg == "--env") {
            const char* v = value("Develop, Beta, PreRelease or Release");
            if (!v) return std::nullopt;
            if (!frame::BaseUtil::ParseEnvironment(v, o.game.env)) {
                error = std::string("--env: unknown environment: ") + v;
                return std::nullopt;
            }
        } else if (arg == "--now") {
            const char* v = value("\"YYYY-MM-DD HH:MM:SS\"");
            if (!v) return std::nullopt;
            o.now = v;
            std::string why;
            // Parsed here so that a bad date stops the start with a reason; the text and the
            // parsed moment are both kept.
            o.nowMoment = engine::Clock::ParseLocal(o.now, &why);
            if (!o.nowMoment) {
                error = "--now: " + why + ": \"" + o.now + "\"";
                return std::nullopt;
            }
        } else if (arg == "--preview") {
            const char* v = value("a layout path (\"Assets/…/X.prefab\")");
            if (!v) return std::nullopt;
            o.preview = v;
        } else if (arg == "--download-banner") {
            const char* v = value("an archive number");
            if (!v) return std::nullopt;
            auto [p, ec] = std::from_chars(v, v + std::strlen(v), o.downloadBanner);
            // 0 is the field's default and means no download, so archive numbers start at 1.
            if (ec != std::errc() || *p || o.downloadBanner < 1) {
                error = std::string("--download-banner: an archive number from 1 expected: ") + v;
                return std::nullopt;
            }
        } else if (arg == "--content-url") {
            const char* v = value("an address");
            if (!v) return std::nullopt;
            o.contentUrl = v;
            // rfind with position 0 can match only at the start, which makes it a prefix test. It
            // is case sensitive, and only the scheme is compared.
            if (o.contentUrl.rfind("http://", 0) != 0 && o.contentUrl.rfind("https://", 0) != 0 &&
                o.contentUrl.rfind("file://", 0) != 0) {
                error = "--content-url: an http://, https:// or file:// address expected: " + o.contentUrl;
                return std::nullopt;
            }
        } else if (arg == "--analytics-url") {
            const char* v = value("an address");
            if (!v) return std::nullopt;
            o.analyticsUrl = v;
            if (o.analyticsUrl.rfind("http://", 0) != 0 && o.analyticsUrl.rfind("https://", 0) != 0) {
                error = "--analytics-url: an http:// or https:// address expected: " + o.analyticsUrl;
                return std::nullopt;
            }
        } else if (arg == "--ads") {
            const char* v = value("an ad mode");
            if (!v) return std::nullopt;
            o.ads = ads::ParseSimMode(v);
            if (!o.ads) {
                error = std::string("--ads: fill, nofill, fail, slow or skip expected: ") + v;
                return std::nullopt;
            }
        } else if (arg == "--script") {
            const char* v = value("a script file");
            if (!v) return std::nullopt;
            o.script = v;
        } else if (arg == "--audio-out") {
            const char* v = value("a WAV file name");
            if (!v) return std::nullopt;
            o.audioOut = v;
            // Set as if --headless had been given, so the headless defaults for the time step and
            // the frame count below apply to this run too.
            o.app.headless = true;  // the output follows the virtual clock
        } else if (arg == "--autoplay") {
            const char* v = value("a number of levels");
            if (!v) return std::nullopt;
            auto [p, ec] = std::from_chars(v, v + std::strlen(v), o.autoplay);
            if (ec != std::errc() || *p || o.autoplay < 1) {
                error = std::string("--autoplay: a number of levels from 1 expected: ") + v;
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            const char* v = value("a number");
            if (!v) return std::nullopt;
            // The target is an unsigned 32-bit number: from_chars takes no minus sign for it, and
            // 4294967296 is already out of range.
            auto [p, ec] = std::from_chars(v, v + std::strlen(v), o.seed);
            if (ec != std::errc() || *p) {
                error = std::string("--seed: a whole number from 0 expected: ") + v;
                return std::nullopt;
            }
            // Since the seed defaults to 1, the value alone cannot tell "--seed 1" from no flag.
            o.seedGiven = true;
        } else if (arg == "--draw-every") {
            const char* v = value("a number of frames");
            if (!v) return std::nullopt;
            auto [p, ec] = std::from_chars(v, v + std::strlen(v), o.app.drawEvery);
            if (ec != std::errc() || *p || o.app.drawEvery < 1) {
                error = std::string("--draw-every: a number of frames from 1 expected: ") + v;
                return std::nullopt;
            }
        } else if (arg == "--accuracy") {
            const char* v = value("a probability");
            if (!v) return std::nullopt;
            char* end = nullptr;
            o.accuracy = std::strtod(v, &end);
            // Both ends are allowed, and the negated test refuses NaN as it does for --fixed-dt.
            if (!end || *end || !(o.accuracy >= 0 && o.accuracy <= 1)) {
                error = std::string("--accuracy: a probability from 0 to 1 expected: ") + v;
                return std::nullopt;
            }
        } else if (arg == "--reminders") {
            o.reminders = true;
        } else if (arg == "--size") {
            const char* v = value("WxH");
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c catches trailing text: "640x480" fills two fields and passes,
            // "640x480p" fills three and "640" only one, so both are refused. Each side must lie
            // in 64 to 8192.
            if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = std::string("--size: WxH expected: ") + v;
                return std::nullopt;
            }
            o.app.width = w;
            o.app.height = h;
        } else {
            // A stray value ends up here too: in "--headless 5" the flag takes no value, so "5" is
            // reported as unknown.
            error = "unknown argument: " + arg;
            return std::nullopt;
        }
    }
    // A banner prefetch runs headless on real time until the archive is in or has failed.
    if (o.downloadBanner > 0) {
        // These override --frames and --fixed-dt wherever they stood on the line. Returning here
        // also skips the headless defaults below, which would put back the 1/60 step and, as
        // frames is negative, cut the run to one frame.
        o.app.headless = true;
        o.app.frames = -1;
        o.app.fixedDt = 0;
        return o;
    }
    // Headless runs are reproducible: a virtual 60 Hz clock unless told otherwise.
    if (o.app.headless && !fixedDtGiven) o.app.fixedDt = 1.0 / 60.0;
    // A script or an autoplay ends the run itself.
    if (o.app.headless && o.app.frames < 0 && o.script.empty() && o.autoplay == 0) o.app.frames = 1;
    // For example, with frames still negative, "--headless" alone leaves with a step of 1/60 and
    // one frame, while adding "--script FILE" keeps the negative count so that the script can run
    // to its end.
    return o;
}

}  // namespace app
