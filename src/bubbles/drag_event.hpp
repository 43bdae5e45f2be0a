#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace qp {

// An event without arguments that listeners join and leave. Raising it with nobody listening
// does nothing at all.
class DragEvent {
  public:
    using Listener = std::function<void()>;
    using Token = std::uint64_t;

    DragEvent() = default;
    // Listeners belong to the object they were given to, not to its copies.
    DragEvent(const DragEvent&) {}
    DragEvent& operator=(const DragEvent&) = delete;

    Token subscribe(Listener listener) {
        listeners_.emplace_back(++lastToken_, std::move(listener));
        return lastToken_;
    }
    void unsubscribe(Token token) {
        std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
    }
    bool hasListeners() const { return !listeners_.empty(); }
    void raise() const {
        // A listener may leave while it is told, so tell a copy of the list.
        const auto listeners = listeners_;
        for (const auto& [token, listener] : listeners) listener();
    }

  private:
    std::vector<std::pair<Token, Listener>> listeners_;
    Token lastToken_ = 0;
};

}  // namespace qp
