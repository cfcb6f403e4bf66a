// A receipt's JSON: written and read back whole, and what is not a receipt
// of its schema refused, with the reason.
#include "app/Receipt.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

Receipt SampleReceipt() {
  Receipt receipt;
  receipt.packageIdentity = std::string(60, 'a') + "0123";
  receipt.programVersion = "4.0.BETA3";
  receipt.installedAt = "2026-12-15T12:00:00Z";
  receipt.root = "C:\\f\xFCr\\root";  // "für" in the ANSI code page
  receipt.files = {{"C:\\f\xFCr\\root\\bus\\a.hex", 10, std::string(64, 'b')},
                   {"C:\\f\xFCr\\root\\bus\\AB\\info\\a.bif", 0, std::string(64, 'c')}};
  return receipt;
}

TEST(Receipt, RoundTripsThroughItsJson) {
  const Receipt receipt = SampleReceipt();
  const std::string text = FormatReceipt(receipt);
  EXPECT_NE(std::string::npos, text.find("\"schemaVersion\": 1"));
  EXPECT_NE(std::string::npos, text.find("f\xC3\xBCr"));  // UTF-8 in the file
  std::string error;
  const std::optional<Receipt> read = ParseReceipt(text, error);
  ASSERT_TRUE(read) << error;
  EXPECT_TRUE(read->SameContent(receipt));
  EXPECT_EQ(receipt.installedAt, read->installedAt);
  EXPECT_EQ("tolvane-receipt-aaaaaaaaaaaaaaaa.json", ReceiptFileName(receipt.packageIdentity));
  EXPECT_EQ("1970-01-01T00:00:00.000Z", UtcTimestamp(0));
  EXPECT_EQ("2026-12-15T12:17:10.042Z", UtcTimestamp(1797337030042));
}

TEST(Receipt, RefusesWhatIsNotAReceiptOfItsSchema) {
  const std::string good = FormatReceipt(SampleReceipt());
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::string::size_type at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", "{\"schemaVersion\": 1,"},
      {"an array", "[1]"},
      {"another schema", replaced("\"schemaVersion\": 1", "\"schemaVersion\": 2")},
      {"schema as text", replaced("\"schemaVersion\": 1", "\"schemaVersion\": \"1\"")},
      {"short identity", replaced(std::string(60, 'a') + "0123", "abc")},
      {"upper-case digest", replaced(std::string(64, 'b'), std::string(64, 'B'))},
      {"negative size", replaced("\"size\": 10", "\"size\": -10")},
      {"size as text", replaced("\"size\": 10", "\"size\": \"10\"")},
      {"no destination", replaced("\"destination\"", "\"where\"")},
      {"destination outside the code page",
       replaced("f\xC3\xBCr\\\\root\\\\bus\\\\a.hex", "\xE2\x82\xAD")},
      {"files not an array", replaced("\"files\": [", "\"files\": {\"x\": [") + "}"},
  };
  for (const auto& [what, text] : cases) {
    std::string error;
    EXPECT_FALSE(ParseReceipt(text, error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

}  // namespace
