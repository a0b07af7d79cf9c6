#pragma once
// Checks the authentication code of an AES-encrypted zip entry (the WinZip
// AES format). Needed for entries in the AE-2 form, which carry no CRC: the
// zip library compares their CRC field of 0 with the data and reports an
// error, so such entries are authenticated here instead.

#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class AesCheck { Authentic, WrongPassword, Corrupt };

/// Checks raw entry bytes (salt, password verifier, encrypted data, 10-byte code) for a key of keyBits.
AesCheck checkWinZipAes(const std::string& password, const std::vector<unsigned char>& raw, int keyBits);

} // namespace host
