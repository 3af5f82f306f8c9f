// The file forms of the base64 codec: what they write, what they return, and
// how they fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "conduit/codec/tests/scratchdir.h"
#include "conduit/exports.h"
#include "testsupport/randombytes.h"

namespace {

// Each test gets its own ScratchDir, so the fixed names used below ("in", "out", "encoded") never
// meet files from another test.
class Code64Files : public testing::Test {
protected:
    ScratchDir m_dir;
};

TEST_F(Code64Files, EncodeWritesPrefixTextAndSuffixAndReturnsTheTextLength)
{
    std::string in = m_dir.write("in", "foobar!");
    std::string out = m_dir.file("out");
    // The return counts only the encoded text and what ends it, not the prefix and suffix:
    // "foobar!" is 7 bytes, giving 12 characters plus "\r\n" = 14, while the file also holds "<<"
    // and ">>".
    EXPECT_EQ(Code64FileEncode(in.c_str(), out.c_str(), "<<", ">>", nullptr), 14);
    EXPECT_EQ(ScratchDir::read(out), "<<Zm9vYmFyIQ==\r\n>>");
    // A separator takes the place of the line break and is counted: 12 characters plus "/" = 13. A
    // null suffix and an empty prefix both write nothing.
    EXPECT_EQ(Code64FileEncode(in.c_str(), out.c_str(), "", nullptr, "/"), 13);
    EXPECT_EQ(ScratchDir::read(out), "Zm9vYmFyIQ==/");
}

TEST_F(Code64Files, EncodeKeepsASeparatorLongerThanTwiceTheInput)
{
    std::string in = m_dir.write("in", "f");
    std::string out = m_dir.file("out");
    std::string separator(300, '-');
    // One byte encodes to 4 characters, so 4 + 300 = 304. The whole 300-character separator must
    // reach the file and the count.
    EXPECT_EQ(Code64FileEncode(in.c_str(), out.c_str(), nullptr, nullptr, separator.c_str()), 304);
    EXPECT_EQ(ScratchDir::read(out), "Zg==" + separator);
}

TEST_F(Code64Files, EncodeReturnsZeroForMissingEmptyOrUnwritableFiles)
{
    std::string empty = m_dir.write("empty", "");
    std::string in = m_dir.write("in", "abc");
    std::string out = m_dir.file("out");
    // Each failure returns 0: a missing input, an empty input, an output in a folder that does not
    // exist, and a null input path. So 0 is both "nothing to encode" and "could not encode".
    EXPECT_EQ(Code64FileEncode(m_dir.file("missing").c_str(), out.c_str(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Code64FileEncode(empty.c_str(), out.c_str(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Code64FileEncode(in.c_str(), m_dir.file("no/such/folder").c_str(), nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(Code64FileEncode(nullptr, out.c_str(), nullptr, nullptr, nullptr), 0);
}

TEST_F(Code64Files, DecodeRestoresWhatEncodeWrote)
{
    // The lengths sit around one full 76-character line (57 bytes × 4 / 3 = 76), around two lines
    // (114), and reach many lines (70000). They also give every remainder modulo 3.
    for (size_t length : {1, 2, 3, 56, 57, 58, 114, 1000, 70000}) {
        std::string bytes = randomBytes(length, unsigned(length));
        std::string in = m_dir.write("in", bytes);
        std::string encoded = m_dir.file("encoded");
        std::string out = m_dir.file("out");
        ASSERT_GT(Code64FileEncode(in.c_str(), encoded.c_str(), nullptr, nullptr, nullptr), 0);
        // Decode returns the number of bytes it wrote, which must equal the original length.
        EXPECT_EQ(Code64FileDecode(encoded.c_str(), out.c_str(), 0), int(length));
        EXPECT_EQ(ScratchDir::read(out), bytes) << "length " << length;
    }
}

TEST_F(Code64Files, DecodeTakesALastLineWithoutLineBreak)
{
    // Four characters with no "\r\n" after them still decode, to 3 bytes.
    std::string in = m_dir.write("in", "Zm9v");
    std::string out = m_dir.file("out");
    EXPECT_EQ(Code64FileDecode(in.c_str(), out.c_str(), 0), 3);
    EXPECT_EQ(ScratchDir::read(out), "foo");
}

// One row of the decode table: the input file's content, the expected return, and a label shown in
// failure messages.
struct DecodeCase {
    std::string content;
    int result;
    const char *why;
};

// Lets gtest name each parameter by its label instead of dumping the raw content bytes.
void PrintTo(const DecodeCase &decodeCase, std::ostream *out)
{
    *out << decodeCase.why;
}

class Code64FileDecodeResults : public testing::TestWithParam<DecodeCase> {};

TEST_P(Code64FileDecodeResults, ReturnsItsCodeAndWritesNothingOnFailure)
{
    // A parameterised test does not derive from the Code64Files fixture, so it makes its own
    // folder.
    ScratchDir dir;
    std::string in = dir.write("in", GetParam().content);
    std::string out = dir.file("out");
    EXPECT_EQ(Code64FileDecode(in.c_str(), out.c_str(), 0), GetParam().result) << GetParam().why;
    // Any negative result must leave no output file behind at all, not even an empty one.
    if (GetParam().result < 0) {
        EXPECT_FALSE(std::filesystem::exists(out)) << GetParam().why;
    }
}

// Empty input returns 0, a bare line break returns -1234, and malformed text returns -1.
// "Zm9vYmFy" fails because a short line is allowed only as the last one, and "Zm9" fails because 3
// characters do not make a whole group of 4.
INSTANTIATE_TEST_SUITE_P(
    Table, Code64FileDecodeResults,
    testing::Values(DecodeCase{"", 0, "empty input"}, DecodeCase{"\r\n", -1234, "nothing but a line break"},
                    DecodeCase{"Zm9*\r\n", -1, "foreign character"},
                    DecodeCase{"Zg=A\r\n", -1, "misplaced pad"},
                    DecodeCase{"Zm9vYmFy\r\nZm9v\r\n", -1, "lines shorter than 76 characters"},
                    DecodeCase{"Zm9\r\n", -1, "truncated group"}));

// The two input-side and output-side failures differ: a missing input gives 0, like Encode, while
// an output that cannot be created gives -1717.
TEST_F(Code64Files, DecodeReturnsZeroForAMissingInputAndMinus1717ForAnUnwritableOutput)
{
    std::string in = m_dir.write("in", "Zm9v\r\n");
    EXPECT_EQ(Code64FileDecode(m_dir.file("missing").c_str(), m_dir.file("out").c_str(), 0), 0);
    EXPECT_EQ(Code64FileDecode(in.c_str(), m_dir.file("no/such/folder").c_str(), 0), -1717);
}

// A named pipe, a device or a folder named as the input or the output is
// refused at once (opened, a pipe would hold the caller for good, /dev/zero
// would never end) and left as it was.
TEST_F(Code64Files, WhatIsNoRegularFileIsRefusedAtOnceAsInputOrOutputAndLeft)
{
    const std::string in = m_dir.write("in", "foo");
    const std::string text = m_dir.write("text", "Zm9v\r\n");
    const std::string pipe = m_dir.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = m_dir.file("folder");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    for (const std::string &named : {pipe, std::string("/dev/zero"), folder}) {
        SCOPED_TRACE(named);
        // The same output path is used on every round, and the check below proves it was never
        // created.
        const std::string out = m_dir.file("out");
        EXPECT_EQ(Code64FileEncode(named.c_str(), out.c_str(), nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(Code64FileDecode(named.c_str(), out.c_str(), 0), 0);
        EXPECT_FALSE(std::filesystem::exists(out));
        // The kind is taken before the writes so the check afterwards shows the pipe, device or
        // folder was not replaced by a regular file.
        const auto kind = std::filesystem::status(named).type();
        EXPECT_EQ(Code64FileEncode(in.c_str(), named.c_str(), nullptr, nullptr, nullptr), 0);
        // As an output, a non-regular file gets the same -1717 from Decode as an unwritable path,
        // while Encode reports 0.
        EXPECT_EQ(Code64FileDecode(text.c_str(), named.c_str(), 0), -1717);
        EXPECT_EQ(std::filesystem::status(named).type(), kind);
    }
}

// On a disk full after 8 bytes of a file (the file writer's test hook):
// nothing is returned as written, and a file of that name from before stays
// byte for byte as it was, with nothing left beside it.
TEST_F(Code64Files, OnAFullDiskTheOutputFromBeforeStaysAsItWas)
{
    const std::string before = "the output as it was";
    const std::string in = m_dir.write("in", std::string(300, 'i'));
    const std::string encoded = m_dir.write("encoded", before);
    const std::string decoded = m_dir.write("decoded", before);
    const std::string text = m_dir.write("text", "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4\r\n"); // 30 x
    // The hook is set with overwrite so a value left in the environment cannot change the limit.
    // It is removed before the checks so it cannot affect the reads or later tests.
    setenv("VERBANTA_TEST_DISK_FULL_AFTER", "8", 1);
    // 300 bytes become 400 characters plus "<<" and ">>", far past the 8 bytes the hook allows.
    // The 40 characters of text decode to 30 bytes, also past 8.
    EXPECT_EQ(Code64FileEncode(in.c_str(), encoded.c_str(), "<<", ">>", nullptr), 0);
    EXPECT_EQ(Code64FileDecode(text.c_str(), decoded.c_str(), 0), -1717);
    unsetenv("VERBANTA_TEST_DISK_FULL_AFTER");
    EXPECT_EQ(ScratchDir::read(encoded), before);
    EXPECT_EQ(ScratchDir::read(decoded), before);
    // The folder holds exactly the four files written above (in, encoded, decoded, text). A
    // temporary file left by a failed write would make the count 5.
    int files = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(in).parent_path()))
        ++files;
    EXPECT_EQ(files, 4);
}

} // namespace
