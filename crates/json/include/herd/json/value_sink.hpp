#pragma once

#include <herd/json/error.hpp>
#include <herd/json/table.hpp>
#include <herd/json/value.hpp>

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace herd::json {

/// A record, or any other type that a member can have, as a `JsonValue`. It holds the same keys and
/// values as `to_text` writes, in the same order.
template <class T>
[[nodiscard]] JsonValue to_value(const T& value);

/// A `Writer` that builds a `JsonValue`. No step fails.
class ValueSink {
public:
    class Object {
    public:
        template <class Value>
        Result<void> write_member(std::string_view key, const Value& value) {
            entries_.push_back({std::string{key}, to_value(value)});
            return {};
        }

        Result<void> close_object() {
            sink_->result_ = JsonObject(std::move(entries_));
            return {};
        }

    private:
        friend ValueSink;
        Object(ValueSink& sink, std::size_t count) : sink_{&sink} { entries_.reserve(count); }

        ValueSink* sink_;
        std::vector<JsonObject::Entry> entries_;
    };

    Result<Object> open_object(std::string_view /*name*/, std::size_t count) {
        return Object{*this, count};
    }

    /// Hands over the object that was closed last; null if there is none.
    [[nodiscard]] JsonValue take() { return std::exchange(result_, nullptr); }

private:
    JsonValue result_;
};

namespace detail {

JsonValue convert(const std::convertible_to<JsonValue> auto& scalar) {
    return scalar;
}

JsonValue convert(const RecordType auto& record) {
    ValueSink sink;
    std::ignore = record.to_json(sink);
    return sink.take();
}

template <class Value>
JsonValue convert(const std::optional<Value>& optional) {
    return optional ? to_value(*optional) : nullptr;
}

template <class Value>
JsonValue convert(const std::vector<Value>& list) {
    JsonArray elements;
    elements.reserve(list.size());
    for (const Value& element : list) {
        elements.push_back(to_value(element));
    }
    return elements;
}

template <class Value>
JsonValue convert(const Map<Value>& map) {
    std::vector<JsonObject::Entry> entries;
    entries.reserve(map.size());
    for (const auto& [key, value] : map) {
        entries.push_back({key, to_value(value)});
    }
    return JsonObject(std::move(entries));
}

}  // namespace detail

template <class T>
JsonValue to_value(const T& value) {
    return detail::convert(value);
}

}  // namespace herd::json
