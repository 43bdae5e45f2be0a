#pragma once

#include <unordered_map>
#include <vector>

namespace qp {

class Object;
class RefBase;

// Active while a template is copied: every handle copied in that time is remembered, and once
// the whole copy exists each one that points into the original is pointed at the copy.
class CloneContext {
  public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* current();
    void noteRef(RefBase& ref) { refs_.push_back(&ref); }
    void map(const Object* original, Object* copy) { copies_[original] = copy; }
    void remapAll();

  private:
    std::vector<RefBase*> refs_;
    std::unordered_map<const Object*, Object*> copies_;
    CloneContext* outer_;
};

}  // namespace qp
