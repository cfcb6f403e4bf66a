# cmake -DINPUT=file -DOUTPUT=source.cpp -P EmbedBytes.cmake
# Writes a C++ source that holds the bytes of INPUT as kTolvaneRes and their
# number as kTolvaneResSize (platform/posix/resource_data.h).
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes a line, each written as 0xNN.
string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])"
       "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
  "// Generated from Tolvane.res by EmbedBytes.cmake; do not edit.\n"
  "#include \"platform/posix/resource_data.h\"\n\n"
  "extern \"C\" const unsigned char kTolvaneRes[] = {\n${bytes}};\n\n"
  "extern \"C\" const std::size_t kTolvaneResSize = ${size};\n")
