#include "formats/ImageFile.h"

#include <SDL.h>
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "formats/ByteOrder.h"
#include "formats/WholeFile.h"
#include "lang/Tr.h"

namespace zarven::formats {

namespace {

std::string LowerExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// ---------------------------------------------------------------- Windows bitmap

// Checks the headers before SDL sees them: SDL allocates the whole surface from the
// header's size, so the size must be sane and, for uncompressed pixels, actually present.
void CheckBmpHeader(std::span<const std::uint8_t> d, const std::string& name) {
  if (d.size() < 18 || d[0] != 'B' || d[1] != 'M') throw FileError(name, lang::Tr("not a Windows bitmap"));
  const std::uint32_t offBits = ReadLE32(d, 10);
  const std::uint32_t headerSize = ReadLE32(d, 14);
  if (headerSize < 12 || headerSize > d.size() - 14) throw FileError(name, lang::Tr("damaged bitmap header"));
  std::int64_t width = 0, height = 0;
  unsigned bits = 0;
  std::uint32_t compression = 0;
  if (headerSize == 12) {
    width = ReadLE16(d, 18);
    height = ReadLE16(d, 20);
    bits = ReadLE16(d, 24);
  } else {
    if (headerSize < 40) throw FileError(name, lang::Tr("damaged bitmap header"));
    width = static_cast<std::int32_t>(ReadLE32(d, 18));
    height = static_cast<std::int32_t>(ReadLE32(d, 22));
    bits = ReadLE16(d, 28);
    compression = ReadLE32(d, 30);
  }
  height = height < 0 ? -height : height;
  if (width <= 0 || height <= 0) throw FileError(name, lang::Tr("bitmap has no pixels"));
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    throw FileError(
        name,
        // TRANSLATORS: the picture's width and height in pixels
        lang::Fill(lang::Tr("bitmap too large (%s x %s)"), {std::to_string(width), std::to_string(height)}));
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    // TRANSLATORS: bits per pixel
    throw FileError(name, lang::Fill(lang::Tr("unsupported bitmap depth %s"), {std::to_string(bits)}));
  if (compression == 0 || compression == 3) {  // uncompressed or bit fields
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    const std::int64_t start = offBits != 0 ? offBits : 14 + std::int64_t{headerSize};
    if (start + stride * height > static_cast<std::int64_t>(d.size()))
      throw FileError(name, lang::Tr("bitmap is truncated"));
  }
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Image CopySurface(SDL_Surface* s, int channels) {
  Image img;
  img.width = s->w;
  img.height = s->h;
  img.channels = channels;
  const std::size_t row = static_cast<std::size_t>(s->w) * static_cast<std::size_t>(channels);
  img.pixels.resize(row * static_cast<std::size_t>(s->h));
  const auto* src = static_cast<const std::uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(img.pixels.data() + row * static_cast<std::size_t>(y),
                src + static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(y), row);
  return img;
}

Image FromSurface(SDL_Surface* s, const std::string& name) {
  const SDL_PixelFormat* f = s->format;
  const bool packedIndex = f->format == SDL_PIXELFORMAT_INDEX1MSB || f->format == SDL_PIXELFORMAT_INDEX4MSB ||
                           f->format == SDL_PIXELFORMAT_INDEX8;
  if (packedIndex && f->palette != nullptr) {
    // Indices packed from the most significant bit, 1, 4 or 8 bits each.
    const int bits = f->BitsPerPixel;
    const auto* src = static_cast<const std::uint8_t*>(s->pixels);
    auto indexAt = [&](int x, int y) {
      const std::uint8_t* row = src + static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(y);
      const int bit = x * bits;
      return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
    };
    // Only the entries the pixels use count: SDL may keep a larger palette than the file's.
    const SDL_Palette* pal = f->palette;
    bool used[256] = {};
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) used[indexAt(x, y)] = true;
    bool grey = true;
    for (int i = 0; i < 256; ++i)
      if (used[i] && i < pal->ncolors)
        grey = grey && pal->colors[i].r == pal->colors[i].g && pal->colors[i].g == pal->colors[i].b;
    if (grey) {
      Image img;
      img.width = s->w;
      img.height = s->h;
      img.channels = 1;
      img.pixels.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
      for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
          const int index = indexAt(x, y);
          img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) + static_cast<std::size_t>(x)] =
              index < pal->ncolors ? pal->colors[index].r : 0;
        }
      return img;
    }
  }
  const bool alpha = f->Amask != 0;
  Surface converted(SDL_ConvertSurfaceFormat(s, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0));
  if (!converted) throw FileError(name, SDL_GetError());
  return CopySurface(converted.get(), alpha ? 4 : 3);
}

// ---------------------------------------------------------------- JPEG

// libjpeg reports errors through error_exit, which must not return. We leave the decoder
// by longjmp, only ever from libjpeg's C frames back into the plain functions below, which
// hold no object with a destructor.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// A warning means damaged data (most often a truncated file): treated as an error.
extern "C" void JpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0) JpegErrorExit(cinfo);
}

// A progressive file may hold any number of scans, each one a pass over the whole picture:
// a small file could keep the decoder busy for minutes. Real files have a dozen or so.
constexpr int kMaxJpegScans = 500;

extern "C" void JpegProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans) {
      auto* err = reinterpret_cast<JpegError*>(cinfo->err);
      {  // gone before the jump, which runs no destructor
        const std::string message =
            lang::Fill(lang::Tr("JPEG file has more than %s scans"), {std::to_string(kMaxJpegScans)});
        std::snprintf(err->message, sizeof err->message, "%s", message.c_str());
      }
      std::longjmp(err->jump, 1);
    }
  }
}

struct JpegDecoder {
  jpeg_decompress_struct cinfo{};
  JpegError err{};
  jpeg_progress_mgr progress{};
  JpegDecoder() = default;
  ~JpegDecoder() { jpeg_destroy_decompress(&cinfo); }  // safe after any error, and if never created
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;
};

bool JpegCreate(JpegDecoder* d) {
  d->cinfo.err = jpeg_std_error(&d->err.mgr);
  d->err.mgr.error_exit = JpegErrorExit;
  d->err.mgr.emit_message = JpegEmitMessage;
  if (setjmp(d->err.jump) != 0) return false;
  jpeg_create_decompress(&d->cinfo);
  d->progress.progress_monitor = JpegProgress;
  d->cinfo.progress = &d->progress;
  return true;
}

bool JpegReadHeader(JpegDecoder* d, const std::uint8_t* data, unsigned long size) {
  if (setjmp(d->err.jump) != 0) return false;
  jpeg_mem_src(&d->cinfo, data, size);
  jpeg_read_header(&d->cinfo, TRUE);
  return true;
}

bool JpegStart(JpegDecoder* d) {
  if (setjmp(d->err.jump) != 0) return false;
  // libjpeg turns CMYK and YCCK pictures into CMYK only; DecodeJpeg takes them on to RGB.
  // Any other colour space it cannot turn into RGB stays its error.
  const J_COLOR_SPACE stored = d->cinfo.jpeg_color_space;
  d->cinfo.out_color_space = stored == JCS_GRAYSCALE                    ? JCS_GRAYSCALE
                             : stored == JCS_CMYK || stored == JCS_YCCK ? JCS_CMYK
                                                                        : JCS_RGB;
  d->cinfo.dct_method = JDCT_ISLOW;
  // Bounds libjpeg's own buffers (a progressive picture keeps all its coefficients).
  d->cinfo.mem->max_memory_to_use = 512L << 20;
  jpeg_start_decompress(&d->cinfo);
  return true;
}

// Where decoded rows go: row r starts at pixels + r * rowBytes.
struct RowTarget {
  std::uint8_t* pixels;
  std::size_t rowBytes;
};

// Decodes rows up to (not including) endRow into `target`.
bool JpegReadRows(JpegDecoder* d, RowTarget target, JDIMENSION endRow) {
  if (setjmp(d->err.jump) != 0) return false;
  while (d->cinfo.output_scanline < endRow) {
    JSAMPROW row = target.pixels + target.rowBytes * d->cinfo.output_scanline;
    jpeg_read_scanlines(&d->cinfo, &row, 1);
  }
  return true;
}

bool JpegFinish(JpegDecoder* d) {
  if (setjmp(d->err.jump) != 0) return false;
  jpeg_finish_decompress(&d->cinfo);
  return true;
}

// Ink to screen colour, without a colour profile: red, green and blue are what the cyan,
// magenta and yellow inks, each with the black ink, leave of the light. Adobe's files (those
// with its marker, YCCK ones included once libjpeg has made them CMYK) store every ink
// inverted, 255 for none; other files store the ink itself. In place, 4 channels to 3.
void CmykToRgb(Image& img, bool inverted) {
  const std::size_t count = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height);
  std::uint8_t* p = img.pixels.data();
  for (std::size_t i = 0; i < count; ++i) {
    unsigned left[4];  // of each ink, what it leaves of the light: 255 for no ink
    for (int k = 0; k < 4; ++k) left[k] = inverted ? p[4 * i + k] : 255u - p[4 * i + k];
    for (int k = 0; k < 3; ++k) p[3 * i + k] = static_cast<std::uint8_t>((left[k] * left[3] + 127) / 255);
  }
  img.pixels.resize(count * 3);
  img.channels = 3;
}

}  // namespace

Image DecodeBmp(std::span<const std::uint8_t> data, const std::string& name) {
  CheckBmpHeader(data, name);
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(std::min<std::size_t>(data.size(), INT32_MAX)));
  if (rw == nullptr) throw FileError(name, SDL_GetError());
  Surface s(SDL_LoadBMP_RW(rw, 1));
  if (!s) throw FileError(name, SDL_GetError());
  return FromSurface(s.get(), name);
}

Image DecodeJpeg(std::span<const std::uint8_t> data, const std::string& name) {
  JpegDecoder d;
  if (!JpegCreate(&d) || !JpegReadHeader(&d, data.data(), static_cast<unsigned long>(data.size())))
    throw FileError(name, d.err.message);
  const std::int64_t w = d.cinfo.image_width, h = d.cinfo.image_height;
  if (w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels)
    throw FileError(name,
                    // TRANSLATORS: the picture's width and height in pixels
                    lang::Fill(lang::Tr("JPEG image too large (%s x %s)"), {std::to_string(w), std::to_string(h)}));
  if (!JpegStart(&d)) throw FileError(name, d.err.message);
  Image img;
  img.width = static_cast<int>(d.cinfo.output_width);
  img.height = static_cast<int>(d.cinfo.output_height);
  img.channels = d.cinfo.output_components;
  const std::size_t rowBytes = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.channels);
  // The pixels grow with the rows actually decoded, so a truncated file that claims a
  // huge picture fails before it costs that much memory.
  constexpr JDIMENSION kRowsPerStep = 256;
  for (JDIMENSION end = 0; end < d.cinfo.output_height;) {
    end = std::min<JDIMENSION>(end + kRowsPerStep, d.cinfo.output_height);
    img.pixels.resize(rowBytes * end);
    if (!JpegReadRows(&d, {img.pixels.data(), rowBytes}, end)) throw FileError(name, d.err.message);
  }
  if (!JpegFinish(&d)) throw FileError(name, d.err.message);
  if (d.cinfo.out_color_space == JCS_CMYK) CmykToRgb(img, d.cinfo.saw_Adobe_marker != FALSE);
  return img;
}

Image LoadImageFile(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext != ".bmp" && ext != ".jpg" && ext != ".jpeg") throw FileError(path, lang::Tr("unknown picture type"));
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  return ext == ".bmp" ? DecodeBmp(bytes, path) : DecodeJpeg(bytes, path);
}

}  // namespace zarven::formats
