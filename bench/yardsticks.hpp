#pragma once

// The same work done with simdjson and RapidJSON, on the same structs.
//
// Both are unrolled from the tables and inlined whole, like herd's own reader and writer, and
// both are given every advantage: simdjson reuses its parser, gets its text padded beforehand, and
// checks neither for missing or repeated keys nor the values that it skips.

#include <bouncerherd/types.hpp>

#include <rapidjson/stringbuffer.h>
#include <simdjson.h>

namespace bench {

bouncerherd::types::SojuBouncer read_with_simdjson(simdjson::ondemand::parser& parser,
                                                   const simdjson::padded_string& text);

void write_with_rapidjson(const bouncerherd::types::SojuBouncer& bouncer,
                          rapidjson::StringBuffer& buffer);

}  // namespace bench
