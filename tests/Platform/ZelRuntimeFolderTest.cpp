#include "ZelRuntimeFolder.h"
#include "ZelErrors.h"
#include "ZelTestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace {

// XDG_RUNTIME_DIR and TMPDIR of the test's own, restored afterwards.
class TRuntimeFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"})
            if (const char* value = std::getenv(name))
                Saved.emplace_back(name, value);
        Runtime = Dir.File("run");
        ASSERT_EQ(mkdir(Runtime.c_str(), 0700), 0);
        setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
        setenv("TMPDIR", Dir.Path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TMPDIR");
        for (const auto& [name, value] : Saved)
            setenv(name.c_str(), value.c_str(), 1);
    }

    TTempDir Dir;
    std::string Runtime;
    std::vector<std::pair<std::string, std::string>> Saved;
};

mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

} // namespace

// The sockets' folder is made private in the user's run-time folder, or in the temporary
// folder when the run-time folder is not private itself.
TEST_F(TRuntimeFolderTest, TheFolderIsMadePrivate) {
    EXPECT_EQ(ZelUserRuntimeFolder(), Runtime + "/norvel");
    EXPECT_EQ(Mode(Runtime + "/norvel") & 07777, 0700u);
    EXPECT_EQ(ZelUserRuntimeFolder(), Runtime + "/norvel"); // found again as it is

    ASSERT_EQ(chmod(Runtime.c_str(), 0777), 0);
    std::string fallback = Dir.File("norvel-" + std::to_string(getuid()));
    EXPECT_EQ(ZelUserRuntimeFolder(), fallback);
    EXPECT_EQ(Mode(fallback) & 07777, 0700u);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(ZelUserRuntimeFolder(), fallback);
}

// A folder that someone else may have made or may enter is refused, never used or mended:
// open to others, open to the group, a link to a private folder, a file, another user's.
TEST_F(TRuntimeFolderTest, AFolderThatIsNotPrivateIsRefused) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string folder = Dir.File("norvel-" + std::to_string(getuid()));
    const std::string message = "The folder \"" + folder + "\" is not private to this user";
    struct TCase {
        const char* What;
        std::function<void()> Make;
    };
    const std::vector<TCase> cases = {
        {"mode 0777",
         [&] {
             ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
             chmod(folder.c_str(), 0777);
         }},
        {"mode 0750",
         [&] {
             ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
             chmod(folder.c_str(), 0750);
         }},
        {"a link", [&] { ASSERT_EQ(symlink(Runtime.c_str(), folder.c_str()), 0); }},
        {"a file", [&] { WriteBytes(folder, "x"); }},
        {"another user's",
         [&] {
             ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
             if (getuid() != 0 || chown(folder.c_str(), 65534, 65534) != 0)
                 GTEST_SKIP() << "giving a folder to another user needs root";
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        c.Make();
        if (!HasFatalFailure() && !IsSkipped())
            EXPECT_THROW_MSG(ZelUserRuntimeFolder(), EZelError, message);
        std::filesystem::remove(folder);
    }
}

// The user of the process at the other end of a local socket: this process's for a pair of
// its own; another user's for a client that changed user before connecting.
TEST(PeerUserId, TellsTheUserAtTheOtherEnd) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(ZelSocketPeerUserId(pair[0]), ZelCurrentUserId());
    close(pair[0]);
    close(pair[1]);
    EXPECT_FALSE(ZelSocketPeerUserId(-1));

    if (getuid() != 0)
        GTEST_SKIP() << "a client of another user needs root";
    TTempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = dir.File("s");
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    int server = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(chmod(path.c_str(), 0777), 0);
    ASSERT_EQ(listen(server, 1), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int client = socket(AF_UNIX, SOCK_STREAM, 0);
        bool ok = setgid(65534) == 0 && setuid(65534) == 0 &&
                  connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        char byte = 0;
        ok = ok && read(client, &byte, 1) >= 0; // until the server closes
        _exit(ok ? 0 : 1);
    }
    int accepted = accept(server, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(ZelSocketPeerUserId(accepted), 65534u);
    close(accepted);
    close(server);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
