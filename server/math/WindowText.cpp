/*
 * Turns windows into comma-separated text and back. Parsing is strict: it yields a whole window or
 * nothing.
 */
#include "server/math/WindowText.h"

#include <algorithm>
#include <charconv>

namespace server {

std::string WindowText::format(const Window& window) {
    std::string text;
    for (const int symbol : window.cells) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(symbol);
    }
    return text;
}

std::optional<Window> WindowText::parse(std::string_view text, int elementCount) {
    Window window;
    std::size_t cell = 0;
    std::size_t start = 0;
    // The <= lets a trailing comma or an empty text produce one last empty piece, which is refused
    // below.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view piece = text.substr(start, comma - start);
        int symbol = -1;
        const auto [end, error] =
            std::from_chars(piece.data(), piece.data() + piece.size(), symbol);
        // The end check refuses leftovers such as "3x"; the cell check stops a 16th symbol before
        // it is written past the array.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size() ||
            symbol < 0 || symbol >= elementCount || cell >= window.cells.size()) {
            return std::nullopt;
        }
        window.cells[cell++] = symbol;
        start = comma + 1;
    }
    if (cell != window.cells.size()) {
        return std::nullopt;
    }
    return window;
}

}  // namespace server
