#pragma once

// What crosses between the module and the page: JavaScript values, objects and arrays the page
// reads as they come (emscripten::val), with no text to write or parse on either side. The Linux
// build of the same glue, which its tests drive, holds the same shapes as nlohmann::json values.
// The glue builds and reads them through the few functions below alone, so both builds run the
// same code.

#include "rivlo/core/text.h"

#include <string>
#include <string_view>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/val.h>
#else
#include <nlohmann/json.hpp>
#endif

namespace rivlo::ui::web {

#ifdef __EMSCRIPTEN__

using PageValue = emscripten::val;

inline PageValue pageObject()
{
    return PageValue::object();
}

inline PageValue pageArray()
{
    return PageValue::array();
}

inline PageValue pageNull()
{
    return PageValue::null();
}

// A member of an object.
template <class T> void put(PageValue& object, const char* name, const T& value)
{
    object.set(name, value);
}

inline void append(PageValue& array, const PageValue& value)
{
    array.call<void>("push", value);
}

// Whether `object` is an object whose member `name` is true (and not merely truthy).
inline bool flagOf(const PageValue& object, const char* name)
{
    if (object.isNull() || object.isUndefined() || object.typeOf().as<std::string>() != "object") {
        return false;
    }
    const PageValue member = object[name];
    return member.typeOf().as<std::string>() == "boolean" && member.isTrue();
}

// The strings of an array, in order; its other items are left out, and a value that is no array
// holds none.
inline std::vector<std::string> textsOf(const PageValue& array)
{
    std::vector<std::string> texts;
    if (!array.isArray()) {
        return texts;
    }
    const auto count = array["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
        const PageValue item = array[i];
        if (item.isString()) {
            texts.push_back(item.as<std::string>());
        }
    }
    return texts;
}

#else

using PageValue = nlohmann::json;

inline PageValue pageObject()
{
    return PageValue::object();
}

inline PageValue pageArray()
{
    return PageValue::array();
}

inline PageValue pageNull()
{
    return nullptr;
}

template <class T> void put(PageValue& object, const char* name, const T& value)
{
    object[name] = value;
}

inline void append(PageValue& array, const PageValue& value)
{
    array.push_back(value);
}

inline bool flagOf(const PageValue& object, const char* name)
{
    if (!object.is_object()) {
        return false;
    }
    const auto member = object.find(name);
    return member != object.end() && member->is_boolean() && member->get<bool>();
}

inline std::vector<std::string> textsOf(const PageValue& array)
{
    std::vector<std::string> texts;
    if (!array.is_array()) {
        return texts;
    }
    for (const auto& item : array) {
        if (item.is_string()) {
            texts.push_back(item.get<std::string>());
        }
    }
    return texts;
}

#endif

// A text of the window as the page gets it: well-formed, a malformed sequence read as U+FFFD, so
// both sides read it as the same characters.
inline PageValue pageText(std::string_view utf8)
{
    return PageValue(core::wellFormedUtf8(utf8));
}

inline PageValue pageTexts(const std::vector<std::string>& texts)
{
    PageValue array = pageArray();
    for (const auto& text : texts) {
        append(array, pageText(text));
    }
    return array;
}

} // namespace rivlo::ui::web
