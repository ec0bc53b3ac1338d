// Inputs that the INI fuzz target (fuzz/fuzz_ini.cpp) found: files whose
// model did not survive being written back in write mode and read again.
#include <gtest/gtest.h>

#include <string>

#include "support/bqIniFile.h"
#include "inputTestSupport.h"

namespace {

using inputtest::readWholeFile;
using inputtest::writeWholeFile;

struct RoundTripCase {
    const char* input;
    const char* section;
    const char* key;
    const char* value;
    const char* written;
};

TEST(IniFileFuzzFinds, WriteBackKeepsWhatWasRead)
{
    const RoundTripCase cases[] = {
        // A key-less bare value was written as an empty line and lost.
        {"[a]\n=~~~\n", "a", "", "~~~", "\n[a]\n=~~~\n"},
        {"[a]\n  =~~~ // note\nk\n", "a", "", "~~~", "\n[a]\n=~~~\t// note\nk\n"},
        // Bare keys with a name stay bare.
        {"[a]\nk=~~~\n", "a", "k", "~~~", "\n[a]\nk\n"},
    };
    TempDir dir;
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string path = dir.file("fuzz.ini");
        writeWholeFile(path, c.input);
        {
            bqIniFile ini;
            ASSERT_TRUE(ini.open(path.c_str(), true));
            ASSERT_TRUE(ini.close());
        }
        EXPECT_EQ(readWholeFile(path), c.written);
        bqIniFile ini;
        ASSERT_TRUE(ini.open(path.c_str(), false));
        EXPECT_TRUE(ini.valueExist(c.section, c.key));
        EXPECT_STREQ(ini.read(c.section, c.key, "none").c_str(), c.value);
    }
}

}  // namespace
