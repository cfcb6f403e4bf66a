// The JSON writer of the command line's reports.
#include "app/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PackageJson, QuoteEscapesAndKeepsOutputValidUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"", "\"\""},
      {"a\"b\\c/d", "\"a\\\"b\\\\c/d\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::string("\x01\x1F\x7F", 3), "\"\\u0001\\u001f\x7F\""},
      {std::string("a\0b", 3), "\"a\\u0000b\""},
      // Well-formed sequences of two, three and four bytes pass unchanged.
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      // Every byte outside a well-formed sequence becomes U+FFFD.
      {"caf\xE9", "\"caf\xEF\xBF\xBD\""},
      {"\xC0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xE2\x82x", "\"\xEF\xBF\xBD\xEF\xBF\xBDx\""},
      {"\xFF\xFE", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\x80", "\"\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonQuote(c.first), c.second) << c.first;
}

// Containers begun with true stay on one line with ", " between members. Other containers put each
// member on its own line, indented two spaces per level. Empty containers print as [] or {}, and
// Text ends with a newline.
TEST(PackageJson, WriterIndentsNestedContainers) {
  JsonWriter json;
  json.BeginObject();
  json.Key("name").String("x");
  json.Key("n").Unsigned(4294967295u);
  json.Key("empty").BeginArray().EndArray();
  json.Key("none").BeginObject().EndObject();
  json.Key("list").BeginArray();
  json.BeginArray(true).Unsigned(1).Unsigned(2).EndArray();
  json.BeginObject(true)
      .Key("a")
      .Bool(true)
      .Key("b")
      .BeginArray()
      .Bool(false)
      .EndArray()
      .EndObject();
  json.EndArray();
  json.EndObject();
  EXPECT_EQ(json.Text(),
            "{\n"
            "  \"name\": \"x\",\n"
            "  \"n\": 4294967295,\n"
            "  \"empty\": [],\n"
            "  \"none\": {},\n"
            "  \"list\": [\n"
            "    [1, 2],\n"
            "    {\"a\": true, \"b\": [false]}\n"
            "  ]\n"
            "}\n");
}

}  // namespace
