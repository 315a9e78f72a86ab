/*
 * Derives an object's rectangle and its local and world placement from its stored anchors, pivot,
 * size delta, anchored position, angles and scale. Nothing derived is cached: queries climb the
 * owner's parents each time, so a change higher up shows at the next read and the cost grows with
 * depth. Setters work backwards from the current parent state to the stored fields.
 */
#include "engine/core/transform.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

Vec2 Transform::ParentSize() const {
    const GameObject* parent = owner_->parent();
    return parent ? parent->transform().size() : Vec2{0, 0};
}

Vec2 Transform::size() const {
    const Vec2 ps = ParentSize();
    // With a parent 1000 wide, anchors at 0.25 and 0.75 and a sizeDelta of 100, the width is 1000
    // * 0.5 + 100 = 600. Without a parent the size is just sizeDelta.
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

void Transform::SetSize(Vec2 s) {
    const Vec2 ps = ParentSize();
    sizeDelta_ = {s.x - ps.x * (anchorMax_.x - anchorMin_.x), s.y - ps.y * (anchorMax_.y - anchorMin_.y)};
}

Rect Transform::rect() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 Transform::AnchorReference() const {
    const GameObject* parent = owner_->parent();
    if (!parent) return {0, 0};
    const Rect pr = parent->transform().rect();
    // The pivot picks the point between the anchors. For a parent rect from -100 to 100, anchors 0
    // and 1 and pivot 0.25, the reference x is -100 + 200 * 0.25 = -50.
    const float ax = Lerp(anchorMin_.x, anchorMax_.x, pivot_.x);
    const float ay = Lerp(anchorMin_.y, anchorMax_.y, pivot_.y);
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Vec3 Transform::localPosition() const {
    const Vec2 ref = AnchorReference();
    return {ref.x + anchored_.x, ref.y + anchored_.y, z_};
}

void Transform::SetLocalPosition(Vec3 p) {
    // The offset is taken against the present anchors, pivot and parent rect, so changing those
    // afterwards moves the object.
    const Vec2 ref = AnchorReference();
    anchored_ = {p.x - ref.x, p.y - ref.y};
    z_ = p.z;
}

Mat4 Transform::LocalMatrix() const { return Mat4::TRS(localPosition(), euler_, scale_); }

Mat4 Transform::WorldMatrix() const {
    const GameObject* parent = owner_->parent();
    return parent ? parent->transform().WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::position() const {
    const GameObject* parent = owner_->parent();
    return parent ? parent->transform().WorldMatrix().TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vec3 p) {
    const GameObject* parent = owner_->parent();
    SetLocalPosition(parent ? parent->transform().WorldMatrix().AffineInverse().TransformPoint(p) : p);
}

Vec3 Transform::eulerAngles() const {
    const GameObject* parent = owner_->parent();
    return parent ? parent->transform().eulerAngles() + euler_ : euler_;
}

void Transform::SetEulerAngles(Vec3 e) {
    const GameObject* parent = owner_->parent();
    euler_ = parent ? e - parent->transform().eulerAngles() : e;
}

Vec3 Transform::lossyScale() const {
    const GameObject* parent = owner_->parent();
    if (!parent) return scale_;
    const Vec3 ps = parent->transform().lossyScale();
    return {ps.x * scale_.x, ps.y * scale_.y, ps.z * scale_.z};
}

}  // namespace engine
