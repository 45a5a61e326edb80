// The PiPL bytes, from the builder the module shares with its registration and from the file the
// build writes for the Windows resource script.
#include "PiPL.h"

#include <gtest/gtest.h>

#include "ExpectedPiPL.h"
#include "FileBytes.h"

namespace {

TEST(PiPL, BuilderWritesTheResourceByteForByte) {
    const std::vector<unsigned char> bytes = BuildPiPL();
    EXPECT_EQ(bytes.size(), 282u);
    EXPECT_EQ(FirstDifference(bytes, ExpectedPiPL()), -1);
}

TEST(PiPL, GeneratedFileForTheResourceScriptIsTheSame) {
    const std::vector<unsigned char> bytes = ReadFileBytes(LUMISPAN_PIPL_FILE);
    ASSERT_FALSE(bytes.empty()) << LUMISPAN_PIPL_FILE;
    EXPECT_EQ(FirstDifference(bytes, ExpectedPiPL()), -1);
}

}  // namespace
