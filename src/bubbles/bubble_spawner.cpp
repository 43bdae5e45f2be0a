#include "bubbles/bubble_spawner.hpp"

namespace qp {

void BubbleSpawner::BubbleSetting_Initializer() {}

}  // namespace qp
