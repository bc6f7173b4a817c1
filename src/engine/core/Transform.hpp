#pragma once
// Position, rotation and scale of an object, local to its parent, and the
// hierarchy seen through them. Every Object has exactly one. The world pose is
// kept until the transform or one of its parents moves or is re-parented, so
// reading it costs no walk up the parent chain. The world rotation and scale
// are kept apart from the world matrix: reading them works out no matrix.
#include <cstdint>
#include <string_view>

#include "engine/math/Math.hpp"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object* owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object* GetObject() const { return _owner; }

    const Vec3& LocalPosition() const { return _localPosition; }
    const Quat& LocalRotation() const { return _localRotation; }
    const Vec3& LocalScale() const { return _localScale; }
    // Setting what a transform already holds (to the bit) leaves its kept
    // world pose, and what was worked out from it, as it is.
    void SetLocalPosition(const Vec3& p) { Assign(_localPosition, p); }
    void SetLocalRotation(const Quat& r) { Assign(_localRotation, glm::normalize(r)); }
    void SetLocalScale(const Vec3& s) { Assign(_localScale, s); }
    Vec3 LocalEulerAngles() const { return math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { Assign(_localRotation, math::Euler(degrees)); }

    Vec3 Position() const;
    Quat Rotation() const {
        if (_rotationStale) RefreshRotation();
        return _worldRotation;
    }
    Vec3 LossyScale() const {
        if (_rotationStale) RefreshRotation();
        return _worldScale;
    }
    Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& r) {
        SetPosition(p);
        SetRotation(r);
    }

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    void LookAt(const Vec3& worldTarget, const Vec3& up = math::kUp);
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    // A number that changes whenever the world pose may have changed (this
    // transform or a parent moved, or it was re-parented), so that what is
    // worked out from the pose can be kept until then. Never 0.
    uint64_t PoseVersion() const {
        if (_stale) Refresh();
        return _poseVersion;
    }

    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;

    // Hierarchy, through the owning objects.
    Transform* Parent() const;
    // Attach under `parent` (or to the scene root). With `worldPositionStays`
    // the world pose is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // A descendant by a path of child names ("Back/Slot"), or nothing.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;

private:
    friend class World;
    template <class V> void Assign(V& local, const V& value) {
        if (math::SameBits(local, value)) return;
        local = value;
        Invalidate();
    }
    // Marks the kept world pose of this transform and its descendants stale.
    // A transform whose matrix (or rotation) is stale has only descendants
    // whose matrix (or rotation) is stale, so the walk stops at one whose
    // matrix and rotation both are.
    void Invalidate();
    // Brings the kept world pose (and the parents') up to date.
    void Refresh() const;
    // Brings only the kept world rotation and scale (and the parents') up to date.
    void RefreshRotation() const;

    Object* _owner;
    Vec3 _localPosition{0, 0, 0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1, 1, 1};

    mutable Mat4 _world{1.0f};
    mutable Mat4 _worldInverse{1.0f};
    mutable Quat _worldRotation{1, 0, 0, 0};
    mutable Vec3 _worldScale{1, 1, 1};
    mutable uint64_t _poseVersion = 0;
    mutable bool _stale = true;         // the world matrix and the pose version
    mutable bool _rotationStale = true; // the world rotation and scale
    mutable bool _inverseStale = true;
};

} // namespace engine
