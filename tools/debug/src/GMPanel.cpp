/*
 * Connects the debug panel's controls to the player's data and answers through short tips.
 * GetUIAndRes finds the controls, OnCreate gives them their starting state and handlers and joins
 * the per-frame update, and OnDestroy leaves it again. The handlers that read a field parse it
 * with ParseWholeNumber, check a range where there is one, and only then write to the bag, the
 * role or the settings. Done closes the cheat area after the cheats that ask for it. Whether
 * nodeMain is active in the scene also decides if RefreshMemory does any work.
 */
#include "debug/GMPanel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <thread>

#include "analytics/TDAMgr.h"
#include "cfg/Tables.h"
#include "common/AppUtil.h"
#include "content/CfgMgr.h"
#include "debug/MemoryStats.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/SettingsStore.h"
#include "frame/UpdateMgr.h"
#include "meta/DailyRewardPanel.h"
#include "player/AppUtil.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/QuizDebug.h"
#include "ui/BindingCheck.h"
#include "ui/UIMgr.h"

namespace debug {
namespace {

using common::AppUtil;

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

template <class Row>
bool PoolHoldsRight(const Row& row) {
    // The right answer is folded once, outside the search, and each option is folded as it is
    // compared, so "Cat" matches "cat". An empty pool finds nothing and counts as faulty.
    const std::string right = Lower(row.Right);
    return std::any_of(row.Pool.begin(), row.Pool.end(), [&](const std::string& o) { return Lower(o) == right; });
}

// Divides by 1024 * 1024 and keeps one decimal: 1572864 bytes become "1.5".
std::string Mb(std::size_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(bytes) / 1048576.0);
    return buf;
}

}  // namespace

std::optional<int> GMPanel::ParseWholeNumber(const std::string& text) {
    size_t b = text.find_first_not_of(" \t");
    size_t e = text.find_last_not_of(" \t");
    // Text that is empty or only blanks makes both searches return npos, so it must leave here,
    // before the positions are turned into pointers.
    if (b == std::string::npos) return std::nullopt;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over by hand:
    // " +12 " gives 12.
    if (*first == '+') ++first;
    int value = 0;
    auto [p, ec] = std::from_chars(first, last, value);
    // The error code catches text without digits and values too large for int, such as 3000000000.
    // The end check catches leftovers: "12a" parses as 12 but stops before the "a".
    if (ec != std::errc() || p != last) return std::nullopt;
    return value;
}

std::string GMPanel::MemoryText() {
    const MemoryStats m = MemoryStats::Read();
    return "Total: " + Mb(m.residentBytes) + " MB\n" + "Texture: " + Mb(m.textureBytes) + " MB\n" + "GC: " + Mb(m.heapBytes) +
           " MB";
}

bool GMPanel::CheckQuestions() {
    const cfg::Tables& tables = content::CfgMgr::Tables();
    bool quizFaulty = false;
    for (const auto& q : tables.TbQuestionConfig().DataList()) {
        if (PoolHoldsRight(q)) continue;
        engine::Log::Error("question " + std::to_string(q.Id) + " have error");
        quizFaulty = true;
        // Leaves only this loop and shows no tip yet, so the prayer pieces are still walked and
        // one tip covers both walks.
        break;
    }
    for (const auto& q : tables.TbPrayQuestion().DataList()) {
        if (PoolHoldsRight(q)) continue;
        engine::Log::Error("pray question " + std::to_string(q.Id) + " have error");
        AppUtil::ShowTip("have error");
        return false;
    }
    AppUtil::ShowTip(quizFaulty ? "have error" : "no problem");
    return !quizFaulty;
}

// Fills the pointers that OnCreate and the handlers use, so it has to run before OnCreate. Those
// users test a pointer before following it.
void GMPanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    tglShowGM = GetUI<ui::UIToggle>("tglShowGM");
    tglGM = GetUI<ui::UIToggle>("tglGM");
    nodeMain = GetUI<ui::UINode>("nodeMain");
    btnDailyReward = GetUI<ui::UIButton>("btnDailyReward");
    dpItem = GetUI<ui::UIDropdown>("dpItem");
    iptItemNum = GetUI<ui::UIInputField>("iptItemNum");
    btnAddItem = GetUI<ui::UIButton>("btnAddItem");
    btnRestoreHeart = GetUI<ui::UIButton>("btnRestoreHeart");
    iptLv = GetUI<ui::UIInputField>("iptLv");
    btnSetLv = GetUI<ui::UIButton>("btnSetLv");
    iptPrayId = GetUI<ui::UIInputField>("iptPrayId");
    btnSetPrayId = GetUI<ui::UIButton>("btnSetPrayId");
    btnCheckQuestion = GetUI<ui::UIButton>("btnCheckQuestion");
    btnSleepTest = GetUI<ui::UIButton>("btnSleepTest");
    btnCrashTest = GetUI<ui::UIButton>("btnCrashTest");
    iptABTestValue = GetUI<ui::UIInputField>("iptABTestValue");
    btnSetABTestValue = GetUI<ui::UIButton>("btnSetABTestValue");
    txtMemory = GetUI<ui::UIText>("txtMemory");
}

void GMPanel::OnCreate() {
    if (tglShowGM) {
        tglShowGM->SetIsOn(true, true);
        tglShowGM->SetOnValueChanged([this](bool on) { OnShowGM(on); });
    }
    // The handler was attached after the toggle got its starting value, so the matching state is
    // applied by this direct call.
    OnShowGM(true);
    if (tglGM) {
        tglGM->SetIsOn(false, true);
        tglGM->SetOnValueChanged([this](bool on) {
            if (nodeMain) nodeMain->SetActive(on);
            // Fills the text at once instead of at the next update. It must follow SetActive,
            // because RefreshMemory returns while the area is inactive.
            if (on) RefreshMemory();
        });
    }
    if (nodeMain) nodeMain->Hide();
    // The order of the options matters: OnAddItem reads index 1 as Diamond and anything else as
    // Gold.
    if (dpItem) dpItem->SetOptions({"Gold", "Diamond"}).SetValue(0);

    if (btnDailyReward) btnDailyReward->SetOnClick([this] {
        ui::UIMgr::CreatePanel<meta::DailyRewardPanel>();
        Done(true);
    });
    if (btnAddItem) btnAddItem->SetOnClick([this] { OnAddItem(); });
    if (btnRestoreHeart) btnRestoreHeart->SetOnClick([this] { OnRestoreHeart(); });
    if (btnSetLv) btnSetLv->SetOnClick([this] { OnSetLv(); });
    if (btnSetPrayId) btnSetPrayId->SetOnClick([this] { OnSetPrayId(); });
    if (btnSetABTestValue) btnSetABTestValue->SetOnClick([this] { OnSetABTestValue(); });
    if (btnCheckQuestion) btnCheckQuestion->SetOnClick([] { CheckQuestions(); });
    // Sleeps on the thread that delivers the click, so that thread does nothing else for kStallMs,
    // 15 seconds. The two log lines mark the ends of the stall.
    if (btnSleepTest) btnSleepTest->SetOnClick([] {
        engine::Log::Info("start sleep");
        std::this_thread::sleep_for(std::chrono::milliseconds(kStallMs));
        engine::Log::Info("end sleep");
    });
    if (btnCrashTest) btnCrashTest->SetOnClick([] { engine::Log::Info("触发堆栈溢出..."); });

    frame::UpdateMgr::AddUpdate({this, &GMPanel::OnUpdate});
    listening_ = true;
}

void GMPanel::OnDestroy() {
    // Must name the same object and method as AddUpdate did, since the registration holds a raw
    // pointer to this panel. The flag skips the removal when OnCreate never registered.
    if (listening_) frame::UpdateMgr::RemoveUpdate({this, &GMPanel::OnUpdate});
    listening_ = false;
}

void GMPanel::OnUpdate(const frame::UpdateMgr::UpdateData&) { RefreshMemory(); }

void GMPanel::RefreshMemory() {
    // Read only while someone can see it: the read-out sits in the cheat area.
    if (!txtMemory || !nodeMain || !nodeMain->gameObject() || !nodeMain->gameObject()->ActiveInHierarchy()) return;
    txtMemory->SetText(MemoryText());
}

// Switching off also clears the cheat toggle and hides its area, so the next switch-on starts with
// the cheats closed.
void GMPanel::OnShowGM(bool on) {
    quiz::QuizDebug::SetShowAnswer(on);
    if (tglGM) {
        tglGM->SetActive(on);
        if (!on) tglGM->SetIsOn(false, true);
    }
    if (!on && nodeMain) nodeMain->Hide();
}

void GMPanel::Done(bool closeCheats) {
    if (!closeCheats || !tglGM) return;
    tglGM->SetIsOn(false, true);
    // Hides the area directly rather than leaving it to the toggle's handler.
    if (nodeMain) nodeMain->Hide();
}

// Takes any int, negative ones included, and passes it to the bag as the change. Done is not
// called, so the area stays open for another entry.
void GMPanel::OnAddItem() {
    auto n = iptItemNum ? ParseWholeNumber(iptItemNum->GetText()) : std::nullopt;
    if (!n) {
        AppUtil::ShowTip("error number");
        return;
    }
    const int id = dpItem && dpItem->GetValue() == 1 ? static_cast<int>(::AppUtil::ItemId::Diamond)
                                                     : static_cast<int>(::AppUtil::ItemId::Gold);
    Bag::Instance().Change(id, *n);
    AppUtil::ShowTip("success");
}

void GMPanel::OnRestoreHeart() {
    Role& role = Role::Instance();
    // Moves the last use of a heart back by the whole restore time, so the wait counts as over
    // now. The broadcast then tells the listeners of HeartChangeData.
    role.SetData("LastUseHeartTime",
                 frame::ToFileTicks(engine::Context::Current().GetClock().Now() - std::chrono::seconds(::AppUtil::HeartRestoreTime)));
    role.eventCenter.Broadcast(Role::HeartChangeData{});
    AppUtil::ShowTip("success");
    Done(true);
}

void GMPanel::OnSetLv() {
    // Only a level the level table has: past it a level would play with another's row.
    const int rows = static_cast<int>(content::CfgMgr::Tables().TbLevelConfig().DataList().size());
    auto n = iptLv ? ParseWholeNumber(iptLv->GetText()) : std::nullopt;
    // The null test comes first, so *n is read only when there is a number. With 50 rows, 50
    // passes and 51 is refused; an empty table refuses every entry.
    if (!n || *n < 1 || *n > rows) {
        AppUtil::ShowTip("error number");
        return;
    }
    Role::Instance().SetCurLv(*n);
    AppUtil::ShowTip("success");
    Done(true);
}

void GMPanel::OnSetPrayId() {
    const int rows = static_cast<int>(content::CfgMgr::Tables().TbPrayQuestion().DataList().size());
    auto n = iptPrayId ? ParseWholeNumber(iptPrayId->GetText()) : std::nullopt;
    if (!n || *n < 1 || *n > rows) {
        AppUtil::ShowTip("error number");
        return;
    }
    Role::Instance().SetPrayId(*n);
    AppUtil::ShowTip("success");
    Done(true);
}

// Text that is no number and a number outside 0 to 100 get different tips; both ends of the range
// are allowed. The value goes under kABTestKey, not under TestMgr::kRandomKey, so the answers of
// TestMgr::Test do not move with it.
void GMPanel::OnSetABTestValue() {
    auto n = iptABTestValue ? ParseWholeNumber(iptABTestValue->GetText()) : std::nullopt;
    if (!n) {
        AppUtil::ShowTip("error number");
        return;
    }
    if (*n < 0 || *n > 100) {
        AppUtil::ShowTip("error number, range 0-100");
        return;
    }
    engine::SettingsStore::SetInt(kABTestKey, *n);
    TDAMgr::UserSet({{"ABtest", *n}});
    AppUtil::ShowTip("success");
    Done(true);
}

LAMPLIGHT_CHECK_BINDINGS(GMPanel);

}  // namespace debug
