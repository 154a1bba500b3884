/*
 * Sorts measured frames into one record per screen and turns the whole run into a JSON report.
 * Frame and build times go both into the record of their screen and, where they count there too,
 * into the histograms of the whole run. The report walks those records without changing them, so
 * it can be written while a run goes on. Small helpers write the recurring groups of fields and
 * decide how a missing value looks.
 */
#include "app/donut/profile/FrameProfile.h"

#include "app/donut/JsonWriter.h"

namespace donut {

void FrameProfile::addFrame(const std::string& screen, double updateMicros, double drawMicros,
                            const engine::CostMeter::Sums& costs, long long frame) {
    // The lookup leaves the record in last_, and the lines below write through it, so it has to
    // come first.
    find(screen);
    keepIfSlowest(&last_->worst, Frame{frame, updateMicros, costs});
    last_->update.add(updateMicros);
    allUpdates_.add(updateMicros);
    // A negative time marks a frame that was not drawn. It stays out of both draw histograms, so
    // their counts and means cover drawn frames only.
    if (drawMicros >= 0) {
        last_->draw.add(drawMicros);
        allDraws_.add(drawMicros);
    }
    // A frame of exactly 1000 µs is not slow yet. One of 1500 µs adds its whole 1500 to
    // slowMicros, not just the 500 above the limit, so that the costs by kind can be set against
    // it.
    if (updateMicros > kSlowMicros) {
        ++last_->slowFrames;
        last_->slowMicros += updateMicros;
        for (size_t i = 0; i < costs.size(); ++i)
            last_->slowCosts[i] += costs[i];
    }
}

// The update time goes into the screen's build histogram alone: a build of 12000 µs changes
// neither the run's update times nor the slow frames or the worst list.
void FrameProfile::addBuild(const std::string& screen, double updateMicros, double drawMicros) {
    find(screen);
    last_->build.add(updateMicros);
    if (drawMicros >= 0) {
        last_->draw.add(drawMicros);
        allDraws_.add(drawMicros);
    }
}

// Keeps the list sorted from slowest down by inserting in place. With 900, 700 and 500 kept, a new
// 700 goes in behind the old one and pushes out the 500, while a new 500 is turned away at once
// because the earlier frame wins a tie.
void FrameProfile::keepIfSlowest(std::vector<Frame>* worst, const Frame& f) {
    if (worst->size() == kWorstFrames && worst->back().updateMicros >= f.updateMicros)
        return;
    auto at = worst->begin();
    while (at != worst->end() && at->updateMicros >= f.updateMicros)
        ++at;
    worst->insert(at, f);
    if (worst->size() > kWorstFrames)
        worst->pop_back();
}

FrameProfile::Screen* FrameProfile::find(const std::string& screen) {
    // Frames in a row on one screen are answered from last_ without a search; another name costs a
    // linear pass over the screens.
    if (last_ && last_->name == screen)
        return last_;
    last_ = nullptr;
    for (const auto& s : screens_) {
        if (s->name == screen)
            last_ = s.get();
    }
    if (!last_) {
        // Each record has its own allocation, so last_ stays valid when the vector grows.
        screens_.push_back(std::make_unique<Screen>());
        last_ = screens_.back().get();
        last_->name = screen;
    }
    return last_;
}

namespace {

void writeTimes(JsonWriter& json, const TimeHistogram& h) {
    // No samples give null, which a reader can tell apart from times that were really 0.
    if (h.count() == 0) {
        json.null();
        return;
    }
    json.raw('{').key("p50").number(h.percentile(50), 4);
    json.raw(", ").key("p99").number(h.percentile(99), 4);
    json.raw(", ").key("max").number(h.max(), 4);
    json.raw(", ").key("mean").number(h.mean(), 4).raw('}');
}

// Where `update` microseconds went, by kind, and the rest ("other"), as fields of an object.
void writeKinds(JsonWriter& json, double update, const engine::CostMeter::Sums& costs) {
    // Begins with a comma, so the caller must have written a field before it. The sums are in
    // nanoseconds: with an update of 1500 µs and sums of 900000 and 200000, the kinds read 900 and
    // 200 and "other" gets 400.
    double measured = 0;
    for (int i = 0; i < engine::CostMeter::kKinds; ++i) {
        const double micros = double(costs[size_t(i)]) * 1e-3;
        measured += micros;
        json.raw(", ").key(engine::CostMeter::name(engine::CostMeter::Kind(i))).number(micros, 6);
    }
    // The kinds can add up to more than the update; the rest is then written as 0 rather than as a
    // negative time.
    json.raw(", ").key("other").number(update > measured ? update - measured : 0, 6);
}

// The slow frames: how many, their update time and where it went.
void writeSlow(JsonWriter& json, const FrameProfile::Screen& s) {
    json.raw('{').key("frames").integer(static_cast<long long>(s.slowFrames));
    json.raw(", ").key("update_us").number(s.slowMicros, 6);
    // These are totals over the screen's slow frames, so "other" here is the unmeasured rest of
    // all of them together.
    writeKinds(json, s.slowMicros, s.slowCosts);
    json.raw('}');
}

// The slowest frames one by one: each one's number, update time and where it went.
void writeWorst(JsonWriter& json, const FrameProfile::Screen& s) {
    json.raw('[');
    for (size_t i = 0; i < s.worst.size(); ++i) {
        const FrameProfile::Frame& f = s.worst[i];
        if (i)
            json.raw(", ");
        json.raw('{').key("frame").integer(f.frame);
        json.raw(", ").key("update_us").number(f.updateMicros, 6);
        writeKinds(json, f.updateMicros, f.costs);
        json.raw('}');
    }
    json.raw(']');
}

// A negative size means it is not known and becomes null, so it cannot be taken for a real figure.
void writeKiB(JsonWriter& json, int64_t kib) {
    if (kib < 0)
        json.null();
    else
        json.integer(kib);
}

// Negative means the level never reached the show, which is not the same as reaching it in 0
// seconds.
void writeSeconds(JsonWriter& json, double seconds) {
    if (seconds < 0)
        json.null();
    else
        json.number(seconds, 6);
}

}  // namespace

std::string FrameProfile::json(const ProfileHead& head) const {
    std::string out;
    JsonWriter json(&out);
    json.raw("{\n").key("window").raw('[').integer(head.width).raw(", ").integer(head.height);
    json.raw("],\n").key("renderer").string(head.renderer);
    json.raw(",\n").key("drawn").boolean(head.drawn);
    json.raw(",\n").key("pacing").string(head.pacing);
    json.raw(",\n").key("frames").integer(head.frames);
    json.raw(",\n").key("virtual_s").number(head.virtualSeconds, 6);
    json.raw(",\n").key("wall_s").number(head.wallSeconds, 6);
    json.raw(",\n").key("rss_kib").raw('{').key("start");
    writeKiB(json, head.residentStartKiB);
    json.raw(", ").key("end");
    writeKiB(json, head.residentEndKiB);
    json.raw("},\n").key("update_us");
    writeTimes(json, allUpdates_);
    json.raw(",\n").key("draw_us");
    writeTimes(json, allDraws_);
    json.raw(",\n").key("screens").raw("[");
    for (size_t i = 0; i < screens_.size(); ++i) {
        const Screen& s = *screens_[i];
        // The first entry gets a space where later ones get a comma, so the array is valid JSON
        // with one screen, with many, and with none.
        json.raw(i ? ',' : ' ').raw("\n  {").key("screen").string(s.name);
        // Builds are not in this number; they are counted under "builds" further down.
        json.raw(", ").key("frames").integer(static_cast<long long>(s.update.count()));
        json.raw(", ").key("update_us");
        writeTimes(json, s.update);
        json.raw(", ").key("draw_us");
        writeTimes(json, s.draw);
        json.raw(", ").key("slow_us");
        writeSlow(json, s);
        json.raw(", ").key("worst");
        writeWorst(json, s);
        json.raw(", ").key("builds").integer(static_cast<long long>(s.build.count()));
        json.raw(", ").key("build_us");
        writeTimes(json, s.build);
        json.raw('}');
    }
    json.raw("],\n").key("levels").raw("[");
    for (size_t i = 0; i < levels_.size(); ++i) {
        const LevelCost& l = levels_[i];
        json.raw(i ? ',' : ' ').raw("\n  {").key("level").integer(l.level);
        json.raw(", ").key("frames").integer(l.frames);
        json.raw(", ").key("virtual_s").number(l.virtualSeconds, 6);
        json.raw(", ").key("wall_s").number(l.wallSeconds, 6);
        json.raw(", ").key("show_virtual_s");
        writeSeconds(json, l.showVirtualSeconds);
        json.raw(", ").key("show_wall_s");
        writeSeconds(json, l.showWallSeconds);
        json.raw(", ").key("rss_kib");
        writeKiB(json, l.residentKiB);
        json.raw('}');
    }
    json.raw("]\n}\n");
    return out;
}

}  // namespace donut
