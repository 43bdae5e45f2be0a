/*
 * Leaves the seeding to PrefsManager when the carrying object starts.
 */
#include "state/challenge_state_seeder.hpp"

#include "state/prefs_manager.hpp"

namespace qp {

void ChallengeStateSeeder::start() {
    PrefsManager::SeedChallengeStateCounters();
}

}  // namespace qp
