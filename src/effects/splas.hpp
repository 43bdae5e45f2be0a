#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// A behaviour that does nothing. Scene objects may carry it; it has no effect on them.
class splas : public Cloneable<splas, Behaviour> {};

}  // namespace qp
