/*
 * Passes a behaviour's requests on to the parts of the engine that carry them out: enabling goes
 * to the scene, routines and delayed calls to the engine's schedulers. Calls by name go through
 * the table that the class returns from callTable.
 */
#include "platform/behaviour.hpp"

#include "platform/delayed_calls.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/routine_scheduler.hpp"
#include "platform/scene.hpp"

namespace qp {

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject().scene().enabledChanged(*this);
}

// Reads the flag kept around onEnable and onDisable rather than working it out from enabled_ and
// the object.
bool Behaviour::isActiveAndEnabled() const {
    return live_;
}

// For classes that list no methods: the empty table makes callByName warn and return false.
const CallTable& Behaviour::callTable() const {
    static const CallTable none;
    return none;
}

bool Behaviour::callByName(std::string_view method, const CallArg& arg) {
    if (callTable().invoke(*this, method, arg)) return true;
    log::warn("no method \"{}\" to call on \"{}\"", method, gameObject().name());
    return false;
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        log::warn("a routine cannot start on the inactive object \"{}\"", gameObject().name());
        return {};
    }
    return engine().routines().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineHandle handle) {
    engine().routines().stop(handle);
}
void Behaviour::stopAllRoutines() {
    engine().routines().stopAll(*this);
}

void Behaviour::invoke(std::string_view method, float delaySeconds) {
    engine().delayedCalls().schedule(*this, method, delaySeconds);
}

void Behaviour::cancelInvoke() {
    engine().delayedCalls().cancel(*this);
}

}  // namespace qp
