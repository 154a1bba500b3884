#pragma once

namespace engine {

// Where lines sit across a label's width, and where the text block sits in a label's height.
enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

}  // namespace engine
