#include "engine/render/PngWriter.h"

#include <chrono>
#include <future>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/frame/Director.h"
#include "engine/render/Image.h"
#include "engine/render/PixelReadBack.h"

namespace engine {

namespace {

struct Job {
    std::string path;
    std::future<bool> result;
    std::function<void(bool)> done;
};

std::vector<std::unique_ptr<Job>>& jobs() {
    static std::vector<std::unique_ptr<Job>> value;
    return value;
}

constexpr const char* kHookKey = "engine.pngWriter";

void report(bool wait) {
    auto& list = jobs();
    std::vector<std::unique_ptr<Job>> finished;
    for (auto it = list.begin(); it != list.end();) {
        Job& job = **it;
        if (wait || job.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            finished.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    if (list.empty())
        Director::getInstance()->removeFrameHook(kHookKey);
    for (auto& job : finished) {
        const bool ok = job->result.get();
        if (!ok)
            ENGINE_LOG_WARN("cannot write the picture \"%s\"", job->path.c_str());
        if (job->done)
            job->done(ok);
    }
}

}  // namespace

void PngWriter::writeAsync(const Image& image, const std::string& path,
                           std::function<void(bool)> done) {
    const int w = image.getWidth(), h = image.getHeight();
    std::vector<uint8_t> pixels(image.getData(), image.getData() + image.getDataSize());
    auto job = std::make_unique<Job>();
    job->path = path;
    job->done = std::move(done);
    job->result = std::async(std::launch::async, [w, h, pixels = std::move(pixels), path] {
        // A private image on this thread's stack: no reference count is shared with the game
        // thread.
        std::vector<uint8_t> bytes;
        struct Local : Image {};
        Local local;
        if (!local.initWithRgba(w, h, pixels.data()) || !local.encodePng(&bytes))
            return false;
        return Image::writeFileAtomically(path, bytes);
    });
    jobs().push_back(std::move(job));
    Director::getInstance()->addFrameHook(kHookKey, [](float) { report(false); });
}

size_t PngWriter::pending() {
    return jobs().size();
}

void PngWriter::finishAll() {
    PixelReadBack::finishAll();  // pictures still being read are written too
    report(true);
}

namespace {
// A fresh process has no write pending: each one is let finish (its file complete) and forgotten
// without its call-back, which belongs to the state being reset.
const ResetRegistry::Entry kReset(ResetStage::PendingWork, "PngWriter", [] {
    for (auto& job : jobs())
        job->result.wait();
    jobs().clear();
    Director::getInstance()->removeFrameHook(kHookKey);
});
}  // namespace

}  // namespace engine
