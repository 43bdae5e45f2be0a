#pragma once

#include <array>
#include <string>

namespace qp {

// Names that several parts of the game find each other by: the modes and challenges, the tags
// and cargo names of bubbles, the power-ups and the holders and walls of the worlds. They are
// also saved in keys, pressed by scripts and written in dumps, so their spelling stays.
namespace names {

// The modes: the controls that choose them, `UI_Manager::mode_name`, and the mode part of a
// level record's keys.
inline constexpr const char* kCandyMode = "Candy_GameMode";
inline constexpr const char* kTimeMode = "Time_GameMode";
// The time challenges: their controls, `UI_Manager::mode_timer` and their records' keys.
inline constexpr std::array<const char*, 3> kChallenges{"ForTime30", "ForTime60", "ForTime90"};
// The challenge of a round `seconds` long ("ForTime60").
std::string challenge(int seconds);

// A bubble is tagged kBubbleTag while it can be hit and kPoppedBubbleTag once popped; its
// cargo's tag says what it carries.
inline constexpr const char* kBubbleTag = "bubble";
inline constexpr const char* kPoppedBubbleTag = "Poped_PowerUpBubble";
inline constexpr const char* kCandyTag = "candies";
// A candy that dropped out of its bubble, on its way to the ground.
inline constexpr const char* kDroppedCandyTag = "Droped";
inline constexpr const char* kCoinTag = "coins";
inline constexpr const char* kPowerUpTag = "power_up";

// Cargo names, which are also the names of their sprites.
inline constexpr const char* kCoinPackage = "coin_package";
inline constexpr const char* kBombCargo = "power_up (1)";
inline constexpr const char* kSwordCargo = "power_up (2)";
inline constexpr const char* kBladeCargo = "power_up (3)";
inline constexpr const char* kSlowDownCargo = "power_up (4)";
inline constexpr int kCandyKinds = 13;
// "candy (n)" and "power_up (n)", counted from 1.
std::string candy(int n);
std::string powerUpCargo(int n);

// The power-ups as the store sells them and their levels are saved.
inline constexpr const char* kBombPowerUp = "Bomb_PowerUp";
inline constexpr const char* kSwordPowerUp = "Sword_PowerUp";
inline constexpr const char* kBladePowerUp = "Blade_PowerUp";
inline constexpr const char* kSlowDownPowerUp = "SlowDown_PowerUp";

// Objects of both worlds that the round's code looks up by name: the parent of live bubbles,
// the holders of popped bubbles' cargo, and the walls that end arrows.
inline constexpr const char* kBubbleParent = "Instantiate_Bubbles";
inline constexpr const char* kPoppedBubbles = "Poped_Bubble";
inline constexpr const char* kCoinPort = "Port_Coin";
inline constexpr const char* kPowerUpPort = "Port_PowerUp";
inline constexpr const char* kWall = "Cube";

}  // namespace names
}  // namespace qp
