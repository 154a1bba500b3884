#pragma once

namespace engine {
class Node;
}

// The exit dialog and the app wall are added to the running scene, each drawn over the ones
// added before it, and take touches through fixed-priority listeners. A view that comes on top
// must also be asked first, however the ones under it came to be stacked (an app wall opened
// over another, then the back key's dialog over both): otherwise a view under it swallows the
// touches meant for it, and its close button never answers.
class PromoTouchOrder {
  public:
    PromoTouchOrder() = delete;

    // The priority for `view`, about to register its listener: `own`, or one ahead of the
    // lowest priority of the exit dialogs and app walls on stage beside it, whichever is lower.
    static int ahead(const engine::Node* view, int own);
};
