#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace herd::json {

/// Why a read failed: the first fault in reading order.
///
/// An error holds nothing of the input, so it outlives the text and is safe to log.
struct Error {
    enum class Kind : std::uint8_t {
        // Well-formed JSON that does not fit the type.
        missing_field,    ///< An object ended without the required key `subject`.
        duplicate_field,  ///< An object gave the key `subject` a second time.
        invalid_length,   ///< An array of `count` elements is too short for the record `subject`.
        invalid_type,     ///< A value is not what `subject` describes.

        // The reader's own.
        malformed,            ///< The text is not JSON: `subject` should stand here.
        end_of_input,         ///< The text ended where `subject` should stand.
        too_many_elements,    ///< An array is too long for the record `subject`.
        too_deep,             ///< A `JsonValue` nests beyond `Reader::max_depth`.
        number_out_of_range,  ///< A `JsonValue` holds a number too large for a double.
    };

    Kind kind{};
    /// A JSON key, or a description of what was expected. Points to static storage.
    std::string_view subject;
    /// For `invalid_length`, how many elements the array held; otherwise 0.
    std::size_t count = 0;
    /// The byte at which reading stopped, counted from 0.
    std::size_t offset = 0;

    /// One line for a person, such as: missing field "hostname" at byte 41
    [[nodiscard]] std::string message() const;

    bool operator==(const Error&) const = default;
};

template <class T>
using Result = std::expected<T, Error>;

}  // namespace herd::json
