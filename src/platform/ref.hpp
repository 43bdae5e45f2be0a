#pragma once

#include <memory>

namespace qp {

class Object;

// The part of an object that its handles share: it dies with the object.
struct LifeToken {};

class RefBase {
  public:
    RefBase() = default;
    RefBase(const RefBase& other);
    RefBase& operator=(const RefBase& other) = default;

  protected:
    explicit RefBase(Object* target);
    Object* target() const { return token_.expired() ? nullptr : target_; }

  private:
    friend class CloneContext;
    void retarget(Object* target);

    Object* target_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

// A weak handle to a scene object or component. It tests false once its target is destroyed,
// so "if it still exists" is `if (ref)`. Handles held in a component that is cloned are
// pointed at the matching object of the copy when they pointed into the cloned hierarchy.
template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(T* target) : RefBase(upcast(target)) {}
    Ref(T& target) : RefBase(upcast(&target)) {}

    T* get() const { return static_cast<T*>(target()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

  private:
    static Object* upcast(T* p) { return p; }
};

}  // namespace qp
