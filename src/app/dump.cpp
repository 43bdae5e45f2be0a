/*
 * Gathers a snapshot of the running game into one JSON object. dumpState begins with the object
 * that screens returns and adds keys to it, so canvases, labels and buttons stand at the top level
 * beside panels, state, world and store. Each helper covers one source: the shown canvases, a
 * named scene object, the static game fields, the moving objects or the saved settings. They copy
 * values out and leave the game as it was.
 */
#include "app/dump.hpp"

#include <functional>
#include <string>

#include "platform/ads.hpp"
#include "platform/canvas.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "state/game_manager.hpp"
#include "state/game_names.hpp"
#include "state/shared_state.hpp"

namespace qp::app {

using nlohmann::json;

namespace {

constexpr float kResting = 0.01f;  // units per second below which an arrow is not flying

// An absent string becomes JSON null, which keeps it apart from one that is present but empty.
json optionalText(const std::optional<std::string>& s) {
    return s ? json(*s) : json(nullptr);
}

// Visits a parent before its children, depth first. An inactive object ends the walk for its whole
// subtree, so testing activeSelf at each step is enough once the root is shown. The path grows on
// the way down: a child "Play" under "Menu" is visited as "Menu/Play", and siblings of the same
// name share one path.
void walkShown(GameObject& object, const std::string& path,
               const std::function<void(GameObject&, const std::string&)>& visit) {
    if (!object.activeSelf()) return;
    visit(object, path);
    for (int i = 0; i < object.childCount(); ++i) {
        GameObject& child = *object.child(i);
        walkShown(child, path + "/" + child.name(), visit);
    }
}

json screens(Engine& engine) {
    json shown = json::array(), labels = json::array(), buttons = json::array();
    for (Canvas* canvas : engine.ui().shownCanvases()) {
        GameObject& root = canvas->gameObject();
        shown.push_back(root.name());
        walkShown(root, root.name(), [&](GameObject& o, const std::string& path) {
            // Two separate tests rather than an else: an object that carries both a text and a
            // button is listed in both arrays under the same path.
            if (auto* text = o.getComponent<UiText>())
                labels.push_back({{"path", path}, {"text", text->text()}});
            if (auto* button = o.getComponent<UiButton>())
                buttons.push_back({{"path", path}, {"interactable", button->interactable()}});
        });
    }
    return {{"canvases", shown}, {"labels", labels}, {"buttons", buttons}};
}

// Searches the scene instead of the shown canvases, so a panel can be reported while it is closed.
// A name that is not found gives the same shape, with active false and no children, and readers
// need no special case.
json panel(Scene& scene, const char* name) {
    json out = {{"active", false}, {"children", json::array()}};
    GameObject* found = nullptr;
    scene.forEachObject([&](GameObject& o) {
        // The walk goes on after a match, so this test is what keeps the first object when several
        // share the name.
        if (!found && o.name() == name) found = &o;
    });
    if (!found) return out;
    out["active"] = found->activeInHierarchy();
    // Each entry is the child's own switch, in child order. It can be true while the panel itself
    // is inactive.
    for (int i = 0; i < found->childCount(); ++i)
        out["children"].push_back(found->child(i)->activeSelf());
    return out;
}

// Values are grouped by the class that holds them because names repeat: no_coins and
// gamepause_status exist in both UI_Manager and bowAndArrow as separate fields.
json sharedState() {
    using U = UI_ManagerFields;
    using A = ArrowControllerFields;
    const GameManager& gm = GameManager::Instance();
    return {
        {"UI_Manager",
         {{"score", U::score},
          {"no_coins", U::no_coins},
          {"time", U::time},
          {"candy_count", U::candy_count},
          {"candyPick_count", U::candyPick_count},
          {"totalcandy_count", U::totalcandy_count},
          {"gamepause_status", U::gamepause_status},
          {"mode_name", optionalText(U::mode_name)},
          {"mode_timer", optionalText(U::mode_timer)},
          {"mode_level", U::mode_level},
          {"total_time", U::total_time},
          {"calculated_time", U::calculated_time},
          {"selected_time", U::selected_time},
          {"instantiate_powerUp", U::instantiate_powerUp},
          {"instantiate_coins", U::instantiate_coins},
          {"LevelSelection_Position_status", U::LevelSelection_Position_status},
          {"ending_status", U::ending_status}}},
        {"ArrowController",
         {{"arrowSettled", A::arrowSettled},
          {"arrowShot", A::arrowShot},
          {"arrowPrepared", A::arrowPrepared},
          {"arrow_RotationController", A::arrow_RotationController},
          {"game", A::game},
          {"arrows", A::arrows}}},
        {"bowAndArrow",
         {{"scale_x", bowAndArrowFields::scale_x},
          {"no_coins", bowAndArrowFields::no_coins},
          {"gamepause_status", bowAndArrowFields::gamepause_status}}},
        {"BubbleSpawner",
         {{"bubbleinstantiate_check", BubbleSpawnerFields::bubbleinstantiate_check}}},
        {"GameManager",
         {{"b_ExitDialogEnable", gm.b_ExitDialogEnable},
          {"Allsound", gm.Allsound},
          {"CandyName", gm.CandyName},
          {"CandyCount", gm.CandyCount}}},
    };
}

json store(Engine& engine) {
    // Starts as an object, so a store without entries is written as {} and not as null.
    json out = json::object();
    for (const StoreEntry& e : engine.settings().entries()) {
        // The kind tells which member of the entry holds its value, and the JSON type follows it:
        // an Int stays an integer and a String stays text.
        switch (e.kind) {
            case ValueKind::Int:
                out[e.key] = e.intValue;
                break;
            case ValueKind::Float:
                out[e.key] = e.floatValue;
                break;
            case ValueKind::String:
                out[e.key] = e.stringValue;
                break;
        }
    }
    return out;
}

// What moves in the round: every arrow (nocked on the bow or flying) and the bubbles.
json world(Engine& engine) {
    json arrows = json::array();
    int bubbles = 0;
    engine.scene().forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (o.name() == "arrow") {
            const Vec3 p = o.transform().position();
            const auto* body = o.getComponent<Rigidbody>();
            // An arrow without a Rigidbody counts as standing still. With velocity (3, 4, 0) the
            // length is 5 and the arrow is flying; with (0.003, 0.004, 0) it is 0.005, under
            // kResting, and it is not.
            const Vec3 v = body ? body->velocity() : Vec3{};
            arrows.push_back({{"x", p.x},
                              {"y", p.y},
                              {"vx", v.x},
                              {"vy", v.y},
                              {"flying", v.length() > kResting}});
        }
        // A bubble needs both the tag and the right parent. The parent is tested before its name
        // is read, since an object at the top of the scene has none.
        if (o.compareTag(names::kBubbleTag) && o.parent() &&
            o.parent()->name() == names::kBubbleParent)
            ++bubbles;
    });
    return {{"arrows", arrows}, {"bubbles", bubbles}};
}

}  // namespace

json dumpState(Engine& engine) {
    // Has to come first: this assignment sets the whole object, and the lines below add to it.
    json out = screens(engine);
    out["panels"] = {{"Challenge_EndPanel", panel(engine.scene(), "Challenge_EndPanel")},
                     {"GamePlay_PausePanel", panel(engine.scene(), "GamePlay_PausePanel")}};
    out["state"] = sharedState();
    out["world"] = world(engine);
    out["store"] = store(engine);
    out["interstitials"] = engine.ads().interstitialRequests();
    out["opened"] = engine.device().openedUris();
    out["frame"] = engine.clock().frameCount;
    const UiButton* focused = engine.ui().focused();
    out["focus"] = focused ? json(focused->gameObject().name()) : json(nullptr);
    return out;
}

}  // namespace qp::app
