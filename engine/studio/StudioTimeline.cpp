/*
 * Plays key-framed tracks on a node tree. Starting resolves each track's path to a node once and
 * stores the pair in bound_; each step then turns elapsed seconds into a frame and writes the
 * blended key values to those nodes. The bound entries point into data_, which is shared and
 * const, so it must outlive them. Starting again rebinds from scratch and rewinds to frame 0.
 */
#include "engine/studio/StudioTimeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioFaults.h"
#include "engine/studio/StudioNodePath.h"

namespace engine {

namespace {

using Data = StudioTimelineData;

// Time comparisons allow this much slack so that n frames of 1/60 s add up to n/60 s.
constexpr double kTimeEpsilon = 1e-5;

// Rounds before clamping, and clamps before the cast, so a blend that overshoots saturates instead
// of wrapping: 254.6 gives 255, -3 gives 0.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

StudioTimeline* StudioTimeline::create(std::shared_ptr<const StudioTimelineData> data, bool loop) {
    if (!data)
        data = std::make_shared<const StudioTimelineData>();
    auto* t = new StudioTimeline(std::move(data), loop);
    t->autorelease();
    return t;
}

float StudioTimeline::getDuration() const {
    if (loop_)
        return std::numeric_limits<float>::infinity();
    return data_->length / data_->fps;
}

void StudioTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    frame_ = 0;
    bound_.clear();
    // A timeline of many tracks on the wrong tree says a few of them and counts the rest.
    StudioFaults faults(target->getSourceFile().empty() ? "(no file)" : target->getSourceFile());
    for (const Data::Track& track : data_->tracks) {
        Node* node = StudioNodePath::find(target, track.path);
        if (!node) {
            faults.add("timeline: no node at \"" + track.path + "\"; its track is skipped");
            continue;
        }
        if (track.property == Data::Property::Picture && !dynamic_cast<Sprite*>(node)) {
            faults.add("timeline: \"" + track.path +
                       "\" is no sprite; its picture track is skipped");
            continue;
        }
        Bound b;
        b.track = &track;
        b.node = node;
        // An empty path resolves to the target itself, which is left out of hold.
        if (node != target)
            b.hold = node;
        bound_.push_back(std::move(b));
    }
    applyFrame(0);
}

// Returns the part of dt the timeline did not use: all of it once done or without a target, 0
// while playing. With 30 frames at 60 fps, reaching 0.51 s ends the run and returns about 0.01.
float StudioTimeline::step(float dt) {
    if (done_ || !target_)
        return dt;
    elapsed_ += dt;
    const double length = data_->length;
    const double duration = length / data_->fps;
    if (!loop_) {
        if (elapsed_ + kTimeEpsilon >= duration) {
            done_ = true;
            // Lands exactly on the last frame, however far the clock overshot.
            applyFrame(data_->length);
            const double left = elapsed_ - duration;
            return left > 0 ? static_cast<float>(left) : 0.0f;
        }
        applyFrame(static_cast<float>(elapsed_ * data_->fps));
        return 0;
    }
    // A zero duration must not reach the fmod below, which would yield NaN.
    if (length <= 0) {
        applyFrame(0);
        return 0;
    }
    // Wrapping the clock itself keeps it exact over a long run.
    if (elapsed_ + kTimeEpsilon >= duration)
        elapsed_ = std::max(0.0, std::fmod(elapsed_ + kTimeEpsilon, duration) - kTimeEpsilon);
    applyFrame(static_cast<float>(elapsed_ * data_->fps));
    return 0;
}

void StudioTimeline::stop() {
    bound_.clear();
    Action::stop();
}

void StudioTimeline::applyFrame(float frame) {
    frame_ = std::clamp(frame, 0.0f, std::max(0.0f, data_->length));
    for (Bound& b : bound_)
        applyTrack(b, frame_);
}

// Keys must be non-empty and sorted by frame. Before the first key or after the last, from and to
// are the same key, so its value holds. Otherwise to lies strictly after frame, so the division is
// never by zero: keys at 0 and 10 with frame 4 pass 0.4 to shape.
void StudioTimeline::applyTrack(Bound& bound, float frame) {
    const std::vector<Data::Key>& keys = bound.track->keys;
    // The last key frame at or before `frame` and the one after it.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const Data::Key& k) { return f < k.frame; });
    const Data::Key* from = next == keys.begin() ? &keys.front() : &*(next - 1);
    const Data::Key* to = next == keys.end() || next == keys.begin() ? from : &*next;
    float t = 0;
    if (to != from)
        t = Data::shape(from->ease, (frame - from->frame) / (to->frame - from->frame));
    auto mix = [&](int i) { return from->value[i] + (to->value[i] - from->value[i]) * t; };

    Node* node = bound.node;
    switch (bound.track->property) {
        case Data::Property::Position:
            node->setPosition(mix(0), mix(1));
            break;
        case Data::Property::Scale:
            node->setScale(mix(0), mix(1));
            break;
        case Data::Property::Rotation:
            node->setRotation(mix(0));
            break;
        case Data::Property::Opacity:
            node->setOpacity(toByte(mix(0)));
            break;
        case Data::Property::Color:
            node->setColor(Color3B(toByte(mix(0)), toByte(mix(1)), toByte(mix(2))));
            break;
        case Data::Property::Visible:
            // Flags and pictures cannot blend, so they switch when their key is reached.
            node->setVisible(from->flag);
            break;
        case Data::Property::Picture:
            // Sets the texture only when the key's picture changes, not on every step. The cast
            // below relies on startWithTarget having skipped picture tracks whose node is no
            // Sprite.
            if (bound.shownPicture != from->picture) {
                bound.shownPicture = from->picture;
                static_cast<Sprite*>(node)->setTexture(from->picture);
            }
            break;
    }
}

}  // namespace engine
