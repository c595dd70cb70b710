#pragma once

#include <herd/json/error.hpp>
#include <herd/json/read.hpp>
#include <herd/json/reader.hpp>
#include <herd/json/schema.hpp>
#include <herd/json/table.hpp>
#include <herd/json/text_sink.hpp>
#include <herd/json/value_sink.hpp>
#include <herd/json/write.hpp>

#include <array>
#include <concepts>
#include <string_view>

namespace herd::json {

/// Gives a plain struct its JSON operations, all driven by the table that stands beside its
/// members:
///
///     struct Port : Record<Port> {
///         std::int64_t number = 0;
///         std::optional<std::string> name;
///
///         enum class Key { number, name, ignore };
///         static constexpr Table table{
///             "Port",
///             required(Key::number, "number", &Port::number, "The TCP port."),
///             defaulted(Key::name, "name", &Port::name, "What it is for."),
///         };
///         bool operator==(const Port&) const = default;
///     };
///
/// A member is a `bool`, a `std::int64_t`, a `std::string`, a `JsonValue` or another record, or a
/// `std::optional`, `std::vector` (not of `bool`) or `Map` of these, and it starts out empty, zero
/// or false. `Presence` tells the three kinds of row apart.
///
/// A record is read from an object, or from an array of its members in order. Keys are matched
/// byte for byte; those that name no member are skipped. Null is accepted only by an optional or
/// omittable member. Nothing is validated beyond the JSON kind of each value.
///
/// No operation keeps state, so any number of threads may run them at once.
template <class T>
struct Record {
    /// Reads the next value, in either form. To read a whole text, use `read<T>`.
    [[nodiscard]] static Result<T> from_json(Reader& reader);
    /// Like `from_json`, for the object form alone.
    [[nodiscard]] static Result<T> read_object(Reader& reader);
    /// Like `from_json`, for the array form alone.
    [[nodiscard]] static Result<T> read_array(Reader& reader);

    /// Reads the next key of an object, as a `Result<T::Key>`.
    [[nodiscard]] static auto read_key(Reader& reader) {
        return detail::produce(reader, detail::fill_key<T>);
    }

    /// The `T::Key` of the member whose JSON key is exactly `key`, or else `T::Key::ignore`.
    [[nodiscard]] static constexpr auto key_slot(std::string_view key) {
        auto slot = T::Key::ignore;
        detail::every_row<T>([&](auto row) {
            if (key != row.key) {
                return true;
            }
            slot = row.member.slot;
            return false;
        });
        return slot;
    }

    /// How an invalid-type error names this record, such as "struct Port".
    [[nodiscard]] static constexpr std::string_view expected_text() { return T::table.expected(); }

    /// Writes that text to a stream or other formatter, and gives the formatter's own answer.
    template <class Formatter>
    static decltype(auto) expected_text(Formatter& formatter) {
        return formatter << expected_text();
    }

    /// Writes the members in the table's order. These two always succeed.
    Result<void> to_json(TextSink& sink) const;
    Result<void> to_json(ValueSink& sink) const;

    /// The same through any other writer. Its first error ends the write and is passed on.
    template <Writer W>
    [[nodiscard]] WriteResult<W> to_json(W& writer) const {
        return detail::write_record(self(), writer);
    }

    /// The JSON Schema of the object form, with the required members and the defaults. For a
    /// complete document, use `SchemaGenerator::root_schema`.
    [[nodiscard]] static JsonValue schema(SchemaGenerator& generator);

    // A record may declare these two again, with other values.

    /// Whether an array is accepted in place of an object.
    static constexpr bool has_array_form = true;
    /// What is written ahead of the members.
    static constexpr std::array<Constant, 0> constants{};

    // Lets T default its `==`. It matches only the base itself, so that a T without one does not
    // silently compare equal to everything.
    template <std::same_as<Record> Base>
    friend constexpr bool operator==(const Base& /*a*/, const Base& /*b*/) {
        return true;
    }

protected:
    template <class Value>
    static consteval Member<T, Value> required(auto slot, PlainKey key, Value T::* pointer,
                                               std::string_view description) {
        return {slot, key, pointer, Presence::required, description};
    }

    template <class Value>
    static consteval Member<T, Value> omittable(auto slot, PlainKey key, Value T::* pointer,
                                                std::string_view description) {
        return {slot, key, pointer, Presence::omittable, description};
    }

    template <class Value>
    static consteval Member<T, Value> defaulted(auto slot, PlainKey key, Value T::* pointer,
                                                std::string_view description) {
        return {slot, key, pointer, Presence::defaulted, description};
    }

private:
    [[nodiscard]] const T& self() const { return static_cast<const T&>(*this); }
};

// Defined outside the class, and so not inline: `extern template struct Record<T>` then spares
// every caller from compiling them.

template <class T>
Result<T> Record<T>::from_json(Reader& reader) {
    return detail::produce<T>(reader, detail::fill);
}

template <class T>
Result<T> Record<T>::read_object(Reader& reader) {
    return detail::produce<T>(reader, detail::fill_from_object);
}

template <class T>
Result<T> Record<T>::read_array(Reader& reader) {
    return detail::produce<T>(reader, detail::fill_from_array);
}

// One flat function a record: only then do the keys become constants that copy without a call.
template <class T>
[[gnu::flatten, gnu::noinline]] Result<void> Record<T>::to_json(TextSink& sink) const {
    return detail::write_record(self(), sink);
}

template <class T>
Result<void> Record<T>::to_json(ValueSink& sink) const {
    return detail::write_record(self(), sink);
}

template <class T>
JsonValue Record<T>::schema(SchemaGenerator& generator) {
    return generator.record_schema<T>();
}

}  // namespace herd::json
