/*
 * Carries one classic arrow from flight to its end and reports the outcome to the round. In
 * flight, update() keeps it pointed along its velocity. A strike on the target goes through
 * stick(), which freezes the arrow, scores the height of the hit and nocks the next arrow after a
 * pause. A wall asks for the next arrow at once, while a bubble is popped without ending the
 * flight. collisionOccurred marks an arrow that has struck and must neither turn nor score again.
 */
#include "classic/rotate_arrow.hpp"

#include "archery/arrow_flight.hpp"
#include "classic/bow_and_arrow.hpp"
#include "classic/target_rings.hpp"
#include "platform/audio_source.hpp"
#include "platform/box_collider.hpp"
#include "platform/collider.hpp"
#include "platform/collision.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"
#include "platform/text_mesh.hpp"
#include "state/game_names.hpp"

namespace qp {

const CallTable& rotateArrow::callTable() const {
    // The string is the key that invoke() is given, so both places must change together.
    static const CallTable table = CallTable{}.add("teee", &rotateArrow::drainMeterAfterMiss);
    return table;
}

void rotateArrow::update() {
    // Once stuck, the arrow keeps the angle it struck at; its velocity is cleared and would no
    // longer give a direction.
    if (const auto* body = gameObject().getComponent<Rigidbody>(); body && !collisionOccurred)
        faceAlongVelocity(transform(), body->velocity());
}

void rotateArrow::onTriggerEnter(Collider& other) {
    GameObject& touched = other.gameObject();
    if (touched.name() == names::kWall) {
        // The false marks a miss, and the wall is handed over where a hit hands over the target.
        // An arrow that is no longer the round's latest is destroyed without asking for another.
        if (bowAndArrow* classic = stillInPlay()) classic->createArrow(false, &touched);
        gameObject().scene().destroy(gameObject());
        invoke("teee", kMissMeterDelay);
    }
    if (touched.compareTag(names::kBubbleTag)) {
        log::info("classic arrow pops \"{}\"", touched.name());
        auto* theirs = touched.getComponent<BoxCollider>();
        auto* ours = gameObject().getComponent<BoxCollider>();
        // The pair is told to ignore each other so that the bubble does not deflect the arrow or
        // meet it again. This needs a box collider on both; the pop below happens either way.
        if (theirs && ours) engine().physics().ignoreCollision(*theirs, *ours);
        if (bowAndArrow* classic = bowAndArrow::instance.get()) classic->popBubble(&touched);
    }
}

void rotateArrow::onCollisionEnter(const Collision& collision) {
    if (!collision.gameObject) return;
    GameObject& other = *collision.gameObject;
    // A stuck arrow that touches something more only takes over that object's x; it keeps its
    // height and depth and scores nothing.
    if (collisionOccurred) {
        const Vec3 at = transform().position();
        transform().setPosition({other.transform().position().x, at.y, at.z});
        return;
    }
    // The score is read from the first contact point, so a collision that brings no points cannot
    // be scored.
    if (other.name() != "target" || collision.pointCount == 0) return;
    stick(other, collision.points[0].point.y);
}

// Stops the arrow dead, then scores it. The freezing, the parenting and the floating text happen
// even without a bow, but the round's points and the next arrow need one.
void rotateArrow::stick(GameObject& targetObject, float contactY) {
    if (auto* source = gameObject().getComponent<AudioSource>()) source->play();
    if (auto* body = gameObject().getComponent<Rigidbody>()) {
        body->setVelocity({});
        body->setKinematic(true);
        body->setConstraints(RigidbodyConstraints::kFreezeAll);
    }
    // From here on update() leaves the rotation alone and onCollisionEnter() cannot reach stick()
    // a second time.
    collisionOccurred = true;
    if (arrowHead) arrowHead->setActive(false);
    // The arrow rides with the target when it jumps, and no longer stands in the way of the
    // arrows after it.
    gameObject().setParent(&targetObject);
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
    // Only height counts, measured from the target's current centre: a contact at y 1.5 on a
    // target at y 1 gives 0.5, which is 40 points.
    const int points = ringPoints(contactY - targetObject.transform().position().y);
    showPoints(targetObject, points);
    bowAndArrow* classic = bow ? bow->getComponent<bowAndArrow>() : nullptr;
    if (!classic) {
        log::warn("a classic arrow struck the target with no bow to score it");
        // Leaving here also skips the routine below, so this arrow brings no successor.
        return;
    }
    classic->setPoints(points);
    startRoutine(nextArrowAfterPause(&targetObject));
}

void rotateArrow::showPoints(const GameObject& targetObject, int points) {
    if (!risingText) return;
    GameObject& text = gameObject().scene().instantiate(*risingText);
    // The copy is switched on by hand, so the template itself may be kept inactive in the scene.
    text.setActive(true);
    text.transform().setPosition(targetObject.transform().position() + kScoreTextOffset);
    text.setName("rt");
    if (auto* mesh = text.getComponent<TextMesh>())
        mesh->setText(std::string("+").append(std::to_string(points)));
}

Routine rotateArrow::nextArrowAfterPause(Ref<GameObject> targetObject) {
    co_await waitSeconds(kNextArrowPause);
    // The check comes after the pause, not before it: a new round may have started in the meantime
    // and nocked its own arrow.
    if (bowAndArrow* classic = stillInPlay()) classic->createArrow(true, targetObject.get());
}

// The round this arrow was shot in, while it is still the round's latest arrow; an arrow that
// ends after a new round began asks for nothing, or the new round would get two arrows.
bowAndArrow* rotateArrow::stillInPlay() const {
    bowAndArrow* classic = bowAndArrow::instance.get();
    if (!classic) {
        log::warn("a classic arrow ended with no classic round to nock the next");
        return nullptr;
    }
    // createArrow() is reached in this class only through this test, for hits and misses alike.
    return classic->arrow.get() == &gameObject() ? classic : nullptr;
}

void rotateArrow::drainMeterAfterMiss() {
    if (bowAndArrow* classic = bowAndArrow::instance.get()) classic->arrowUiChange();
}

void rotateArrow::setBow(GameObject* _bow) {
    bow = _bow;
}

}  // namespace qp
