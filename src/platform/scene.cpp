/*
 * Owns the object tree and takes behaviours through awake, onEnable, start, update, onDisable and
 * onDestroy. A behaviour that goes live is queued for its start, and is updated only after
 * runStarts has started it. Destruction is queued as well: destroy records it, and
 * applyDestruction tears the object down and frees it. While loading_ is set waking is held back,
 * so that load and instantiate can finish a whole tree first. Callbacks may add or remove
 * behaviours during a pass, which is why lists are swapped, copied or left with null slots.
 */
#include "platform/scene.hpp"

#include <algorithm>

#include "platform/behaviour.hpp"
#include "platform/clone_context.hpp"
#include "platform/delayed_calls.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/routine_scheduler.hpp"

namespace qp {

namespace {

// Visits the behaviours of `root` and of the descendants whose activation follows it: a child
// that is inactive itself is left out with its subtree.
void forEachBehaviour(GameObject& root, const std::function<void(Behaviour&)>& visit) {
    for (const auto& c : root.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) visit(*b);
    for (int i = 0; i < root.childCount(); ++i)
        if (root.child(i)->activeSelf()) forEachBehaviour(*root.child(i), visit);
}

void visitTree(GameObject& root, const std::function<void(GameObject&)>& visit) {
    visit(root);
    for (int i = 0; i < root.childCount(); ++i) visitTree(*root.child(i), visit);
}

}  // namespace

Scene::~Scene() {
    // Callbacks run before any root is freed. tearDown uses the engine's routines and delayed
    // calls, so both must outlive the scene.
    for (auto& root : roots_) tearDown(*root);
    roots_.clear();
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    if (parent) {
        parent->adoptChild(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    return object;
}

namespace {

// Depth first, in tree order, skipping inactive subtrees: only active objects are found.
GameObject* findActive(GameObject& object, std::string_view name) {
    if (!object.activeSelf()) return nullptr;
    if (object.name() == name) return &object;
    for (int i = 0; i < object.childCount(); ++i)
        if (GameObject* hit = findActive(*object.child(i), name)) return hit;
    return nullptr;
}

}  // namespace

GameObject* Scene::find(std::string_view name) const {
    for (const auto& root : roots_)
        if (GameObject* hit = findActive(*root, name)) return hit;
    return nullptr;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::forEachObject(const std::function<void(GameObject&)>& visit) const {
    for (const auto& root : roots_) visitTree(*root, visit);
}

void Scene::attached(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b || loading_ || !component.gameObject().activeInHierarchy()) return;
    list(*b);
    b->awake();
    // awake may have disabled the behaviour or destroyed its object, so both are read after it.
    if (b->enabled_ && !b->gameObject().destroyed()) goLive(*b);
}

void Scene::wake(GameObject& object) {
    forEachBehaviour(object, [&](Behaviour& b) {
        // Each step checks its own flag, so waking a tree again passes over what is already awake
        // and live.
        if (!b.awoken_) {
            list(b);
            b.awake();
        }
        if (b.enabled_ && !b.live_) goLive(b);
    });
}

void Scene::list(Behaviour& b) {
    b.awoken_ = true;
    // A behaviour without an update counts as awoken but takes no slot in the list.
    if (!b.updates()) return;
    b.listedAt_ = behaviours_.size();
    behaviours_.push_back(&b);
}

void Scene::unlist(Behaviour& b) {
    if (b.listedAt_ == Behaviour::kUnlisted) return;
    // The slot is nulled, not erased, because runUpdates may be walking the list by index;
    // compactList closes the gap.
    behaviours_[b.listedAt_] = nullptr;
    b.listedAt_ = Behaviour::kUnlisted;
    ++unlisted_;
}

void Scene::goLive(Behaviour& b) {
    b.live_ = true;
    b.onEnable();
    // started_ stays set through a disable, so a behaviour enabled again after its start is not
    // queued a second time.
    if (!b.started_) toStart_.emplace_back(b);
}

void Scene::goDormant(Behaviour& b) {
    b.live_ = false;
    b.onDisable();
}

void Scene::activationChanged(GameObject& object, bool nowActive) {
    if (loading_) return;
    if (nowActive) {
        wake(object);
        return;
    }
    forEachBehaviour(object, [&](Behaviour& b) {
        if (b.live_) goDormant(b);
        // Deactivation ends the routines, even those of a disabled behaviour; disabling through
        // enabledChanged leaves them running.
        engine_.routines().stopAll(b);
    });
}

void Scene::enabledChanged(Behaviour& b) {
    if (loading_ || !b.gameObject().activeInHierarchy()) return;
    if (!b.awoken_) {
        wake(b.gameObject());
    } else if (b.enabled_ && !b.live_) {
        goLive(b);
    } else if (!b.enabled_ && b.live_) {
        goDormant(b);
    }
}

void Scene::runStarts() {
    std::vector<Ref<Behaviour>> batch;
    // What a start() queues goes into the emptied toStart_ and waits for the next call.
    batch.swap(toStart_);
    for (auto& ref : batch) {
        Behaviour* b = ref.get();
        // A behaviour disabled and enabled again before its start is queued twice; started_ lets
        // only one entry run. One that is not live now is queued again by its next goLive.
        if (!b || !b->live_ || b->started_) continue;
        b->started_ = true;
        b->start();
    }
}

void Scene::runUpdates() {
    // Behaviours listed during the pass lie beyond n and get no update in it.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && b->started_) b->update();
    }
    compactList();
}

// Only when something left, so that a frame where nothing did reads no behaviour twice.
void Scene::compactList() {
    if (unlisted_ == 0) return;
    std::size_t kept = 0;
    for (Behaviour* b : behaviours_) {
        if (!b) continue;
        // Order is kept: [A, null, B] becomes [A, B], and B's listedAt_ goes from 2 to 1 so that
        // unlist still finds its slot.
        b->listedAt_ = kept;
        behaviours_[kept++] = b;
    }
    behaviours_.resize(kept);
    unlisted_ = 0;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
    GameObject* copy = nullptr;
    {
        CloneContext context;
        const bool wasLoading = loading_;
        // Holds back awake while the copy is half built. The former value is put back afterwards,
        // because `build` may instantiate during load and this call must not end load's own hold.
        loading_ = true;
        copy = &create(original.name(), parent);
        copyHierarchy(original, *copy, context);
        loading_ = wasLoading;
        // Runs once every original is paired with its copy, and before wake, so no awake comes
        // ahead of it.
        context.remapAll();
    }
    if (!loading_ && copy->activeInHierarchy()) wake(*copy);
    return *copy;
}

void Scene::copyHierarchy(const GameObject& from, GameObject& to, CloneContext& context) {
    context.map(&from, &to);
    to.setTag(from.tag());
    to.setLayer(from.layer());
    to.active_ = from.active_;
    Transform& t = to.transform();
    t.setLocalPosition(from.transform().localPosition());
    t.setLocalRotation(from.transform().localRotation());
    t.setLocalScale(from.transform().localScale());
    for (const auto& c : from.components()) {
        std::unique_ptr<Component> copy = c->cloneComponent();
        context.map(c.get(), copy.get());
        to.attach(std::move(copy));
    }
    for (int i = 0; i < from.childCount(); ++i) {
        const GameObject& child = *from.child(i);
        copyHierarchy(child, create(child.name(), &to), context);
    }
}

void Scene::destroy(GameObject& object, float delaySeconds) {
    // Without a delay the object is marked at once, though it stays in the tree until
    // applyDestruction. With one it lives on unmarked: 2 seconds asked for at time 10 is due at
    // 12.
    if (delaySeconds <= 0) object.destroyed_ = true;
    pending_.push_back({Ref<GameObject>(object), {}, engine_.clock().time + delaySeconds});
}

void Scene::destroy(Component& component) {
    pending_.push_back({{}, Ref<Component>(component), engine_.clock().time});
}

void Scene::keepOnLoad(GameObject& root) {
    // load looks only at roots, so the topmost ancestor is the one to keep.
    GameObject* top = &root;
    while (top->parent()) top = top->parent();
    if (std::find(persistent_.begin(), persistent_.end(), top) == persistent_.end())
        persistent_.push_back(top);
}

void Scene::applyDestruction() {
    const double now = engine_.clock().time;
    std::vector<PendingDestroy> due;
    auto isDue = [&](const PendingDestroy& p) { return p.due <= now + Clock::kTimeSlack; };
    // Due entries are copied out first: a callback may call destroy, which adds to pending_, and
    // that entry waits for the next call.
    for (const auto& p : pending_)
        if (isDue(p)) due.push_back(p);
    std::erase_if(pending_, isDue);
    for (auto& p : due) {
        // Looked up only now, since an earlier entry may have freed this object along with its
        // parent.
        if (GameObject* o = p.object.get()) {
            tearDown(*o);
            // The returned owner is dropped here, which frees the object and its children.
            detachFromTree(*o);
        } else if (Component* c = p.component.get()) {
            tearDown(*c);
            GameObject& owner = c->gameObject();
            std::erase_if(owner.components_, [&](const auto& u) { return u.get() == c; });
        }
    }
}

void Scene::tearDown(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    // onDisable comes before onDestroy, and a behaviour that never awoke gets neither. Routines
    // and delayed calls are cut after the callbacks, so that those the callbacks began end too.
    if (b->live_) goDormant(*b);
    if (b->awoken_) b->onDestroy();
    engine_.routines().stopAll(*b);
    engine_.delayedCalls().cancel(*b);
    unlist(*b);
}

void Scene::tearDown(GameObject& object) {
    object.destroyed_ = true;
    // persistent_ holds plain pointers, so the entry must go before the object is freed.
    std::erase(persistent_, &object);
    for (const auto& c : object.components()) tearDown(*c);
    for (int i = 0; i < object.childCount(); ++i) tearDown(*object.child(i));
}

std::unique_ptr<GameObject> Scene::detachFromTree(GameObject& object) {
    if (object.parent_) return object.parent_->detachChild(object);
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [&](const auto& r) { return r.get() == &object; });
    // Null when the object is neither a child nor a root of this scene.
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::load(const std::function<void(Scene&)>& build) {
    std::vector<std::unique_ptr<GameObject>> kept;
    for (auto& root : roots_) {
        if (std::find(persistent_.begin(), persistent_.end(), root.get()) != persistent_.end()) {
            kept.push_back(std::move(root));
        } else {
            tearDown(*root);
        }
    }
    roots_.clear();
    roots_ = std::move(kept);
    const std::size_t firstNew = roots_.size();
    loading_ = true;
    build(*this);
    loading_ = false;
    // Kept roots come first, so the new ones begin at firstNew. The size is read on every turn
    // because an awake may create further roots.
    for (std::size_t i = firstNew; i < roots_.size(); ++i)
        if (roots_[i]->activeSelf()) wake(*roots_[i]);
}

}  // namespace qp
