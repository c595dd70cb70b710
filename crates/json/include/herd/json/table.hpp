#pragma once

// The compile-time description of a record. See record.hpp for how to write one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace herd::json {

namespace detail {

// Not constexpr: reaching it stops the compilation, and the compiler quotes the rule.
void rule_is_broken(const char* rule);

consteval void enforce(bool holds, const char* rule) {
    if (!holds) {
        rule_is_broken(rule);
    }
}

// A short text put together at compile time.
class FixedText {
public:
    constexpr void append(std::string_view text) {
        for (const char byte : text) {
            bytes_.at(size_++) = byte;
        }
    }

    constexpr void append(std::size_t number) {
        if (number >= 10) {
            append(number / 10);
        }
        bytes_.at(size_++) = static_cast<char>('0' + (number % 10));
    }

    [[nodiscard]] constexpr std::string_view view() const { return {bytes_.data(), size_}; }

private:
    std::array<char, 96> bytes_{};
    std::size_t size_ = 0;
};

}  // namespace detail

/// A JSON key that is known at compile time to need no escapes.
struct PlainKey : std::string_view {
    consteval PlainKey(const char* text) : std::string_view{text} {
        for (const char byte : *this) {
            detail::enforce(byte >= ' ' && byte <= '~' && byte != '"' && byte != '\\',
                            "a key is printable ASCII without quotes or backslashes");
        }
    }
};

/// What it means for a member not to be there. A table lists its rows in this order.
enum class Presence : std::uint8_t {
    /// Reading fails.
    required,
    /// An object may lack the key or give it null, and an empty member is not written. An array
    /// must still hold its element, and the schema states no default. For optionals and
    /// collections.
    omittable,
    /// The member stays empty, and the schema says so. It is always written.
    defaulted,
};

/// One row of a table.
template <class T, class Value>
struct Member {
    typename T::Key slot;
    PlainKey key;
    Value T::* pointer;
    Presence presence;
    std::string_view description;
};

/// A key and a text that are written with every record of a type, and skipped on reading.
struct Constant {
    PlainKey key;
    std::string_view text;
};

/// A record's name and its members in order. A table that breaks a rule does not compile.
template <class T, class... Values>
class Table {
public:
    static constexpr std::size_t size = sizeof...(Values);

    std::string_view name;
    std::tuple<Member<T, Values>...> rows;

    consteval Table(std::string_view record_name, Member<T, Values>... members)
        : name{record_name}, rows{members...} {
        const std::array slots{members.slot..., T::Key::ignore};
        for (std::size_t i = 0; i <= size; ++i) {
            detail::enforce(static_cast<std::size_t>(slots[i]) == i,
                            "Key names the rows in their order, and then ignore");
        }
        const std::array presences{members.presence...};
        const std::array keys{members.key...};
        for (std::size_t i = 1; i < size; ++i) {
            detail::enforce(presences[i - 1] <= presences[i],
                            "required rows come first and defaulted rows last");
            for (std::size_t earlier = 0; earlier < i; ++earlier) {
                detail::enforce(keys[earlier] != keys[i], "every row has a key of its own");
            }
        }
        detail::enforce(((rows_pointing_to(members.pointer, members...) == 1) && ...),
                        "every row has a member of its own");

        expected_.append("struct ");
        expected_.append(name);
        expected_array_ = expected_;
        expected_array_.append(" with ");
        expected_array_.append(size);
        expected_array_.append(size == 1 ? " element" : " elements");
    }

    /// Such as "struct Listener".
    [[nodiscard]] constexpr std::string_view expected() const { return expected_.view(); }
    /// Such as "struct Listener with 3 elements".
    [[nodiscard]] constexpr std::string_view expected_array() const {
        return expected_array_.view();
    }

private:
    template <class Value>
    static consteval int rows_pointing_to(Value T::* pointer, Member<T, Values>... members) {
        const auto points_to_it = [pointer]<class Other>(Member<T, Other> member) {
            if constexpr (std::is_same_v<Other, Value>) {
                return member.pointer == pointer ? 1 : 0;
            }
            return 0;
        };
        return (points_to_it(members) + ...);
    }

    detail::FixedText expected_;
    detail::FixedText expected_array_;
};

/// A JSON object whose keys are data. It is written in key order; of a repeated key the last value
/// is kept.
template <class Value>
using Map = std::map<std::string, Value, std::less<>>;

template <class T>
concept RecordType = requires { T::table.rows; };

namespace detail {

// A row as a type, so that all about it is a constant wherever it is passed.
template <class T, std::size_t Index>
struct Row {
    static constexpr std::size_t index = Index;
    static constexpr auto member = std::get<Index>(T::table.rows);
    static constexpr PlainKey key = member.key;
    static constexpr Presence presence = member.presence;

    static constexpr auto& of(auto& record) { return record.*member.pointer; }
};

// Calls `step` with each row of T in order, until one gives false.
template <class T, class Step>
constexpr bool every_row(Step step) {
    return [&]<std::size_t... Index>(std::index_sequence<Index...>) {
        return (step(Row<T, Index>{}) && ...);
    }(std::make_index_sequence<T::table.size>{});
}

template <class T, class Step>
constexpr void for_each_row(Step step) {
    every_row<T>([&](auto row) {
        step(row);
        return true;
    });
}

}  // namespace detail
}  // namespace herd::json
