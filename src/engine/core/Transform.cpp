/*
 * Keeps each object's local pose as the source and derives its world matrix, rotation and scale
 * lazily. Invalidate marks a subtree stale; a later read rebuilds only what it needs, parents
 * first. World setters convert into the parent's space and store local values. SetParent relinks
 * the objects and then brings scene, caches, pose and activation in line with the new place.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {
// Shared by all transforms, so each rebuilt world matrix gets a number that no other rebuild has
// had.
uint64_t g_lastPoseVersion = 0;
}

void Transform::Invalidate() {
    _inverseStale = true;
    // A refresh always refreshes the parents first, so below a fully stale transform everything is
    // stale already and the walk can end. Both flags must be set: RefreshRotation can clean the
    // rotation alone, and children may then hold clean rotations too.
    if (_stale && _rotationStale) return;
    _stale = true;
    _rotationStale = true;
    for (Object* c : _owner->Children())
        c->GetTransform().Invalidate();
}

void Transform::Refresh() const {
    if (!_stale) return;
    const Mat4 local = math::Trs(_localPosition, _localRotation, _localScale);
    if (Object* p = _owner->Parent()) {
        const Transform& pt = p->GetTransform();
        pt.Refresh();
        _world = pt._world * local;
    } else {
        _world = local;
    }
    RefreshRotation();
    _stale = false;
    // The inverse is costly and often not needed, so it is left to WorldToLocal.
    _inverseStale = true;
    _poseVersion = ++g_lastPoseVersion;
}

// Separate from Refresh so that rotation can be had without building matrices. Scales multiply per
// axis, so a parent's (2, 1, 1) and a local (3, 1, 1) give (6, 1, 1). Normalizing keeps rounding
// errors from growing down a deep chain.
void Transform::RefreshRotation() const {
    if (!_rotationStale) return;
    if (Object* p = _owner->Parent()) {
        const Transform& pt = p->GetTransform();
        pt.RefreshRotation();
        _worldRotation = glm::normalize(pt._worldRotation * _localRotation);
        _worldScale = pt._worldScale * _localScale;
    } else {
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _rotationStale = false;
}

Mat4 Transform::LocalToWorld() const {
    Refresh();
    return _world;
}

Mat4 Transform::WorldToLocal() const {
    Refresh();
    if (_inverseStale) {
        _worldInverse = glm::inverse(_world);
        _inverseStale = false;
    }
    return _worldInverse;
}

// Needs only the parent's matrix, so this transform's own matrix can stay stale.
Vec3 Transform::Position() const {
    if (Object* p = _owner->Parent()) {
        const Transform& pt = p->GetTransform();
        pt.Refresh();
        return math::TransformPoint(pt._world, _localPosition);
    }
    return _localPosition;
}

// With an unrotated parent at (10, 0, 0) and scale 2, the world position (14, 0, 0) is stored as
// local (2, 0, 0).
void Transform::SetPosition(const Vec3& world) {
    if (Object* p = _owner->Parent())
        Assign(_localPosition, p->GetTransform().InverseTransformPoint(world));
    else
        Assign(_localPosition, world);
}

void Transform::SetRotation(const Quat& world) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one.
    if (Object* p = _owner->Parent())
        Assign(_localRotation, glm::normalize(glm::inverse(p->GetTransform().Rotation()) * world));
    else
        Assign(_localRotation, glm::normalize(world));
}

Vec3 Transform::Forward() const {
    return Rotation() * math::kForward;
}
Vec3 Transform::Right() const {
    return Rotation() * math::kRight;
}
Vec3 Transform::Up() const {
    return Rotation() * math::kUp;
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
    const Vec3 d = worldTarget - Position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation is
    // kept.
    if (math::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, up));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return math::TransformPoint(LocalToWorld(), local);
}
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return math::TransformPoint(WorldToLocal(), world);
}
// Uses rotation only: unlike TransformPoint, it ignores position and scale, so the length is kept.
Vec3 Transform::TransformDirection(const Vec3& local) const {
    return Rotation() * local;
}
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

Transform* Transform::Parent() const {
    Object* p = _owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

// Does nothing if the parent is unchanged or lies below this object. A null parent makes the
// object a root. With `worldPositionStays` false the local values are kept, so the object moves
// into the new parent's space.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Object* newParent = parent ? parent->GetObject() : nullptr;
    Object* self = _owner;
    if (self->_parent == newParent) return;
    for (Object* p = newParent; p; p = p->_parent)
        if (p == self) return; // would make a cycle
    // Read before relinking, because these values are computed through the current parent.
    const Vec3 wp = Position();
    const Quat wr = Rotation();
    const Vec3 ws = LossyScale();
    const bool wasActive = self->_activeInHierarchy;

    World& world = self->GetWorld();
    ++world._hierarchyVersion;
    if (self->_parent) {
        auto& siblings = self->_parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    } else {
        world.DetachRoot(self);
    }
    self->_parent = newParent;
    if (newParent) {
        newParent->_children.push_back(self);
        if (!self->_prototype) world.SetSceneRecursive(self, newParent->_sceneId);
    } else {
        world.AttachRoot(self);
    }
    // Drops world values derived from the old parent before the setters below use the new one.
    Invalidate();
    self->MarkLineageChanged();

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const Vec3 ps = newParent ? newParent->GetTransform().LossyScale() : Vec3(1);
        // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale
        // is 0 takes the world scale, avoiding a division by zero. The field is written directly,
        // so the caches must be invalidated by hand.
        _localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
        Invalidate();
    }

    // Activation comes last, when links and pose are final, and runs only if the effective state
    // flips. Prototypes and objects under construction are left out.
    if (self->_prototype || self->_constructing) return;
    const bool nowActive = self->_activeSelf && (!newParent || newParent->_activeInHierarchy);
    if (nowActive && !wasActive)
        world.ActivateHierarchy(self);
    else if (!nowActive && wasActive)
        world.DeactivateHierarchy(self);
}

int Transform::ChildCount() const {
    return static_cast<int>(_owner->Children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& c = _owner->Children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return &c[index]->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    Object* o = _owner->FindChild(path);
    return o ? &o->GetTransform() : nullptr;
}

int Transform::SiblingIndex() const {
    // Roots are ordered by the world's root list.
    const auto& list = _owner->Parent() ? _owner->Parent()->Children() : _owner->GetWorld().Roots();
    auto it = std::find(list.begin(), list.end(), _owner);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// Has no effect on roots. The index counts positions after the object is taken out: moving A to 2
// in A, B, C gives B, C, A, and a larger index is clamped to the same place.
void Transform::SetSiblingIndex(int index) {
    Object* p = _owner->Parent();
    if (!p) return;
    auto& list = p->_children;
    list.erase(std::remove(list.begin(), list.end(), _owner), list.end());
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, _owner);
}

void Transform::SetAsLastSibling() {
    Object* p = _owner->Parent();
    if (!p) return;
    SetSiblingIndex(static_cast<int>(p->_children.size()));
}

// A transform counts as a child of itself, since the walk starts at its own object.
bool Transform::IsChildOf(const Transform* other) const {
    if (!other) return false;
    for (const Object* o = _owner; o; o = o->Parent())
        if (o == other->GetObject()) return true;
    return false;
}

} // namespace engine
