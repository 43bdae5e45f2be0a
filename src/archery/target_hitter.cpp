/*
 * Handles what a flying holder touches and keeps it turned along its velocity. A wall ends the
 * holder at once; a bubble not yet hit is popped, which plays the sound, lowers the wanted-candy
 * counts, passes the bubble to the popper and uses up one of the holder's pops. The candy totals
 * are shared static fields, and the object named "gameManager" carries the popper, the bow and the
 * round's controller. A missing part is logged and the rest of the pop goes on.
 */
#include "archery/target_hitter.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "archery/arrow_controller.hpp"
#include "archery/arrow_flight.hpp"
#include "archery/round_course.hpp"
#include "archery/target_popper.hpp"
#include "bubbles/bubble_collision_detector.hpp"
#include "platform/audio_source.hpp"
#include "platform/box_collider.hpp"
#include "platform/collider.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"
#include "state/game_manager.hpp"
#include "state/game_names.hpp"
#include "state/level_file.hpp"
#include "state/shared_state.hpp"

namespace qp {

namespace {

// The count comes from the level file as written, so it may carry the line break that ends
// a level ("\n18"); level selection reads it the same way.
int countIn(const std::string& text) {
    if (const std::optional<int> count = parseCount(text)) return *count;
    log::warn("the wanted-candy count \"{}\" is not a whole number; it is taken as 0", text);
    return 0;
}

}  // namespace

void TargetHitter::onTriggerEnter(Collider& other) {
    GameObject& touched = other.gameObject();
    if (touched.name() == names::kWall) {
        askForNextArrow();
        ArrowController::arrow_RotationController = false;
        gameObject().scene().destroy(gameObject());
    }
    if (!touched.compareTag(names::kBubbleTag)) return;
    auto* detector = touched.getComponent<BubbleCollision_Detector>();
    // The flag is set before the pop and marks the bubble as taken, so a second touch, by this
    // holder or another, neither scores nor uses up a pop. A tagged bubble without a detector is
    // not popped.
    if (detector && !detector->bubble_detector) {
        detector->bubble_detector = true;
        pop(touched);
    }
}

void TargetHitter::pop(GameObject& bubble) {
    auto* theirs = bubble.getComponent<BoxCollider>();
    auto* ours = gameObject().getComponent<BoxCollider>();
    // Once popped, the bubble no longer collides with this holder, which may have pops left and
    // flies on.
    if (theirs && ours) engine().physics().ignoreCollision(*theirs, *ours);
    GameObject* popSound = gameObject().scene().find("BubblePop");
    if (auto* source = popSound ? popSound->getComponent<AudioSource>() : nullptr) {
        source->play();
    } else {
        log::warn("no audio source \"BubblePop\" for the pop of \"{}\"", bubble.name());
    }
    // The count reads the cargo's name from the bubble's first child, so it comes before the
    // popper is given the bubble.
    countWantedCandy(bubble);
    ArrowController::arrow_RotationController = false;
    GameObject* manager = gameManager();
    if (auto* popper = manager ? manager->getComponent<TargetPopper>() : nullptr) {
        popper->popBubble(&bubble);
    } else {
        log::warn("no popper on \"gameManager\" for the cargo of \"{}\"", bubble.name());
    }
    // The decrement comes before the test: a holder starting at 2 goes to 1, then 0, and ends at
    // its second bubble. One starting at 0 goes to -1 and on down, so it does not end here.
    if (--arrow_power_consumption == 0) {
        askForNextArrow();
        gameObject().scene().destroy(gameObject());
    }
}

void TargetHitter::countWantedCandy(const GameObject& bubble) const {
    if (bubble.childCount() == 0) return;
    GameManager& game = GameManager::Instance();
    const std::string& cargo = bubble.child(0)->name();
    const auto found = std::find(game.CandyName.begin(), game.CandyName.end(), cargo);
    if (found == game.CandyName.end()) return;
    const auto index = static_cast<std::size_t>(found - game.CandyName.begin());
    // CandyName and CandyCount are matched by index and the count is kept as text: "3" becomes
    // "2". A name without a count is logged, but the totals below still change.
    if (index < game.CandyCount.size()) {
        game.CandyCount[index] = std::to_string(countIn(game.CandyCount[index]) - 1);
    } else {
        log::warn("the wanted candy \"{}\" has no count to lower", cargo);
    }
    UI_ManagerFields::candy_count -= 1;
    UI_ManagerFields::candyPick_count += 1;
    // Testing for exactly 0 reports the end on the pop that brings the total there, and not on a
    // later one that takes it to -1.
    if (UI_ManagerFields::candy_count != 0) return;
    GameObject* manager = gameManager();
    if (auto* course = manager ? manager->getComponent<RoundCourse>() : nullptr) {
        course->allWantedCandiesPopped();
    } else {
        log::warn("the last wanted candy was popped with no flow controller to end the round");
    }
}

void TargetHitter::askForNextArrow() const {
    // After the round has ended no new arrow is readied, even if one still in flight hits a wall.
    if (UI_ManagerFields::ending_status || !asksForNextArrow) return;
    GameObject* manager = gameManager();
    auto* course = manager ? manager->getComponent<RoundCourse>() : nullptr;
    auto* bow = manager ? manager->getComponent<ArrowController>() : nullptr;
    if (!course || !bow) {
        log::warn("no flow controller and bow on \"gameManager\" to ready the next arrow");
        return;
    }
    course->readyNextArrow(bow->stringPower());
}

GameObject* TargetHitter::gameManager() const {
    return gameObject().scene().find("gameManager");
}

void TargetHitter::update() {
    // The lookup repeats each frame until a body is found; without one the holder keeps its
    // rotation.
    if (!body_) body_ = gameObject().getComponent<Rigidbody>();
    if (body_) faceAlongVelocity(transform(), body_->velocity());
}

}  // namespace qp
