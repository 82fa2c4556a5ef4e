/*
 * Tests the settings store, which keeps keys and typed values in a text file per hive in the .reg
 * format. It covers values written, read back and checked in the file itself with ReadBytes;
 * hand-written and malformed hives; rewriting that keeps comments, links and permissions; deleting
 * subtrees; concurrent writer processes; edits made by other programs; the limits on key depth and
 * name length; and transactions. Each test first makes a TTempHives, and ZelSettings().Reset() is
 * called wherever a value must come from the file rather than from what the process already holds.
 */
#include "ZelSettingsStore.h"
#include "ZelFiles.h"
#include "ZelTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {
// Opens a key of the user hive by default, creating it unless create is false; a missing key
// opened without create comes back null, as the EXPECT_FALSE checks show.
std::unique_ptr<TZelSettingsKey> Open(const char* path, bool create = true,
                                      TZelHive hive = TZelHive::CurrentUser) {
    return ZelSettings().OpenKey(hive, path, create);
}
} // namespace

TEST(SettingsStore, TypedValuesRoundTripThroughAReadableFile) {
    TTempHives hives;
    EXPECT_EQ(ZelSettings().GetHivePath(TZelHive::CurrentUser), hives.UserHive());
    // Before any write the key is absent, so opening it without create yields nothing.
    EXPECT_FALSE(Open("Software\\VRD\\NV\\1.0", false));
    auto key = Open("Software\\VRD\\NV\\1.0");
    ASSERT_TRUE(key);
    key->WriteInteger("Locale", 0x10);
    // The empty value name is the key's default value, written as @ in the file (see the
    // hand-written hive below); the text's backslash, quotes and newline must survive the file's
    // escaping.
    key->WriteString("", "C:\\path with \"quotes\"\nand a line");
    std::vector<uint8_t> blob(100);
    // The bytes run 0, 7, 14, … and wrap at 256, so the blob is not one repeated value; its first
    // three show up in the file below as 00,07,0e.
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = uint8_t(i * 7);
    key->WriteBinary("Config", blob);

    ZelSettings().Reset(); // read back from the file, not from memory
    // Key paths and value names are matched without regard to case.
    auto again = Open("software\\vrd\\nv\\1.0", false);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ReadInteger("LOCALE"), 0x10);
    EXPECT_EQ(again->ReadString(""), "C:\\path with \"quotes\"\nand a line");
    EXPECT_EQ(again->ReadBinary("config"), blob);
    EXPECT_FALSE(again->ReadInteger("Missing"));
    EXPECT_FALSE(again->ReadString("Locale")); // another type counts as absent

    std::string text = ReadBytes(hives.UserHive());
    EXPECT_NE(text.find("[Software\\VRD\\NV\\1.0]"), std::string::npos) << text;
    // An integer is written as a dword of eight hex digits: 0x10 becomes 00000010.
    EXPECT_NE(text.find("\"Locale\"=dword:00000010"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Config\"=hex:00,07,0e,"), std::string::npos) << text;
}

TEST(SettingsStore, ReadsHandWrittenHives) {
    TTempHives hives;
    // CRLF line ends, a comment, a hex value continued after a trailing backslash, a dword shorter
    // than eight digits, a key without values, and a key removed again by a [-...] line.
    WriteBytes(hives.MachineHive(), "Windows Registry Editor Version 5.00\r\n"
                                    "\r\n"
                                    "; installed by hand\r\n"
                                    "[Software\\Zel\\Dics\\DD6KNV1]\r\n"
                                    "@=\"/opt/nv/nv.dd6\"\r\n"
                                    "\"Blob\"=hex:01,02,\\\r\n"
                                    "  03,ff\r\n"
                                    "\"Short\"=dword:1f\r\n"
                                    "[Software\\Zel\\Dics\\DM4KNVIT1]\r\n"
                                    "[Software\\Zel\\Dics\\Gone]\r\n"
                                    "[-Software\\Zel\\Dics\\Gone]\r\n");
    auto root = Open("Software\\Zel\\Dics", false, TZelHive::LocalMachine);
    ASSERT_TRUE(root);
    // The removed key is gone while the empty DM4KNVIT1 still counts as a subkey.
    EXPECT_EQ(root->GetSubKeyNames(), (std::vector<std::string>{"DD6KNV1", "DM4KNVIT1"}));
    auto dic = Open("Software\\Zel\\Dics\\DD6KNV1", false, TZelHive::LocalMachine);
    EXPECT_EQ(dic->ReadString(""), "/opt/nv/nv.dd6");
    EXPECT_EQ(dic->ReadBinary("Blob"), (std::vector<uint8_t>{1, 2, 3, 255}));
    // dword:1f is hexadecimal, so it reads as 31.
    EXPECT_EQ(dic->ReadInteger("Short"), 31);
}

TEST(SettingsStore, OddKeyNamesSurviveBeingWrittenBack) {
    TTempHives hives;
    // A leading dash looks like the [-...] deletion form and a trailing bracket like the end of a
    // key header; both must come back unchanged after Reset.
    Open("-starts with a dash\\ ends with a bracket]")->WriteString("v", "x");
    EXPECT_THROW(Open("Bad\nname"), EZelSettingsError);
    ZelSettings().Reset();
    EXPECT_EQ(Open("-starts with a dash\\ ends with a bracket]", false)->ReadString("v"), "x");
    std::string text = ReadBytes(hives.UserHive());
    // The file as written is already in normal form: normalising it changes nothing.
    EXPECT_EQ(ZelNormalizeHiveText(text), text);
}

TEST(SettingsStore, MalformedHiveIsReportedAndNeverOverwritten) {
    TTempHives hives;
    std::string bad = "[Software\\A]\n\"ok\"=dword:1\n\"broken\"=dword:xyz\n";
    WriteBytes(hives.UserHive(), bad);
    try {
        Open("Software\\A", false);
        FAIL();
    } catch (const EZelSettingsError& e) {
        EXPECT_EQ(std::string(e.what()), hives.UserHive() + ":3: a dword value needs 1 to 8 "
                                                            "hexadecimal digits");
    }
    // While the file is malformed even a write is refused, and the file stays byte for byte as it
    // was.
    EXPECT_THROW(Open("Software\\B", true), EZelSettingsError);
    EXPECT_EQ(ReadBytes(hives.UserHive()), bad);
    // Mended by hand, it is read again.
    WriteBytes(hives.UserHive(), "[Software\\A]\n\"ok\"=dword:1\n");
    EXPECT_EQ(Open("Software\\A", false)->ReadInteger("ok"), 1);
}

// A hive edited by hand and then written by the program keeps the user's comments (with
// the key or value below them), stays a link to the file it points at, and keeps its
// permissions.
TEST(SettingsStore, RewritingAHiveKeepsCommentsLinksAndPermissions) {
    TTempHives hives;
    std::string real = hives.Folder().File("real.reg");
    WriteBytes(real, "Windows Registry Editor Version 5.00\n\n"
                     "; my dictionaries\n[Software\\Zel\\Dics\\Mine]\n"
                     "; where it lives\n@=\"/opt/mine.dd6\"\n\n"
                     "; the end\n");
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    // The user hive is a symbolic link to real.reg; the write must reach the target through the
    // link rather than replace the link.
    ASSERT_EQ(symlink(real.c_str(), hives.UserHive().c_str()), 0);
    Open("Software\\Zel\\Dics\\Added")->WriteInteger("x", 1);

    std::string text = ReadBytes(real);
    EXPECT_NE(text.find("; my dictionaries\n[Software\\Zel\\Dics\\Mine]\n"
                        "; where it lives\n@=\"/opt/mine.dd6\"\n"),
              std::string::npos)
        << text;
    // The trailing comment, 10 bytes long, stays the last thing in the file.
    EXPECT_EQ(text.substr(text.size() - 10), "; the end\n") << text;
    // A comment is one line, even when it looks like a value continued on the next.
    EXPECT_EQ(
        ZelNormalizeHiveText("[A]\n; \"x\"=hex:01,\\\n\"y\"=dword:1\n"),
        "Windows Registry Editor Version 5.00\n\n[A]\n; \"x\"=hex:01,\\\n\"y\"=dword:00000001\n\n");
    // The rewritten file is already in normal form, so normalising it changes nothing.
    EXPECT_EQ(ZelNormalizeHiveText(text), text);
    struct stat st {};
    // lstat looks at the link itself, so this checks the hive path is still a link; stat then
    // follows it to the target's mode.
    ASSERT_EQ(lstat(hives.UserHive().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SettingsStore, DeletesWholeSubtrees) {
    TTempHives hives;
    Open("Software\\Zel\\Dics\\A\\Deep")->WriteInteger("x", 1);
    Open("Software\\Zel\\Dics\\B")->WriteInteger("y", 2);
    // The path "a" finds key "A", and the Deep subkey goes with it.
    EXPECT_TRUE(ZelSettings().DeleteKey(TZelHive::CurrentUser, "Software\\Zel\\Dics\\a"));
    EXPECT_FALSE(ZelSettings().KeyExists(TZelHive::CurrentUser, "Software\\Zel\\Dics\\A\\Deep"));
    EXPECT_TRUE(ZelSettings().KeyExists(TZelHive::CurrentUser, "Software\\Zel\\Dics\\B"));
    // Deleting a key that no longer exists returns false.
    EXPECT_FALSE(ZelSettings().DeleteKey(TZelHive::CurrentUser, "Software\\Zel\\Dics\\A"));
    auto b = Open("Software\\Zel\\Dics\\B", false);
    // Value names ignore case too; with its only value deleted, the key has no values left.
    EXPECT_TRUE(b->DeleteValue("Y"));
    EXPECT_TRUE(b->GetValueNames().empty());
}

TEST(SettingsStore, ConcurrentWritersLoseNothing) {
    TTempHives hives;
    constexpr int Writers = 4;
    constexpr int ValuesEach = 25;
    std::vector<pid_t> children;
    // Each child process writes 25 values of its own into one shared key, so 4 × 25 = 100 names
    // must all be in the file afterwards; no writer's replacement of the file may drop another's
    // values.
    for (int w = 0; w < Writers; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child reports any exception only through its exit status, and _exit leaves without
        // running atexit handlers or static destructors inherited from the parent.
        if (pid == 0) {
            int status = 0;
            try {
                auto key = ZelSettings().OpenKey(TZelHive::CurrentUser, "Software\\Race", true);
                for (int i = 0; i < ValuesEach; ++i)
                    key->WriteInteger("w" + std::to_string(w) + "_" + std::to_string(i), i);
            } catch (...) {
                status = 1;
            }
            _exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The parent reads the file the children wrote rather than anything it held before forking.
    ZelSettings().Reset();
    auto key = Open("Software\\Race", false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->GetValueNames().size(), size_t(Writers * ValuesEach));
    for (int w = 0; w < Writers; ++w)
        for (int i = 0; i < ValuesEach; ++i)
            EXPECT_EQ(key->ReadInteger("w" + std::to_string(w) + "_" + std::to_string(i)), i);
}

TEST(SettingsStore, SeesChangesMadeByOthers) {
    TTempHives hives;
    auto key = Open("Software\\X");
    key->WriteInteger("v", 1);
    // Another program rewrites the file.
    WriteBytes(hives.UserHive(), "[Software\\X]\n\"v\"=dword:00000002\n\"w\"=\"new\"\n");
    EXPECT_EQ(key->ReadInteger("v"), 2);
    key->WriteInteger("z", 3);
    EXPECT_EQ(key->ReadString("w"), "new");
}

// The store never writes a key its reader would refuse: too deep, or a name too long
// (counted in characters, not bytes).
TEST(SettingsStore, RefusesToWriteKeysItCouldNotReadBack) {
    TTempHives hives;
    Open("Software\\Kept")->WriteInteger("v", 1);
    std::string before = ReadBytes(hives.UserHive());
    // deepest has ZelMaxKeyDepth components, Software plus one k for each further level, the
    // deepest allowed; one more \k is too deep.
    std::string deepest = "Software";
    for (int i = 1; i < ZelMaxKeyDepth; ++i)
        deepest += "\\k";
    // longest holds ZelMaxKeyNameLength characters, half x and the rest è, so its byte count
    // exceeds the limit while its character count meets it exactly; for a limit of 10 that is 5 x
    // and 5 è, 10 characters in 15 bytes. The extra x puts it one character over.
    std::string longest(ZelMaxKeyNameLength / 2, 'x');
    for (int i = 0; i < ZelMaxKeyNameLength - ZelMaxKeyNameLength / 2; ++i)
        longest += "\xC3\xA8"; // è: two bytes, one character
    // Each path is one past a limit; neither OpenKey nor a batch write inside Change may accept
    // it.
    for (const std::string& path : {deepest + "\\k", "Software\\" + longest + "x"}) {
        EXPECT_THROW(Open(path.c_str()), EZelSettingsError);
        ZelSettings().Change(TZelHive::CurrentUser, [&](TZelSettingsBatch& batch) {
            EXPECT_THROW(batch.WriteInteger(path, "v", 1), EZelSettingsError);
        });
    }
    // The refused writes left the file untouched.
    EXPECT_EQ(ReadBytes(hives.UserHive()), before);
    // Exactly at the limits, keys are written and read back after Reset.
    Open(deepest.c_str())->WriteInteger("v", 2);
    Open(("Software\\" + longest).c_str())->WriteInteger("v", 3);
    ZelSettings().Reset();
    EXPECT_EQ(Open(deepest.c_str(), false)->ReadInteger("v"), 2);
    EXPECT_EQ(Open(("Software\\" + longest).c_str(), false)->ReadInteger("v"), 3);
}

// The writes made during a transaction reach the file in one replacement when the outermost
// one ends; reads see them at once, and another program's writes meanwhile are kept.
TEST(SettingsStore, ATransactionWritesTheHiveOnce) {
    TTempHives hives;
    Open("Software\\App")->WriteInteger("Old", 1);
    // GetWriteCount counts replacements of the hive file; the nested transactions below must add
    // exactly one.
    uint64_t writes = ZelSettings().GetWriteCount(TZelHive::CurrentUser);
    std::string before = ReadBytes(hives.UserHive());
    {
        TZelSettingsTransaction outer;
        auto key = Open("Software\\App\\Window");
        key->WriteInteger("Left", 10);
        key->WriteString("Name", "main");
        {
            TZelSettingsTransaction inner;
            key->WriteInteger("Top", 20);
            // The inner Commit writes nothing to the file, as the unchanged bytes below show; its
            // writes stay pending in the outer transaction.
            EXPECT_TRUE(Open("Software\\App", false)->DeleteValue("Old"));
            inner.Commit();
        }
        EXPECT_EQ(key->ReadInteger("Left"), 10);
        EXPECT_FALSE(Open("Software\\App", false)->ReadInteger("Old"));
        EXPECT_EQ(ReadBytes(hives.UserHive()), before);
        // Another program writes the hive meanwhile.
        WriteBytes(hives.UserHive(), before + "[Software\\Other]\n\"x\"=dword:00000007\n");
        EXPECT_EQ(key->ReadInteger("Top"), 20);
        // A write that fails raises at once and is not kept.
        EXPECT_THROW(Open("Software\\Bad\nname"), EZelSettingsError);
    }
    // The outer transaction is never committed explicitly, yet its end wrote the file exactly
    // once, and the failed write inside it did not stop that.
    EXPECT_EQ(ZelSettings().GetWriteCount(TZelHive::CurrentUser), writes + 1);
    ZelSettings().Reset();
    auto key = Open("Software\\App\\Window", false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadInteger("Left"), 10);
    EXPECT_EQ(key->ReadInteger("Top"), 20);
    EXPECT_EQ(key->ReadString("Name"), "main");
    EXPECT_FALSE(Open("Software\\App", false)->ReadInteger("Old"));
    // The key another program wrote during the transaction survived the final replacement of the
    // file.
    EXPECT_EQ(Open("Software\\Other", false)->ReadInteger("x"), 7);
}

// A change made with Change writes the kept writes with it at once; a hive made malformed
// by another program before the end is reported by Commit and never overwritten.
TEST(SettingsStore, ATransactionMeetsChangesAndAMalformedHive) {
    TTempHives hives;
    {
        TZelSettingsTransaction transaction;
        Open("Software\\App")->WriteInteger("Kept", 1);
        // Change writes the file at once and takes the pending Kept write with it, so after Reset
        // Kept is read from the file.
        ZelSettings().Change(TZelHive::CurrentUser, [](TZelSettingsBatch& batch) {
            EXPECT_TRUE(batch.KeyExists("Software\\App"));
            batch.WriteInteger("Software\\App", "Changed", 2);
        });
        ZelSettings().Reset();
        EXPECT_EQ(Open("Software\\App", false)->ReadInteger("Kept"), 1);
    }
    TZelSettingsTransaction transaction;
    Open("Software\\App")->WriteInteger("Lost", 3);
    std::string bad = "[Software\\App]\n\"x\"=dword:\n";
    WriteBytes(hives.UserHive(), bad);
    // Commit reports the malformed file instead of writing, and the file keeps the bad bytes.
    EXPECT_THROW_MSG(transaction.Commit(), EZelSettingsError,
                     hives.UserHive() + ":2: a dword value needs 1 to 8 hexadecimal digits");
    EXPECT_EQ(ReadBytes(hives.UserHive()), bad);
}

// No test touches the real user hive: each test program starts on one of its own (or on
// the one its environment names), and a test that used another puts it back.
TEST(SettingsStore, TestProgramsStartOnAUserHiveOfTheirOwn) {
    // Where the real user hive would be; the hive in use must differ from it.
    std::string real = ZelUserConfigFolder() + "/Zel/user.reg";
    const char* hive = std::getenv("ZEL_USER_HIVE");
    // The environment of the test program names its own user hive.
    ASSERT_TRUE(hive && *hive);
    EXPECT_NE(ZelSettings().GetHivePath(TZelHive::CurrentUser), real);
    { TTempHives hives; }
    // A TTempHives that has gone out of scope leaves the store on the hive ZEL_USER_HIVE names
    // again.
    EXPECT_EQ(ZelSettings().GetHivePath(TZelHive::CurrentUser), hive);
}
