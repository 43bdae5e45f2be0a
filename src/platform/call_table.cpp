/*
 * Runs a method found by name, and returns false without calling anything when it is absent.
 */
#include "platform/call_table.hpp"

namespace qp {

bool CallTable::invoke(Behaviour& target, std::string_view name, const CallArg& arg) const {
    auto it = entries_.find(std::string(name));
    if (it == entries_.end()) return false;
    it->second(target, arg);
    return true;
}

}  // namespace qp
