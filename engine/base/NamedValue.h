#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// One entry of a table that maps the names a file writes to the values they stand for.
template <typename T>
struct NamedValue {
    std::string_view name;
    T value;
};

// The value that `table` gives `name`; none when the table does not name it.
template <typename T, std::size_t N>
constexpr std::optional<T> valueNamed(const std::array<NamedValue<T>, N>& table,
                                      std::string_view name) {
    for (const NamedValue<T>& entry : table) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

}  // namespace engine
