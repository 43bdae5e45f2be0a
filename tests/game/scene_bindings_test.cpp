/*
 * Checks that methods called by name exist. The names come from two places: button handlers in the
 * built scenes, which must resolve on their own target object, and string literals in the game's
 * sources, which need a match in the call table of at least one visited behaviour. Both scenes are
 * loaded in turn while the fixture gathers matches and misses, and the misses are reported
 * together at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "effects/jelly_effect.hpp"
#include "effects/lazy_jelly_effect.hpp"
#include "effects/slide_effect.hpp"
#include "platform/behaviour.hpp"
#include "platform/ui_button.hpp"
#include "scene/classic_scene.hpp"
#include "scene/main_scene.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;

// One behaviour with the method is enough. Other kinds of component have no call table and are
// passed over, and the target's children are not searched.
bool resolvesOn(const GameObject& target, const std::string& method) {
    for (const auto& component : target.components())
        if (auto* b = dynamic_cast<const Behaviour*>(component.get());
            b && b->callTable().has(method))
            return true;
    return false;
}

// A call by name written in the game's code: the method, and where it is written.
struct NamedCall {
    std::string method;
    std::string where;
};

// Delayed calls, tween completions and calls guarded by a look in a call table name their
// method as a string literal; each of those forms is found here.
std::vector<NamedCall> namedCallsInSources() {
    // Each form keeps the method name in its first capture group, which the loop below relies on.
    // In the squash form, [^;]* stays within one statement, so startSquash(x, 0.2f, "done") yields
    // done. A new way of calling by name needs its own form here.
    static const std::regex forms[] = {
        std::regex(R"re(\binvoke\("([^"]+)")re"),
        std::regex(R"re(\.onComplete = "([^"]+)")re"),
        std::regex(R"re(\bstartSquash\([^;]*"([^"]+)"\))re"),
        std::regex(R"re(callTable\(\)\.has\("([^"]+)"\))re"),
    };
    std::vector<NamedCall> calls;
    for (const auto& entry : fs::recursive_directory_iterator(QP_TEST_SOURCES)) {
        const fs::path& file = entry.path();
        // Only .cpp files outside the platform folder are read, so a call by name is collected
        // only if it is written in one of those.
        if (file.extension() != ".cpp" || file.string().find("/platform/") != std::string::npos)
            continue;
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        for (const std::regex& form : forms)
            for (std::sregex_iterator m(text.begin(), text.end(), form), end; m != end; ++m)
                calls.push_back({(*m)[1].str(), fs::relative(file, QP_TEST_SOURCES).string()});
    }
    return calls;
}

// Both scenes as the game builds them, with every handler, completion and delayed call
// looked up in the call tables before anything is pressed.
class SceneBindingsTest : public test::SessionTest {
  protected:
    // Can be called for one scene after another: matches, misses and the button count add up over
    // the calls.
    void loadAndVisit(const char* sceneName) {
        engine().loadSceneNow(sceneName);
        engine().scene().forEachObject([&](GameObject& object) {
            for (const auto& component : object.components()) {
                if (auto* b = dynamic_cast<const Behaviour*>(component.get())) noteTable(*b);
                if (auto* button = dynamic_cast<const UiButton*>(component.get()))
                    checkButton(sceneName, object, *button);
            }
        });
    }
    // Notes names, not places: once any table has the method, every call written with that name
    // counts as resolved.
    void noteTable(const Behaviour& behaviour) {
        for (const NamedCall& call : calls_)
            if (behaviour.callTable().has(call.method)) resolved_.insert(call.method);
    }
    void checkButton(const char* sceneName, const GameObject& object, const UiButton& button) {
        ++buttons_;
        for (const ButtonHandler& handler : button.handlers()) {
            // A missing target is told apart from a target without the method, because the
            // target's name can only be reported when there is one.
            const GameObject* target = handler.target.get();
            if (!target)
                unresolved_.push_back(std::string(sceneName) + ": button \"" + object.name() +
                                      "\" calls \"" + handler.method + "\" on a missing object");
            else if (!resolvesOn(*target, handler.method))
                unresolved_.push_back(std::string(sceneName) + ": button \"" + object.name() +
                                      "\" calls \"" + handler.method +
                                      "\", which no behaviour on \"" + target->name() + "\" has");
        }
    }

    // Read before any scene loads, since noteTable compares each behaviour with this list.
    std::vector<NamedCall> calls_ = namedCallsInSources();
    std::set<std::string> resolved_;
    std::vector<std::string> unresolved_;
    int buttons_ = 0;
};

TEST_F(SceneBindingsTest, EveryButtonCompletionAndDelayedCallResolves) {
    // With an empty list the later loop would have nothing to look up and the test would pass
    // without checking.
    ASSERT_FALSE(calls_.empty()) << "no call by name found under " << QP_TEST_SOURCES;
    startSession();
    loadAndVisit(scene::kMainScene);
    // The count runs on over both scenes, so the first total is kept: 12 after the main scene and
    // 15 after both would mean 3 in the classic one.
    const int mainButtons = buttons_;
    loadAndVisit(scene::kClassicScene);
    // Effects the game keeps that no scene places: their calls on themselves count as well.
    const JellyEffect jelly;
    const LazyJellyEffect lazyJelly;
    const SlideEffect slide;
    // The casts give the braced list a single element type, which three different pointer types
    // would not have.
    for (const Behaviour* unplaced :
         {static_cast<const Behaviour*>(&jelly), static_cast<const Behaviour*>(&lazyJelly),
          static_cast<const Behaviour*>(&slide)})
        noteTable(*unplaced);
    EXPECT_GT(mainButtons, 0);
    EXPECT_GT(buttons_, mainButtons) << "the classic scene has no buttons";

    // Has to come after both scenes and the unplaced effects are noted, or a name known only to a
    // later one would be reported as missing.
    for (const NamedCall& call : calls_)
        if (!resolved_.contains(call.method))
            unresolved_.push_back(call.where + ": \"" + call.method +
                                  "\" is in no call table of either scene");
    std::string report;
    for (const std::string& line : unresolved_) report += line + "\n";
    EXPECT_TRUE(unresolved_.empty()) << report;
}

}  // namespace
}  // namespace qp
