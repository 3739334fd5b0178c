// Decoding of encrypted zip entries, against entries encrypted here by an independent encoder.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "_src/VORTAN.h"
#include "platform/QZIPCRYPT.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The encrypting side of the traditional cipher, written from the format's description.
Bytes encrypt(const std::string& password, const Bytes& plain) {
  // The three keys start from the format's fixed values, and each password byte then updates them.
  // Each plaintext byte is masked with a byte derived from k2 and then fed into the keys, so a
  // wrong password changes the key stream from the first byte on.
  uint32_t k0 = 0x12345678, k1 = 0x23456789, k2 = 0x34567890;
  // One byte step of the reflected CRC-32 with polynomial 0xEDB88320, computed bit by bit rather
  // than from a table.
  auto crc = [](uint32_t c, uint8_t b) {
    uint32_t x = (c ^ b) & 0xFF;
    for (int i = 0; i < 8; ++i) x = (x & 1) ? (x >> 1) ^ 0xEDB88320u : x >> 1;
    return x ^ (c >> 8);
  };
  auto mix = [&](uint8_t p) {
    k0 = crc(k0, p);
    k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
    k2 = crc(k2, uint8_t(k1 >> 24));
  };
  for (char c : password) mix(uint8_t(c));
  Bytes out;
  for (uint8_t p : plain) {
    uint32_t t = (k2 & 0xFFFF) | 2;
    out.push_back(uint8_t(p ^ ((t * (t ^ 1)) >> 8)));
    mix(p);
  }
  return out;
}

Bytes rawDeflate(const Bytes& plain) {
  z_stream zs{};
  // Negative window bits give raw deflate with no zlib header or trailer, the form zip stores.
  // deflateBound sizes the buffer so a single Z_FINISH call completes.
  deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&zs, plain.size()));
  zs.next_in = const_cast<uint8_t*>(plain.data());
  zs.avail_in = static_cast<uInt>(plain.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

struct Entry {
  QEL::QS_ZIP_ENTRY_INFO info;
  Bytes raw;  // encryption header + encrypted data, as stored in the archive
};

// An entry of `plain`, stored (method 0) or deflated (8); with `descriptor` the check byte comes from
// the modification time as streaming writers do, else from the CRC.
Entry makeEntry(const std::string& password, const Bytes& plain, uint32_t method, bool descriptor) {
  // Flag bit 0 marks encryption and bit 3 a data descriptor, hence 9 or 1. Eleven fixed bytes plus
  // the check byte make the twelve-byte encryption header, which is encrypted together with the
  // data. The check byte is the second byte of dosDate with a descriptor, else the top byte of the
  // CRC.
  Entry e;
  e.info.method = method;
  e.info.flag = descriptor ? 9 : 1;
  e.info.dosDate = 0x5A3C7B21;
  e.info.crc = static_cast<uint32_t>(crc32(0L, plain.data(), static_cast<uInt>(plain.size())));
  e.info.uncompressedSize = static_cast<uint32_t>(plain.size());
  Bytes body = {7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5};
  body.push_back(descriptor ? uint8_t(e.info.dosDate >> 8) : uint8_t(e.info.crc >> 24));
  Bytes data = method == 8 ? rawDeflate(plain) : plain;
  body.insert(body.end(), data.begin(), data.end());
  e.raw = encrypt(password, body);
  return e;
}

int decode(Entry e, const std::string& password, Bytes& out) {
  // The output is prefilled with 0xEE, so matching kText shows every byte was written.
  out.assign(e.info.uncompressedSize, 0xEE);
  return QEL::fDecodeEncryptedEntry(e.raw.data(), e.raw.size(), e.info, password, out.data());
}

const Bytes kText = [] {
  std::string s;
  for (int i = 0; i < 40; ++i) s += "tile " + std::to_string(i % 7) + " of the east wind\n";
  return Bytes(s.begin(), s.end());
}();

struct Shape {
  uint32_t method;
  bool descriptor;
};

class EncryptedEntry : public testing::TestWithParam<Shape> {};

// Passwords differing by case, length or emptiness are RES_MISSING. Toggling flag bit 3 makes the
// decoder take the check byte from the other field, which no longer matches.
TEST_P(EncryptedEntry, RightPasswordGivesTheBytesAndOthersAreRefused) {
  Entry e = makeEntry("moss", kText, GetParam().method, GetParam().descriptor);
  Bytes out;
  ASSERT_EQ(decode(e, "moss", out), 1);
  EXPECT_EQ(out, kText);
  for (const char* wrong : {"Moss", "mos", "mossy", ""})
    EXPECT_EQ(decode(e, wrong, out), QEL::RES_MISSING) << wrong;
  // The check byte must come from the field the flag names.
  Entry other = e;
  other.info.flag ^= 8;
  EXPECT_EQ(decode(other, "moss", out), QEL::RES_MISSING);
}

// A flipped data byte past the header may break inflation or only the CRC, so either code is
// accepted. Halving the raw bytes is RES_STOP.
TEST_P(EncryptedEntry, DamagedDataIsNeverReturnedAsSuccess) {
  Entry e = makeEntry("moss", kText, GetParam().method, GetParam().descriptor);
  Bytes out;
  Entry flipped = e;
  flipped.raw[QEL::QC_ZIPCRYPT::HEADER_SIZE + 5] ^= 0x20;
  int result = decode(flipped, "moss", out);
  EXPECT_TRUE(result == QEL::RES_MISSING || result == QEL::RES_STOP) << result;

  Entry truncated = e;
  truncated.raw.resize(truncated.raw.size() / 2);
  EXPECT_EQ(decode(truncated, "moss", out), QEL::RES_STOP);

  Entry wrongCrc = e;
  wrongCrc.info.crc ^= 1;  // top byte kept, so only the CRC of the data can tell
  EXPECT_EQ(decode(wrongCrc, "moss", out), QEL::RES_MISSING);
}

TEST_P(EncryptedEntry, WrongPasswordThatPassesTheCheckByteIsStillAWrongPassword) {
  Entry e = makeEntry("moss", kText, GetParam().method, GetParam().descriptor);
  Bytes out;
  int found = 0;
  // Tries "w0" up to "w4999", decrypting only the header with each and with the real password. It
  // keeps the first three whose last header byte, the check byte, agrees; these pass the check
  // byte yet must still be refused.
  for (int i = 0; i < 5000 && found < 3; ++i) {
    const std::string wrong = "w" + std::to_string(i);
    Bytes header(e.raw.begin(), e.raw.begin() + QEL::QC_ZIPCRYPT::HEADER_SIZE);
    QEL::QC_ZIPCRYPT(wrong).fDecrypt(header.data(), header.size());
    Bytes right(e.raw.begin(), e.raw.begin() + QEL::QC_ZIPCRYPT::HEADER_SIZE);
    QEL::QC_ZIPCRYPT("moss").fDecrypt(right.data(), right.size());
    if (header.back() != right.back()) continue;
    ++found;
    EXPECT_EQ(decode(e, wrong, out), QEL::RES_MISSING) << wrong;
  }
  EXPECT_EQ(found, 3);  // the one-byte check lets about one password in 256 through
}

// Test names join the method and the check-byte source, so Shape{8, true} becomes
// "DeflatedWithDescriptor".
INSTANTIATE_TEST_SUITE_P(Shapes, EncryptedEntry,
                         testing::Values(Shape{0, false}, Shape{0, true}, Shape{8, false}, Shape{8, true}),
                         [](const testing::TestParamInfo<Shape>& p) {
                           return std::string(p.param.method == 8 ? "Deflated" : "Stored") +
                                  (p.param.descriptor ? "WithDescriptor" : "WithCrcCheck");
                         });

// An empty entry decodes with result 1 for both methods. Raw data shorter than the header, or a
// method other than 0 or 8, is RES_MISSING.
TEST(EncryptedEntryLimits, EmptyEntriesShortHeadersAndUnknownMethods) {
  Bytes out;
  for (uint32_t method : {0u, 8u}) {
    Entry empty = makeEntry("pw", {}, method, true);
    EXPECT_EQ(decode(empty, "pw", out), 1) << method;
  }
  Entry e = makeEntry("pw", kText, 0, true);
  Entry shortRaw = e;
  shortRaw.raw.resize(QEL::QC_ZIPCRYPT::HEADER_SIZE - 1);
  EXPECT_EQ(decode(shortRaw, "pw", out), QEL::RES_MISSING);
  Entry otherMethod = e;
  otherMethod.info.method = 12;
  EXPECT_EQ(decode(otherMethod, "pw", out), QEL::RES_MISSING);
}

}  // namespace
