// Scripts of the game program (docs/program.md) as its script driver reads them: lines split into
// words, node paths parsed and looked up in a small scene, commands checked and run against a
// host that steps the frame driver. Commands that write a file write into the scratch folder
// whatever file they name, so that no input writes outside it.
#include <cstdio>
#include <sstream>
#include <string>

#include "app/donut/ScriptDriver.h"
#include "engine/scene/Node.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzStage.h"

namespace {

class Host : public donut::ScriptHost {
  public:
    explicit Host(FuzzStage* stage) : stage_(stage) {}
    void runFrames(long long n) override {
        fuzzCheck(n >= 0, "script", "a negative number of frames");
        // The frames are counted, and only a few run: the time they stand for is not under test.
        frames_ += n;
        stage_->frames(n < 2 ? int(n) : 2, 1.0f / 60.0f);
    }
    bool screenshot(std::vector<uint8_t>*, std::string* error) override {
        *error = "no window";
        return false;
    }
    std::string stateJson() override { return "{\"scene\": 0}"; }

  private:
    FuzzStage* stage_;
    long long frames_ = 0;
};

engine::Node* child(engine::Node* parent, const char* name, int tag = -1, bool visible = true) {
    engine::Node* node = engine::Node::create();
    node->setName(name);
    node->setTag(tag);
    node->setVisible(visible);
    node->setContentSize(engine::Size(100, 60));
    node->setPosition(engine::Vec2(300, 400));
    parent->addChild(node);
    return node;
}

// Names the game's scripts use, a hidden branch and a deep chain.
void buildScene(engine::Node* scene) {
    engine::Node* dialog = child(scene, "yinsi_view");
    child(child(dialog, "di"), "agree");
    engine::Node* select = child(scene, "selete_view");
    child(select, "model", 1);
    child(select, "model", 2);
    child(select, "sure");
    child(child(scene, "popup", -1, false), "close");
    engine::Node* deep = scene;
    for (const char* name : {"make_view", "root", "tool1", "tang", "wan", "jidan", "x", "y"})
        deep = child(deep, name);
}

// The script with every command that writes a file ("dump FILE", "state FILE", "shot FILE")
// pointed at the scratch folder.
std::string confined(const std::string& text) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        const std::vector<std::string> words = donut::splitScriptLine(line);
        if (words.size() == 2 && words[1] != "-" &&
            (words[0] == "dump" || words[0] == "state" || words[0] == "shot"))
            line = words[0] + " " + FuzzEnvironment::scratch() + "/written";
        out += line + "\n";
    }
    return out;
}

FILE* discarded() {
    static FILE* const sink = std::fopen("/dev/null", "w");
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzEnvironment::Input input;
    FuzzStage stage;
    buildScene(stage.scene());
    Host host(&stage);
    donut::ScriptDriver driver(&host);
    driver.setOutput([](const std::string&) {});
    // The driver prints a line for every failed command: a fuzz run would print little else.
    FILE* const errors = stderr;
    stderr = discarded();
    driver.run(confined(std::string(FuzzEnvironment::text(data, size))), "fuzz");
    stderr = errors;
    return 0;
}
