#include "archery/arrow_controller.hpp"

namespace qp {

void ArrowController::BowInitializer(bool /*show*/) {}
void ArrowController::createArrow(bool /*hitTarget*/, GameObject* /*obj*/) {}

}  // namespace qp
