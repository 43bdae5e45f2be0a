#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/player_settings.hpp"
#include "platform/engine.hpp"
#include "state/prefs_manager.hpp"

namespace qp::app {

struct SessionConfig {
    std::filesystem::path assets;
    // None: progress is kept in memory only, and nothing is written.
    std::filesystem::path dataDir;
    std::uint32_t seed = 1;
    // Where the player's settings are read from and saved to at each change; none: kept in
    // memory only.
    std::filesystem::path settingsFile;
};

// One run of the game on an engine: services wired, progress store bound, scenes registered.
// Start-up checks what the game cannot run without and reports the first problem.
// A session owns the process-wide state while it lives: it starts with every static reset and
// binds its own store, which its end unbinds unless a newer session has bound another.
class GameSession {
  public:
    explicit GameSession(const SessionConfig& config);
    ~GameSession();
    GameSession(const GameSession&) = delete;

    Engine& engine() { return *engine_; }
    // Empty when the game can start; otherwise one message naming what is wrong and where.
    const std::string& startupProblem() const { return problem_; }
    // The settings as read at start-up, with the options as the player has changed them since.
    const PlayerSettings& playerSettings() const { return settings_; }
    // Builds the main scene; before this the store may still be prepared.
    void start();

  private:
    void checkResources();
    void wireServices();
    void keepPlayerOptions(const std::filesystem::path& settingsFile);

    PlayerSettings settings_;

    std::unique_ptr<Engine> engine_;
    PrefsManager::StoreBinding storeBinding_;
    std::string problem_;
};

}  // namespace qp::app
