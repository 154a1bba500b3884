/*
 * Keeps a list of recent positions of the node, oldest first, and draws it as a chain of quads.
 * Between onEnter() and onExit() a scheduled updateStreak() ages the points, drops the expired
 * ones and appends the current position; visit() only reads the list. Moving the parent later does
 * not move points already recorded.
 */
#include "engine/render/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/TextureProvider.h"

namespace engine {

namespace {
constexpr const char* kScheduleKey = "engine.motionStreak";
}

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   const std::string& texture) {
    auto* s = new MotionStreak();
    s->init();
    // visit() divides by fade_, so it must stay above 0.
    s->fade_ = fade > 0 ? fade : 0.01f;
    s->minSegment_ = std::max(0.0f, minSegment);
    s->stroke_ = stroke;
    s->setColor(color);
    if (TextureProvider* provider = Director::getInstance()->getTextureProvider();
        provider && !texture.empty())
        s->texture_ = provider->getTexture(texture);
    s->points_.reserve(256);
    s->autorelease();
    return s;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    schedule([this](float dt) { updateStreak(dt); }, kScheduleKey);
}

void MotionStreak::onExit() {
    // Only the updates stop; the points are kept until they are aged out or reset() is called.
    unschedule(kScheduleKey);
    Node::onExit();
}

void MotionStreak::reset() {
    points_.clear();
}

void MotionStreak::updateStreak(float dt) {
    for (auto& p : points_)
        p.age += dt;
    std::erase_if(points_, [this](const Point& p) { return p.age >= fade_; });
    const Vec2 here = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    if (!points_.empty()) {
        const Vec2 d = here - points_.back().position;
        // The floor of 0.001 keeps a resting node from piling up equal points when minSegment is
        // 0. The ribbon still shortens at rest, as the ages have already grown above.
        if (std::sqrt(d.x * d.x + d.y * d.y) < std::max(minSegment_, 0.001f))
            return;
    }
    points_.push_back(Point{here, 0});
}

void MotionStreak::visit(Renderer& renderer, const AffineTransform&, uint8_t parentOpacity,
                         const Color3B& parentColor) {
    // The ribbon lies in window space: the node's own transform only decides where new points
    // are taken.
    if (!isVisible() || points_.size() < 2)
        return;
    const Color3B shown = cascadeColor(getColor(), parentColor);
    const uint8_t r = shown.r, g = shown.g, b = shown.b;
    const float opacity = float(cascadeChannel(getOpacity(), parentOpacity));
    const float half = stroke_ * 0.5f;
    const size_t n = points_.size();
    // Half-width offset across the ribbon at point i, taken from the line between its two
    // neighbours (the point itself stands in at an end). Adjoining quads share it, so their edges
    // meet. For a run from (0, 0) to (10, 0) and a stroke of 10 it is (0, 5).
    auto normalAt = [&](size_t i) {
        const Vec2 a = points_[i > 0 ? i - 1 : 0].position;
        const Vec2 c = points_[i + 1 < n ? i + 1 : n - 1].position;
        Vec2 d = c - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len <= 0)
            return Vec2(0, 0);
        return Vec2(-d.y / len * half, d.x / len * half);
    };
    TexturedQuad quad;
    quad.texture = texture_.get();
    for (size_t i = 0; i + 1 < n; ++i) {
        const Point& p0 = points_[i];
        const Point& p1 = points_[i + 1];
        const Vec2 n0 = normalAt(i), n1 = normalAt(i + 1);
        // Older points are more transparent; one colour per quad (its newer end).
        const float life = 1.0f - std::min(p1.age, fade_) / fade_;
        // With a fade of 1, an age of 0.25 and an opacity of 200, alpha is 150.
        quad.color = Color4B(r, g, b, uint8_t(std::clamp(opacity * life, 0.0f, 255.0f)));
        quad.corners[0] = p0.position - n0;
        quad.corners[1] = p1.position - n1;
        quad.corners[2] = p1.position + n1;
        quad.corners[3] = p0.position + n0;
        // u runs from 0 at the oldest point to 1 at the newest; n is at least 2 here, so the
        // divisor is not 0.
        const float u0 = float(i) / float(n - 1), u1 = float(i + 1) / float(n - 1);
        quad.uv[0] = Vec2(u0, 1);
        quad.uv[1] = Vec2(u1, 1);
        quad.uv[2] = Vec2(u1, 0);
        quad.uv[3] = Vec2(u0, 0);
        renderer.drawQuad(quad);
    }
}

}  // namespace engine
