/*
 * Takes the player from the choice of a mode to a started round. setGameMode keeps the pressed
 * control's name as the mode and opens the level grid or the challenge list; select_Level or
 * setTimeMode then works out the round's length and targets and calls startGamePlay. The names of
 * the scene's objects serve as data here: they give the mode, the level number, a challenge's
 * seconds and the key of its records. The candy targets go into GameManager's two lists, which the
 * round and the on-screen labels read afterwards.
 */
#include <string>

#include "flow/number_text.hpp"
#include "flow/ui_manager.hpp"
#include "input/utility.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/scene.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "state/data_parser.hpp"
#include "state/game_manager.hpp"
#include "state/game_names.hpp"
#include "state/level_file.hpp"
#include "state/prefs_manager.hpp"

namespace qp {

namespace {

// Local x of the whole button group while the second page is in view; the first page has it at 0.
constexpr float kSecondPageShift = -850;
constexpr float kDimmed = 0.5f;
constexpr Vec3 kTargetSlotScale{0.75f, 0.75f, 0};

void setLabel(GameObject* object, std::string text) {
    if (auto* label = object ? object->getComponent<UiText>() : nullptr)
        label->setText(std::move(text));
}

void setAlpha(GameObject* object, float alpha) {
    if (auto* image = object ? object->getComponent<UiImage>() : nullptr)
        image->setColor({1, 1, 1, alpha});
}

void setInteractable(GameObject* object, bool on) {
    if (auto* button = object ? object->getComponent<UiButton>() : nullptr)
        button->setInteractable(on);
}

// A name without a number gives 0. std::stoi throws if the digits do not fit an int, so numbers in
// control names must stay within that range.
int numberIn(NameNumberReader& numberReader, const std::string& name) {
    const std::optional<std::string> digits = numberReader.splitNumber(name);
    return digits ? std::stoi(*digits) : 0;
}

}  // namespace

// The name is kept as the mode before it is compared, so a control with another name still changes
// mode_name, though no screen changes.
void UI_Manager::setGameMode() {
    Utility::ShowAds(gameObject().scene());
    GameObject* c = controlJustPressed();
    if (!c) return;
    if (auto* source = c->getComponent<AudioSource>()) source->play();
    mode_name = c->name();
    if (mode_name == names::kCandyMode) {
        showCanvas(game_ModeSelectionCanvas, false);
        Open_LevelSelection_UI();
    } else if (mode_name == names::kTimeMode) {
        showCanvas(game_ModeSelectionCanvas, false);
        refreshChallengeList();
        showCanvas(game_timeModeCanvas, true);
    }
}

// Whichever way the list is reached, it shows the stage and target the store holds now.
void UI_Manager::refreshChallengeList() {
    for (int i = 0; TimeModes_Bundles && i < TimeModes_Bundles->childCount(); ++i) {
        // Each entry's object name is both its visible title and the key of its records, so
        // renaming the object in the scene would cut it off from its stored progress.
        GameObject& challenge = *TimeModes_Bundles->child(i);
        const std::string& n = challenge.name();
        setLabel(challenge.child(0), n);
        setLabel(challenge.child(1),
                 "challenge state: " + shortestText(PrefsManager::GetChallengeRecord(
                                           n, PrefsManager::ChallengeState_Unit_Key)));
        setLabel(challenge.child(2), "Target : " + shortestText(PrefsManager::GetChallengeRecord(
                                                       n, PrefsManager::Target_Unit_Key)));
    }
}

void UI_Manager::Open_LevelSelection_UI() {
    showCanvas(SpecificCandyBased_SubMode, true);
    if (!Level_buttons) return;
    // At most 30 levels are handled, the same limit refreshLevelButton applies to the button it
    // opens next.
    for (int k = 0; k < Level_buttons->childCount() && k < 30; ++k) refreshLevelButton(k);
}

// A level with a record opens its own button, shows its stars and opens the one after it. With
// records for levels 1 to 3, the calls for k = 0, 1 and 2 open buttons 1 to 4, and later calls
// touch only the first.
void UI_Manager::refreshLevelButton(int k) {
    GameObject& button = *Level_buttons->child(k);
    setLabel(button.child(0), std::to_string(k + 1));
    const std::string mode = mode_name.value_or("");
    // Without a record for k, next stays 0 and the first button is opened, so level 1 can be
    // played even on an empty store.
    int next = 0;
    if (PrefsManager::GetMode_LevelPlayed_Key(mode, k, PrefsManager::LevelCount_Unit_Key) == 1) {
        const float stars =
            PrefsManager::GetMode_LevelPlayed_Key(mode, k, PrefsManager::Star_Unit_Key);
        unlockLevelButton(button);
        if (auto* bar = button.child(1) ? button.child(1)->getComponent<UiImage>() : nullptr)
            bar->setSprite(stars == 0
                               ? "unfill starts"
                               : "Filling_StarBar" + std::to_string(static_cast<int>(stars)));
        next = k + 1;
    }
    // The last level has no successor; child(next) must not be asked for a button past the end.
    if (next >= 30 || next >= Level_buttons->childCount()) return;
    GameObject& nextButton = *Level_buttons->child(next);
    auto* b = nextButton.getComponent<UiButton>();
    if (!(nextButton.activeInHierarchy() && b && b->interactable())) unlockLevelButton(nextButton);
}

// Besides making the button respond, this turns the image on its third child fully transparent.
void UI_Manager::unlockLevelButton(GameObject& button) {
    setInteractable(&button, true);
    setAlpha(button.child(2), 0);
}

// Flips between two pages without looking at which arrow was pressed; only the arrow leading to
// the other page is left enabled. Going from the first page moves the group to x = -850, dims and
// disables the right arrow, and lights the second dot.
void UI_Manager::LevelSelection_UI() {
    Scene& scene = gameObject().scene();
    GameObject* left = scene.find("LevelSelection_left_btn");
    GameObject* right = scene.find("LevelSelection_right_btn");
    GameObject* locator = scene.find("LevelLocator");
    auto dot = [&](int page) {
        GameObject* holder = locator ? locator->child(page) : nullptr;
        return holder ? holder->child(0) : nullptr;
    };
    const bool toSecond = !LevelSelection_Position_status;
    LevelSelection_Position_status = toSecond;
    setInteractable(right, !toSecond);
    setInteractable(left, toSecond);
    if (Level_buttons)
        Level_buttons->transform().setLocalPosition({toSecond ? kSecondPageShift : 0, 0, 0});
    setAlpha(left, toSecond ? 1 : kDimmed);
    setAlpha(right, toSecond ? kDimmed : 1);
    setAlpha(dot(0), toSecond ? 0 : 1);
    setAlpha(dot(1), toSecond ? 1 : 0);
}

void UI_Manager::select_Level() {
    GameObject* c = controlJustPressed();
    if (!c) return;
    // Buttons count from 1 and mode_level from 0, so a button whose name holds 7 selects level 6.
    mode_level = numberIn(numberReader, c->name()) - 1;
    // This is written when the level is picked, before the round is played.
    PrefsManager::SetMode_LevelPlayed_Key(mode_name.value_or(""), mode_level);
    showCanvas(SpecificCandyBased_SubMode, false);
    // Must come before startGamePlay, which divides by the selected_time set here.
    TargetBased_Initializer();
    startGamePlay();
}

// Loads the current level's candies and time. The level data alternates count and name: 3, apple,
// 2, pear gives the counts 3 and 2, the names apple and pear, and a total of 5. Both GameManager
// lists must be empty on entry, because the fields are appended to them.
void UI_Manager::TargetBased_Initializer() {
    auto* parser = gameObject().getComponent<DataParser>();
    const std::vector<std::string> fields =
        parser ? parser->GetLevelData(mode_level) : std::vector<std::string>{};
    candyPick_count = 0;
    candy_count = 0;
    GameManager& gm = GameManager::Instance();
    for (std::size_t i = 0; i < fields.size(); ++i)
        (i % 2 == 0 ? gm.CandyCount : gm.CandyName).push_back(fields[i]);
    selected_time = PrefsManager::GetMode_LevelPlayed_Key(mode_name.value_or(""), mode_level,
                                                          PrefsManager::Time_Unit_Key);
    // Stopping at the shorter list drops a last count that has no name after it.
    for (std::size_t i = 0; i < gm.CandyName.size() && i < gm.CandyCount.size(); ++i) {
        GameObject* slot = Specific_Target ? Specific_Target->child(static_cast<int>(i)) : nullptr;
        if (!slot) {
            log::error("level {} asks for more candies than there are target slots",
                       mode_level + 1);
            // Candies beyond the last slot are neither shown nor added to the total.
            break;
        }
        slot->setName(gm.CandyName[i]);
        if (auto* image = slot->getComponent<UiImage>()) image->setSprite(gm.CandyName[i]);
        setLabel(slot->child(0), gm.CandyCount[i]);
        slot->transform().setLocalScale(kTargetSlotScale);
        // A count that cannot be parsed adds nothing to the total, though its text still appears
        // in the slot.
        candy_count += parseCount(gm.CandyCount[i]).value_or(0);
    }
    // A copy that stays fixed for the round: Game_End zeroes candy_count but needs the full total
    // for the stars.
    totalcandy_count = candy_count;
}

// A challenge has no candy list: the hidden slots lose what a candy round left in them, so a
// challenge starts the same whatever was played before it.
void UI_Manager::emptyTargetSlots() {
    for (int i = 0; Specific_Target && i < Specific_Target->childCount(); ++i) {
        GameObject& slot = *Specific_Target->child(i);
        slot.setName("slot" + std::to_string(i + 1));
        if (auto* image = slot.getComponent<UiImage>()) image->setSprite("target_slot");
        setLabel(slot.child(0), "");
    }
}

// The list can be reached from a candy round's pause panel: the round it starts is a
// challenge all the same, counted and settled as one.
void UI_Manager::setTimeMode() {
    GameObject* c = controlJustPressed();
    if (!c) return;
    mode_name = names::kTimeMode;
    candy_count = 0;
    candyPick_count = 0;
    totalcandy_count = 0;
    // The control's name is used twice: whole, as the key settleChallenge looks the target up by,
    // and through its number, as the length of the round in seconds.
    mode_timer = c->name();
    selected_time = static_cast<float>(numberIn(numberReader, c->name()));
    showCanvas(game_timeModeCanvas, false);
    emptyTargetSlots();
    startGamePlay();
}

// The canvas to leave comes in as the argument, not from the pressed control. Both the level
// screen and the challenge list lead back to the mode choice, and an unknown name does nothing.
void UI_Manager::BackScene(GameObject* obj) {
    if (!obj) return;
    const std::string& name = obj->name();
    if (name == "CanvasGameModes") {
        showCanvas(game_ModeSelectionCanvas, false);
        showCanvas(game_mainMenuCanvas, true);
    } else if (name == "SpecificCandyBased_SubMode") {
        showCanvas(SpecificCandyBased_SubMode, false);
        showCanvas(game_ModeSelectionCanvas, true);
    } else if (name == "CanvasTimeBased_SubModes") {
        showCanvas(game_timeModeCanvas, false);
        showCanvas(game_ModeSelectionCanvas, true);
    }
}

}  // namespace qp
