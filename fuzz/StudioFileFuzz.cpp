// Studio scene files as the studio loader reads them: the node tree built from the file (with
// the node types of the media layer: labels, bitmap-font labels, loading bars, particles), its
// timeline played for a few frames, then drawn. Pictures, fonts and particle files that the
// file names come from the generated asset pack.
#include <string>

#include "engine/action/Action.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/media/StudioMediaTypes.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzStage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzEnvironment::Input input;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(DONUT_FUZZ_ASSETS);
    for (const char* folder : {"common", "sound", "particle"})
        files->addSearchPath(folder);
    engine::registerStudioMediaTypes();
    FuzzStage stage;

    const std::string file =
        FuzzEnvironment::writeScratch("fuzz.csb", FuzzEnvironment::text(data, size));
    engine::Node* root = engine::StudioLoader::load(file);
    fuzzCheck(root != nullptr, "studio file", "the loader gave no node");
    stage.scene()->addChild(root);
    const engine::Size design = engine::StudioLoader::getDesignSize(file);
    fuzzCheck(design.width > 0 && design.height > 0, "studio file", "a design size of nothing");

    // The timeline once and looping: small steps, then one long jump past its end.
    const bool loop = size > 0 && (data[size - 1] & 1) != 0;
    root->runAction(engine::StudioLoader::createTimeline(file, loop));
    stage.frames(3, 1.0f / 60.0f);
    stage.draw();
    stage.frames(1, 30.0f);
    stage.draw();
    root->removeFromParent();
    return 0;
}
