/*
 * Holds the viewer's choices during a replay: presses arrive by name through callTable and change
 * speedStep_ and left_, which are read back through speed() and left().
 */
#include "flow/replay_controls.hpp"

#include <array>
#include <string>

#include "platform/ui_text.hpp"

namespace qp {

namespace {

constexpr std::array kSpeeds{1, 2, 4};

}  // namespace

const CallTable& ReplayControls::callTable() const {
    static const CallTable table = CallTable{}
                                       .add("changeSpeed", &ReplayControls::changeSpeed)
                                       .add("leave", &ReplayControls::leave);
    return table;
}

void ReplayControls::changeSpeed() {
    // Wraps at the end of kSpeeds: after step 2 (4x), 3 % 3 is 0 (1x). This also keeps the index
    // in speed() within the array.
    speedStep_ = (speedStep_ + 1) % static_cast<int>(kSpeeds.size());
    if (speedLabel) speedLabel->setText(std::to_string(speed()) + "x");
}

void ReplayControls::leave() {
    left_ = true;
}

void ReplayControls::showEnd() {
    if (notice) notice->setText("Replay over");
}

int ReplayControls::speed() const {
    return kSpeeds[static_cast<std::size_t>(speedStep_)];
}

}  // namespace qp
