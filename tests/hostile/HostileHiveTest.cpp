// Hostile input: hive (see docs/testing.md, "Hostile input").
#include "ZelSettingsStore.h"
#include "ZelTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

const std::string Header = "Windows Registry Editor Version 5.00\n\n";

// "Software\a\a\…": the key at the given depth below Software.
std::string DeepPath(int levels, const std::string& name = "a") {
    std::string path = "Software";
    for (int i = 1; i < levels; ++i)
        path += "\\" + name;
    return path;
}

struct TRun {
    int Status = -1; // the exit status; -1 when killed by a signal
    std::string Err;
};

TRun Zeldict(const std::string& arguments, const TTempHives& hives) {
    std::string command = "ZEL_USER_HIVE='" + hives.UserHive() + "' '" ZELDICT_PATH "' " +
                          arguments + " >/dev/null 2>'" + hives.Folder().File("err") + "'";
    TRun run;
    int status = std::system(command.c_str());
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = ReadBytes(hives.Folder().File("err"));
    return run;
}

} // namespace

// A key nested absurdly deep or named absurdly long is a parse error naming the file and
// line: before, one line of 36 KB was written back as 100 MB (every level's full path), and
// a deeper one overflowed the stack of every program reading the hive. The hive is never
// rewritten, and the deepest key a hive may hold is written back at a bounded size.
TEST(HostileHive, AbsurdKeysAreAParseErrorNamingFileAndLine) {
    struct TCase {
        const char* What;
        std::string KeyLine;
        std::string Error; // empty: the hive reads
    };
    const std::string tooDeep = "the key is nested more than 64 levels deep";
    const std::string tooLong = "a key name is longer than 255 characters";
    const std::vector<TCase> cases = {
        {"64 levels", DeepPath(64), ""},
        {"65 levels", DeepPath(65), tooDeep},
        {"10,000 levels", DeepPath(10000), tooDeep},
        {"100,000 levels", DeepPath(100000), tooDeep},
        {"100,000 levels, deleted", "-" + DeepPath(100000), tooDeep},
        {"64 levels of 255 letters", DeepPath(64, std::string(255, 'k')), ""},
        {"a name of 256 letters", "Software\\" + std::string(256, 'k'), tooLong},
        {"a name of 1,000,000 letters", "Software\\" + std::string(1000000, 'k'), tooLong},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TTempHives hives;
        std::string text = Header + "[Software\\Zel]\n\"Kept\"=dword:1\n\n[" + c.KeyLine + "]\n";
        WriteBytes(hives.UserHive(), text);
        if (c.Error.empty()) {
            EXPECT_TRUE(ZelSettings().KeyExists(TZelHive::CurrentUser, c.KeyLine));
            ZelSettings()
                .OpenKey(TZelHive::CurrentUser, "Software\\Zel", false)
                ->WriteInteger("New", 2);
            // Each level is written with its full path: at most 64 times the text read.
            EXPECT_LT(ReadBytes(hives.UserHive()).size(), 64 * text.size());
            continue;
        }
        std::string message = hives.UserHive() + ":6: " + c.Error;
        EXPECT_THROW_MSG(ZelSettings().KeyExists(TZelHive::CurrentUser, "Software\\Zel"),
                         EZelSettingsError, message);
        EXPECT_THROW_MSG(ZelSettings().OpenKey(TZelHive::CurrentUser, "Software\\Zel\\New", true),
                         EZelSettingsError, message);
        EXPECT_EQ(ReadBytes(hives.UserHive()), text);
    }
}

// The programs that read the user hive stop with the message instead of crashing.
TEST(HostileHive, ZeldictStopsWithTheMessageOnADeepHive) {
    TTempHives hives;
    std::string text = Header + "[" + DeepPath(100000) + "]\n";
    WriteBytes(hives.UserHive(), text);
    TRun run = Zeldict("uninstall --user Mine", hives);
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(run.Err.find(hives.UserHive() + ":3: the key is nested more than 64 levels deep"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(ReadBytes(hives.UserHive()), text);
}

// Reading and writing a key with many values costs time in proportion to their number
// (before, each value read searched all before it: 40,000 values took seconds, 300,000 did
// not finish in a minute). Names compare ignoring case; the last of one name wins.
TEST(HostileHive, ManyValuesUnderOneKeyReadAndWriteInLinearTime) {
    TTempHives hives;
    constexpr int Count = 20000;
    std::string text = Header + "[Software\\Many]\n";
    for (int i = 0; i < Count; ++i)
        text += "\"Value" + std::to_string(i) + "\"=dword:" + std::to_string(i % 10) + "\n";
    text += "\"VALUE7\"=\"last\"\n\"Value8\"=-\n";
    WriteBytes(hives.UserHive(), text);

    std::clock_t start = std::clock(); // processor time: a busy machine does not count
    auto key = ZelSettings().OpenKey(TZelHive::CurrentUser, "Software\\Many", false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("value7"), "last");
    EXPECT_FALSE(key->ReadInteger("Value8"));
    EXPECT_EQ(key->ReadInteger("Value19999"), 9);
    key->WriteInteger("Value0", 5);
    key->WriteInteger("Added", 1);
    EXPECT_TRUE(key->DeleteValue("Value1"));
    ZelSettings().Reset();
    key = ZelSettings().OpenKey(TZelHive::CurrentUser, "Software\\Many", false);
    std::vector<std::string> names = key->GetValueNames();
    EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 5.0);

    ASSERT_EQ(names.size(), size_t(Count - 1));
    EXPECT_EQ(names[0], "Value0");
    EXPECT_EQ(names[1], "Value2");
    EXPECT_EQ(names.back(), "Added");
    EXPECT_EQ(key->ReadInteger("VALUE0"), 5);
    EXPECT_EQ(key->ReadString("Value7"), "last");
    EXPECT_FALSE(key->ReadInteger("Value1"));
    EXPECT_EQ(key->ReadInteger("Value9"), 9);
}
