#pragma once

// The weights of the system font, from the lightest.
enum class SystemFontWeight { Ultralight, Thin, Light, Regular, Medium, Semibold };
