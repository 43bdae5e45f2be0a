/*
 * Runs the bow during a round, from picking the bow and arrow in use to the shot. BowSetter clears
 * the bows and BowInitializer shows the chosen one; createArrow then hangs a copy of the chosen
 * arrow on it, beside the string. In each frame update() turns pointer, key or controller input
 * into a draw, and both ways meet in pull() and release(). The flags arrowSettled, arrowPrepared
 * and arrowShot say whether an arrow is nocked, drawn or gone, and createArrow sets them afresh.
 */
#include "archery/arrow_controller.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "archery/arrow_flight.hpp"
#include "archery/bow_string_power.hpp"
#include "archery/round_course.hpp"
#include "input/play_controls.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/line_renderer.hpp"
#include "platform/log.hpp"
#include "platform/physics_world.hpp"
#include "platform/player_options.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_system.hpp"
#include "state/name_number_reader.hpp"
#include "state/prefs_manager.hpp"

namespace qp {

namespace {

constexpr Color kShown{1, 1, 1, 1};
// Bows are hidden through a transparent sprite; the objects themselves stay as they are.
constexpr Color kHidden{1, 1, 1, 0};
// Two fixed ends, at 0 and 2, and the middle point that is pulled.
constexpr int kStringPoints = 3;

// The number inside a store item's name, or 0 when it carries none. Each item is read on its
// own, so that a missing one never takes the number of the item read before it.
int numberInName(const std::string& item) {
    NameNumberReader parser;
    const auto digits = parser.splitNumber(item);
    // from_chars leaves the number alone when it fails, so digits too large for an int also give
    // 0, which itemInUse treats as no match.
    int number = 0;
    if (digits) std::from_chars(digits->data(), digits->data() + digits->size(), number);
    return number;
}

}  // namespace

void ArrowController::start() {
    // Keeps update() from drawing a string until BowInitializer has found one.
    bowstring_LineRenderer = false;
}

// Names count from 1 and children from 0: with four items, number 3 gives child 2, while 0 or 5
// falls back to child 0 with a warning. This relies on the children standing in the order of their
// numbers. Null is returned only for a bundle that is missing or empty.
GameObject* ArrowController::itemInUse(std::string_view itemType,
                                       const Ref<GameObject>& bundle) const {
    const int count = bundle ? bundle->childCount() : 0;
    if (count == 0) {
        log::warn("there are no {} to choose from", itemType);
        return nullptr;
    }
    const std::string item = PrefsManager::GetLastSelectedItem_Key(itemType);
    const int number = numberInName(item);
    if (number < 1 || number > count) {
        log::warn(
            "the item in use for {}, \"{}\", names none of the {} there are; the first is used",
            itemType, item, count);
        return bundle->child(0);
    }
    return bundle->child(number - 1);
}

float ArrowController::stringPower() const {
    const auto* power = bow ? bow->getComponent<BowStringPower>() : nullptr;
    if (!power) {
        log::warn("the bow in use has no string power; it is readied as a power of 1");
        return 1;
    }
    return power->string_power;
}

void ArrowController::BowInitializer(bool bowstring_status) {
    GameObject* chosen = itemInUse("bows", Bows_Bundles);
    // With no bow to choose, the method leaves everything as it was, the previous bow included.
    if (!chosen) return;
    bow = chosen;
    chosen->setActive(true);
    chosen->transform().setLocalEulerAngles({});
    if (auto* sprite = chosen->getComponent<SpriteRenderer>()) sprite->setColor(kShown);
    // The string has to be the bow's first child; the nocked arrow comes after it.
    bowString = chosen->childCount() > 0 ? chosen->child(0) : nullptr;
    bowStringLinerenderer = bowString ? bowString->getComponent<LineRenderer>() : nullptr;
    if (bowStringLinerenderer && bowStringLinerenderer->positionCount() == kStringPoints) {
        bowStringLinerenderer->setEnabled(true);
        // The string's points are remembered here, and drawBowString takes the two ends from this
        // copy.
        bowStringPosition = {bowStringLinerenderer->getPosition(0),
                             bowStringLinerenderer->getPosition(1),
                             bowStringLinerenderer->getPosition(2)};
    } else {
        log::warn("the bow \"{}\" has no string of three points as its first child",
                  chosen->name());
        // An empty list makes drawBowString return early, so points of an earlier bow are never
        // drawn on this one.
        bowStringPosition.clear();
    }
    bowstring_LineRenderer = bowstring_status;
    arrow_RotationController = false;
    // Comes after `bow` is set, because stringPower() reads the power from the bow in use.
    if (auto* course = gameObject().getComponent<RoundCourse>()) {
        course->readyNextArrow(stringPower());
    } else {
        log::warn("no flow controller beside the bow controller to ready the first arrow");
    }
}

// Forgets the press, pause and key draw of the round before, so that nothing held over from it can
// draw or loose the first arrow.
void ArrowController::startRound() {
    pressInWorld_ = false;
    pausedLastFrame_ = false;
    keyAim_ = kStartAim;
    keyDrawSeconds_ = 0;
    keysDrawing_ = false;
}

void ArrowController::BowSetter() {
    if (Bows_Bundles) {
        // Clears all bows, the one in use too: the sprite turns transparent, the string (child 0)
        // is switched off and the arrow (child 1) is destroyed. This has to run before
        // BowInitializer, which shows the chosen bow again.
        for (int i = 0; i < Bows_Bundles->childCount(); ++i) {
            GameObject& each = *Bows_Bundles->child(i);
            if (auto* sprite = each.getComponent<SpriteRenderer>()) sprite->setColor(kHidden);
            if (each.childCount() == 0) continue;
            if (auto* line = each.child(0)->getComponent<LineRenderer>()) line->setEnabled(false);
            if (each.childCount() > 1) each.scene().destroy(*each.child(1));
        }
    }
    BowInitializer(true);
}

// Child 0 is the string and stays; whatever follows it is taken for an arrow.
void ArrowController::removeStaleArrows(GameObject& onBow) {
    // An arrow still nocked here was left by a round that was given up while its reload ran;
    // the bow holds one arrow at a time.
    for (int i = 1; i < onBow.childCount(); ++i) onBow.scene().destroy(*onBow.child(i));
}

void ArrowController::createArrow(bool /*hitTarget*/, GameObject* /*obj*/) {
    camera_.sendHome(gameObject().scene());
    GameObject* onBow = bow.get();
    GameObject* chosen = itemInUse("arrows", Arrows_Bundles);
    if (!onBow || !chosen) {
        log::warn("no arrow is nocked: there is no {} in use", onBow ? "arrow" : "bow");
        return;
    }
    removeStaleArrows(*onBow);
    // The bow is levelled before the arrow takes over its rotation below; otherwise the new arrow
    // would start at the angle of the last shot.
    onBow->transform().setLocalEulerAngles({});
    chosen->setActive(true);
    arrowTemplate = chosen;
    // The chosen item serves as a template and stays in its bundle, so each new arrow is a copy of
    // it.
    GameObject& made = gameObject().scene().instantiate(*chosen);
    made.setName("arrow");
    made.transform().setPosition({});
    made.transform().setRotation({});
    made.transform().setLocalScale(onBow->transform().localScale());
    stringPullout = stringRestPosition = kStringRest;
    arrowStartX = kArrowStartX;
    // The first bow in the bundle has an arrow offset of its own; the others share kArrowStartX.
    const bool firstBow = onBow->siblingIndex() == 0;
    made.transform().setPosition(onBow->transform().position() +
                                 Vec3{firstBow ? kFirstBowArrowX : kArrowStartX, 0, 0});
    made.transform().setRotation(onBow->transform().localRotation());
    made.setParent(onBow);
    arrow = made;
    // arrowShot must be false again, or neither the pointer nor the keys could pull the string.
    arrowSettled = true;
    arrowShot = false;
    arrowPrepared = false;
    forgetSounds();
}

// The press is judged after the controls have handled it, so a control that a tap hides (the
// resume button) is no longer there to see; the pause it ended still is.
void ArrowController::notePress(const Input& input) {
    // Only a press going down changes the answer, so a draw begun in the world goes on when the
    // pointer moves over a control, and a press begun on a control never becomes a draw. With
    // several presses in one frame the last one counts.
    for (const PointerEdge& edge : input.pointerEdges())
        if (edge.kind == PointerEdge::Kind::Down)
            pressInWorld_ = !pausedLastFrame_ && !engine().ui().hitAt(edge.position).onUi;
}

bool ArrowController::drawingAllowed(const Input& input) const {
    const Vec2 p = input.pointerPosition();
    // The limits themselves lie outside the area.
    const bool inBounds = p.x > kDrawMinX && p.x < kDrawMaxX && p.y > kDrawMinY && p.y < kDrawMaxY;
    // More than one child means that an arrow hangs beside the string.
    return input.pointerHeld() && pressInWorld_ && inBounds && bow && bow->childCount() > 1 &&
           arrowSettled && !UI_ManagerFields::gamepause_status;
}

void ArrowController::update() {
    const Input& input = engine().input();
    // Must run before pausedLastFrame_ is renewed at the end of update(), since it asks how the
    // previous frame ended.
    notePress(input);
    const bool running = !UI_ManagerFields::gamepause_status && !UI_ManagerFields::ending_status;
    engine().ui().setPlayHasKeys(running);
    if (input.padLost() && running) pauseForLostPad();
    if (drawingAllowed(input)) {
        if (!stringPullSoundPlayed) {
            play(drawSound_, "BowDraw");
            stringPullSoundPlayed = true;
        }
        prepareArrow();
    } else {
        // Keys and controller get their turn only in frames in which the pointer is not drawing,
        // so the two never pull the bow in the same frame.
        playWithKeys(input);
    }
    // arrowPrepared keeps a plain click, with nothing drawn, from shooting.
    if (input.pointerReleased() && arrowPrepared) {
        if (UI_ManagerFields::gamepause_status) {
            restAfterPausedRelease();
        } else {
            release();
        }
    }
    if (arrow_RotationController && arrow)
        if (const auto* body = arrow->getComponent<Rigidbody>())
            faceAlongVelocity(arrow->transform(), body->velocity());
    // Drawn after the input has been handled, so the string and the guide show this frame's pull
    // and not the last one.
    if (bowstring_LineRenderer) drawBowString();
    showAimGuide();
    pausedLastFrame_ = UI_ManagerFields::gamepause_status;
}

// Undoes what update() would otherwise have put right in the next frame: the keys go back to the
// controls and the guide disappears.
void ArrowController::onDisable() {
    engine().ui().setPlayHasKeys(false);
    if (aimGuide) aimGuide->setActive(false);
    keysDrawing_ = false;
}

// A string let go while the round is paused goes back to rest, as with the pointer.
void ArrowController::playWithKeys(const Input& input) {
    const bool held = play_controls::drawHeld(input);
    if (UI_ManagerFields::gamepause_status) {
        // A key still held during the pause keeps keysDrawing_ set, and the draw goes on from the
        // same time after the pause.
        if (keysDrawing_ && !held) {
            keysDrawing_ = false;
            if (arrowPrepared) restAfterPausedRelease();
        }
        return;
    }
    turnAim(input);
    const bool ready = bow && bow->childCount() > 1 && arrowSettled && !arrowShot;
    if (held && ready) {
        // The time starts at 0 with the first held frame of a draw and then adds up frame by
        // frame.
        if (!keysDrawing_) keyDrawSeconds_ = 0;
        keysDrawing_ = true;
        keyDrawSeconds_ += engine().clock().deltaTime;
        if (!stringPullSoundPlayed) {
            play(drawSound_, "BowDraw");
            stringPullSoundPlayed = true;
        }
        // The draw is the share of kFullDrawSeconds that has passed, at most 1: half that time
        // gives 0.5, twice that time still gives 1.
        pull({keyAim_, std::min(1.0f, keyDrawSeconds_ / kFullDrawSeconds)});
        arrowPrepared = true;
    } else if (keysDrawing_ && !held) {
        keysDrawing_ = false;
        if (arrowPrepared) release();
    } else if (ready && input.lastDevice() != InputDevice::Pointer) {
        // Reached only if the pointer was not the last device used; otherwise the bow would leave
        // the angle the pointer gave it and jump to keyAim_.
        bow->transform().setEulerAngles({0, 0, keyAim_});
    }
}

// A stick sets the angle outright, while keys change it by speed times frame time, so the turn is
// equally fast at any frame rate. Both end in the same clamp, so keyAim_ stays between kLowestAim
// and kHighestAim.
void ArrowController::turnAim(const Input& input) {
    if (const std::optional<float> stick = play_controls::stickAim(input)) {
        keyAim_ = *stick;
    } else {
        keyAim_ += play_controls::aimTurn(input) * kTurnSpeed * engine().clock().deltaTime;
    }
    keyAim_ = std::clamp(keyAim_, kLowestAim, kHighestAim);
}

void ArrowController::pauseForLostPad() {
    log::info("the controller was unplugged; the round pauses");
    UiSystem& ui = engine().ui();
    // Clicks the first pause button found and returns, so the pause takes the same way as one made
    // by the player. If none can be pressed, nothing happens.
    for (UiButton* pause : ui.pressableButtons("pausebtn")) {
        ui.click(*pause);
        return;
    }
}

void ArrowController::release() {
    // update() and playWithKeys() both test this flag before they call release(), so clearing it
    // here keeps one arrow from being shot twice when pointer and key let go together.
    arrowSettled = false;
    arrowPrepared = false;
    if (!stringReleaseSoundPlayed) {
        play(releaseSound_, "BowRelease");
        stringReleaseSoundPlayed = true;
    }
    if (!arrowSwooshSoundPlayed) {
        play(swooshSound_, "ArrowSwoosh");
        arrowSwooshSoundPlayed = true;
    }
    arrow_RotationController = true;
    shootArrow();
}

// A release while the round is paused lets the string go back to rest without a shot; the
// arrow stays nocked and is drawn afresh after the pause, so the press that resumes the round
// cannot loose it.
void ArrowController::restAfterPausedRelease() {
    arrowPrepared = false;
    length = 0;
    stringPullout = stringRestPosition;
    if (!arrow) return;
    // Only x is put back; the arrow keeps its other coordinates.
    Vec3 local = arrow->transform().localPosition();
    local.x = arrowStartX;
    arrow->transform().setLocalPosition(local);
}

void ArrowController::prepareArrow() {
    // The pointer may have no point in the world; the last pull then stands.
    const std::optional<Vec3> hit =
        bow_draw::pointerOnWorld(engine(), camera_.camera(gameObject().scene()));
    if (hit && !arrowShot && bow) {
        posX = hit->x;
        posY = hit->y;
        pull(bow_draw::pullTowards(bow->transform().position(), *hit));
    }
    if (!UI_ManagerFields::gamepause_status) arrowPrepared = true;
}

// The one place where a draw takes effect, for pointer and keys alike. `length` is what the launch
// and the aim guide use later, and stringPullout is the middle point that drawBowString shows.
void ArrowController::pull(bow_draw::Pull toward) {
    length = toward.draw;
    stringPullout = bow_draw::pullBow(bow->transform(), arrow.get(), arrowStartX, toward);
}

void ArrowController::shootArrow() {
    // Without an arrow or its body nothing is launched and arrowShot stays false, but the string
    // still goes back to rest.
    if (auto* body = arrow ? arrow->getComponent<Rigidbody>() : nullptr) {
        arrowShot = true;
        bow_draw::launch(*arrow, *body, gameManager.get(), aim(), length);
        // Drops the references to arrows destroyed in the meantime, so the list does not grow with
        // dead entries.
        std::erase_if(shotArrows_, [](const Ref<GameObject>& shot) { return !shot; });
        shotArrows_.emplace_back(arrow.get());
    }
    stringPullout = stringRestPosition;
    camera_.follow(gameObject().scene(), arrow.get());
}

void ArrowController::takeBackArrows() {
    // A reference is empty once its arrow has been destroyed elsewhere, so those are passed over.
    for (const Ref<GameObject>& shot : shotArrows_)
        if (shot) gameObject().scene().destroy(*shot);
    shotArrows_.clear();
    camera_.sendHome(gameObject().scene());
}

// The arrow leaves along the bow's turn.
Quat ArrowController::aim() const {
    // The arrow must exist; both callers have checked for its body before they ask. The turn about
    // z comes from the bow, or from the arrow itself when there is no bow.
    const Vec3 arrowAngles = arrow->transform().eulerAngles();
    const float bowAngle = bow ? bow->transform().eulerAngles().z : arrowAngles.z;
    return Quat::fromEuler({arrowAngles.x, arrowAngles.y, bowAngle});
}

// Computed by the physics world from where the arrow is and what a release would give it, so
// the dots lie on the path it will fly until something is in its way.
void ArrowController::showAimGuide() {
    if (!aimGuide) return;
    const auto* body = arrow ? arrow->getComponent<Rigidbody>() : nullptr;
    // The guide needs a drawn arrow still on the bow and a pull above 0, as there is no path to
    // show before that.
    const bool shown = engine().options().get().aimGuide && body && arrowPrepared && arrowSettled &&
                       !arrowShot && length > 0;
    aimGuide->setActive(shown);
    if (!shown) return;
    const Vec3 from = arrow->transform().position();
    // Uses the same aim() and length that shootArrow hands to the launch, which keeps guide and
    // flight in agreement.
    const Vec3 v = bow_draw::launchVelocity(aim(), length);
    const int dots = aimGuide->childCount();
    const std::vector<Vec2> path = engine().physics().predictPath(
        *body, {from.x, from.y}, {v.x, v.y}, dots * kGuideStepsPerDot, true);
    for (int i = 0; i < dots; ++i) {
        // Each dot takes the last step of its group: with 5 steps per dot, the dots would sit at
        // indices 4, 9, 14 and so on. The last dot uses the final step asked for, so the path must
        // hold all dots * kGuideStepsPerDot points.
        const Vec2 at = path[static_cast<std::size_t>((i + 1) * kGuideStepsPerDot - 1)];
        aimGuide->child(i)->transform().setPosition({at.x, at.y, from.z});
    }
}

void ArrowController::drawBowString() {
    // BowInitializer found the string of the bow in use.
    if (!bowStringLinerenderer || bowStringPosition.size() != kStringPoints) return;
    // The ends stay where the bow has them; the middle follows the pull, or the rest position
    // after a shot.
    bowStringLinerenderer->setPosition(0, bowStringPosition[0]);
    bowStringLinerenderer->setPosition(1, stringPullout);
    bowStringLinerenderer->setPosition(2, bowStringPosition[2]);
}

void ArrowController::play(Ref<AudioSource>& source, const char* objectName) {
    // The source is looked up by object name on first use and kept in the caller's reference. If
    // it is not found, the search is repeated at the next call, and a missing sound costs a
    // warning and nothing more.
    if (!source) {
        GameObject* holder = gameObject().scene().find(objectName);
        source = holder ? holder->getComponent<AudioSource>() : nullptr;
    }
    if (source) {
        source->play();
    } else {
        log::warn("no audio source \"{}\" to play", objectName);
    }
}

}  // namespace qp
