/*
 * Derives keys from the password and the salt at the front of the entry, then compares the
 * password verifier first and the authentication code last, without decrypting the data. A bad key
 * size, too few bytes or a failed library call also comes out as Corrupt.
 */
#include "WinZipAes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace host {

namespace {

constexpr size_t kVerifierBytes = 2;
constexpr size_t kCodeBytes = 10;
constexpr int kIterations = 1000;

} // namespace

AesCheck checkWinZipAes(const std::string& password, const std::vector<unsigned char>& raw, int keyBits) {
    if (keyBits != 128 && keyBits != 192 && keyBits != 256) {
        return AesCheck::Corrupt;
    }
    const size_t keyBytes = size_t(keyBits) / 8;
    // For 256 bits the key has 32 bytes and the salt 16, so raw needs at least 16 + 2 + 10 = 28
    // bytes and 66 are derived.
    const size_t saltBytes = keyBytes / 2;
    if (raw.size() < saltBytes + kVerifierBytes + kCodeBytes) {
        return AesCheck::Corrupt;
    }
    // The derived bytes are the encryption key, the authentication key and the password verifier.
    std::vector<unsigned char> derived(2 * keyBytes + kVerifierBytes);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), raw.data(), int(saltBytes), kIterations,
                               int(derived.size()), derived.data()) != 1) {
        return AesCheck::Corrupt;
    }
    // Two bytes can match by chance: a wrong password that gets past here fails on the code below
    // and is reported as Corrupt.
    if (CRYPTO_memcmp(derived.data() + 2 * keyBytes, raw.data() + saltBytes, kVerifierBytes) != 0) {
        return AesCheck::WrongPassword;
    }
    const unsigned char* data = raw.data() + saltBytes + kVerifierBytes;
    const size_t dataBytes = raw.size() - saltBytes - kVerifierBytes - kCodeBytes;
    unsigned char code[EVP_MAX_MD_SIZE];
    unsigned int codeBytes = 0;
    if (!HMAC(EVP_sha1(), derived.data() + keyBytes, int(keyBytes), data, dataBytes, code, &codeBytes) ||
        codeBytes < kCodeBytes) {
        return AesCheck::Corrupt;
    }
    return CRYPTO_memcmp(code, data + dataBytes, kCodeBytes) == 0 ? AesCheck::Authentic : AesCheck::Corrupt;
}

} // namespace host
