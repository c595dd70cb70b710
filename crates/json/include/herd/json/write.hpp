#pragma once

// How a record goes through a writer. The writers themselves are text_sink.hpp and value_sink.hpp.

#include <herd/json/table.hpp>

#include <cstddef>
#include <expected>
#include <optional>
#include <string_view>
#include <utility>

namespace herd::json {

/// What a record is written through, in three steps:
///
///  1. `open_object(name, count)` gives a `std::expected` of an open object;
///  2. that object's `write_member(key, value)` is called `count` times, with each member as it is
///     (the writer calls `to_json` for a nested record);
///  3. its `close_object()` is called.
///
/// The last two give a `std::expected<void, E>`. The first error ends the write, and is its result.
template <class W>
concept Writer = requires(W& writer, std::string_view name, std::size_t count) {
    writer.open_object(name, count)->close_object();
};

template <Writer W>
using WriteResult = decltype(std::declval<W&>().open_object({}, 0)->close_object());

namespace detail {

template <class Row, class T>
bool is_left_out(Row row, const T& record) {
    if constexpr (Row::presence != Presence::omittable) {
        return false;
    } else if constexpr (requires { row.of(record).has_value(); }) {
        return !row.of(record).has_value();
    } else {
        return row.of(record).empty();
    }
}

template <class T, Writer W>
WriteResult<W> write_record(const T& record, W& writer) {
    std::size_t count = T::constants.size();
    for_each_row<T>([&](auto row) { count += is_left_out(row, record) ? 0U : 1U; });

    auto object = writer.open_object(T::table.name, count);
    if (!object) {
        return std::unexpected{std::move(object).error()};
    }

    for (const Constant& constant : T::constants) {
        if (auto written = object->write_member(constant.key, constant.text); !written) {
            return written;
        }
    }

    WriteResult<W> written;
    every_row<T>([&](auto row) {
        if (!is_left_out(row, record)) {
            written = object->write_member(row.key, row.of(record));
        }
        return written.has_value();
    });
    return written ? object->close_object() : std::move(written);
}

}  // namespace detail
}  // namespace herd::json
