// Pictures from outside: only PNG and JPEG of a sane size, and damaged data refused rather than
// decoded for minutes or for ever. The small damaged files lie in damaged/ beside this test.
#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

#include "platform/QIMAGE.h"
#include "render_fixture.h"
#include "support/test_support.h"

using namespace QEL;
using qel_test::imageBytes;

namespace {

std::filesystem::path damaged(const std::string& name) {
  return std::filesystem::path(QEL_TEST_SOURCE_DIR) / "tests/platform/render/damaged" / name;
}

std::string fixture(const std::string& name) {
  const std::string bytes = qel_test::readFile(damaged(name));
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

bool decodes(const std::string& bytes, QS_IMAGE& image) { return fDecodeImage(bytes.data(), bytes.size(), image); }

bool refused(const std::string& bytes) {
  QS_IMAGE image;
  const bool decoded = decodes(bytes, image);
  return !decoded && image.width == 0 && image.height == 0 && image.pixels.empty();
}

// Offset of the first JPEG frame header (baseline or progressive); npos when there is none.
size_t frameHeader(const std::string& jpeg) {
  const size_t baseline = jpeg.find("\xFF\xC0");
  return baseline != std::string::npos ? baseline : jpeg.find("\xFF\xC2");
}

std::string withJpegSize(std::string jpeg, int width, int height) {
  const size_t at = frameHeader(jpeg);
  EXPECT_NE(at, std::string::npos);
  jpeg[at + 5] = static_cast<char>(height >> 8);
  jpeg[at + 6] = static_cast<char>(height & 0xFF);
  jpeg[at + 7] = static_cast<char>(width >> 8);
  jpeg[at + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

using DamagedPictures = qel_test::Recorded;

TEST_F(DamagedPictures, GiveTheDefaultTextureFromMemoryAndFromFiles) {
  // A GIF declaring 65418 x 29393 pixels (decoding it took 15 GB), a palette PNG cut inside its tRNS
  // chunk (the decoder re-read it for ever), a PNG one pixel wider than the limit, a 360-byte JPEG of
  // 2049 x 8192 pixels whose scan holds one byte, and a JPEG of 8192 x 8192 pixels cut right after its
  // scan header (the decoder made up the missing data: seconds of work and 256 MB each).
  for (const char* name : {"huge.gif", "palette16-cut66.png", "wide8193.png", "empty-scan2049x8192.jpg",
                           "cut-after-scan-header8192.jpg"}) {
    SCOPED_TRACE(name);
    const std::string bytes = fixture(name);
    EXPECT_TRUE(refused(bytes));
    EXPECT_EQ(render.fTextureLoadMemory(bytes.data(), bytes.size(), name), render.fGetDefaultTexture());
    EXPECT_EQ(render.fTextureLoad(damaged(name).c_str()), render.fGetDefaultTexture());
  }
  EXPECT_EQ(rec->fCount(QE_CALL::CREATE_TEXTURE), 0);
}

TEST_F(DamagedPictures, APngCutAnywhereIsRefusedAndWholeDecodesWithItsTransparency) {
  const std::string whole = fixture("palette16.png");
  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_TRUE(refused(whole.substr(0, length)));
  }
  QS_IMAGE image;
  ASSERT_TRUE(decodes(whole, image));
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 16);
  // Palette entries 0 and 1 are red at alpha 0 and green at alpha 128 (the tRNS chunk).
  const uint8_t* first = &image.pixels[0];
  const uint8_t* fifth = &image.pixels[4 * 4];
  EXPECT_EQ(std::string(first, first + 4), std::string("\xFF\x00\x00\x00", 4));
  EXPECT_EQ(std::string(fifth, fifth + 4), std::string("\x00\xFF\x00\x80", 4));

  // Bytes after the end chunk are not the picture's and do not matter.
  ASSERT_TRUE(decodes(whole + "trailing bytes", image));
  EXPECT_EQ(image.width, 16);
}

TEST_F(DamagedPictures, APngWithAChangedByteFailsItsChunkCheck) {
  const std::string whole = fixture("palette16.png");
  // One byte in each of IHDR's size, the palette, the transparency, the image data and a CRC.
  for (size_t at : {19u, 44u, 66u, 90u, 107u}) {
    SCOPED_TRACE(at);
    std::string changed = whole;
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    EXPECT_TRUE(refused(changed));
  }
}

TEST_F(DamagedPictures, EachSideMayReachTheLimitAndNoMore) {
  std::vector<uint8_t> row(QI_IMAGE_MAX_SIDE * 4, 90);
  QS_IMAGE image;
  ASSERT_TRUE(decodes(imageBytes(QI_IMAGE_MAX_SIDE, 1, row.data()), image));
  EXPECT_EQ(image.width, 8192);
  ASSERT_TRUE(decodes(imageBytes(1, QI_IMAGE_MAX_SIDE, row.data()), image));
  EXPECT_EQ(image.height, 8192);

  std::vector<uint8_t> grey(8 * 6 * 4, 200);
  const std::string jpeg = imageBytes(8, 6, grey.data(), true);
  ASSERT_TRUE(decodes(jpeg, image));
  struct CASE {
    int width, height;
  };
  for (const CASE& c : {CASE{8193, 6}, CASE{8, 8193}, CASE{65535, 65535}, CASE{8, 0}, CASE{0, 6}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_TRUE(refused(withJpegSize(jpeg, c.width, c.height)));
  }
}

TEST_F(DamagedPictures, OnlyPngAndJpegAreRead) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  std::string bmp(4096, '\0');
  SDL_RWops* out = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
  ASSERT_EQ(SDL_SaveBMP_RW(surface, out, 0), 0);
  bmp.resize(static_cast<size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  EXPECT_TRUE(refused(bmp));
}

TEST_F(DamagedPictures, ACutJpegEndsTheDecode) {
  std::vector<uint8_t> grey(8 * 6 * 4, 200);
  const std::string jpeg = imageBytes(8, 6, grey.data(), true);
  // Cut before its first scan a JPEG is refused; cut inside it the decoder ends where the data ends.
  const size_t scan = jpeg.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  for (size_t length = 0; length < jpeg.size(); ++length) {
    SCOPED_TRACE(length);
    QS_IMAGE image;
    const bool decoded = decodes(jpeg.substr(0, length), image);
    if (length <= scan) {
      EXPECT_FALSE(decoded);
    }
    if (decoded) {
      EXPECT_EQ(image.pixels.size(), 8u * 6 * 4);
    }
  }
}

TEST_F(DamagedPictures, AProgressiveJpegDecodesUnlessItHoldsTooManyScans) {
  const std::string progressive = fixture("progressive8.jpg");
  QS_IMAGE image;
  ASSERT_TRUE(decodes(progressive, image));
  EXPECT_EQ(image.width, 8);
  // Each scan over a large frame is a pass over the whole picture: a small file of many scans is refused.
  const size_t lastScan = progressive.rfind("\xFF\xDA");
  const size_t end = progressive.rfind("\xFF\xD9");
  ASSERT_LT(lastScan, end);
  std::string many = progressive.substr(0, end);
  for (int i = 0; i < 100; ++i) many += progressive.substr(lastScan, end - lastScan);
  many += "\xFF\xD9";
  EXPECT_TRUE(refused(many));
}

TEST_F(DamagedPictures, WholeJpegsDecodeToTheirExactPixels) {
  // Baseline and progressive, 16 x 16 with chroma at half resolution; the .rgba files hold the pixels
  // the earlier SDL_image decoding gave (islow transform, smooth chroma upsampling).
  for (const char* name : {"colour16", "colour16-progressive"}) {
    SCOPED_TRACE(name);
    QS_IMAGE image;
    ASSERT_TRUE(decodes(fixture(std::string(name) + ".jpg"), image));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 16);
    EXPECT_TRUE(std::string(image.pixels.begin(), image.pixels.end()) == fixture(std::string(name) + ".rgba"));
  }
  // CMYK stored inverted (255 - ink) comes out as RGB, opaque: cyan 10, magenta 200, yellow 30, black 40.
  QS_IMAGE image;
  ASSERT_TRUE(decodes(fixture("cmyk8.jpg"), image));
  ASSERT_EQ(image.pixels.size(), 8u * 8 * 4);
  for (size_t at = 0; at < image.pixels.size(); at += 4) {
    SCOPED_TRACE(at);
    EXPECT_NEAR(image.pixels[at], 207, 2);
    EXPECT_NEAR(image.pixels[at + 1], 46, 2);
    EXPECT_NEAR(image.pixels[at + 2], 190, 2);
    EXPECT_EQ(image.pixels[at + 3], 255);
  }
}

TEST_F(DamagedPictures, AJpegWhoseDataEndsBeforeItsFrameIsRefused) {
  const std::string baseline = fixture("colour16.jpg");
  const std::string progressive = fixture("colour16-progressive.jpg");
  for (const std::string* whole : {&baseline, &progressive}) {
    // The decoder reads ahead for its last blocks, so even a cut that loses only the end marker runs
    // out of data: every cut is refused.
    ASSERT_EQ(whole->rfind("\xFF\xD9"), whole->size() - 2);
    for (size_t length = 0; length < whole->size(); ++length) {
      SCOPED_TRACE(std::to_string(whole->size()) + " bytes cut to " + std::to_string(length));
      EXPECT_TRUE(refused(whole->substr(0, length)));
    }
    // Whole, but declaring 8192 x 8192 pixels: the data covers the first blocks only.
    EXPECT_TRUE(refused(withJpegSize(*whole, 8192, 8192)));
  }

  // An arithmetic-coded scan reads a marker as the end of its data and decodes on from nothing, so a
  // frame of 8192 x 8192 with an empty scan would be decoded whole: such pictures are refused.
  std::string arithmetic = withJpegSize(baseline, 8192, 8192);
  arithmetic[frameHeader(arithmetic) + 1] = '\xC9';
  const size_t scan = arithmetic.find("\xFF\xDA");
  arithmetic.resize(scan + 2 + 12);  // the scan header of three components
  arithmetic += "\xFF\xD9";
  EXPECT_TRUE(refused(arithmetic));
}

}  // namespace
