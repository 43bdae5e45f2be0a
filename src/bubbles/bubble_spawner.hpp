#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "state/shared_state.hpp"

namespace qp {

// Sends up the bubbles of a round at the pace of the chosen level or challenge. One spawner
// serves every round of a run, so what a round does not reset carries into the next.
class BubbleSpawner : public Cloneable<BubbleSpawner, Behaviour>, public BubbleSpawnerFields {
  public:
    static constexpr float BUBBLE_SPEED_MIN = 0.4f;
    static constexpr float BUBBLE_SPEED_MAX = 7.0f;
    static constexpr float BUBBLE_SPAWN_DELAY_MIN = 0.3f;
    static constexpr float BUBBLE_SPAWN_DELAY_MAX = 3.0f;
    // A time challenge is scored against the clock, so it gets a bubble every second (the half
    // second before each bubble plus this) whatever mode was played before it.
    static constexpr float kTimeModeSpawnWait = 0.5f;
    static constexpr float kWaitBeforeBubble = 0.5f;
    static constexpr float kColliderDelay = 0.3f;
    static constexpr float kSpawnHeight = -6;
    static constexpr float kSpanX = 6.74f;
    static constexpr int kLevels = 30;

    // Scene data: the template every bubble is copied from.
    Ref<GameObject> bubble;
    Ref<GameObject> Instantiate_Bubbles;

    int bubblesMade = 0;
    int ListCandy_Indexer = 0;
    bool ListCandy_Splitter = false;
    float challengeState_unit = 1;
    float coins_unit = 25;
    float powerUp_unit = 50;
    float target_unit = 0;
    float time_unit = 0;
    float bubbleSpeed_unit = 0;
    float bubbleSpawning_unit = 0;
    float oldBubblePosition_x = 0;
    float bubble_Width = 1.48f;
    float coins_Percentage = 0;
    float powerUp_Percentage = 0;

    // Starts the spawner for the current round; a chain still waiting from before a pause
    // ends first, so that a resume never sends up two bubbles at a time.
    void BubbleSetting_Initializer();
    // A new round's bubbles follow from that round alone: the candy list from its top, the
    // first bubble anywhere across the sky.
    void startRound();
    // Spawning ends now, not at the chain's next link, and bubbles too young to count as live
    // go: a round that is left leaves no bubble to rise at the start of the next round.
    void StopSpawning();
    void startBubblesForMode(const std::optional<std::string>& game_mode,
                             const std::optional<std::string>& mode_timer);
    // The chain of links: each makes one bubble, then the next link follows.
    Routine bubbles_Instantiate(Ref<GameObject> bubbleTemplate, float spawnSpeed_unit);
    // Lets a new bubble be hit, and counts it among the live ones, once it has cleared the
    // spawn point.
    Routine BubbleBoxStatus(Ref<GameObject> rt1);

    struct Cargo {
        std::string sprite;
        const char* tag;
    };
    Cargo chooseCargo();
    float chooseX();

  private:
    void loadCandyLevel(const std::string& game_mode);
    void loadTimeChallenge(const std::string& mode_timer);
    std::string requiredOrRandomCandy();
    std::string randomCandy();
    GameObject* makeBubble(GameObject& bubbleTemplate, float spawnSpeed);

    RoutineHandle chain_;
    // Bubbles made but not yet under Instantiate_Bubbles.
    std::vector<Ref<GameObject>> young_;
};

}  // namespace qp
