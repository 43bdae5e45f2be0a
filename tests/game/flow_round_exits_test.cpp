// Every way out of a round, taken at the moments that matter, must leave saved progress as it
// was and the next round starting as a fresh one would.
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "archery/arrow_controller.hpp"
#include "flow/ui_manager.hpp"
#include "platform/ads.hpp"
#include "platform/camera.hpp"
#include "platform/canvas.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_system.hpp"
#include "state/game_manager.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

enum class Round { Time, Candy };

struct RoundKind {
    const char* enter;  // from the main menu
    float length;       // seconds
};

const RoundKind& kindOf(Round r) {
    static const RoundKind time{"press play\npress Time_GameMode\npress ForTime30\n", 30};
    static const RoundKind candy{"press play\npress Candy_GameMode\npress Level1\n", 20};
    return r == Round::Time ? time : candy;
}

constexpr const char* kSplash = "wait 1.5\n";
// A target below any score: the round ends with it beaten, and the result panel offers
// "forwardbtn".
constexpr const char* kBeatable = "store-float Target_Unit_KeyForTime30 -1\n";
// A short, high shot behind the bubbles: it pops nothing and lands on the floor after about
// two seconds.
constexpr const char* kShot = "pointer-down 175 200\npointer-move 170 190\npointer-up\n";

enum class Moment { MidRound, ArrowInFlight, LastSecond, NearTimerStep };

std::string wait(float seconds) {
    return "wait " + std::to_string(seconds) + "\n";
}

// Brings a round just started to the moment. A way out through the result panel needs the
// round to end first: there the moment is the one the round ends in.
std::string momentScript(Moment m, float length, bool throughTheEnd) {
    switch (m) {
        case Moment::MidRound:
            return wait(length / 2);
        case Moment::ArrowInFlight:
            return throughTheEnd ? wait(length - 0.6f) + kShot : wait(2.5f) + kShot + wait(0.3f);
        case Moment::LastSecond:
            // The last timer step is 0.1 s short of the round's length; the end check a
            // second after it.
            return wait(length - 0.5f);
        case Moment::NearTimerStep:
            // Timer steps fall 0.1 s after each whole second from the start.
            return wait(5.02f);
    }
    return {};
}

enum class Lands { MainMenu, ChallengeList, NewRound, LevelSelection, PausedRound };

struct Exit {
    const char* name;
    Round round;
    const char* prepare;  // store lines written once the game has started
    bool throughTheEnd;   // the way out is a result-panel button
    const char* presses;
    Lands lands;
    Round next;
};

const Exit kExits[] = {
    {"pause_home", Round::Time, "", false, "press pausebtn\npress homebtn\n", Lands::MainMenu,
     Round::Time},
    {"pause_leave", Round::Time, "", false, "press pausebtn\npress pauseleavebtn\n",
     Lands::ChallengeList, Round::Time},
    {"pause_leave_from_candy", Round::Candy, "", false, "press pausebtn\npress pauseleavebtn\n",
     Lands::ChallengeList, Round::Time},
    {"pause_retry", Round::Time, "", false, "press pausebtn\npress retryscenebtn\n",
     Lands::NewRound, Round::Time},
    {"pause_retry_candy", Round::Candy, "", false, "press pausebtn\npress retryscenebtn\n",
     Lands::NewRound, Round::Candy},
    {"settings_home", Round::Time, "", false, "press settingbtn\nwait 0.02\npress settinghomebtn\n",
     Lands::MainMenu, Round::Time},
    {"result_home", Round::Candy, "", true, "press homebtn\n", Lands::MainMenu, Round::Candy},
    {"result_retry", Round::Candy, "", true, "press retryscenebtn\n", Lands::NewRound,
     Round::Candy},
    {"result_selection", Round::Candy, "", true, "press selectionscenebtn\n", Lands::LevelSelection,
     Round::Candy},
    {"result_forward", Round::Time, kBeatable, true, "press forwardbtn\n", Lands::NewRound,
     Round::Time},
    {"store_open_close", Round::Time, "", false, "press storebtn\nwait 1\npress closestorebtn\n",
     Lands::PausedRound, Round::Time},
    {"focus_loss", Round::Time, "", false, "focus lost\nwait 6\nfocus gained\n", Lands::PausedRound,
     Round::Time},
};

void PrintTo(const Exit& e, std::ostream* os) {
    *os << e.name;
}

// What a round shows and holds a few seconds after it starts, leaving out what the seed
// decides.
struct Picture {
    std::map<std::string, std::string> fields;
    bool operator==(const Picture&) const = default;
};

void PrintTo(const Picture& p, std::ostream* os) {
    for (const auto& [k, v] : p.fields) *os << "\n  " << k << " = " << v;
}

using Store = std::map<std::string, std::string>;

class RoundExitTest : public test::SessionTest {
  protected:
    GameObject* find(const std::string& name) {
        GameObject* found = nullptr;
        engine().scene().forEachObject([&](GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    bool shown(const std::string& name) {
        GameObject* o = find(name);
        return o && o->activeInHierarchy();
    }
    int interstitials() { return engine().ads().interstitialRequests(); }

    Store store() {
        Store out;
        for (const StoreEntry& e : engine().settings().entries())
            out[e.key] = e.kind == ValueKind::Int     ? std::to_string(e.intValue)
                         : e.kind == ValueKind::Float ? std::to_string(e.floatValue)
                                                      : e.stringValue;
        return out;
    }

    // Nocked arrows sit on the bow; any other live arrow is flying.
    std::pair<int, int> arrows() {
        auto* controller = object("gameManager").getComponent<ArrowController>();
        int nocked = 0, flying = 0;
        engine().scene().forEachObject([&](GameObject& o) {
            if (o.name() != "arrow" || o.destroyed() || !o.activeInHierarchy()) return;
            (o.parent() == controller->bow.get() ? nocked : flying) += 1;
        });
        return {nocked, flying};
    }

    Picture picture() {
        using U = UI_ManagerFields;
        using A = ArrowControllerFields;
        auto* flow = object("gameManager").getComponent<UI_Manager>();
        const GameManager& gm = GameManager::Instance();
        Picture p;
        auto put = [&](const char* k, const auto& v) {
            std::ostringstream s;
            s << v;
            p.fields[k] = s.str();
        };
        put("score", U::score);
        put("coins", U::no_coins);
        put("mode", U::mode_name.value_or("-") + "/" + U::mode_timer.value_or("-"));
        put("paused", U::gamepause_status);
        put("ended", U::ending_status);
        put("candies", std::to_string(U::candy_count) + " of " +
                           std::to_string(U::totalcandy_count) + ", picked " +
                           std::to_string(U::candyPick_count));
        std::string lists;
        for (std::size_t i = 0; i < gm.CandyName.size(); ++i)
            lists += gm.CandyName[i] + ":" + (i < gm.CandyCount.size() ? gm.CandyCount[i] : "?");
        put("candy lists", lists);
        put("timer fill", flow->timebar->fillAmount());
        put("reload fill", flow->bow_ArrowReady_timebar->fillAmount());
        put("reload frame",
            flow->bow_ArrowReady_timebar->gameObject().parent()->transform().localScale().x);
        const auto [nocked, flying] = arrows();
        // Where they rise is the seed's business, how many there are the spawner's alone.
        int bubbles = 0;
        GameObject& risen = object("Instantiate_Bubbles");
        for (int i = 0; i < risen.childCount(); ++i) bubbles += risen.child(i)->destroyed() ? 0 : 1;
        put("bubbles", bubbles);
        put("arrows nocked", nocked);
        put("arrows flying", flying);
        put("arrow flags", std::to_string(A::arrowSettled) + std::to_string(A::arrowShot) +
                               std::to_string(A::arrowPrepared));
        const Vec3 camera = Camera::main(engine().scene())->transform().position();
        put("camera", std::to_string(camera.x) + "," + std::to_string(camera.y));
        put("pause panel", shown("GamePlay_PausePanel"));
        std::string result = shown("Challenge_EndPanel") ? "shown" : "hidden";
        for (int i = 0; i < object("Challenge_EndPanel").childCount(); ++i)
            result += object("Challenge_EndPanel").child(i)->activeSelf() ? "1" : "0";
        put("result panel", result);
        std::string canvases;
        for (Canvas* c : engine().ui().shownCanvases()) canvases += c->gameObject().name() + " ";
        put("canvases", canvases);
        put("settings open", flow->checksetting_btn);
        for (const char* button : {"pausebtn", "settingbtn"})
            put(button, object(button).getComponent<UiButton>()->interactable());
        return p;
    }

    // A round a new player starts from the main menu, seen three seconds in.
    Picture freshStart(Round r) {
        play(std::string(kSplash) + kindOf(r).enter + "wait 3\n");
        Picture p = picture();
        endSession();
        std::filesystem::remove_all(data_.path());
        std::filesystem::create_directories(data_.path());
        return p;
    }

    void runUntilTheRoundEnds() {
        for (int i = 0; i < 1000 && !shown("Challenge_EndPanel"); ++i) then("wait 0.05\n");
        ASSERT_TRUE(shown("Challenge_EndPanel"));
    }
};

class EveryExitAtEveryMoment : public RoundExitTest,
                               public ::testing::WithParamInterface<std::tuple<Exit, Moment>> {};

TEST_P(EveryExitAtEveryMoment, LeavesProgressAndTheNextRoundAsAFreshStartWould) {
    const auto& [exit, moment] = GetParam();
    const Picture fresh = freshStart(exit.next);
    const RoundKind& kind = kindOf(exit.round);

    play(std::string(kSplash) + exit.prepare + kind.enter +
         momentScript(moment, kind.length, exit.throughTheEnd));
    if (moment == Moment::ArrowInFlight) {
        EXPECT_EQ(arrows().second, 1) << "the shot is in the air";
    }
    if (exit.throughTheEnd) runUntilTheRoundEnds();
    const Store before = store();
    const int adsBefore = interstitials();
    EXPECT_EQ(adsBefore, exit.throughTheEnd ? 2 : 1) << "the mode press, and an end if it came";
    then(exit.presses);

    // A round paused from outside waits behind the pause panel, then plays on when resumed;
    // one whose time was up before the pause ends then.
    bool endedOnResume = false;
    if (exit.lands == Lands::PausedRound) {
        EXPECT_TRUE(shown("GamePlay_PausePanel"));
        EXPECT_TRUE(UI_ManagerFields::gamepause_status);
        EXPECT_FALSE(shown("Challenge_EndPanel"));
        const float fill = object("gameManager").getComponent<UI_Manager>()->timebar->fillAmount();
        then("press pauseresumebtn\nwait 4\n");
        endedOnResume = moment == Moment::LastSecond;
        EXPECT_EQ(shown("Challenge_EndPanel"), endedOnResume);
        if (!endedOnResume) {
            EXPECT_EQ(arrows(), std::make_pair(1, 0)) << "an arrow on the bow, none astray";
            EXPECT_LT(object("gameManager").getComponent<UI_Manager>()->timebar->fillAmount(),
                      fill);
            const Vec3 camera = Camera::main(engine().scene())->transform().position();
            EXPECT_FLOAT_EQ(camera.x, 0);
            EXPECT_FLOAT_EQ(camera.y, 0);
        }
        then(endedOnResume ? "press homebtn\n" : "press pausebtn\npress homebtn\n");
    }

    // Whatever was left must stay left: nothing of it may end, count or show later.
    if (exit.lands != Lands::NewRound) then("wait 3\n");
    switch (exit.lands) {
        case Lands::MainMenu:
        case Lands::PausedRound:
            EXPECT_EQ(engine().ui().shownCanvases().back()->gameObject().name(),
                      "game_mainMenuCanvas");
            then(kindOf(exit.next).enter);
            break;
        case Lands::ChallengeList:
            EXPECT_TRUE(shown("CanvasTimeBased_SubModes"));
            then("press ForTime30\n");
            break;
        case Lands::LevelSelection:
            then("press Level1\n");
            break;
        case Lands::NewRound:
            break;
    }
    then("wait 3\n");

    EXPECT_EQ(picture(), fresh);
    EXPECT_EQ(store(), before);
    const bool menuModePress = exit.lands == Lands::MainMenu || exit.lands == Lands::PausedRound;
    EXPECT_EQ(interstitials(), adsBefore + (endedOnResume ? 1 : 0) + (menuModePress ? 1 : 0));
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Exit, Moment>>& info) {
    static const char* const kMoments[] = {"mid_round", "arrow_in_flight", "last_second",
                                           "near_timer_step"};
    return std::string(std::get<0>(info.param).name) + "_" +
           kMoments[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Exits, EveryExitAtEveryMoment,
    ::testing::Combine(::testing::ValuesIn(kExits),
                       ::testing::Values(Moment::MidRound, Moment::ArrowInFlight,
                                         Moment::LastSecond, Moment::NearTimerStep)),
    caseName);

}  // namespace
}  // namespace qp
