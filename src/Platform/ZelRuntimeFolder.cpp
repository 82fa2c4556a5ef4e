/*
 * Finds or creates the user's folder for run-time files and checks that it is private by type,
 * owner and mode. It also reads the user id at the other end of a local socket.
 * ZelUserRuntimeFolder tries $XDG_RUNTIME_DIR first, then a uid-named folder in $TMPDIR or /tmp.
 * PrivateFolder checks whichever folder it makes or finds.
 */
#include "ZelRuntimeFolder.h"

#include "ZelErrors.h"
#include "ZelFormat.h"
#include "ZelResStrings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ZelPrivateFolderProblem(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link to a folder fails the directory test. 077 masks the
    // group and other permission bits.
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0)
        return ZelFormat(ZelLoadStr(TZelResId::FolderNotPrivate), {path});
    return {};
}

namespace {

// The folder, made private when missing, checked when it was there.
std::string PrivateFolder(const std::string& path) {
    // EEXIST is accepted because an existing folder is then checked in the same way as a new one.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        int error = errno;
        throw EZelOSError(ZelFormat(ZelLoadStr(TZelResId::CannotOpenFile), {path, strerror(error)}),
                          error);
    }
    if (std::string problem = ZelPrivateFolderProblem(path); !problem.empty())
        throw EZelError(problem);
    return path;
}

} // namespace

std::string ZelUserRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && ZelPrivateFolderProblem(runtime).empty())
        return PrivateFolder(std::string(runtime) + "/norvel");
    const char* temp = std::getenv("TMPDIR");
    std::string base = temp && *temp == '/' ? temp : "/tmp";
    return PrivateFolder(base + "/norvel-" + std::to_string(getuid()));
}

std::optional<uint32_t> ZelSocketPeerUserId(intptr_t socketDescriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    // SO_PEERCRED fills in the peer's credentials; a result of another size is treated as no
    // answer.
    if (socketDescriptor < 0 ||
        getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return std::nullopt;
    return uint32_t(credentials.uid);
}

uint32_t ZelCurrentUserId() {
    return uint32_t(getuid());
}
