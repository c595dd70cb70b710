/*
 * Converts between JSON text and a SojuBouncer, reading with simdjson and writing with RapidJSON.
 * Each direction is a set of overloads, one for each kind of member, which call one another from
 * the outer record down to truth values, integers and strings. Records are handled by walking
 * their tables, so a new row of a known type needs no change here, while a member of a new type
 * needs an overload in both sets. Errors from simdjson surface as exceptions.
 */
#include "yardsticks.hpp"

#include <rapidjson/writer.h>

#include <stdexcept>

namespace bench {
namespace {

using bouncerherd::types::SojuBouncer;
using herd::json::JsonValue;
using herd::json::Map;
using herd::json::RecordType;

struct Simdjson {
    using Json = simdjson::ondemand::value;

    static void read(Json json, bool& truth) { truth = json.get_bool(); }
    static void read(Json json, std::int64_t& integer) { integer = json.get_int64(); }
    // Copies the text, since the view points into the parser's buffer, which the next document
    // overwrites.
    static void read(Json json, std::string& text) { text = json.get_string().value(); }
    static void read(Json /*json*/, JsonValue& /*value*/) {
        throw std::logic_error{"the document has no managedFields"};
    }

    template <class Value>
    static void read(Json json, std::optional<Value>& optional) {
        // A null leaves the optional as it was, which is empty in a new record.
        if (!json.is_null()) {
            read(json, optional.emplace());
        }
    }

    template <class Value>
    static void read(Json json, std::vector<Value>& list) {
        for (const Json element : json.get_array()) {
            // Reserving inside the loop spares an empty list the allocation. The first four
            // elements then fit without a move, and from the second one on this call does nothing.
            list.reserve(4);
            read(element, list.emplace_back());
        }
    }

    static void read(Json json, Map<std::string>& map) {
        for (simdjson::ondemand::field field : json.get_object()) {
            const std::string_view key = field.unescaped_key();
            read(field.value(), map.emplace_hint(map.end(), key, std::string{})->second);
        }
    }

    template <RecordType T>
    static void read(Json json, T& record) {
        for (simdjson::ondemand::field field : json.get_object()) {
            const std::string_view key = field.unescaped_key();
            herd::json::detail::every_row<T>([&](auto row) {
                // True goes on to the next row and false ends the search. If no row has the key,
                // its value is never read and the loop moves past it.
                if (key != row.key) {
                    return true;
                }
                read(field.value(), row.of(record));
                return false;
            });
        }
    }
};

class RapidJson {
public:
    explicit RapidJson(rapidjson::StringBuffer& buffer) : out_{buffer} {}

    template <RecordType T>
    void write(const T& record) {
        out_.StartObject();
        // Constants come first and rows follow in table order, as the text must equal herd's byte
        // for byte.
        for (const auto& [key, text] : T::constants) {
            write_member(key, text);
        }
        herd::json::detail::for_each_row<T>([&](auto row) {
            if (!herd::json::detail::is_left_out(row, record)) {
                write_member(row.key, row.of(record));
            }
        });
        out_.EndObject();
    }

private:
    void write_member(std::string_view key, const auto& value) {
        out_.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        write(value);
    }

    void write(bool truth) { out_.Bool(truth); }
    void write(std::int64_t integer) { out_.Int64(integer); }
    void write(std::string_view text) {
        out_.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }
    void write(const std::string& text) { write(std::string_view{text}); }
    static void write(const JsonValue& /*value*/) {
        throw std::logic_error{"the document has no managedFields"};
    }

    template <class Value>
    void write(const std::optional<Value>& optional) {
        if (optional) {
            write(*optional);
        } else {
            // An empty member whose row is not left out is written as null.
            out_.Null();
        }
    }

    template <class Value>
    void write(const std::vector<Value>& list) {
        out_.StartArray();
        for (const Value& element : list) {
            write(element);
        }
        out_.EndArray();
    }

    void write(const Map<std::string>& map) {
        out_.StartObject();
        for (const auto& [key, text] : map) {
            write_member(key, text);
        }
        out_.EndObject();
    }

    rapidjson::Writer<rapidjson::StringBuffer> out_;
};

}  // namespace

[[gnu::flatten]] SojuBouncer read_with_simdjson(simdjson::ondemand::parser& parser,
                                                const simdjson::padded_string& text) {
    simdjson::ondemand::document document = parser.iterate(text);
    SojuBouncer bouncer;
    Simdjson::read(document.get_value(), bouncer);
    return bouncer;
}

// Appends to the buffer, so the caller has to clear it between documents.
[[gnu::flatten]] void write_with_rapidjson(const SojuBouncer& bouncer,
                                           rapidjson::StringBuffer& buffer) {
    RapidJson{buffer}.write(bouncer);
}

}  // namespace bench
