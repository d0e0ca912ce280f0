#pragma once

namespace engine {

// Where a touch is in its life; every touch begins once and then ends or is cancelled once.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace engine
