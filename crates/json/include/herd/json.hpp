#pragma once

// The whole JSON layer. Most callers need three functions of it:
//
//     Result<T> read<T>(std::string_view text);   // read.hpp
//     std::string to_text(const T& value);        // text_sink.hpp
//     JsonValue to_value(const T& value);         // value_sink.hpp
//
// To make a record of your own, start at record.hpp.

#include <herd/json/error.hpp>
#include <herd/json/read.hpp>
#include <herd/json/record.hpp>
#include <herd/json/schema.hpp>
#include <herd/json/text_sink.hpp>
#include <herd/json/value.hpp>
#include <herd/json/value_sink.hpp>
