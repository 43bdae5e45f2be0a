#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/game_object.hpp"
#include "platform/ref.hpp"

namespace qp {

class Behaviour;

// The argument of a call made by name: none, a whole number, or a scene object, the three
// forms that button bindings, delayed calls and tween completions pass.
using CallArg = std::variant<std::monostate, int, Ref<GameObject>>;

// The methods a behaviour class can be called by name. A class builds one table, once:
//   static const CallTable table = CallTable{}.add("II", &UI_Manager::finishRoundStart);
class CallTable {
  public:
    template <class B>
    CallTable& add(std::string name, void (B::*method)()) {
        entries_[std::move(name)] = [method](Behaviour& b, const CallArg&) {
            (static_cast<B&>(b).*method)();
        };
        return *this;
    }
    template <class B>
    CallTable& add(std::string name, void (B::*method)(int)) {
        entries_[std::move(name)] = [method](Behaviour& b, const CallArg& arg) {
            (static_cast<B&>(b).*method)(std::holds_alternative<int>(arg) ? std::get<int>(arg) : 0);
        };
        return *this;
    }
    template <class B>
    CallTable& add(std::string name, void (B::*method)(GameObject*)) {
        entries_[std::move(name)] = [method](Behaviour& b, const CallArg& arg) {
            auto* target = std::holds_alternative<Ref<GameObject>>(arg)
                               ? std::get<Ref<GameObject>>(arg).get()
                               : nullptr;
            (static_cast<B&>(b).*method)(target);
        };
        return *this;
    }

    bool has(std::string_view name) const { return entries_.contains(std::string(name)); }
    // Returns false when the table has no such name; the caller decides how to report it.
    bool invoke(Behaviour& target, std::string_view name, const CallArg& arg) const;

  private:
    std::unordered_map<std::string, std::function<void(Behaviour&, const CallArg&)>> entries_;
};

}  // namespace qp
