// The cipher: RC2 itself against the RFC 2268 vectors, then EncryptData,
// DecryptData and the text forms through the utility object.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "conduit/util/conduitutil.h"
#include "conduit/util/rc2cipher.h"
#include "testsupport/randombytes.h"

namespace {

// Reads pairs of hex digits into bytes, so "0a10" gives {0x0a, 0x10}; a lone trailing digit is
// skipped by the k + 1 bound.
std::vector<uint8_t> fromHex(const std::string &hex)
{
    std::vector<uint8_t> bytes;
    for (size_t k = 0; k + 1 < hex.size(); k += 2)
        bytes.push_back(uint8_t(std::stoi(hex.substr(k, 2), nullptr, 16)));
    return bytes;
}

// One known-answer case: key and plain block as hex, the effective key bits handed to Rc2Cipher,
// and the expected first cipher block as hex.
struct Rc2Vector {
    const char *key;
    unsigned effectiveBits;
    const char *plain;
    const char *cipher;
};

// Lets gtest name a failing case by its key and effective bits instead of dumping the struct's raw
// bytes.
void PrintTo(const Rc2Vector &vector, std::ostream *out)
{
    *out << vector.key << "/" << vector.effectiveBits;
}

class Rc2KnownAnswer : public testing::TestWithParam<Rc2Vector> {};

// With a zero vector the first block of CBC is the plain block cipher.
TEST_P(Rc2KnownAnswer, GivesTheRfcCipherBlock)
{
    std::vector<uint8_t> key = fromHex(GetParam().key);
    std::vector<uint8_t> plain = fromHex(GetParam().plain);
    Rc2Cipher cipher(key.data(), key.size(), GetParam().effectiveBits);
    auto encrypted = cipher.encrypt(plain.data(), plain.size());
    ASSERT_TRUE(encrypted.has_value());
    // An 8-byte block comes back as 16 bytes, because an input whose length is a whole number of
    // blocks gains one full extra block; only the first 8 bytes are compared with the vector.
    ASSERT_EQ(encrypted->size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(encrypted->begin(), encrypted->begin() + 8), fromHex(GetParam().cipher));
    // Decrypting all 16 bytes must drop that extra block again and give back exactly the 8-byte
    // input.
    EXPECT_EQ(cipher.decrypt(encrypted->data(), encrypted->size()), plain);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc2268, Rc2KnownAnswer,
    testing::Values(Rc2Vector{"0000000000000000", 63, "0000000000000000", "ebb773f993278eff"},
                    Rc2Vector{"ffffffffffffffff", 64, "ffffffffffffffff", "278b27e42e2f0d49"},
                    Rc2Vector{"3000000000000000", 64, "1000000000000001", "30649edf9be7d2c2"},
                    Rc2Vector{"88", 64, "0000000000000000", "61a8a244adacccf0"},
                    Rc2Vector{"88bca90e90875a", 64, "0000000000000000", "6ccf4308974c267f"},
                    Rc2Vector{"88bca90e90875a7f0f79c384627bafb2", 64, "0000000000000000", "1a807d272bbe5db1"},
                    Rc2Vector{"88bca90e90875a7f0f79c384627bafb2", 128, "0000000000000000",
                              "2269552ab0f85ca6"}));

// Each test gets its own CConduitUtil, held by one AddRef and given back by Release at teardown.
class Encryption : public testing::Test {
protected:
    Encryption() { m_util->AddRef(); }
    ~Encryption() override { m_util->Release(); }

    // The vector's size going in is the room offered; EncryptData writes back through size the
    // bytes it produced, or on failure the bytes it would need, and the vector is resized to that
    // number, so a 15-byte vector comes back as 24 in the test below.
    HRESULT encrypt(const std::string &key, const std::string &plain, std::vector<uint8_t> &cipher,
                    int &success)
    {
        uint32_t size = uint32_t(cipher.size());
        HRESULT result = m_util->EncryptData(key.data(), uint32_t(key.size()), plain.data(),
                                             uint32_t(plain.size()), cipher.data(), &size, &success);
        cipher.resize(size);
        return result;
    }
    // Mirrors encrypt: plain's size is the room offered and becomes what DecryptData reports, so a
    // caller reusing the string must first give it its room back.
    HRESULT decrypt(const std::string &key, const std::vector<uint8_t> &cipher, std::string &plain,
                    int &success)
    {
        uint32_t size = uint32_t(plain.size());
        HRESULT result = m_util->DecryptData(key.data(), uint32_t(key.size()), cipher.data(),
                                             uint32_t(cipher.size()), plain.data(), &size, &success);
        plain.resize(size);
        return result;
    }

    CConduitUtil *m_util = new CConduitUtil;
};

TEST_F(Encryption, RoundTripsEveryLengthUpToTheLimit)
{
    // Lengths straddle the 8-byte block boundaries and end at 1000, the largest input accepted.
    for (size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 100, 999, 1000}) {
        std::string plain = randomBytes(length, unsigned(length));
        std::vector<uint8_t> cipher(2048);
        // Starting at -1 shows that the call itself sets success.
        int success = -1;
        ASSERT_EQ(encrypt("key text", plain, cipher, success), S_OK) << length;
        EXPECT_EQ(success, 1);
        // Output is the input rounded down to a whole block plus one more block: 7 gives 8, 8
        // gives 16, 1000 gives 1008.
        EXPECT_EQ(cipher.size(), length / 8 * 8 + 8) << length;
        std::string restored(1000, '\0');
        ASSERT_EQ(decrypt("key text", cipher, restored, success), S_OK) << length;
        EXPECT_EQ(success, 1);
        EXPECT_EQ(restored, plain) << length;
    }
}

TEST_F(Encryption, GivesTheSameCipherTextForTheSameKeyAndInput)
{
    std::vector<uint8_t> first(64), second(64), otherKey(64);
    int success;
    ASSERT_EQ(encrypt("k", "the same input", first, success), S_OK);
    ASSERT_EQ(encrypt("k", "the same input", second, success), S_OK);
    // A one-letter change of key must change the output, so the key does count and its letter case
    // matters.
    ASSERT_EQ(encrypt("K", "the same input", otherKey, success), S_OK);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, otherKey);
}

TEST_F(Encryption, UsesTheFirstFiveBytesOfTheKeysMd5AsA40BitKey)
{
    // MD5("password") begins 5f 4d cc 3b 5a.
    const uint8_t derived[] = {0x5f, 0x4d, 0xcc, 0x3b, 0x5a};
    // Encrypts directly with RC2 under that 5-byte key at 40 effective bits; equality with
    // EncryptData's output then shows EncryptData adds nothing before or after RC2's output.
    auto expected = Rc2Cipher(derived, 5, 40).encrypt(reinterpret_cast<const uint8_t *>("data"), 4);
    ASSERT_TRUE(expected.has_value());
    std::vector<uint8_t> cipher(64);
    int success;
    ASSERT_EQ(encrypt("password", "data", cipher, success), S_OK);
    EXPECT_EQ(cipher, *expected);
}

TEST_F(Encryption, AWrongKeyFailsCleanlyOrGivesOtherBytes)
{
    std::string plain = "a remembered password";
    std::vector<uint8_t> cipher(64);
    int success;
    ASSERT_EQ(encrypt("right", plain, cipher, success), S_OK);
    // A wrong key can still yield output that decrypts without error, so either outcome is
    // accepted and 50 keys are tried; when the call fails, success must be 0.
    for (int k = 0; k < 50; ++k) {
        std::string restored(64, '\0');
        HRESULT result = decrypt("wrong" + std::to_string(k), cipher, restored, success);
        if (result == S_OK)
            EXPECT_NE(restored, plain);
        else
            EXPECT_EQ(success, 0);
    }
}

TEST_F(Encryption, FailsWithTheSizeNeededWhenTheOutputIsTooSmall)
{
    std::vector<uint8_t> cipher(15);
    int success = -1;
    // 16 bytes need 16 / 8 * 8 + 8 = 24 output bytes, more than the 15 offered, so the call fails
    // and reports 24.
    EXPECT_EQ(encrypt("k", "sixteen bytes!!!", cipher, success), CONDUIT_E_FAIL);
    EXPECT_EQ(success, 0);
    EXPECT_EQ(cipher.size(), 24u);

    cipher.assign(24, 0);
    ASSERT_EQ(encrypt("k", "sixteen bytes!!!", cipher, success), S_OK);
    // The 24 cipher bytes decrypt to 16, one more than this 15-byte room.
    std::string plain(15, '\0');
    EXPECT_EQ(decrypt("k", cipher, plain, success), CONDUIT_E_FAIL);
    EXPECT_EQ(success, 0);
    EXPECT_EQ(plain.size(), 16u);
}

TEST_F(Encryption, RefusesInputOverOneThousandBytes)
{
    std::vector<uint8_t> cipher(2048);
    int success = -1;
    // 1001 is one past the largest length that encrypts.
    EXPECT_EQ(encrypt("k", std::string(1001, 'x'), cipher, success), CONDUIT_E_FAIL);
    EXPECT_EQ(success, 0);
}

TEST_F(Encryption, DecryptRefusesCipherTextsNoAcceptedInputGives)
{
    std::string plain(2048, '\0');
    int success;
    // No accepted input yields any of these lengths: 0 is empty, 7, 9 and 1009 are not whole
    // blocks, and 1016 exceeds the 1008 that a 1000-byte input gives.
    for (size_t length : {0, 7, 9, 1009, 1016}) {
        std::vector<uint8_t> cipher(length, 0x5A);
        EXPECT_EQ(decrypt("k", cipher, plain, success), CONDUIT_E_FAIL) << length;
        // The helper shrank plain to the size DecryptData reported, so its full room is restored
        // for the next length.
        plain.resize(2048);
    }
}

TEST_F(Encryption, RefusesMissingArguments)
{
    uint8_t out[16];
    uint32_t size = sizeof out;
    int success = -1;
    EXPECT_EQ(m_util->EncryptData(nullptr, 3, "a", 1, out, &size, &success), CONDUIT_E_FAIL);
    EXPECT_EQ(m_util->EncryptData("k", 1, nullptr, 1, out, &size, &success), CONDUIT_E_FAIL);
    EXPECT_EQ(m_util->EncryptData("k", 1, "a", 1, out, nullptr, &success), CONDUIT_E_FAIL);
    EXPECT_EQ(m_util->DecryptData("k", 1, nullptr, 8, out, &size, &success), CONDUIT_E_FAIL);
    // success was set to 0 by the refused calls, so a failure also clears it.
    EXPECT_EQ(success, 0);
}

TEST_F(Encryption, WorksFromManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    // Eight threads share the one CConduitUtil, each with its own key and inputs, so a mix-up
    // between concurrent calls shows as a failed round trip.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([this, t, &failures] {
            for (int round = 0; round < 50; ++round) {
                // Lengths step by 7 up to 343, well under the 1000-byte limit.
                std::string plain = randomBytes(size_t(round * 7), unsigned(t * 1000 + round));
                // 1008 bytes is room for the largest possible output.
                std::vector<uint8_t> cipher(1008);
                std::string restored(1000, '\0');
                int success;
                if (encrypt("key" + std::to_string(t), plain, cipher, success) != S_OK ||
                    decrypt("key" + std::to_string(t), cipher, restored, success) != S_OK ||
                    restored != plain)
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

class TextForms : public Encryption {
protected:
    HRESULT toText(const char *key, const std::string &plain, std::string &text, int size, int &success)
    {
        // The buffer is filled with '#' and has at least one character so data() is writable even
        // when size is 0; an unterminated result would show as '#', so an empty string afterwards
        // proves the call wrote a NUL at the start.
        text.assign(size_t(std::max(size, 1)), '#');
        HRESULT result = m_util->EncryptToText(key, plain.c_str(), text.data(), size, &success);
        // Keeps only what lies before the first NUL, cutting off the unused '#' filler.
        text.resize(std::strlen(text.c_str()));
        return result;
    }
    HRESULT fromText(const char *key, const std::string &text, std::string &plain, int size, int &success)
    {
        plain.assign(size_t(std::max(size, 1)), '#');
        HRESULT result = m_util->DecryptFromText(key, text.c_str(), plain.data(), size, &success);
        plain.resize(std::strlen(plain.c_str()));
        return result;
    }
};

TEST_F(TextForms, RoundTripThroughBase64WithoutLineBreaks)
{
    for (size_t length : {0, 1, 8, 57, 500, 1000}) {
        std::string plain(length, 'p');
        std::string text, restored;
        int success = -1;
        ASSERT_EQ(toText("key", plain, text, 2048, success), S_OK) << length;
        EXPECT_EQ(success, 1);
        // The text is the Base64 of the cipher bytes: 57 gives 64 cipher bytes and (64 + 2) / 3 *
        // 4 = 88 characters; 0 gives 8 bytes and 12 characters.
        EXPECT_EQ(text.size(), (length / 8 * 8 + 8 + 2) / 3 * 4) << length;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        // Room for the plain text and its terminating NUL.
        ASSERT_EQ(fromText("key", text, restored, int(length) + 1, success), S_OK) << length;
        EXPECT_EQ(success, 1);
        EXPECT_EQ(restored, plain);
    }
}

TEST_F(TextForms, RefuseATextThatDoesNotFit)
{
    std::string text, plain;
    int success = -1;
    ASSERT_EQ(toText("key", "abc", text, 13, success), S_OK); // 8 cipher bytes: 12 characters
    // 12 characters plus the NUL need 13, so a room of 12 fails.
    EXPECT_EQ(toText("key", "abc", text, 12, success), CONDUIT_E_FAIL);
    EXPECT_EQ(success, 0);
    EXPECT_EQ(text, "");
    ASSERT_EQ(toText("key", "abc", text, 13, success), S_OK);
    EXPECT_EQ(fromText("key", text, plain, 3, success), CONDUIT_E_FAIL); // no room for the NUL
    EXPECT_EQ(success, 0);
    EXPECT_EQ(plain, "");
}

TEST_F(TextForms, RefuseMalformedOrOverlongTexts)
{
    std::string text, plain;
    int success = -1;
    ASSERT_EQ(toText("key", "abc", text, 64, success), S_OK);
    // One character short, extra padding, characters outside Base64, empty text, and 4000
    // well-formed characters decoding to 3000 bytes, more than any accepted input encrypts to.
    for (const std::string &bad : {text.substr(1), text + "====", std::string("!!!!!!!!!!!!"),
                                   std::string(""), std::string(4000, 'A')}) {
        EXPECT_EQ(fromText("key", bad, plain, 64, success), CONDUIT_E_FAIL) << bad.substr(0, 20);
        EXPECT_EQ(success, 0);
    }
    // The text form refuses over-long input as the binary form does.
    EXPECT_EQ(toText("key", std::string(1001, 'x'), text, 4096, success), CONDUIT_E_FAIL);
}

} // namespace
