// Arbitrary description files through the wizard's package scan, the loader
// and the --inspect report. The input is one file, or two when it holds the
// line "---" (first part a.bif, rest b.bif). The description check must give
// the same answer for a file read in pieces as for its bytes at once.
#include "app/Inspect.h"
#include "package/DescriptionCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// One folder per process, made on the first call and kept for every later input; a.bif, b.bif and
// the inspect report all use it.
const fs::path& Folder() {
  static const fs::path folder = [] {
    std::random_device random;
    fs::path path = fs::temp_directory_path() / ("tolvane-loader-fuzz-" + std::to_string(random()));
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // Truncating means each input fully replaces the bytes the previous input left in the file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Length of the well-formed UTF-8 sequence at text[i], 0 when there is none.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) -> unsigned {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
  };
  const unsigned lead = byte(0);
  std::size_t length = 0;
  std::uint32_t code = 0;
  // Bytes below 0x80 count as one character; the caller checks them for control characters.
  if (lead < 0x80) return 1;
  if (lead >= 0xC0 && lead < 0xE0) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    // Past the end of the text, byte() gives 0, which fails this test, so a cut-off sequence
    // returns 0.
    if ((byte(k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(k) & 0x3F);
  }
  static const std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, values above U+10FFFF and surrogates: C0 80 decodes to 0, which is
  // below 0x80, so it returns 0.
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "loader_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // For "A\n---\nB", split is 1, so a.bif gets "A\n" (through split + 1) and b.bif gets "B" (from
  // split + 5).
  const std::string::size_type split = input.find("\n---\n");
  const fs::path first = Folder() / "a.bif";
  const fs::path second = Folder() / "b.bif";
  if (split == std::string::npos) {
    WriteFile(first, input);
    std::error_code ignored;
    // Without the separator, the b.bif of an earlier input is removed, so the scan sees only this
    // input.
    fs::remove(second, ignored);
  } else {
    WriteFile(first, input.substr(0, split + 1));
    WriteFile(second, input.substr(split + 5));
  }

  // These are the same bytes that were written to a.bif.
  const std::string firstBytes = split == std::string::npos ? input : input.substr(0, split + 1);
  const std::optional<DescriptionRefusal> fromFile = CheckDescriptionFile(first.string());
  const std::optional<DescriptionRefusal> fromBytes = CheckDescriptionBytes(firstBytes);
  Check(fromFile.has_value() == fromBytes.has_value(), "the check differs for file and bytes");
  // Reasons are compared only when the file was refused; the check above ensures fromBytes is then
  // set too.
  Check(!fromFile || fromFile->reason == fromBytes->reason, "the check's reasons differ");

  const std::string report = BuildInspectReport(Folder().string());
  Check(report.size() >= 2 && report.front() == '{' && report.substr(report.size() - 2) == "}\n",
        "the report is not one object");
  for (std::size_t i = 0; i < report.size();) {
    const std::size_t length = Utf8Length(report, i);
    Check(length != 0, "the report is not valid UTF-8");
    // Characters of two or more bytes pass; a single byte below 0x20 other than a newline aborts.
    Check(length > 1 || static_cast<unsigned char>(report[i]) >= 0x20 || report[i] == '\n',
          "a control character in the report");
    i += length;
  }
  return 0;
}
