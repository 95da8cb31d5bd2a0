/*
 * Enciphers and deciphers single 32-byte blocks. The S-box and its inverse are computed at compile
 * time from field arithmetic, and the constructor expands the key into 15 round keys that both
 * directions share. Each direction copies its input to a local state, runs the rounds there and
 * writes the output last. Decryption applies the inverse steps and takes the round keys in reverse
 * order.
 */
#include "platform/crypto/rijndael256.h"

#include <algorithm>

#include "platform/crypto/bytes.h"

namespace eng::crypto {
namespace {

// State layout as in the Rijndael definition: byte (row r, column c) at index r + 4c.
constexpr size_t kColumns = 8;
constexpr size_t kRowShift[4] = {0, 1, 3, 4};

// Doubles v in GF(2^8). A bit shifted out at the top is folded back in by xoring 0x1b, so 0x80
// becomes 0x1b.
constexpr uint8_t xtime(uint8_t v) { return static_cast<uint8_t>((v << 1) ^ ((v & 0x80) ? 0x1b : 0x00)); }

// Shift-and-add product in the same field: a is doubled for each bit of b, and added in where that
// bit is set. For b = 9 this gives a ^ 8a.
constexpr uint8_t gfMul(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  for (; b != 0; b >>= 1, a = xtime(a))
    if (b & 1) product ^= a;
  return product;
}

// The S-box from its definition (inverse in GF(2^8), then the affine map), so no table to mistype.
// Inverses come from powers of the generator 3: inv(3^k) = 3^(255-k).
constexpr std::array<uint8_t, 256> makeSbox() {
  std::array<uint8_t, 256> power{};
  std::array<uint8_t, 256> inverse{};
  uint8_t p = 1;
  // p ^ xtime(p) is p times 3, so the table holds successive powers: 1, 3, 5, 15 and so on.
  for (int k = 0; k < 255; ++k, p = static_cast<uint8_t>(p ^ xtime(p))) power[static_cast<size_t>(k)] = p;
  // The % 255 matters for k = 0, where 255 would select an entry the loop above never fills; 1 is
  // its own inverse.
  for (int k = 0; k < 255; ++k) inverse[power[static_cast<size_t>(k)]] = power[static_cast<size_t>((255 - k) % 255)];

  std::array<uint8_t, 256> box{};
  for (size_t x = 0; x < 256; ++x) {
    const uint8_t v = inverse[x];  // inverse[0] stays 0, as the definition asks
    uint8_t s = v;
    // Xors v with its own left rotations by 1 to 4 bits. For x = 1, v is 1 and s becomes 0x1f, and
    // the constant then makes it 0x7c.
    for (int shift = 1; shift <= 4; ++shift) s ^= static_cast<uint8_t>((v << shift) | (v >> (8 - shift)));
    box[x] = static_cast<uint8_t>(s ^ 0x63);
  }
  return box;
}

constexpr std::array<uint8_t, 256> invert(const std::array<uint8_t, 256>& box) {
  std::array<uint8_t, 256> inverse{};
  for (size_t i = 0; i < 256; ++i) inverse[box[i]] = static_cast<uint8_t>(i);
  return inverse;
}

constexpr std::array<uint8_t, 256> kSbox = makeSbox();
constexpr std::array<uint8_t, 256> kInvSbox = invert(kSbox);
static_assert(kSbox[0x00] == 0x63 && kSbox[0x53] == 0xed && kSbox[0xff] == 0x16);

using Block = Rijndael256::Block;

void addRoundKey(Block& s, const Block& k) {
  for (size_t i = 0; i < s.size(); ++i) s[i] ^= k[i];
}

void subBytes(Block& s) {
  for (auto& b : s) b = kSbox[b];
}

void invSubBytes(Block& s) {
  for (auto& b : s) b = kInvSbox[b];
}

// Rotates row r left by kRowShift[r] columns; row 0 stays put. In row 2, column 0 takes column 3
// and column 7 takes column (7 + 3) % 8 = 2. The temporary row keeps sources from being
// overwritten before they are read.
void shiftRows(Block& s) {
  for (size_t r = 1; r < 4; ++r) {
    uint8_t row[kColumns];
    for (size_t c = 0; c < kColumns; ++c) row[c] = s[r + 4 * ((c + kRowShift[r]) % kColumns)];
    for (size_t c = 0; c < kColumns; ++c) s[r + 4 * c] = row[c];
  }
}

void invShiftRows(Block& s) {
  for (size_t r = 1; r < 4; ++r) {
    uint8_t row[kColumns];
    for (size_t c = 0; c < kColumns; ++c) row[(c + kRowShift[r]) % kColumns] = s[r + 4 * c];
    for (size_t c = 0; c < kColumns; ++c) s[r + 4 * c] = row[c];
  }
}

// Multiplies each column by the matrix with first row 2, 3, 1, 1, using one doubling per output
// byte. For col[0], a0 ^ all leaves a1 ^ a2 ^ a3, and xtime(a0 ^ a1) adds 2*a0 and 2*a1, which
// makes 2*a0 ^ 3*a1 ^ a2 ^ a3.
void mixColumns(Block& s) {
  for (size_t c = 0; c < kColumns; ++c) {
    uint8_t* col = &s[4 * c];
    const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    const uint8_t all = a0 ^ a1 ^ a2 ^ a3;
    col[0] = static_cast<uint8_t>(a0 ^ all ^ xtime(a0 ^ a1));
    col[1] = static_cast<uint8_t>(a1 ^ all ^ xtime(a1 ^ a2));
    col[2] = static_cast<uint8_t>(a2 ^ all ^ xtime(a2 ^ a3));
    col[3] = static_cast<uint8_t>(a3 ^ all ^ xtime(a3 ^ a0));
  }
}

void invMixColumns(Block& s) {
  for (size_t c = 0; c < kColumns; ++c) {
    uint8_t* col = &s[4 * c];
    const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    col[0] = static_cast<uint8_t>(gfMul(a0, 14) ^ gfMul(a1, 11) ^ gfMul(a2, 13) ^ gfMul(a3, 9));
    col[1] = static_cast<uint8_t>(gfMul(a0, 9) ^ gfMul(a1, 14) ^ gfMul(a2, 11) ^ gfMul(a3, 13));
    col[2] = static_cast<uint8_t>(gfMul(a0, 13) ^ gfMul(a1, 9) ^ gfMul(a2, 14) ^ gfMul(a3, 11));
    col[3] = static_cast<uint8_t>(gfMul(a0, 11) ^ gfMul(a1, 13) ^ gfMul(a2, 9) ^ gfMul(a3, 14));
  }
}

}  // namespace

Rijndael256::Rijndael256(std::span<const uint8_t, KeySize> key) {
  // Key expansion with Nk = 8 words: the extra SubWord at i mod Nk == 4 applies.
  constexpr size_t nk = KeySize / 4;
  // 8 columns times 15 round keys make 120 words.
  constexpr size_t totalWords = kColumns * (Rounds + 1);
  std::array<std::array<uint8_t, 4>, totalWords> w{};
  for (size_t i = 0; i < nk; ++i)
    for (size_t j = 0; j < 4; ++j) w[i][j] = key[4 * i + j];

  uint8_t rcon = 1;
  for (size_t i = nk; i < totalWords; ++i) {
    std::array<uint8_t, 4> temp = w[i - 1];
    if (i % nk == 0) {
      std::rotate(temp.begin(), temp.begin() + 1, temp.end());
      for (auto& b : temp) b = kSbox[b];
      temp[0] ^= rcon;
      // Used 14 times, for i = 8 to 112, so it runs past 0x80 and continues with 0x1b.
      rcon = xtime(rcon);
    } else if (i % nk == 4) {
      for (auto& b : temp) b = kSbox[b];
    }
    for (size_t j = 0; j < 4; ++j) w[i][j] = w[i - nk][j] ^ temp[j];
  }

  for (size_t round = 0; round <= Rounds; ++round)
    for (size_t c = 0; c < kColumns; ++c)
      for (size_t r = 0; r < 4; ++r) roundKeys_[round][r + 4 * c] = w[round * kColumns + c][r];
  // These words hold the key itself and everything derived from it, so they are cleared once
  // copied.
  for (auto& word : w) wipe(word);
}

Rijndael256::~Rijndael256() {
  for (auto& k : roundKeys_) wipe(k);
}

void Rijndael256::encryptBlock(std::span<const uint8_t, BlockSize> in, std::span<uint8_t, BlockSize> out) const {
  Block s;
  std::copy(in.begin(), in.end(), s.begin());
  addRoundKey(s, roundKeys_[0]);
  for (int round = 1; round < Rounds; ++round) {
    subBytes(s);
    shiftRows(s);
    mixColumns(s);
    addRoundKey(s, roundKeys_[static_cast<size_t>(round)]);
  }
  // The last round has no mixColumns, which is why decryption begins without invMixColumns.
  subBytes(s);
  shiftRows(s);
  addRoundKey(s, roundKeys_[Rounds]);
  std::copy(s.begin(), s.end(), out.begin());
}

void Rijndael256::decryptBlock(std::span<const uint8_t, BlockSize> in, std::span<uint8_t, BlockSize> out) const {
  Block s;
  std::copy(in.begin(), in.end(), s.begin());
  addRoundKey(s, roundKeys_[Rounds]);
  for (int round = Rounds - 1; round >= 1; --round) {
    invShiftRows(s);
    invSubBytes(s);
    // The key is removed before invMixColumns because encryption added it after mixColumns;
    // swapping the two would need transformed round keys.
    addRoundKey(s, roundKeys_[static_cast<size_t>(round)]);
    invMixColumns(s);
  }
  invShiftRows(s);
  invSubBytes(s);
  addRoundKey(s, roundKeys_[0]);
  std::copy(s.begin(), s.end(), out.begin());
}

}  // namespace eng::crypto
