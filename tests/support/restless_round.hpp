#pragma once

#include <algorithm>
#include <random>
#include <string>

namespace qp::test {

// A ninety-second challenge with the pointer dragged on two ticks in three, each step anywhere
// within 12 pixels of the last: about the most a hand gives a recording to hold. The replay size
// test and the recording benchmark play the same one.
inline std::string restlessNinetySeconds() {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> step(-12, 12);
    std::string script = "wait 1.5\npress play\npress Time_GameMode\npress ForTime90\n";
    float x = 60, y = 250;
    for (int shot = 0; shot < 95; ++shot) {
        script += "pointer-down " + std::to_string(x) + " " + std::to_string(y) + "\n";
        for (int move = 0; move < 30; ++move) {
            x = std::clamp(x + step(random), 5.0f, 880.0f);
            y = std::clamp(y + step(random), 45.0f, 560.0f);
            script += "pointer-move " + std::to_string(x) + " " + std::to_string(y) + "\n";
        }
        script += "pointer-up\nwait 0.45\n";
    }
    return script + "wait 5\n";
}

}  // namespace qp::test
