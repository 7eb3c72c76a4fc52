/*
 * Encodes in-memory pixel buffers as BMP, JPEG or PNG bytes. Both BMP encoders take their headers
 * from BmpHeaders and then write rows bottom to top, each padded to 4 bytes. JPEG goes through
 * libjpeg with a memory destination and an error handler that ends the process. PNG goes through
 * libpng with a callback that appends to a vector and setjmp for error recovery. Input rows run
 * top to bottom and are tightly packed, so callers must pass width × height × channels bytes.
 */
#include "formats/PictureWriters.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t declared before it

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

#include "formats/ByteOrder.h"

namespace zarven::formats {

namespace {

// Bits per pixel and palette entries of a bitmap, named at every use.
struct BmpFormat {
  int bits = 0, paletteEntries = 0;
};

// File and info headers of a bottom-up bitmap with the given palette size.
std::vector<std::uint8_t> BmpHeaders(int width, int height, BmpFormat format) {
  const int bits = format.bits, paletteEntries = format.paletteEntries;
  // Row bytes rounded up to a multiple of 4: width 5 at 24 bits gives (120 + 31) / 32 × 4 = 16
  // bytes, 15 of pixels and 1 of padding.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bits) + 31U) / 32U * 4U;
  // File header (14) plus info header (40) plus 4 bytes per palette entry: 1078 for 256 entries,
  // 54 for none.
  const std::uint32_t offset = 14U + 40U + 4U * static_cast<std::uint32_t>(paletteEntries);
  const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // Total file size: header, palette and pixel bytes.
  AppendLE32(out, offset + imageBytes);
  AppendLE32(out, 0);
  AppendLE32(out, offset);
  AppendLE32(out, 40);  // BITMAPINFOHEADER
  AppendLE32(out, static_cast<std::uint32_t>(width));
  AppendLE32(out, static_cast<std::uint32_t>(height));  // positive: rows stored bottom-up
  AppendLE16(out, 1);
  AppendLE16(out, static_cast<std::uint16_t>(bits));
  AppendLE32(out, 0);  // uncompressed
  AppendLE32(out, imageBytes);
  AppendLE32(out, 2835);  // 72 dpi
  AppendLE32(out, 2835);
  // Palette entries in use; the next field, 0, marks every colour as important.
  AppendLE32(out, static_cast<std::uint32_t>(paletteEntries));
  AppendLE32(out, 0);
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeGreyBmp(int width, int height, const std::vector<std::uint8_t>& grey) {
  std::vector<std::uint8_t> out = BmpHeaders(width, height, {.bits = 8, .paletteEntries = 256});
  for (int i = 0; i < 256; ++i) {
    const auto g = static_cast<std::uint8_t>(i);
    // Palette entries are stored blue, green, red, reserved; a grey ramp sets all three to the
    // index.
    out.insert(out.end(), {g, g, g, 0});
  }
  // Pads each 8-bit row to the stride: width 5 gets 3 bytes.
  const int pad = (4 - width % 4) % 4;
  // Writes the last source row first, as the positive height requires.
  for (int y = height - 1; y >= 0; --y) {
    const auto* row = grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    out.insert(out.end(), row, row + width);
    out.insert(out.end(), static_cast<std::size_t>(pad), 0);
  }
  return out;
}

std::vector<std::uint8_t> EncodeRgbBmp(int width, int height, const std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint8_t> out = BmpHeaders(width, height, {.bits = 24, .paletteEntries = 0});
  // Width 5 gives 15 bytes a row, so 1 byte of padding.
  const int pad = (4 - (width * 3) % 4) % 4;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const auto* p = rgb.data() +
                      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
      out.insert(out.end(), {p[2], p[1], p[0]});  // stored blue, green, red
    }
    out.insert(out.end(), static_cast<std::size_t>(pad), 0);
  }
  return out;
}

namespace {
// Only reached on a programming error (bad parameters) or when memory runs out: the
// generator stops with libjpeg's message, and the build reports the failed step.
extern "C" void JpegWriteError(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  std::fprintf(stderr, "zarven_datagen: JPEG encoder: %s\n", message);
  // Exits rather than returning, because libjpeg's error_exit must not return to the library.
  std::exit(1);
}
}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const PixelShape& shape, const std::vector<std::uint8_t>& pixels, int quality,
                                     CmykForm cmyk) {
  const int width = shape.width, height = shape.height, channels = shape.channels;
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  // Set after jpeg_std_error has filled in the defaults and before jpeg_create_compress, which may
  // already report an error.
  err.error_exit = JpegWriteError;
  jpeg_create_compress(&cinfo);
  // libjpeg allocates this buffer and sets size at jpeg_finish_compress. The bytes are copied out
  // before the compressor is destroyed, and the buffer is freed afterwards.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = channels;
  cinfo.in_color_space = channels == 1   ? JCS_GRAYSCALE
                         : channels == 3 ? JCS_RGB
                         : channels == 4 ? JCS_CMYK
                                         : JCS_UNKNOWN;
  // jpeg_set_defaults picks the stored colour space from in_color_space, so it must follow that
  // assignment and come before the overrides below.
  jpeg_set_defaults(&cinfo);  // CMYK is stored as it comes, under Adobe's marker
  if (channels == 4 && cmyk == CmykForm::kAdobeYcck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  if (channels == 4 && cmyk == CmykForm::kPlain) cinfo.write_Adobe_marker = FALSE;
  // Both Adobe forms store ink inverted: ink 0 (none) is written as 255 and full ink as 0.
  const bool invert = channels == 4 && cmyk != CmykForm::kPlain;
  // Integer DCT keeps the output bytes the same from run to run.
  cinfo.dct_method = JDCT_ISLOW;
  // TRUE limits quantization values to the baseline range.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  // A scratch row is allocated only when rows need inverting.
  std::vector<std::uint8_t> inverted(invert ? rowBytes : 0);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + rowBytes * cinfo.next_scanline);
    if (invert) {
      for (std::size_t i = 0; i < rowBytes; ++i) inverted[i] = static_cast<std::uint8_t>(255 - row[i]);
      row = inverted.data();
    }
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

namespace {

extern "C" void PngAppend(png_structp png, png_bytep data, png_size_t length) {
  // The vector registered by png_set_write_fn in EncodePng.
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Nothing is buffered between writes, so there is nothing to flush.
extern "C" void PngFlush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
  if ((channels != 3 && channels != 4) || width <= 0 || height <= 0 ||
      pixels.size() !=
          static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels))
    throw std::invalid_argument("PNG: not an RGB or RGBA picture of the given size");
  const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  // Pointers into the caller's pixels, top row first, the form png_write_image takes.
  std::vector<png_bytep> rows;
  rows.reserve(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows.push_back(const_cast<png_bytep>(pixels.data()) + static_cast<std::size_t>(y) * rowBytes);
  std::vector<std::uint8_t> out;
  // With no error functions given, libpng's defaults jump to png_jmpbuf on an error.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Volatile, so the value set after setjmp is still reliable after a longjmp back.
  volatile bool written = false;
  // If either struct could not be created, nothing is written and the runtime_error below is
  // thrown.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {  // libpng jumps back here on an error
    png_set_write_fn(png, &out, PngAppend, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    written = true;
  }
  // Runs on success, after an error jump, and when creation failed.
  png_destroy_write_struct(&png, &info);
  if (!written) throw std::runtime_error("PNG: the picture could not be encoded");
  return out;
}

}  // namespace zarven::formats
