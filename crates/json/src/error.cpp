/*
 * Turns a parse error into one line of text, choosing the wording by its kind. The subject has two
 * roles: the field errors quote it as a name, while the others give it as what was expected. Kind
 * malformed at offset 3 with subject true gives "malformed JSON at byte 3: expected true".
 */
#include <herd/json/error.hpp>

#include <string>

namespace herd::json {

std::string Error::message() const {
    const std::string place = " at byte " + std::to_string(offset);
    const std::string quoted = '"' + std::string{subject} + '"';
    const std::string expected = ": expected " + std::string{subject};

    switch (kind) {
        case Kind::missing_field:
            return "missing field " + quoted + place;
        case Kind::duplicate_field:
            return "duplicate field " + quoted + place;
        case Kind::invalid_length:
            return "invalid length " + std::to_string(count) + place + expected;
        case Kind::invalid_type:
            return "invalid type" + place + expected;
        case Kind::malformed:
            return "malformed JSON" + place + expected;
        case Kind::end_of_input:
            return "unexpected end of input" + place + expected;
        case Kind::too_many_elements:
            return "too many elements" + place + expected;
        case Kind::too_deep:
            return "nesting too deep" + place + expected;
        case Kind::number_out_of_range:
            return "number out of range" + place + expected;
    }
    // Reached only if the kind holds a value that no case names.
    return "unknown error" + place;
}

}  // namespace herd::json
