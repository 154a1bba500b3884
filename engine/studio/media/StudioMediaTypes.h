#pragma once

namespace engine {

// Registers the studio node types made by the media layer and the widgets with the studio
// loader: "label" (TextLabel), "bmfont" (LabelBMFont), "loadingbar" (LoadingBar) and
// "particle" (ParticleSystem). Safe to call more than once.
void registerStudioMediaTypes();

}  // namespace engine
