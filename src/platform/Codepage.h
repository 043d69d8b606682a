#pragma once
// Text is UTF-8 in memory. Formats that store 8-bit text store Windows-1252; these two
// functions are the one place where that conversion happens.
#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// Every byte has a meaning: the five bytes that Windows-1252 leaves undefined map to the C1
// controls of the same value, as Windows itself does, so a round trip keeps every byte.
std::string cp1252ToUtf8(std::string_view bytes);

// Characters without a Windows-1252 form become '?'; invalid UTF-8 bytes are taken as
// Windows-1252 bytes, so text that was never converted survives unchanged.
std::string utf8ToCp1252(std::string_view utf8);

// Number of characters of the 8-bit form of a UTF-8 text (what fixed-width columns count).
std::size_t cp1252Length(std::string_view utf8);

// Decodes one UTF-8 character at `pos`, advancing `pos`; invalid bytes come back as the
// Windows-1252 character of that byte.
char32_t decodeUtf8(std::string_view s, std::size_t& pos);
void appendUtf8(std::string& out, char32_t c);

}  // namespace kv
