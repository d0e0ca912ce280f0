#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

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

// Reads the member `key` of a file's object through `reader` (its `has`, `read` of a string and
// `fail`) as a name that `lookUp` turns into a value; absent leaves `out` unchanged, a name it
// does not know fails the reader.
template <typename Reader, typename LookUp, typename T>
requires std::same_as<std::invoke_result_t<LookUp, std::string_view>, std::optional<T>>
void readNamed(Reader& reader, std::string_view key, LookUp lookUp, T& out) {
    if (!reader.has(key)) {
        return;
    }
    std::string name;
    reader.read(key, name);
    if (const std::optional<T> value = lookUp(name)) {
        out = *value;
    } else {
        reader.fail();
    }
}

}  // namespace engine
