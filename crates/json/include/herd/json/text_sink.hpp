#pragma once

#include <herd/json/error.hpp>
#include <herd/json/table.hpp>
#include <herd/json/value.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace herd::json {

/// A `Writer` that appends compact JSON to a buffer, which the caller owns. No step fails.
///
/// Only quotes, backslashes and control characters are escaped. Texts are not checked: what is
/// not UTF-8 going in is not UTF-8 coming out.
class TextSink {
public:
    class Object {
    public:
        template <class Value>
        Result<void> write_member(PlainKey key, const Value& value) {
            if (std::exchange(empty_, false)) {
                sink_->append('"', key, '"', ':');
            } else {
                sink_->append(',', '"', key, '"', ':');
            }
            sink_->write(value);
            return {};
        }

        Result<void> close_object() {
            sink_->append('}');
            return {};
        }

    private:
        friend TextSink;
        explicit Object(TextSink& sink) : sink_{&sink} {}

        TextSink* sink_;
        bool empty_ = true;
    };

    explicit TextSink(std::string& buffer) : buffer_{&buffer} {}

    Result<Object> open_object(std::string_view /*name*/, std::size_t /*count*/) {
        append('{');
        return Object{*this};
    }

    // `write` appends one value of any type that a member can have.

    void write(std::nullptr_t) { append(std::string_view{"null"}); }
    void write(std::same_as<bool> auto truth) {
        truth ? append(std::string_view{"true"}) : append(std::string_view{"false"});
    }
    void write(std::int64_t integer);
    /// Infinity and NaN, which JSON cannot say, are written as null.
    void write(double number);
    void write(std::string_view text);
    void write(const std::string& text) { write(std::string_view{text}); }
    void write(const JsonValue& value);
    void write(const JsonObject& object) { write_entries(object); }

    void write(const RecordType auto& record) { std::ignore = record.to_json(*this); }

    template <class Value>
    void write(const std::optional<Value>& optional) {
        optional ? write(*optional) : write(nullptr);
    }

    template <class Value>
    void write(const std::vector<Value>& list) {
        write_items('[', list, ']', [this](const Value& element) { write(element); });
    }

    template <class Value>
    void write(const Map<Value>& map) {
        write_entries(map);
    }

private:
    void write_escaped(std::string_view text);

    template <class Entries>
    void write_entries(const Entries& entries) {
        write_items('{', entries, '}', [this](const auto& entry) {
            const auto& [key, value] = entry;
            write(key);
            append(':');
            write(value);
        });
    }

    template <class Items, class WriteItem>
    void write_items(char open, const Items& items, char close, WriteItem write_item) {
        append(open);
        bool first = true;
        for (const auto& item : items) {
            if (!std::exchange(first, false)) {
                append(',');
            }
            write_item(item);
        }
        append(close);
    }

    // Appends characters and texts with one check of the capacity.
    template <class... Pieces>
    void append(Pieces... pieces) {
        const std::size_t start = buffer_->size();
        const std::size_t size = (start + ... + size_of(pieces));
        buffer_->resize_and_overwrite(size, [&](char* data, std::size_t) {
            char* out = data + start;
            (put(out, pieces), ...);
            return size;
        });
    }

    static std::size_t size_of(char /*piece*/) { return 1; }
    static std::size_t size_of(std::string_view piece) { return piece.size(); }
    static void put(char*& out, char piece) { *out++ = piece; }
    static void put(char*& out, std::string_view piece) { out += piece.copy(out, piece.size()); }

    std::string* buffer_;
};

/// The compact JSON text of a record, a `JsonValue`, or any other type that a member can have.
template <class T>
[[nodiscard]] std::string to_text(const T& value) {
    std::string text;
    TextSink{text}.write(value);
    return text;
}

}  // namespace herd::json
