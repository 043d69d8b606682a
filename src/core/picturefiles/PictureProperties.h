#pragma once
// The property items of picture files: read from a file's bytes (EXIF, TIFF and GPS tags
// through exiv2, the JPEG quantisation tables from the file's own segments) and written into a
// picture file that has just been saved.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/picturefiles/ImageProperties.h"

// The items of a picture file's bytes. Tags of the first image directory and of the EXIF
// directory keep their numbers, GPS tags their GPS numbers (0..30), the thumbnail's tags the
// thumbnail numbers 20512..20539; the JPEG quantisation tables become items 20624 and 20625.
// Bytes that are no picture, or a damaged directory, give the items that could be read (often
// none); never throws.
CPropertyList ReadPictureProperties(const std::uint8_t* data, std::size_t size);

// Whether the items can be stored in files of a format ("jpeg", "tiff", "png", "webp").
bool FormatKeepsProperties(const std::string& formatKey);

// Writes the items into the bytes of a picture file of a format that keeps them, replacing
// its EXIF data. Items that describe the file's structure (sizes, strip offsets, directory
// pointers) and thumbnail items are left out: the file has its own. False with a message when
// the bytes cannot be rewritten; they are then unchanged.
bool AddPictureProperties(std::vector<std::uint8_t>& fileBytes, const CPropertyList& items,
                          std::string& error);
