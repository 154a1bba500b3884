#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

// A ribbon that trails behind the node as it moves: every frame the node's position (in window
// space) is recorded when it has moved at least `minSegment` units from the last point; points
// older than `fade` seconds drop off, and the ribbon, `stroke` units wide, fades out along its
// length. The picture is stretched along the ribbon (u) and across it (v); without one the
// ribbon is plain colour.
class MotionStreak : public Node {
  public:
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                const std::string& texture);
    const char* getClassName() const override { return "MotionStreak"; }

    void onEnter() override;
    void onExit() override;
    // Forgets every point.
    void reset();
    size_t getPointCount() const { return points_.size(); }
    // Records and ages points by dt seconds; run by the node's own schedule every frame.
    void updateStreak(float dt);

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;

  protected:
    MotionStreak() = default;

  private:
    struct Point {
        Vec2 position;
        float age = 0;
    };
    float fade_ = 1;
    float minSegment_ = 1;
    float stroke_ = 10;
    RefPtr<Texture> texture_;
    std::vector<Point> points_;
};

}  // namespace engine
