/*
 * Makes the one instance on demand; Reset overwrites its fields and does nothing before one
 * exists.
 */
#include "state/game_manager.hpp"

namespace qp {

GameManager& GameManager::Instance() {
    if (!instance) instance.reset(new GameManager());
    return *instance;
}

void GameManager::Reset() {
    if (instance) *instance = GameManager();
}

}  // namespace qp
