#pragma once
// The transform every scene object carries. It is also a rect transform: anchors, pivot,
// size and anchored position place the object inside its parent's rectangle. The anchored
// position and z are stored; the local position is derived from them and the parent's rect,
// so a parent that changes size keeps its children anchored.
#include "engine/core/math.hpp"

namespace engine {

class GameObject;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner in local space
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    // Local space.
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return euler_; }
    void SetLocalEulerAngles(Vec3 e) { euler_ = e; }
    Vec3 localScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }

    // World space (the canvas of the scene's root).
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Vec3 eulerAngles() const;  // sum of the chain's angles; exact for rotations about one axis
    void SetEulerAngles(Vec3 e);
    Vec3 lossyScale() const;

    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;

    // Rect transform.
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const { return anchored_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
    void SetAnchoredPosition(Vec2 v) { anchored_ = v; }
    // Size of the object's rectangle: the anchored share of the parent plus sizeDelta.
    Vec2 size() const;
    // Sets the width or height so that size() returns it, whatever the anchors.
    void SetSize(Vec2 s);
    // The rectangle in local space, pivot at the origin.
    Rect rect() const;

private:
    Vec2 ParentSize() const;
    Vec2 AnchorReference() const;

    GameObject* owner_;
    Vec2 anchored_{};
    float z_ = 0;
    Vec3 euler_{};
    Vec3 scale_{1, 1, 1};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
