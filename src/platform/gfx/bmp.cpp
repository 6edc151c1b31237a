// The BMP file form of 8-bit pictures: a checking reader and a writer.
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/gfx/dib.h"

namespace {

// Converts between TDib and the bytes of uncompressed 8-bit BMP files. FromBytes checks the header
// fields and the extent of the data before it builds a picture, and each refusal goes through
// Fail, which throws a BmpError with its kind. The file constructor loads the whole file and hands
// it to FromBytes; WriteFile takes the bytes from ToBytes and moves them into place through a
// temporary file. Rows are kept bottom-up in memory whatever order the file used.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

// Assembled byte by byte, so neither host byte order nor alignment matters. The caller must have
// checked that at + 3 lies inside the span.
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Low byte first: 1078 (0x436) is written as 36 04 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

[[noreturn]] void Fail(BmpErrorKind kind, const std::string& what) { throw BmpError(kind, "BMP: " + what); }

}  // namespace

TDib TDib::FromBytes(std::span<const uint8_t> b) {
  const size_t size = b.size();
  // The 4 extra bytes are the info header's own size field, which must be readable before the full
  // header length is known.
  if (size < kFileHeaderSize + 4) Fail(BmpErrorKind::Truncated, "file too short for its headers");
  if (b[0] != 'B' || b[1] != 'M') Fail(BmpErrorKind::NotBmp, "no BM signature");
  const uint32_t offBits = Le32(b, 10);
  const uint32_t infoSize = Le32(b, 14);
  // 40 is the usual header; 52, 56, 108 and 124 extend it with fields we skip.
  if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
    Fail(BmpErrorKind::BadHeader, "unsupported info header size " + std::to_string(infoSize));
  // The smallest accepted header is 40 bytes, so at least 54 bytes exist from here on. The fixed
  // reads below end at byte 49.
  if (size < kFileHeaderSize + infoSize) Fail(BmpErrorKind::Truncated, "file too short for its info header");

  const int32_t width = int32_t(Le32(b, 18));
  const int32_t height = int32_t(Le32(b, 22));
  const uint16_t planes = Le16(b, 26);
  const uint16_t bitCount = Le16(b, 28);
  const uint32_t compression = Le32(b, 30);
  const uint32_t clrUsed = Le32(b, 46);

  if (planes != 1) Fail(BmpErrorKind::BadHeader, "planes must be 1, not " + std::to_string(planes));
  if (bitCount != 8) Fail(BmpErrorKind::NotEightBit, std::to_string(bitCount) + " bits per pixel, 8 needed");
  if (compression != 0)
    Fail(BmpErrorKind::Compressed, "compression " + std::to_string(compression) + " (only uncompressed pictures)");
  // A negative height is legal and means the rows are stored top-down. Bounding it from below as
  // well lets it be negated later without overflow.
  if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || height < -kMaxSide)
    Fail(BmpErrorKind::BadSize, "picture size " + std::to_string(width) + " x " + std::to_string(height));
  if (clrUsed > 256) Fail(BmpErrorKind::BadColorCount, std::to_string(clrUsed) + " colours (at most 256)");

  // Zero stands for the full table of an 8-bit picture.
  const int numColors = clrUsed == 0 ? 256 : int(clrUsed);
  // The table follows the header's real length: with a 40-byte header and 256 colours it runs from
  // 54 to 1078.
  const uint64_t tableAt = kFileHeaderSize + infoSize;
  const uint64_t tableEnd = tableAt + uint64_t(numColors) * 4;
  // A gap between table and pixels is accepted, an overlap is not.
  if (offBits < tableEnd) Fail(BmpErrorKind::BadOffset, "pixel data at " + std::to_string(offBits) +
                                                            " overlaps the headers and colour table");
  if (offBits > size) Fail(BmpErrorKind::BadOffset, "pixel data offset " + std::to_string(offBits) +
                                                        " past the end of the file");
  const int rows = height < 0 ? -height : height;
  const uint64_t stride = uint64_t(StrideFor(width));
  // Computed in 64 bits so that neither the product nor the sum with offBits can wrap and slip
  // past the length check. Extra bytes after the last row are allowed.
  const uint64_t pixelBytes = stride * uint64_t(rows);
  if (uint64_t(offBits) + pixelBytes > size)
    Fail(BmpErrorKind::Truncated, "pixel rows need " + std::to_string(pixelBytes) + " bytes after offset " +
                                      std::to_string(offBits) + ", the file has " + std::to_string(size));

  TDib dib(width, rows, numColors);
  for (int i = 0; i < numColors; ++i) {
    const size_t at = size_t(tableAt) + size_t(i) * 4;
    // File entries are in blue, green, red order; the fourth byte is stored as 0 whatever the file
    // holds.
    dib.colors_[size_t(i)] = RGBQUAD{b[at], b[at + 1], b[at + 2], 0};
  }
  const uint8_t* src = b.data() + offBits;
  for (int r = 0; r < rows; ++r) {
    // Stored rows stay bottom-up; a top-down file's first row is the top.
    const int storedRow = height < 0 ? rows - 1 - r : r;
    // In a top-down file of 3 rows, rows 0, 1, 2 go to stored rows 2, 1, 0. Whole strides are
    // copied, padding included.
    std::copy_n(src + size_t(r) * stride, stride, dib.bits_.data() + size_t(storedRow) * stride);
  }
  return dib;
}

TDib::TDib(const std::filesystem::path& file) {
  // Opening at the end makes tellg return the file's size; the seek back to 0 is then needed
  // before reading.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) Fail(BmpErrorKind::Unreadable, "cannot open " + file.string());
  // The whole file in one read.
  const std::streamoff size = in.tellg();
  if (size < 0) Fail(BmpErrorKind::Unreadable, "cannot read " + file.string());
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
    Fail(BmpErrorKind::Unreadable, "cannot read " + file.string());
  try {
    *this = FromBytes(bytes);
  } catch (const BmpError& e) {
    // The kind is kept so that callers can still tell the cases apart; only the file name is added
    // to the text.
    throw BmpError(e.Kind(), std::string(e.what()) + " in " + file.string());
  }
}

std::vector<uint8_t> TDib::ToBytes() const {
  const uint32_t tableBytes = uint32_t(numColors_) * 4;
  // With 256 colours this is 14 + 40 + 1024 = 1078.
  const uint32_t offBits = uint32_t(kFileHeaderSize) + kInfoHeaderSize + tableBytes;
  const uint32_t imageBytes = uint32_t(bits_.size());
  std::vector<uint8_t> out;
  out.reserve(size_t(offBits) + imageBytes);
  // Fields are only appended, so the order of these calls is the file layout.
  out.push_back('B');
  out.push_back('M');
  Put32(out, offBits + imageBytes);
  // Covers the two 16-bit reserved fields in one go.
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, kInfoHeaderSize);
  Put32(out, uint32_t(width_));
  // Written as a positive number, which declares the rows bottom-up; the row loop at the end must
  // agree with it.
  Put32(out, uint32_t(Height()));
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);  // uncompressed
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  // The count is written out even when it is 256, so FromBytes gets back a table of the same
  // length.
  Put32(out, uint32_t(numColors_));
  Put32(out, 0);
  for (int i = 0; i < numColors_; ++i) {
    const RGBQUAD& q = colors_[size_t(i)];
    out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  }
  for (int r = 0; r < Height(); ++r) {  // bottom row first
    const uint8_t* row = ScreenRow(Height() - 1 - r);
    out.insert(out.end(), row, row + stride_);
  }
  return out;
}

void TDib::WriteFile(const std::filesystem::path& file) const {
  const std::vector<uint8_t> bytes = ToBytes();
  // The temporary file sits beside the target, so the rename stays within one directory and an
  // existing file is left alone until the new bytes are complete.
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closed before the test because buffered data may reach the disk only now; a failed flush
    // would otherwise go unnoticed.
    out.close();
    if (!out) {
      // The error_code form keeps a failed removal from throwing in place of the BmpError.
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      Fail(BmpErrorKind::Unwritable, "cannot write " + file.string());
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    Fail(BmpErrorKind::Unwritable, "cannot write " + file.string());
  }
}
