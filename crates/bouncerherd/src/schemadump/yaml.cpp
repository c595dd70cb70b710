#include "yaml.hpp"

#include <herd/json/text_sink.hpp>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace schemadump {
namespace {

using herd::json::JsonArray;
using herd::json::JsonObject;
using herd::json::JsonValue;

// yaml-cpp quotes what would break the syntax, but not what would change the type. Numbers, times
// and YAML's special keys never begin with a letter, which leaves a few words.
bool may_read_as_another_type(std::string text) {
    static constexpr std::array<std::string_view, 9> words{
        "true", "false", "yes", "no", "y", "n", "on", "off", "null",
    };
    std::ranges::transform(text, text.begin(), [](unsigned char byte) {
        return static_cast<char>(std::tolower(byte));
    });
    const bool begins_with_letter = !text.empty() && text.front() >= 'a' && text.front() <= 'z';
    return !begins_with_letter || std::ranges::find(words, text) != words.end();
}

struct Emit {
    YAML::Emitter& out;

    void operator()(std::nullptr_t) const { out << YAML::LowerNull << YAML::Null; }

    // Truth values and numbers are spelled as in JSON.
    void operator()(const auto& scalar) const { out << herd::json::to_text(scalar); }

    void operator()(const std::string& text) const {
        if (may_read_as_another_type(text)) {
            out << YAML::DoubleQuoted;
        }
        out << text;
    }

    void operator()(const JsonArray& array) const {
        out << (array.empty() ? YAML::Flow : YAML::Block) << YAML::BeginSeq;
        for (const JsonValue& element : array) {
            element.visit(*this);
        }
        out << YAML::EndSeq;
    }

    void operator()(const JsonObject& object) const {
        out << (object.empty() ? YAML::Flow : YAML::Block) << YAML::BeginMap;
        for (const auto& [key, value] : object) {
            (*this)(key);
            value.visit(*this);
        }
        out << YAML::EndMap;
    }
};

}  // namespace

std::string to_yaml(const JsonValue& value) {
    YAML::Emitter out;
    value.visit(Emit{out});
    return std::string{out.c_str(), out.size()} + '\n';
}

}  // namespace schemadump
