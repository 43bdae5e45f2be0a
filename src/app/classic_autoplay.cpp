/*
 * Opens the classic scene from the main menu and plays whole rounds there with presses and
 * releases alone. A round is a loop: wait for an arrow that has not been shot, work out where the
 * pointer must be for the next height, draw and release, then wait until that arrow is replaced or
 * the round ends. Entering comes once, before the first round. The live classic object is fetched
 * again at each use, because it may go away while frames run. Waits have a limit in game seconds,
 * and a failure comes back as text.
 */
#include "app/classic_autoplay.hpp"

#include <cmath>
#include <functional>
#include <iterator>
#include <optional>

#include "app/autoplay.hpp"
#include "archery/bow_draw.hpp"
#include "classic/bow_and_arrow.hpp"
#include "platform/camera.hpp"
#include "platform/clock.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/headless/scripted_input.hpp"
#include "platform/physics_world.hpp"
#include "platform/scene.hpp"
#include "platform/ui_system.hpp"
#include "scene/classic_scene.hpp"
#include "state/prefs_manager.hpp"

namespace qp::app {

using nlohmann::json;

namespace {

// How far in front of the arrow's centre its tip strikes, and half the target's thickness.
constexpr float kArrowReach = 0.75f;
constexpr float kTargetHalfDepth = 0.1f;
// Pixels a press keeps clear of the screen's edges and of the display along the top.
constexpr Vec2 kPressMin{4, 4};
constexpr Vec2 kPressMax{1020, 520};
constexpr double kEnterTimeout = 3;
constexpr double kRoundTimeout = 900;
// Heights above the target's centre that the shots go for in turn, like a player of middling
// aim: one in six at the gold, so that the bonus arrows do not make a round endless.
constexpr float kAimHeights[] = {-0.095f, 0.47f, -0.89f, 1.15f, 0.8f, -0.65f};
constexpr double kShotTimeout = 20;

class ClassicPlayer {
  public:
    // The input is taken from the stepper itself, so that presses are queued where the stepped
    // frames will read them.
    ClassicPlayer(Engine& engine, FrameStepper& frames)
        : engine_(engine), input_(frames.input()), frames_(frames) {}

    std::string enter() {
        frames_.runFor(1.5);
        if (std::string e = press("classicbtn"); !e.empty()) return e;
        // Both are needed: the scene's name and a live classic object in it.
        if (!waitFor([&] { return engine_.sceneName() == scene::kClassicScene && classic(); },
                     kEnterTimeout))
            return "the classic scene did not open";
        frames_.stepFrames(2);
        return {};
    }

    std::string playRound(json& report) {
        if (std::string e = press("startbtn"); !e.empty()) return e;
        int shots = 0;
        const double giveUpAt = engine_.clock().time + kRoundTimeout;
        while (classic() && classic()->gameState == bowAndArrow::GameStates::game) {
            // Leaves the loop without a result; the check before the report turns this into "asked
            // to stop".
            if (engine_.quitRequested()) break;
            if (engine_.clock().time > giveUpAt) return "a classic round did not end";
            GameObject* arrow = classic()->arrow.get();
            if (!arrow || classic()->arrowShot) {
                frames_.stepFrames(1);
                continue;
            }
            // The heights are used in turn and start again after the sixth: shots 0 and 6 both
            // take the first one.
            const auto pixel =
                aim(kAimHeights[static_cast<std::size_t>(shots) % std::size(kAimHeights)]);
            if (!pixel) return "no shot at the target can be drawn from the bow";
            // Both events are queued before any frame runs. If the next frame is 100, the press
            // falls in 100 and the release in 101, and the two frames stepped below play them.
            input_.pointerDown(input_.nextFrame(), *pixel);
            input_.pointerUp(input_.nextFrame() + 1);
            frames_.stepFrames(2);
            ++shots;
            // The shot is over when a different arrow, or none, is in place, or the round has left
            // the game state. The old arrow's pointer is only compared here, not followed, as its
            // object may be gone by then.
            if (!waitFor(
                    [&] {
                        return !classic() || classic()->arrow.get() != arrow ||
                               classic()->gameState != bowAndArrow::GameStates::game;
                    },
                    kShotTimeout))
                return "a classic arrow never ended";
        }
        if (!classic()) return "the classic round went away mid-round";
        // Read before the presses below, which run further frames.
        const int score = classic()->score;
        // The stored high score is read for the report only after this press.
        if (std::string e = press("checkhighscorebtn"); !e.empty()) return e;
        if (!engine_.ui().pressableButtons("hidehighscorebtn").empty())
            if (std::string e = press("hidehighscorebtn"); !e.empty()) return e;
        // Asked to stop: the round was cut short and is not reported.
        if (engine_.quitRequested()) return "asked to stop";
        report = {{"mode", "classic"},
                  {"score", score},
                  {"shots", shots},
                  {"high_score", PrefsManager::GetClassicHighScore()}};
        return {};
    }

  private:
    bowAndArrow* classic() const { return bowAndArrow::instance.get(); }

    std::string press(const std::string& name) { return pressControl(engine_, frames_, name); }

    // The condition is tested before the first frame, so one that already holds costs no time.
    // False means either the time ran out or the engine was asked to quit.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        const double end = engine_.clock().time + seconds;
        while (!done()) {
            if (engine_.clock().time > end || engine_.quitRequested()) return false;
            frames_.stepFrames(1);
        }
        return true;
    }

    // The pointer that sends the arrow's tip to `height` above the target's centre: the
    // fastest flight whose draw the player can make inside the field.
    std::optional<Vec2> aim(float height) const {
        const Camera* camera = Camera::main(engine_.scene());
        // classic() must not be null here: playRound has just tested it and steps no frame before
        // calling.
        const GameObject* target = classic()->target.get();
        if (!camera || !target) return std::nullopt;
        const Vec3 t = target->transform().position();
        // The arrow's centre has to stop short of the target by 0.1 + 0.75 = 0.85. For a target at
        // x = 8 and a height of 0.47, it must reach x = 7.15, 0.47 above the centre.
        const Vec3 meet{t.x - kTargetHalfDepth - kArrowReach, t.y + height, 0};
        const Vec3 bow = classic()->transform().position();
        for (float time = Clock::kFixedStep * 3; time <= kLongestAimedFlight;
             time += Clock::kFixedStep) {
            Vec3 from = bow;
            Vec3 velocity;
            // The arrow's start depends on the draw, and the draw on the velocity from that start.
            // The first pass reckons from the bow itself, the second from the start the first one
            // found.
            for (int refine = 0; refine < 2; ++refine) {
                velocity = {(meet.x - from.x) / time,
                            (meet.y - from.y - 0.5f * PhysicsWorld::kGravity * time * time) / time,
                            0};
                // The pull is the share of a full draw: at half the full speed it is 0.5, and the
                // arrow starts that much further back along its line of flight.
                const float pull = velocity.length() / bow_draw::kFullDrawSpeed;
                from = bow + velocity / velocity.length() * (bowAndArrow::kArrowStartX - pull);
            }
            const float speed = velocity.length();
            if (speed > bow_draw::kFullDrawSpeed || speed <= 0) continue;
            const Vec3 pointer =
                bow -
                velocity / speed * (bow_draw::kFullDrawDistance * speed / bow_draw::kFullDrawSpeed);
            const Vec3 pixel = camera->worldToScreen(pointer);
            const Vec2 p{pixel.x, pixel.y};
            // The pixel must also be clear of the interface, or the press would land there and not
            // draw the bow. Otherwise a longer flight is tried.
            if (p.x > kPressMin.x && p.x < kPressMax.x && p.y > kPressMin.y && p.y < kPressMax.y &&
                !engine_.ui().hitAt(p).onUi)
                return p;
        }
        return std::nullopt;
    }

    Engine& engine_;
    ScriptedInput& input_;
    FrameStepper& frames_;
};

}  // namespace

std::string playClassicRounds(Engine& engine, FrameStepper& frames, int rounds,
                              const std::function<void(const json&)>& onRound) {
    ClassicPlayer player(engine, frames);
    if (std::string e = player.enter(); !e.empty()) return e;
    for (int round = 1; round <= rounds; ++round) {
        // The time covers all of playRound, so the start and high score presses count in "sim_s".
        const double startedAt = engine.clock().time;
        json report;
        // A failed round ends the whole play and is not reported; rounds already passed to onRound
        // stand.
        if (std::string e = player.playRound(report); !e.empty()) return e;
        report["round"] = round;
        report["sim_s"] = std::round((engine.clock().time - startedAt) * 10) / 10;
        addFrameFigures(report, frames);
        onRound(report);
    }
    return {};
}

}  // namespace qp::app
