#pragma once
// Encoders for the generated pictures. Pixels are rows from top to bottom, tightly packed.

#include <cstdint>
#include <vector>

namespace zarven::formats {

// Windows bitmap, 8 bits per pixel with a 256-level grey palette.
std::vector<std::uint8_t> EncodeGreyBmp(int width, int height, const std::vector<std::uint8_t>& grey);

// Windows bitmap, 24 bits per pixel; rgb holds red, green, blue per pixel.
std::vector<std::uint8_t> EncodeRgbBmp(int width, int height, const std::vector<std::uint8_t>& rgb);

// How four channels of ink (cyan, magenta, yellow, black; 0 none, 255 full) are stored.
enum class CmykForm {
  kAdobe,      // inverted (255 is no ink) under Adobe's APP14 marker, as photo tools write it
  kAdobeYcck,  // the same, transformed to YCCK
  kPlain,      // the ink itself, without the marker
};

// Baseline JPEG through libjpeg: 1 channel grey, 3 RGB, 4 CMYK ink stored in the given form;
// any other count is written as components of no colour space. With the same library the
// bytes are the same on every run: integer DCT, standard Huffman tables, no time stamp.
// The shape of a picture's pixels, row by row from the top. Callers name the fields, so that
// the height and the channels cannot trade places: {.width = 256, .height = 256, .channels = 1}.
struct PixelShape {
  int width = 0, height = 0, channels = 0;
};

std::vector<std::uint8_t> EncodeJpeg(const PixelShape& shape, const std::vector<std::uint8_t>& pixels, int quality,
                                     CmykForm cmyk = CmykForm::kAdobe);

// PNG through libpng at its best compression, 8 bits a channel: 3 channels RGB, 4 RGBA. No time
// stamp: with the same library the bytes are the same on every run. Throws std::invalid_argument
// for any other channel count or a size that does not match, std::runtime_error on failure.
std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::vector<std::uint8_t>& pixels);

}  // namespace zarven::formats
