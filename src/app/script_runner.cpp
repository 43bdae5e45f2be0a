/*
 * Plays parsed actions against a game session. run() writes the opening store lines, starts the
 * session and passes the rest to runMore(), which performs them in order and stops at the first
 * failure. Input is scheduled for the next frame and frames are then stepped, so it has been
 * played before the following action begins. Failures travel upwards as text, with an empty string
 * for success, and runMore() puts the script's line number in front.
 */
#include "app/script_runner.hpp"

#include <fstream>

#include "app/dump.hpp"
#include "app/game_session.hpp"
#include "platform/device.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_system.hpp"

namespace qp::app {

namespace {

using Kind = ScriptAction::Kind;

std::string writeDump(Engine& engine, const std::filesystem::path& file) {
    // The result of making the folders is not looked at: if that failed, opening the file fails as
    // well and is reported below. An existing dump of the same name is overwritten.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file);
    if (!out) return "cannot write the dump to " + file.string();
    // Store text is whatever the file held, valid UTF-8 or not.
    out << dumpState(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return {};
}

}  // namespace

// Members are initialised in the order the class declares them, so `driver_` must stay declared
// before `input_`, which is built on it.
ScriptRunner::ScriptRunner(GameSession& session, ScreenshotWriter screenshot)
    : session_(session),
      screenshot_(std::move(screenshot)),
      driver_(session.engine()),
      input_(driver_) {}

std::string ScriptRunner::run(const Script& script) {
    // These writes have to come before start(), or the scene would begin without the values the
    // script prepared. With five actions and a preparedCount of 2, actions 0 and 1 are written
    // here and 2 to 4 are played afterwards.
    for (std::size_t i = 0; i < script.preparedCount; ++i) prepareStore(script.actions[i]);
    session_.start();
    // The copied actions keep their own `line`, so failures still point into the whole script.
    Script rest;
    rest.actions.assign(script.actions.begin() + static_cast<std::ptrdiff_t>(script.preparedCount),
                        script.actions.end());
    return runMore(rest);
}

std::string ScriptRunner::runMore(const Script& script) {
    for (const ScriptAction& action : script.actions) {
        if (std::string failure = perform(action); !failure.empty())
            return "line " + std::to_string(action.line) + ": " + failure;
    }
    return {};
}

// Does nothing for an action that is no store line. The numbers were converted when the script was
// read, so nothing can fail to parse here.
void ScriptRunner::prepareStore(const ScriptAction& action) {
    SettingsStore& store = session_.engine().settings();
    if (action.kind == Kind::StoreInt) store.setInt(action.text, action.intValue);
    if (action.kind == Kind::StoreFloat) store.setFloat(action.text, action.floatValue);
    if (action.kind == Kind::StoreString) store.setString(action.text, action.value);
}

std::string ScriptRunner::perform(const ScriptAction& action) {
    ScriptedInput& input = input_;
    const auto at = Vec2{action.x, action.y};
    // Cases that break share the single frame step at the end. Those that return have stepped
    // their own frames or, like files and store lines, need none; adding a step to them would
    // shift the timing of the script.
    switch (action.kind) {
        case Kind::Wait:
            input.runFor(action.seconds);
            return {};
        case Kind::Press:
            return press(action.text);
        case Kind::PointerDown:
            input.pointerDown(input.nextFrame(), at);
            break;
        case Kind::PointerMove:
            input.pointerMove(input.nextFrame(), at);
            break;
        case Kind::PointerUp:
            input.pointerUp(input.nextFrame());
            break;
        case Kind::Key:
        case Kind::KeyDown:
        case Kind::KeyUp:
            keyAction(action);
            return {};
        case Kind::Pad:
        case Kind::PadAxis:
            padAction(action);
            return {};
        case Kind::Focus:
            // As the window reports it: between frames.
            session_.engine().device().notifyFocus(action.focused);
            break;
        case Kind::Screenshot:
        case Kind::Dump:
            return writeFile(action);
        case Kind::StoreInt:
        case Kind::StoreFloat:
        case Kind::StoreString:
            prepareStore(action);
            return {};
    }
    input.stepFrames(1);
    return {};
}

// A whole press takes two frames, down and up, as a person's shortest press would.
void ScriptRunner::keyAction(const ScriptAction& action) {
    const std::uint64_t frame = input_.nextFrame();
    if (action.kind == Kind::Key) {
        if (action.backKey) {
            input_.backKey(frame);
        } else {
            input_.key(frame, action.key);
        }
        input_.stepFrames(2);
        return;
    }
    const bool down = action.kind == Kind::KeyDown;
    // Exactly one of the four conditions holds. A key-down line sends no key-up of its own; that
    // takes a later key-up line.
    if (action.backKey && down) input_.backKeyDown(frame);
    if (action.backKey && !down) input_.backKeyUp(frame);
    if (!action.backKey && down) input_.keyDown(frame, action.key);
    if (!action.backKey && !down) input_.keyUp(frame, action.key);
    input_.stepFrames(1);
}

void ScriptRunner::padAction(const ScriptAction& action) {
    const std::uint64_t frame = input_.nextFrame();
    // The controller is plugged in for the same frame as its first input, and ahead of it. The
    // flag belongs to the runner and not to a script, so a later runMore() does not plug it in
    // again.
    if (!padPlugged_) {
        input_.padPlugged(frame);
        padPlugged_ = true;
    }
    if (action.kind == Kind::Pad) {
        input_.padButton(frame, action.button);
        // A button gets two frames, as a whole key press does; an axis below gets one.
        input_.stepFrames(2);
        return;
    }
    input_.padAxis(frame, action.axis, action.y);
    input_.stepFrames(1);
}

std::string ScriptRunner::writeFile(const ScriptAction& action) {
    const std::filesystem::path& dataFolder = session_.engine().device().persistentDataPath();
    if (dataFolder.empty()) return "there is no data folder to write " + action.text + " in";
    // Joining with "/" would drop the data folder if the name were absolute, so this relies on
    // parseScript having refused such names.
    const std::filesystem::path file = dataFolder / action.text;
    if (action.kind == Kind::Dump) return writeDump(session_.engine(), file);
    // The writer may be an empty function; that matters only once a script asks for a screenshot,
    // and dumps work without it.
    if (!screenshot_) return "screenshots need the offscreen renderer";
    return screenshot_(file) ? "" : "could not save the screenshot " + file.string();
}

std::string ScriptRunner::press(const std::string& name) {
    UiSystem& ui = session_.engine().ui();
    // The name has to match exactly one control. Several matches are a failure too, because
    // picking one would make the script depend on their order.
    const std::vector<UiButton*> buttons = ui.pressableButtons(name);
    if (buttons.empty()) return "there is no shown, enabled control named \"" + name + "\"";
    if (buttons.size() > 1)
        return std::to_string(buttons.size()) + " shown, enabled controls are named \"" + name +
               "\"";
    auto* node = buttons.front()->gameObject().getComponent<UiNode>();
    if (!node) return "the control \"" + name + "\" has no place on the screen";
    const Vec2 centre = node->worldRect().centre();
    // The hit test at the centre must find this very button: anything lying over it would get the
    // tap instead, and the script would go on as if the press had worked.
    if (ui.hitAt(centre).button != buttons.front())
        return "the control \"" + name + "\" is covered or off the screen";
    input_.tap(input_.nextFrame(), centre);
    input_.stepFrames(1);
    return {};
}

}  // namespace qp::app
