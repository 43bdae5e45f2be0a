/*
 * Requests a quit once the engine's real time reaches the limit.
 */
#include "app/quit_timer.hpp"

#include "platform/engine.hpp"

namespace qp::app {

void QuitTimer::update() {
    if (engine().clock().realTime >= seconds_) engine().requestQuit();
}

}  // namespace qp::app
