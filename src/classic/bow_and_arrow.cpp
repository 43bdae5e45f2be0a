/*
 * Plays a classic round from the bow: while gameState is game, a frame turns a held press into a
 * pull and a release into a shot, then redraws the string. The end of an arrow comes back through
 * createArrow, which nocks the next one or ends the round when none is left. arrowPrepared and
 * arrowShot carry the state between these steps, and stringPullout carries the pulled point to the
 * string's line. start only sets up the screens, the string and the counts; startGame begins a
 * round and calls createArrow itself for the first arrow.
 */
#include "classic/bow_and_arrow.hpp"

#include "classic/classic_bubble_spawner.hpp"
#include "classic/target_rings.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/line_renderer.hpp"
#include "platform/log.hpp"
#include "platform/material.hpp"
#include "platform/random.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "state/prefs_manager.hpp"

namespace qp {

namespace {

constexpr const char* kDrawClip = "draw";
constexpr const char* kReleaseClip = "release";
constexpr const char* kSwooshClip = "swoosh";
constexpr const char* kBonusText = "Bonus arrow";
// Over the bow's top tip, where the text rises in the open instead of across the grip.
constexpr Vec3 kBonusTextAboveBow{0, 2.1f, 0};

// Null is allowed because the name only goes into the log.
std::string nameOf(const GameObject* obj) {
    return obj ? obj->name() : std::string("(nothing)");
}

}  // namespace

void bowAndArrow::awake() {
    instance = this;
}

void bowAndArrow::start() {
    setCanvas(menuCanvas, true);
    setCanvas(instructionsCanvas, false);
    setCanvas(highscoreCanvas, false);
    setCanvas(gameOverCanvas, false);
    setCanvas(CanvasArcheryStore, false);
    initScore();
    if (bowString) {
        auto& line = bowString->addComponent<LineRenderer>();
        line.setPositionCount(3);
        line.setWidth(bow_draw::kStringWidth, bow_draw::kStringWidth);
        // The three points are relative to the string's object, so the string moves and turns with
        // it.
        line.setUseWorldSpace(false);
        line.setSortingOrder(kStringSortingOrder);
        if (auto material = Materials::load(kStringMaterial)) line.setSharedMaterial(material);
        bowStringLinerenderer = &line;
        bowStringPosition = {kStringTop, kStringRest, kStringBottom};
        for (int i = 0; i < 3; ++i)
            line.setPosition(i, bowStringPosition[static_cast<std::size_t>(i)]);
    } else {
        log::warn("the classic bow has no string object; it is drawn without one");
    }
    arrowStartX = kArrowStartX;
    // The count leaves out the nocked arrow: startGame sets 21 and its createArrow call takes one,
    // which gives the same 20 as here.
    arrows = kQuiver - 1;
    score = 0;
    stringPullout = stringRestPosition;
    no_coins = 0;
    gamepause_status = false;
}

void bowAndArrow::initScore() {
    PrefsManager::SeedClassicHighScore();
}

int bowAndArrow::storedHighScore() const {
    return PrefsManager::GetClassicHighScore();
}

// The back key is the UI's: it presses the round's menu button, and on the menu the button
// back to the main scene.
void bowAndArrow::update() {
    if (gameState == GameStates::game) playingFrame();
    // Written after playingFrame has read it, so it is still false in a round's first frame and a
    // press in that frame is refused.
    playingLastFrame_ = gameState == GameStates::game;
}

void bowAndArrow::playingFrame() {
    const Input& input = engine().input();
    showArrows();
    // Must come before the held test, which would otherwise judge a new press by the previous
    // one's answer.
    notePress();
    if (input.pointerHeld() && pressInWorld_) {
        if (!stringPullSoundPlayed) {
            playClip(kDrawClip);
            stringPullSoundPlayed = true;
        }
        prepareArrow();
    }
    // Only prepareArrow sets arrowPrepared, and only a press on the world reaches it, so letting
    // go of a control looses nothing.
    if (input.pointerReleased() && arrowPrepared) {
        if (!stringReleaseSoundPlayed) {
            playClip(kReleaseClip);
            stringReleaseSoundPlayed = true;
        }
        if (!arrowSwooshSoundPlayed) {
            playClip(kSwooshClip);
            arrowSwooshSoundPlayed = true;
        }
        shootArrow();
    }
    // Drawn last, so that the line shows the pull or the release of this same frame.
    drawBowString();
}

// With several presses in one frame the last one decides. Without a new press the old answer
// stands, which keeps a long pull going.
void bowAndArrow::notePress() {
    for (const PointerEdge& edge : engine().input().pointerEdges())
        if (edge.kind == PointerEdge::Kind::Down)
            pressInWorld_ = playingLastFrame_ && !engine().ui().hitAt(edge.position).onUi;
}

void bowAndArrow::showArrows() {
    if (arrowText) arrowText->setText(": " + std::to_string(arrows));
}

void bowAndArrow::prepareArrow() {
    const std::optional<Vec3> hit =
        bow_draw::pointerOnWorld(engine(), camera_.camera(gameObject().scene()));
    // With an arrow in flight, or no point under the pointer, bow and string keep their pose.
    // arrowPrepared is set all the same, and shootArrow sorts out the arrow in flight.
    if (hit && !arrowShot) {
        posX = hit->x;
        posY = hit->y;
        const bow_draw::Pull pull = bow_draw::pullTowards(transform().position(), *hit);
        length = pull.draw;
        stringPullout = bow_draw::pullBow(transform(), arrow.get(), arrowStartX, pull);
    }
    arrowPrepared = true;
}

void bowAndArrow::shootArrow() {
    // The Rigidbody marks an arrow as launched, since it is added only here. A release during the
    // flight therefore launches nothing and merely lets the string go back to rest.
    if (arrow && !arrow->getComponent<Rigidbody>()) {
        arrowShot = true;
        bow_draw::launch(*arrow, arrow->addComponent<Rigidbody>(), gameManager.get(),
                         transform().rotation(), length);
    }
    arrowPrepared = false;
    stringPullout = stringRestPosition;
    camera_.follow(gameObject().scene(), arrow.get());
}

void bowAndArrow::drawBowString() {
    LineRenderer* line = bowStringLinerenderer.get();
    if (!line || line->positionCount() != 3) return;
    line->setPosition(0, kStringTop);
    line->setPosition(1, stringPullout);
    line->setPosition(2, kStringBottom);
}

void bowAndArrow::createArrow(bool hitTarget, GameObject* obj) {
    log::info("classic arrow ended on \"{}\" ({}); {} left in the quiver", nameOf(obj),
              hitTarget ? "a target hit" : "no target hit", arrows);
    camera_.sendHome(gameObject().scene());
    forgetSounds();
    // Tested before the count goes down, so the arrow nocked at a count of 1 leaves 0 and is still
    // shot; the call after it ends the round. A bullseye counted before that call raises 0 to 1
    // and the round goes on.
    if (arrows < 1) {
        endRound();
        return;
    }
    if (hitTarget) moveTarget();
    nockArrow();
    arrowShot = false;
    arrowPrepared = false;
    arrows -= 1;
}

void bowAndArrow::endRound() {
    gameState = GameStates::over;
    // Nothing is aimed any more: the bow rests upright behind the game-over panel.
    transform().setLocalRotation({});
    // The spawner's chain reads this flag when it next wakes and then ends by itself. Bubbles
    // already in the sky stay until clearField removes them.
    BubbleSpawnerFields::bubbleinstantiate_check = false;
    setCanvas(gameOverCanvas, true);
    if (endscoreText)
        endscoreText->setText("You shot all the arrows and scored " + std::to_string(score) +
                              " points.");
    engine().endRound();
}

void bowAndArrow::moveTarget() {
    if (!target) {
        log::warn("the classic round has no target to move");
        return;
    }
    Random& random = engine().random();
    const float x = random.range(kTargetMinX, kTargetMaxX);
    const float y = random.range(kTargetMinY, kTargetMaxY);
    const float z = target->transform().position().z;
    target->transform().setPosition({x, y, z});
}

void bowAndArrow::nockArrow() {
    // The bow is set upright first, because the arrow below copies its rotation and is placed 0.7
    // along the world's x axis, not the bow's.
    transform().setLocalRotation({});
    if (!arrowTemplate) {
        log::warn("the classic bow has no arrow template; no arrow is nocked");
        return;
    }
    // An arrow still nocked is one a round left unshot when it was given up.
    if (arrow && arrow->parent() == &gameObject()) gameObject().scene().destroy(*arrow);
    GameObject& made = gameObject().scene().instantiate(*arrowTemplate);
    made.setActive(true);
    made.setName("arrow");
    made.transform().setPosition({});
    made.transform().setRotation({});
    made.transform().setLocalScale(transform().localScale());
    made.transform().setPosition(transform().position() + Vec3{kArrowStartX, 0, 0});
    made.transform().setLocalRotation(transform().localRotation());
    // The bow becomes the parent only now, so the position, scale and rotation above are not
    // measured from it.
    made.setParent(&gameObject());
    arrow = made;
}

void bowAndArrow::setPoints(int points) {
    score += points;
    // The label shows the score the round counts, hit or candy.
    refreshLabel(scoreText, score);
    log::info("classic target hit for {} points; score {}", points, score);
    // Only a bullseye fills the meter. Another hit takes 0.04 from it, slightly less than the
    // 0.045 of a miss.
    if (points != kBullseyePoints) {
        setFill(accuracyMeter, -kMeterStep);
        return;
    }
    setFill(accuracyMeter, kMeterStep);
    // Pays back the arrow just shot: with 5 left the count goes to 6, and the next createArrow
    // brings it to 5 again.
    arrows += 1;
    if (!risingText) return;
    GameObject& text = gameObject().scene().instantiate(*risingText);
    text.setActive(true);
    text.transform().setPosition(transform().position() + kBonusTextAboveBow);
    text.setName("rt1");
    if (auto* mesh = text.getComponent<TextMesh>()) mesh->setText(kBonusText);
}

void bowAndArrow::arrowUiChange() {
    setFill(accuracyMeter, -kMissMeterStep);
}

Routine bowAndArrow::Game_Timer() {
    // A full bar takes 63 steps of 0.016, one a second, with the first at once. An empty bar ends
    // only this routine; the round ends by its arrows.
    while (timebar && timebar->fillAmount() > 0) {
        timebar->setFillAmount(timebar->fillAmount() - kTimeStep);
        co_await waitSeconds(1);
    }
}

void bowAndArrow::setFill(Ref<UiImage>& image, float change) {
    if (image) image->setFillAmount(image->fillAmount() + change);
}

void bowAndArrow::playClip(const char* clip) {
    if (auto* source = gameObject().getComponent<AudioSource>()) {
        source->playOneShot(clip);
    } else {
        log::warn("the classic bow has no audio source for \"{}\"", clip);
    }
}

}  // namespace qp
