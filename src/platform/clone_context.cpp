/*
 * Links the copies in progress on a thread through outer_, so a nested copy gives way to the one
 * around it.
 */
#include "platform/clone_context.hpp"

#include "platform/ref.hpp"

namespace qp {

namespace {
thread_local CloneContext* active = nullptr;
}

CloneContext::CloneContext() : outer_(active) {
    active = this;
}
CloneContext::~CloneContext() {
    active = outer_;
}

CloneContext* CloneContext::current() {
    return active;
}

void CloneContext::remapAll() {
    active = outer_;
    for (RefBase* ref : refs_) {
        auto it = copies_.find(ref->target());
        // Handles to objects outside the copy keep their target.
        if (it != copies_.end()) ref->retarget(it->second);
    }
    refs_.clear();
}

}  // namespace qp
