#pragma once

// From JSON text straight into values and records, with no tree in between.

#include <herd/json/error.hpp>
#include <herd/json/reader.hpp>
#include <herd/json/table.hpp>

#include <array>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace herd::json {
namespace detail {

// Each `fill` reads one value in place, into a target that starts out empty.

template <class Scalar>
    requires requires(Reader& reader, Scalar& value) { reader.read(value); }
bool fill(Reader& reader, Scalar& value) {
    return reader.read(value);
}

template <RecordType T>
bool fill(Reader& reader, T& record);

template <class Value>
bool fill(Reader& reader, std::optional<Value>& optional);

template <class Value>
bool fill(Reader& reader, Map<Value>& map);

template <class Value>
bool fill(Reader& reader, std::vector<Value>& list) {
    return reader.each_element("an array", [&] {
        list.reserve(4);  // Most lists are short, and are spared growing by one and by two.
        return fill(reader, list.emplace_back());
    });
}

template <class Value>
bool fill(Reader& reader, std::optional<Value>& optional) {
    return reader.peek() == 'n' ? reader.read_null() : fill(reader, optional.emplace());
}

template <class Value>
bool fill(Reader& reader, Map<Value>& map) {
    return reader.each_member("an object", [&] {
        std::string_view key;
        if (!reader.read_key(key) || !reader.read_colon()) {
            return false;
        }
        // The hint makes sorted input, which is the usual kind, linear.
        return fill(reader, map.insert_or_assign(map.end(), std::string{key}, Value{})->second);
    });
}

template <class Row, class T>
bool fill_member(Reader& reader, Row row, T& record) {
    if (row.presence == Presence::omittable && reader.peek() == 'n') {
        return reader.read_null();
    }
    return fill(reader, row.of(record));
}

template <class T>
bool fill_key(Reader& reader, typename T::Key& slot) {
    // Most keys name a member and have no escapes. Those are recognized without being scanned.
    const auto is_not_next = [&](auto row) {
        slot = row.member.slot;
        return !reader.try_key(row.key);
    };
    if (reader.peek() == '"' && !every_row<T>(is_not_next)) {
        return true;
    }

    std::string_view key;
    if (!reader.read_key(key)) {
        return false;
    }
    slot = T::key_slot(key);
    return true;
}

// One flat function a record: only then do the keys become constants that compare without a call.
template <class T>
[[gnu::flatten, gnu::noinline]] bool fill_from_object(Reader& reader, T& record) {
    std::array<bool, T::table.size> seen{};

    const auto read_row = [&](auto row) {
        if (std::exchange(seen[row.index], true)) {
            return reader.fail(Error::Kind::duplicate_field, row.key);
        }
        return reader.read_colon() && fill_member(reader, row, record);
    };
    const auto read_member = [&] {
        typename T::Key slot{};
        if (!fill_key<T>(reader, slot)) {
            return false;
        }
        if (slot == T::Key::ignore) {
            return reader.read_colon() && reader.skip();
        }
        return every_row<T>([&](auto row) { return row.member.slot != slot || read_row(row); });
    };
    const auto settle = [&](auto row) {
        return seen[row.index] || row.presence != Presence::required ||
               reader.fail_at_close(Error::Kind::missing_field, row.key);
    };

    return reader.each_member(T::expected_text(), read_member) && every_row<T>(settle);
}

template <class T>
[[gnu::noinline]] bool fill_from_array(Reader& reader, T& record) {
    if (!T::has_array_form) {
        return reader.reject_value(Error::Kind::invalid_type, T::expected_text());
    }

    constexpr std::string_view expected = T::table.expected_array();
    std::size_t count = 0;

    const auto read_element = [&] {
        const std::size_t index = count++;
        if (index == T::table.size) {
            return reader.reject_value(Error::Kind::too_many_elements, expected);
        }
        return every_row<T>(
            [&](auto row) { return row.index != index || fill_member(reader, row, record); });
    };
    const auto settle = [&](auto row) {
        return row.index < count || row.presence == Presence::defaulted ||
               reader.fail_at_close(Error::Kind::invalid_length, expected, count);
    };

    return reader.each_element(T::expected_text(), read_element) && every_row<T>(settle);
}

template <RecordType T>
bool fill(Reader& reader, T& record) {
    return reader.peek() == '[' ? fill_from_array(reader, record)
                                : fill_from_object(reader, record);
}

// Turns a step that fills a value in place into the value or the error.
template <class T>
Result<T> produce(Reader& reader, bool (&step)(Reader&, T&)) {
    Result<T> result;
    if (!step(reader, *result)) {
        result = std::unexpected{reader.error()};
    }
    return result;
}

template <class T>
Result<T> read_next(Reader& reader) {
    if constexpr (RecordType<T>) {
        return T::from_json(reader);
    } else {
        return produce<T>(reader, fill);
    }
}

}  // namespace detail

/// Reads `text`, which must be one JSON document and nothing else, as a record, a `JsonValue`, or
/// any other type that a member can have.
///
/// Gives the whole value, which owns all that it holds, or the first fault in reading order. No
/// text makes it throw, short of running out of memory.
template <class T>
[[nodiscard]] Result<T> read(std::string_view text) {
    Reader reader{text};
    Result<T> result = detail::read_next<T>(reader);
    if (result && !reader.finish()) {
        result = std::unexpected{reader.error()};
    }
    return result;
}

}  // namespace herd::json
