// screens: plays tours of the game (input scripts, headless, on fresh data at fixed dates) that
// take a picture of every panel in its main states, and lays the pictures out on one contact
// sheet with their names, for people reviewing the look.
//
//   build/<preset>/bin/screens --out sheet.png [--game build/<preset>/bin/lamplight] [--keep DIR]
//                              [--size WxH]
//
// The tours play at 270 x 480 unless --size asks for another window; the sheet shows every
// picture at 270 x 480 whatever the size, and --keep leaves the full-size pictures in DIR/shots.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 270, kH = 480, kLabel = 34, kColumns = 6, kGap = 12;

struct Tour {
    const char* name;
    const char* now;
    bool fresh;          // a first start on an empty data folder
    const char* script;  // "shot NAME" lines become screenshots into the work folder
};

const char* const kCard1 = "tap EndPanel/safe/nodeChooseCard/nodeCards/nodeCard1/btnCard\n";

// Level 1 of a first start: every dialog of a level, the result, home and its dialogs.
const std::string kFirstDay = std::string(R"(wait 0.3
shot FirstLoadingPanel
wait 0.5
shot FirstLoadingPanel end
wait-panel QuizPanel 60
wait 3
shot QuizPanel
answer right
wait 0.6
shot QuizPanel right
wait 3
shot BattlePanel
tap GMPanel/tglGM
wait 0.5
shot GMPanel
tap GMPanel/tglGM
wait 0.5
tap BattlePanel/safe/nodeMain/btnTheWay
wait-panel TheWayPanel 10
wait 1.5
shot TheWayPanel
tap TheWayPanel/safe/sr/lg/item#2
wait 0.4
shot TheWayPanel locked tip
wait 2
tap TheWayPanel/safe/btnBack
wait 1
tap BattlePanel/safe/nodeMain/btnPlay
wait-panel QuizPanel 10
wait 2
answer wrong
wait 0.5
shot QuizPanel wrong
wait-panel RebirthHeartPanel 10
wait 1
shot RebirthHeartPanel
tap RebirthHeartPanel/nodeBg/btnUse
wait 6
shot QuizPanel revived
answer wrong
wait-panel RebirthDiamondPanel 10
wait 1
shot RebirthDiamondPanel
tap RebirthDiamondPanel/nodeBg/btnContinue
wait 0.3
shot CommonFlyItemPanel gems
wait-panel CommonGuidePanel 10
wait 1
shot CommonGuidePanel insight
tap CommonGuidePanel/btnInsight
wait-panel InsightPanel 10
wait 1
shot InsightPanel
tap InsightPanel/nodeMain/btnContinue
wait 2
answer right
wait 3
tap BattlePanel/safe/nodeMain/btnPlay
wait-panel CommonGuidePanel 10
wait 1
shot CommonGuidePanel hint
tap CommonGuidePanel/btnHint
wait 2
shot QuizPanel hint used
answer right
wait 3
shot BattlePanel amen
tap BattlePanel/safe/nodeMain/btnPlay
wait-panel EndPanel 10
wait 2
shot EndPanel box
tap EndPanel/btnCollect
wait 3
shot EndPanel cards
)") + kCard1 + R"(wait 2
shot EndPanel picked
)" + kCard1 + R"(wait 6
shot EndPanel summary
tap EndPanel/safe/nodeTop/btnBack
wait-panel MainPanel 10
wait 3
shot MainPanel
tap MainPanel/safe/nodeTop/btnSetting
wait 1
shot SettingPanel
tap SettingPanel/imgPanel/btnClose
wait 1
tap MainPanel/btnHeart
wait 1
shot HeartPanel
tap HeartPanel/btnClose
wait 1
tap MainPanel/safe/btnPlay
wait 0.25
shot CommonFlyItemPanel coins
wait-panel BattlePanel 10
wait 2
tap BattlePanel/safe/nodeTop/btnBack
wait 1
shot CommonMessagePanel quit
tap CommonMessagePanel/nodeBg/btns/btnL
wait-panel MainPanel 10
wait 2
tap GMPanel/tglGM
wait 0.5
type GMPanel/nodeMain/iptItemNum -99999
tap GMPanel/nodeMain/btnAddItem
type GMPanel/nodeMain/iptItemNum 60
tap GMPanel/nodeMain/btnAddItem
tap GMPanel/tglGM
wait 3
tap MainPanel/safe/btnPlay
wait-panel AdFreeMoneyPanel 10
wait 1
shot MainPanel no coins
quit
)";

// The next day: the gift, a free level lost, then levels 2 and 3 won to level 4's prayer.
const std::string kLevel = R"(wait-panel QuizPanel 10
wait 2
answer right
wait 3
tap BattlePanel/safe/nodeMain/btnPlay
wait-panel QuizPanel 10
wait 2
answer right
wait 3
tap BattlePanel/safe/nodeMain/btnPlay
wait-panel QuizPanel 10
wait 2
answer right
wait 3
tap BattlePanel/safe/nodeMain/btnPlay
wait-panel EndPanel 10
wait 2
tap EndPanel/btnCollect
wait 3
)";
const std::string kSecondDay = std::string(R"(wait-panel DailyRewardPanel 60
wait 2
shot DailyRewardPanel
tap DailyRewardPanel/nodeBoxs/nodeBox2/btnBox2
wait-panel DRReceivePanel 10
wait 3
shot DRReceivePanel
tap DRReceivePanel/btnCollect
wait 4
tap MainPanel/safe/btnPlay
wait-panel BattlePanel 10
wait 2
tap BattlePanel/safe/nodeMain/btnPlay
wait-panel QuizPanel 10
wait 2
answer wrong
wait-panel RebirthHeartPanel 10
wait 1
tap RebirthHeartPanel/nodeBg/btnUse
wait 6
answer wrong
wait-panel RebirthDiamondPanel 10
wait 1
tap RebirthDiamondPanel/nodeBg/btnClose
wait-panel EndPanel 10
wait 2
shot EndPanel lost
tap EndPanel/safe/nodeEnd/nodeBtnFail/btnNext
wait-panel BattlePanel 10
wait 2
tap BattlePanel/safe/nodeMain/btnPlay
)") + kLevel + kCard1 + "wait 2\n" + kCard1 + R"(wait 6
tap EndPanel/safe/nodeEnd/nodeBtnSuccess/btnNext
wait-panel BattlePanel 10
wait 2
tap BattlePanel/safe/nodeMain/btnPlay
)" + kLevel + kCard1 + "wait 2\n" + kCard1 + R"(wait 6
tap EndPanel/safe/nodeEnd/nodeBtnSuccess/btnNext
wait-panel CommonGuidePanel 10
wait 1
shot CommonGuidePanel prayer
tap CommonGuidePanel/btnPray
wait-panel PrayPanel 10
wait 2
shot PrayPanel
tap PrayPanel/safe/nodeCollect/btnPlay
wait-panel QuizPanel 10
wait 2
shot QuizPanel prayer
answer right
wait 1.9
shot QuizPanel prayer gems
wait 4
shot PrayPanel passed
tap PrayPanel/safe/btnBack
wait 1
tap BattlePanel/safe/nodeMain/btnPlay
)" + kLevel + kCard1 + "wait 2\n" + kCard1 + R"(wait 2
shot EndPanel faith
wait-panel RatePanel 15
wait 1
shot RatePanel
tap RatePanel/imgPanel/btnClose
wait 1
tap GMPanel/tglGM
wait 0.5
type GMPanel/nodeMain/iptLv 6
tap GMPanel/nodeMain/btnSetLv
wait 1
tap EndPanel/safe/nodeTop/btnBack
wait-panel MainPanel 10
wait 3
tap MainPanel/safe/btnPlay
wait-panel BattlePanel 10
wait 3
shot BattlePanel rank
tap BattlePanel/safe/btnRank
wait-panel RankPanel 10
wait 1
shot RankPanel
quit
)";

// A later day, with the debug tools: a level from 7 (the x8 card), the tenth level's gift, every
// station open and one's verse card, the last prayer piece and the finished pictures, the
// free-gem offer and the desktop's ad card, the full heart, and the gem revive of a level of six
// questions.
const std::string kGm = "tap GMPanel/tglGM\nwait 0.5\n";
const std::string kQuestionRight = R"(tap BattlePanel/safe/nodeMain/btnPlay
wait-panel QuizPanel 10
wait 2
answer right
wait 3
)";
const std::string kWinNow = R"(tap MainPanel/safe/btnPlay
wait-panel BattlePanel 10
wait 3
tap BattlePanel/safe/btnDebugSuccess
wait-panel EndPanel 10
wait 2
tap EndPanel/btnCollect
wait 3
)" + std::string(kCard1) + "wait 2\n";
const std::string kLaterDay = std::string(R"(wait-panel DailyRewardPanel 60
wait 2
tap DailyRewardPanel/nodeBoxs/nodeBox1/btnBox1
wait-panel DRReceivePanel 10
wait 3
tap DRReceivePanel/btnCollect
wait 4
)") + kGm + R"(type GMPanel/nodeMain/iptLv 7
tap GMPanel/nodeMain/btnSetLv
wait 3
)" + kWinNow + R"(shot EndPanel x8 card
)" + kCard1 + "wait 6\n" + kGm + R"(type GMPanel/nodeMain/iptLv 10
tap GMPanel/nodeMain/btnSetLv
wait 1
tap EndPanel/safe/nodeTop/btnBack
wait-panel MainPanel 10
wait 3
)" + kWinNow + kCard1 + R"(wait-panel DRReceivePanel 15
wait 2.5
shot DRReceivePanel ten levels
tap DRReceivePanel/btnCollect
wait 3
)" + kGm + R"(type GMPanel/nodeMain/iptPrayId 30
tap GMPanel/nodeMain/btnSetPrayId
wait 0.5
)" + kGm + R"(type GMPanel/nodeMain/iptLv 300
tap GMPanel/nodeMain/btnSetLv
wait 1
tap EndPanel/safe/nodeTop/btnBack
wait-panel MainPanel 10
wait 3
tap MainPanel/safe/btnPlay
wait-panel BattlePanel 10
wait 3
tap BattlePanel/safe/nodeMain/btnTheWay
wait-panel TheWayPanel 10
wait 1.5
shot TheWayPanel all open
tap TheWayPanel/safe/sr/lg/item#28
wait-panel TheWaySharePanel 10
wait 1
shot TheWaySharePanel
tap TheWaySharePanel/nodeBg/btnClose
wait 1
tap TheWayPanel/safe/btnBack
wait 1
tap BattlePanel/safe/nodeMain/btnPray
wait-panel PrayPanel 10
wait 2
shot PrayPanel last piece
tap PrayPanel/safe/nodeCollect/btnPlay
wait-panel QuizPanel 10
wait 2
answer right
wait 7
shot PrayPanel finished
tap PrayPanel/safe/btnBack
wait 1
tap BattlePanel/safe/btnFreeDiamond
wait-panel AdFreeMoneyPanel 10
wait 1
shot AdFreeMoneyPanel gems
tap AdFreeMoneyPanel/nodeBg/btnAd
wait 1.5
shot AdCardPanel
wait 6
tap AdCardPanel/safe/btnClose
wait 3
tap BattlePanel/safe/nodeTop/btnBack
wait 1
tap CommonMessagePanel/nodeBg/btns/btnL
wait-panel MainPanel 10
wait 3
)" + kGm + R"(type GMPanel/nodeMain/iptLv 82
tap GMPanel/nodeMain/btnSetLv
wait 0.5
)" + kGm + R"(tap GMPanel/nodeMain/btnRestoreHeart
wait 1
tap MainPanel/btnHeart
wait 1
shot HeartPanel full
tap HeartPanel/btnClose
wait 1
tap MainPanel/safe/btnPlay
wait-panel BattlePanel 10
wait 3
)" + kQuestionRight + kQuestionRight + R"(tap BattlePanel/safe/nodeMain/btnPlay
wait-panel QuizPanel 10
wait 2
answer wrong
wait-panel RebirthHeartPanel 10
wait 1
tap RebirthHeartPanel/nodeBg/btnUse
wait 6
answer wrong
wait-panel RebirthDiamondPanel 10
wait 1
shot RebirthDiamondPanel six stages
quit
)";

struct Shot {
    std::string name, file;
};

// Turns "shot NAME" lines into screenshots numbered in order; the names are kept.
std::string Expand(const std::string& script, const fs::path& dir, std::vector<Shot>& shots) {
    std::string out, line;
    std::istringstream in(script);
    while (std::getline(in, line)) {
        if (line.rfind("shot ", 0) == 0) {
            char number[8];
            std::snprintf(number, sizeof number, "%03zu", shots.size() + 1);
            const std::string file = (dir / (std::string(number) + ".png")).string();
            shots.push_back({line.substr(5), file});
            out += "screenshot " + file + "\n";
        } else {
            out += line + "\n";
        }
    }
    return out;
}

// Plays one tour; false with the reason when the game ended badly. The game says why on its
// standard error ("lamplight: ..."), so both streams are read; without such a line the exit
// code or the signal is the reason.
bool Run(const std::string& game, const std::vector<std::string>& args, std::string& reason) {
    engine::platform::ChildProcess child;
    std::string error;
    std::vector<std::string> argv{game};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!child.Start(game, argv, error, engine::platform::ChildProcess::Output::StdoutAndStderr)) {
        reason = error;
        return false;
    }
    const std::string output = child.ReadRest();
    const int code = child.Wait();
    if (code == 0) return true;
    size_t at = output.rfind("\nlamplight:");
    at = at != std::string::npos ? at + 1 : output.rfind("lamplight:", 0);
    if (at != std::string::npos) {
        reason = output.substr(at, output.find('\n', at) - at);
    } else {
        reason = code < 0 ? "killed by signal " + std::to_string(-code) : "exit code " + std::to_string(code);
        // The last line the game wrote says what it was doing.
        std::string last = output;
        while (!last.empty() && last.back() == '\n') last.pop_back();
        if (const size_t nl = last.rfind('\n'); nl != std::string::npos) last.erase(0, nl + 1);
        if (!last.empty()) reason += " after \"" + last + "\"";
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, game, keep, size = std::to_string(kW) + "x" + std::to_string(kH);
    const fs::path self = fs::absolute(argv[0]);
    game = (self.parent_path() / "lamplight").string();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--out" || a == "--game" || a == "--keep" || a == "--size") && i + 1 < argc) {
            (a == "--out" ? out : a == "--game" ? game : a == "--keep" ? keep : size) = argv[++i];
        } else {
            std::fprintf(stderr, "usage: screens --out SHEET.png [--game LAMPLIGHT] [--keep DIR] [--size WxH]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: screens --out SHEET.png [--game LAMPLIGHT] [--keep DIR] [--size WxH]\n");
        return 2;
    }
    const fs::path work = keep.empty() ? fs::temp_directory_path() / ("lamplight-screens-" + std::to_string(std::random_device{}()))
                                       : fs::path(keep);
    fs::create_directories(work / "shots");
    const fs::path data = work / "data";
    fs::remove_all(data);

    const Tour tours[] = {
        {"the first day", "2026-04-06 09:00:00", true, kFirstDay.c_str()},
        {"the second day", "2026-04-07 12:00:00", false, kSecondDay.c_str()},
        {"a later day", "2026-04-08 10:00:00", false, kLaterDay.c_str()},
    };
    std::vector<Shot> shots;
    bool allRan = true;
    for (const Tour& t : tours) {
        const size_t first = shots.size();
        const fs::path script = work / (std::string(t.name) + ".script");
        std::ofstream(script) << Expand(t.script, work / "shots", shots);
        // A fixed seed: the random loading tip, questions, fly paths and gift boxes are the same
        // in every run, so two sheets differ only where the game changed.
        std::string reason;
        const bool ok = Run(game, {"--headless", "--size", size, "--data-dir", data.string(),
                                   "--now", t.now, "--seed", "1", "--script", script.string()},
                            reason);
        if (!ok) {
            allRan = false;
            std::fprintf(stderr, "screens: %s stopped: %s\n", t.name, reason.c_str());
        }
        std::printf("screens: %s: %zu pictures\n", t.name, shots.size() - first);
    }

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "screens: SDL: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(LAMPLIGHT_SOURCE_DIR "/Assets/App/Font/Quicksand-Bold.ttf", 17);
    std::vector<Shot> taken;
    for (const Shot& s : shots)
        if (fs::exists(s.file)) taken.push_back(s);
    const int rows = std::max<int>(1, (static_cast<int>(taken.size()) + kColumns - 1) / kColumns);
    const int sheetW = kColumns * (kW + kGap) + kGap, sheetH = rows * (kH + kLabel + kGap) + kGap;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0x0E, 0x1F, 0x3D, 0xFF));
    for (size_t i = 0; i < taken.size(); ++i) {
        const int x = kGap + static_cast<int>(i % kColumns) * (kW + kGap);
        const int y = kGap + static_cast<int>(i / kColumns) * (kH + kLabel + kGap);
        SDL_RWops* file = SDL_RWFromFile(taken[i].file.c_str(), "rb");  // a screenshot taken above
        SDL_Surface* pic = file ? IMG_LoadPNG_RW(file) : nullptr;
        if (file) SDL_RWclose(file);
        if (pic) {
            SDL_Rect to{x, y, kW, kH};
            SDL_BlitScaled(pic, nullptr, sheet, &to);
            SDL_FreeSurface(pic);
        }
        if (font) {
            const std::string label = std::to_string(i + 1) + ". " + taken[i].name;
            if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{0xF7, 0xD5, 0x7A, 0xFF})) {
                // A long name is cut at the picture's edge, never into the next one.
                SDL_Rect from{0, 0, std::min(text->w, kW - 8), text->h};
                SDL_Rect to{x + 4, y + kH + 6, from.w, text->h};
                SDL_BlitSurface(text, &from, sheet, &to);
                SDL_FreeSurface(text);
            }
        }
    }
    const bool saved = IMG_SavePNG(sheet, out.c_str()) == 0;
    SDL_FreeSurface(sheet);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    if (keep.empty()) fs::remove_all(work);
    if (!saved) {
        std::fprintf(stderr, "screens: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("screens: %zu pictures on %s\n", taken.size(), out.c_str());
    return allRan ? 0 : 1;
}
