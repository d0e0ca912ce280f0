#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// Draws the players' default portraits: a disc in a colour picked by a seed, with up to two
// initials in white, or a white silhouette when there are none. The same seed and initials
// always give the same picture, so any server can answer for any portrait.
class AvatarPainter {
public:
    // Width and height in pixels, the size the client asks the identity provider for.
    static constexpr int kSize = 152;

    // PNG bytes. Initials are drawn from A-Z and 0-9; other characters are left out.
    static std::string paint(std::string_view seed, std::string_view initials);
    // The same picture from what it depends on: the seed's colour and the drawable initials.
    static std::string paintInColour(int colourIndex, std::string_view initials);
    static int colourIndexOf(std::string_view seed);
    static std::string drawableInitials(std::string_view initials);

private:
    // Whether the point (in pixels from the top left) lies on the white foreground.
    static bool onForeground(double x, double y, std::string_view glyphs);
    static bool onGlyphs(double x, double y, std::string_view glyphs);
    static bool onSilhouette(double x, double y);
};

}  // namespace server
