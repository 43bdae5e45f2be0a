/*
 * Pairs a raw target pointer with the object's weak life token, which expires with it.
 */
#include "platform/ref.hpp"

#include "platform/clone_context.hpp"
#include "platform/object.hpp"

namespace qp {

RefBase::RefBase(Object* target) {
    if (target) {
        target_ = target;
        token_ = target->life_;
    }
}

RefBase::RefBase(const RefBase& other) : target_(other.target_), token_(other.token_) {
    // A copy made while cloning is noted for retargeting; the defaulted assignment notes nothing.
    if (CloneContext* context = CloneContext::current()) context->noteRef(*this);
}

void RefBase::retarget(Object* target) {
    target_ = target;
    token_ = target ? target->life_ : std::weak_ptr<LifeToken>{};
}

}  // namespace qp
