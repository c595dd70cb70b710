#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace herd::json {

class JsonValue;

using JsonArray = std::vector<JsonValue>;

/// A JSON object whose keys are unique and stay in the order in which they were first given.
class JsonObject {
    // A template only so that it can be declared before `JsonValue` is complete.
    template <class Value>
    struct BasicEntry {
        std::string key;
        Value value;

        bool operator==(const BasicEntry&) const = default;
    };

public:
    using Entry = BasicEntry<JsonValue>;

    JsonObject();
    /// A repeated key keeps its first place and its last value. O(n log n), whatever the keys.
    explicit JsonObject(std::vector<Entry> entries);
    JsonObject(std::initializer_list<Entry> entries);

    JsonObject(const JsonObject& other);
    JsonObject(JsonObject&& other) noexcept;
    /// By value, so that an object can be assigned one that it holds.
    JsonObject& operator=(JsonObject other) noexcept;

    /// The value under `key`, or a null pointer. O(log n).
    [[nodiscard]] const JsonValue* find(std::string_view key) const;
    [[nodiscard]] JsonValue* find(std::string_view key);

    /// Replaces the value under `key` where it stands, or adds it at the end. O(n).
    void set(std::string_view key, JsonValue value);

    [[nodiscard]] const Entry* begin() const;
    [[nodiscard]] const Entry* end() const;
    [[nodiscard]] std::size_t size() const { return by_key_.size(); }
    [[nodiscard]] bool empty() const { return by_key_.empty(); }

    /// Objects are equal when they hold the same keys with equal values, in any order.
    bool operator==(const JsonObject& other) const;

private:
    void build_index();
    void merge_repeated_keys();
    [[nodiscard]] std::vector<std::size_t>::const_iterator lower_bound(std::string_view key) const;

    std::vector<Entry> entries_;
    // Positions in `entries_`, sorted by key. Unlike a hash table it has no worst case for an
    // attacker to aim at.
    std::vector<std::size_t> by_key_;
};

/// Any JSON value: one of `std::nullptr_t`, `bool`, `std::int64_t`, `double`, `std::string`,
/// `JsonArray` and `JsonObject`.
///
/// A number is read as an integer when it is written as one and fits; any other is read as a
/// double. Each is written so that it reads back the same, so `1` and `1.0` are different values.
///
///     const JsonValue value = JsonObject{{"id", "in_1"}, {"lines", JsonArray{1, 2}}};
///     if (const auto* id = value["id"].get_if<std::string>()) { ... }
class JsonValue {
public:
    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(std::same_as<bool> auto truth) : data_{truth} {}
    JsonValue(std::signed_integral auto integer) : data_{std::int64_t{integer}} {}
    JsonValue(std::same_as<double> auto number) : data_{number} {}
    JsonValue(std::string text) : data_{std::move(text)} {}
    JsonValue(std::string_view text) : data_{std::string{text}} {}
    JsonValue(const char* text) : data_{std::string{text}} {}
    JsonValue(JsonArray array) : data_{std::move(array)} {}
    JsonValue(JsonObject object) : data_{std::move(object)} {}

    JsonValue(const JsonValue&) = default;
    JsonValue(JsonValue&&) = default;
    /// By value, so that a value can be assigned a part of itself: `value = value["data"]`.
    JsonValue& operator=(JsonValue other) noexcept;

    [[nodiscard]] bool is_null() const { return get_if<std::nullptr_t>() != nullptr; }

    /// The `T` that this value holds, or a null pointer if it holds something else.
    template <class T>
    [[nodiscard]] const T* get_if() const {
        return std::get_if<T>(&data_);
    }
    template <class T>
    [[nodiscard]] T* get_if() {
        return std::get_if<T>(&data_);
    }

    /// Calls `visitor` with what this value holds.
    template <class Visitor>
    decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), data_);
    }

    /// The value under `key`, or a null pointer if there is none or this is not an object.
    [[nodiscard]] const JsonValue* find(std::string_view key) const;
    [[nodiscard]] JsonValue* find(std::string_view key);

    /// Like `find`, but gives JSON null for what is not there, so that look-ups can be chained.
    const JsonValue& operator[](std::string_view key) const;

    bool operator==(const JsonValue& other) const;

private:
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, JsonArray, JsonObject>
        data_;
};

}  // namespace herd::json
