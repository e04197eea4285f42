#pragma once

// The little JSON the page and the module exchange: a writer that makes pure ASCII text (every
// character beyond it and every control character written as \u escapes, so no byte of a team's
// texts can break the page's JSON.parse), and a strict reader for the page's small arguments.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rivlo::ui::web {

// Builds one JSON text. The caller puts the punctuation of objects and arrays; values and keys go
// through the functions below, which add a comma between the members of one object or array.
class JsonWriter
{
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // A member's name; the value follows.
    JsonWriter& key(std::string_view name);
    // A UTF-8 text as a JSON string. A byte that starts no valid UTF-8 sequence is written as
    // U+FFFD.
    JsonWriter& string(std::string_view text);
    JsonWriter& number(long long value);
    JsonWriter& number(double value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

    const std::string& text() const { return m_text; }
    std::string take() { return std::move(m_text); }

private:
    void beforeValue();

    std::string m_text;
    // Per open object or array: whether a member was written into it yet.
    std::vector<bool> m_hasMember;
    bool m_afterKey = false;
};

// A parsed JSON value: one of its kinds, with the field of that kind filled.
struct JsonValue
{
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members; // in the text's order

    const bool* asBool() const { return kind == Kind::Bool ? &boolean : nullptr; }
    const double* asNumber() const { return kind == Kind::Number ? &number : nullptr; }
    const std::string* asString() const { return kind == Kind::String ? &text : nullptr; }
    const std::vector<JsonValue>* asArray() const { return kind == Kind::Array ? &items : nullptr; }
    // The member `name` of an object (the last, when the text names it twice), or nullptr (also
    // when this is no object).
    const JsonValue* member(std::string_view name) const;
};

// Reads a whole JSON text (RFC 8259; strings come out as UTF-8, escaped surrogate pairs joined and
// a lone surrogate read as U+FFFD). nullopt when it is not JSON, or nested deeper than 64 levels.
std::optional<JsonValue> parseJson(std::string_view text);

} // namespace rivlo::ui::web
