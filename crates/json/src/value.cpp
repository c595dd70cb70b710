/*
 * Implements JSON objects that keep their entries in order of first appearance and still find keys
 * by binary search. by_key_ holds the positions of entries_ sorted by key, with one position for
 * each entry. Code that adds, moves or removes entries must update that index too. JsonValue
 * forwards lookups to the object it holds, if it holds one.
 */
#include <herd/json/value.hpp>

#include <algorithm>
#include <tuple>
#include <utility>

namespace herd::json {

JsonObject::JsonObject() = default;
JsonObject::JsonObject(const JsonObject& other) = default;
JsonObject::JsonObject(JsonObject&& other) noexcept = default;

JsonObject::JsonObject(std::vector<Entry> entries) : entries_{std::move(entries)} {
    // Merging relies on the sorted index, so the index is built first.
    build_index();
    merge_repeated_keys();
}

JsonObject::JsonObject(std::initializer_list<Entry> entries)
    : JsonObject(std::vector<Entry>{entries}) {}

// The argument is taken by value, so a copy is finished before anything here changes, and the old
// contents go away with it.
JsonObject& JsonObject::operator=(JsonObject other) noexcept {
    entries_.swap(other.entries_);
    by_key_.swap(other.by_key_);
    return *this;
}

void JsonObject::build_index() {
    by_key_.resize(entries_.size());
    std::ranges::generate(by_key_, [next = std::size_t{0}]() mutable { return next++; });
    std::ranges::sort(by_key_, [this](std::size_t a, std::size_t b) {
        // Equal keys are ordered by position, on which the merging relies.
        return std::tie(entries_[a].key, a) < std::tie(entries_[b].key, b);
    });
}

void JsonObject::merge_repeated_keys() {
    // The occurrences of a key stand side by side in the index, the earliest first.
    std::size_t unique = 0;
    for (const std::size_t position : by_key_) {
        // For a:1, b:2, a:3 the index is 0, 2, 1. Position 2 repeats the key at 0 and hands over
        // its value, leaving the index 0, 1 and the entries a:3, b:2. Writing to the index during
        // the loop is harmless, as unique never overtakes the position being read.
        if (unique > 0 && entries_[by_key_[unique - 1]].key == entries_[position].key) {
            entries_[by_key_[unique - 1]].value = std::move(entries_[position].value);
        } else {
            by_key_[unique++] = position;
        }
    }
    if (unique == entries_.size()) {
        return;
    }

    // Close the gaps that the later occurrences leave.
    by_key_.resize(unique);
    // Restores document order. Survivors then move only towards the front, so none is overwritten
    // before it has moved.
    std::ranges::sort(by_key_);
    for (std::size_t place = 0; place < unique; ++place) {
        if (by_key_[place] != place) {
            entries_[place] = std::move(entries_[by_key_[place]]);
        }
    }
    entries_.resize(unique);
    // Entries may have moved, so the old positions no longer hold.
    build_index();
}

std::vector<std::size_t>::const_iterator JsonObject::lower_bound(std::string_view key) const {
    return std::ranges::partition_point(
        by_key_, [&](std::size_t position) { return entries_[position].key < key; });
}

const JsonValue* JsonObject::find(std::string_view key) const {
    const auto found = lower_bound(key);
    if (found == by_key_.end() || entries_[*found].key != key) {
        return nullptr;
    }
    return &entries_[*found].value;
}

JsonValue* JsonObject::find(std::string_view key) {
    return const_cast<JsonValue*>(std::as_const(*this).find(key));
}

void JsonObject::set(std::string_view key, JsonValue value) {
    if (JsonValue* const existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    // Found before the entry is added. Growing entries_ leaves this iterator into by_key_ valid,
    // and the new position is the last one.
    const auto place = lower_bound(key);
    entries_.push_back({std::string{key}, std::move(value)});
    by_key_.insert(place, entries_.size() - 1);
}

const JsonObject::Entry* JsonObject::begin() const {
    return entries_.data();
}

const JsonObject::Entry* JsonObject::end() const {
    return entries_.data() + entries_.size();
}

bool JsonObject::operator==(const JsonObject& other) const {
    // Walks both objects in key order, so the order of their entries makes no difference.
    return std::ranges::equal(by_key_, other.by_key_, [&](std::size_t ours, std::size_t theirs) {
        return entries_[ours] == other.entries_[theirs];
    });
}

JsonValue& JsonValue::operator=(JsonValue other) noexcept {
    // The source may have been part of this very value. It is already held by the parameter when
    // the old data goes.
    data_ = std::move(other.data_);
    return *this;
}

const JsonValue* JsonValue::find(std::string_view key) const {
    const auto* const object = get_if<JsonObject>();
    return object != nullptr ? object->find(key) : nullptr;
}

JsonValue* JsonValue::find(std::string_view key) {
    return const_cast<JsonValue*>(std::as_const(*this).find(key));
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
    // A missing key, or a value that is no object, yields this shared null, so lookups can be
    // chained without checks in between.
    static const JsonValue null;
    const JsonValue* const found = find(key);
    return found != nullptr ? *found : null;
}

bool JsonValue::operator==(const JsonValue& other) const = default;

}  // namespace herd::json
