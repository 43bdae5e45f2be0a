#include "state/challenge_state_seeder.hpp"

#include <array>
#include <string_view>

#include "platform/engine.hpp"
#include "platform/settings_store.hpp"

namespace qp {

namespace {

constexpr std::array<std::string_view, 3> kChallengeStateKeys{"challengeState1", "challengeState2",
                                                              "challengeState3"};

}  // namespace

void ChallengeStateSeeder::start() {
    SettingsStore& store = engine().settings();
    // Only the first counter decides; the others are raised with it whatever they hold.
    if (store.getInt(kChallengeStateKeys.front()) != 0) return;
    for (std::string_view key : kChallengeStateKeys) store.setInt(key, store.getInt(key) + 1);
}

}  // namespace qp
