#pragma once

namespace engine {

// Where the lines of a label sit across the width of its dimensions.
enum class TextHAlignment { Left, Center, Right };
// Where the block of lines sits in the height of its dimensions.
enum class TextVAlignment { Top, Center, Bottom };

}  // namespace engine
