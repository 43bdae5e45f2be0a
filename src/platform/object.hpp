#pragma once

#include <memory>
#include <string>

#include "platform/ref.hpp"

namespace qp {

// What scene objects and components have in common: a name and a life that handles observe.
class Object {
  public:
    Object() = default;
    Object(const Object& other) : name_(other.name_) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

  private:
    friend class RefBase;
    std::string name_;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

}  // namespace qp
