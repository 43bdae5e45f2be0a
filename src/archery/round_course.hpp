#pragma once

namespace qp {

// What the bow and its hits ask of the controller that runs the mode-based round, which sits
// on "gameManager" beside the bow. That controller is above archery, so archery knows it only
// as this; the round's numbers (score, pause, candies left) it reads in the shared state.
class RoundCourse {
  public:
    virtual ~RoundCourse() = default;
    // Runs the reload bar that readies the next arrow; a stronger string reloads sooner.
    virtual void readyNextArrow(float stringPower) = 0;
    // The last wanted candy of the round was popped.
    virtual void allWantedCandiesPopped() = 0;
};

}  // namespace qp
