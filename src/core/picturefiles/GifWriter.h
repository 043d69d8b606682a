#pragma once
// GIF files: one picture of up to 256 colours.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bytes of a GIF file of palette indices (one byte per pixel, rows of `stride` bytes) with
// a palette of up to 256 colours 0xRRGGBB. False with a message on failure.
bool EncodeGif(int width, int height, const std::vector<std::uint32_t>& palette,
               const std::uint8_t* indices, std::ptrdiff_t stride, std::vector<std::uint8_t>& out,
               std::string& error);
