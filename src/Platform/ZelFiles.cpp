/*
 * POSIX file helpers: path splitting, existence tests, bounded whole-file reads, lock files, stat
 * stamps, atomic file replacement with an optional backup, folder listing and recursive removal,
 * temporary folders, XDG user folders, and classification of the drive that holds a path. Failed
 * system calls are thrown as EZelOSError, which carries a localised message naming the path
 * together with the errno code; a few helpers report through their return value instead.
 * ZelWriteFileAtomic chains WriteTarget, RemoveStaleTemporaries, WriteAll and SyncFolder: it
 * writes a temporary file named after the process id beside the target, flushes it and renames it
 * over the target. ZelGetDriveType reads /proc/self/mountinfo and /sys/block unless a provider set
 * with ZelSetDriveTypeProvider takes its place.
 */
#include "ZelFiles.h"

#include "ZelErrors.h"
#include "ZelFormat.h"
#include "ZelResStrings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The message is built from the path and the strerror text, and errno is kept as the error code.
// Callers capture errno before close can overwrite it.
[[noreturn]] void RaiseFileError(const std::string& path, int error) {
    throw EZelOSError(ZelFormat(ZelLoadStr(TZelResId::CannotOpenFile), {path, strerror(error)}),
                      error);
}

// HOME is used when it is set and not empty, then the password entry's home, then /tmp.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()))
        return pw->pw_dir;
    return "/tmp";
}

// Only an absolute value is accepted; an unset, empty or relative variable falls back, e.g. with
// XDG_CONFIG_HOME unset and HOME=/home/u the result is /home/u/.config.
std::string XdgFolder(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && *v == '/')
        return v;
    return HomeFolder() + fallback;
}

// write may take fewer bytes than asked, so the loop advances past what was written; EINTR
// retries.
void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseFileError(path, errno);
        }
        bytes.remove_prefix(size_t(n));
    }
}

// Syncing the folder makes a rename inside it durable; failures are ignored, and an empty folder
// means the current directory.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

// absolute does not resolve symbolic links; lexically_normal removes "." and ".." as text only.
std::string ZelAbsolutePath(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

// Gives an empty string when the path cannot be resolved; an empty path resolves ".".
std::string ZelRealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.empty() ? "." : path.c_str(), resolved) ? std::string(resolved)
                                                                 : std::string();
}

// "a/b" gives "a", "/b" gives "/", and "b" gives "".
std::string ZelExtractFileDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ZelExtractFileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The dot counts only after the last slash: "dir.x/file" with ".bak" gives "dir.x/file.bak", and
// "a.tar.gz" with "" gives "a.tar".
std::string ZelChangeFileExt(const std::string& path, const std::string& ext) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

// stat follows links; anything that is not a folder, a device or pipe included, counts as a file.
bool ZelFileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool ZelDirectoryExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Parents are created first by recursion, which stops at an existing folder or at "" (the top of a
// relative path). EEXIST is tolerated when another process creates the folder in between.
void ZelCreateFolders(const std::string& path) {
    if (path.empty() || ZelDirectoryExists(path))
        return;
    ZelCreateFolders(ZelExtractFileDir(path));
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        RaiseFileError(path, errno);
}

std::string ZelReadWholeFile(const std::string& path, uint64_t maxSize) {
    // Non-blocking, so that a named pipe put where a file belongs cannot hang the reader
    // before it is recognised and refused.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        RaiseFileError(path, errno);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        int error = errno;
        close(fd);
        RaiseFileError(path, error);
    }
    // Only regular files are read.
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        throw EZelOSError(ZelFormat(ZelLoadStr(TZelResId::NotARegularFile), {path}), EINVAL);
    }
    // The message states the limit in MiB: a limit of 16777216 shows as 16.
    if (uint64_t(st.st_size) > maxSize) {
        close(fd);
        throw EZelOSError(
            ZelFormat(ZelLoadStr(TZelResId::FileTooLargeToRead), {path, int64_t(maxSize >> 20)}),
            EFBIG);
    }
    std::string out;
    out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            close(fd);
            RaiseFileError(path, error);
        }
        if (n == 0)
            break;
        // The file may grow while it is read.
        if (out.size() + size_t(n) > maxSize) {
            close(fd);
            throw EZelOSError(ZelFormat(ZelLoadStr(TZelResId::FileTooLargeToRead),
                                        {path, int64_t(maxSize >> 20)}),
                              EFBIG);
        }
        out.append(buf, size_t(n));
    }
    close(fd);
    return out;
}

// The lock is on a separate path + ".lock" file, created with mode 0600 if missing and never
// deleted. flock blocks until the lock is exclusive, and EINTR retries.
TZelFileLock::TZelFileLock(const std::string& path) {
    ZelCreateFolders(ZelExtractFileDir(path));
    std::string lockPath = path + ".lock";
    Fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (Fd < 0)
        RaiseFileError(lockPath, errno);
    while (flock(Fd, LOCK_EX) != 0)
        if (errno != EINTR) {
            int error = errno;
            close(Fd);
            RaiseFileError(lockPath, error);
        }
}

TZelFileLock::~TZelFileLock() {
    flock(Fd, LOCK_UN);
    close(Fd);
}

// A missing file gives a default stamp with Exists false. The modification time is in nanoseconds:
// 2 s plus 5 ns gives 2000000005.
TZelFileStamp ZelFileStamp(const std::string& path) {
    struct stat st {};
    TZelFileStamp stamp;
    if (stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = uint64_t(st.st_dev);
    stamp.Inode = uint64_t(st.st_ino);
    stamp.Size = int64_t(st.st_size);
    stamp.MtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

// A file is read-only if it has no write bit at all or this process may not write it; a missing
// file is not read-only.
bool ZelIsReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

namespace {

// The file a write should replace: the target of a symbolic link (followed to its end),
// else the path itself.
std::string WriteTarget(const std::string& path) {
    // lstat sees the link itself, so a plain file or a missing path is returned unchanged.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    // realpath follows the whole chain of links.
    if (realpath(path.c_str(), resolved))
        return resolved;
    // A dangling link: write the file it names.
    std::vector<char> target(PATH_MAX + 1);
    // readlink does not end the text with a null, so n is used as the length; a relative target is
    // taken from the link's folder, and only one level is followed.
    ssize_t n = readlink(path.c_str(), target.data(), PATH_MAX);
    if (n <= 0)
        return path;
    std::string name(target.data(), size_t(n));
    return name[0] == '/' ? name : ZelExtractFileDir(path) + "/" + name;
}

// Removes path + ".tmp<pid>" files whose writer no longer runs.
void RemoveStaleTemporaries(const std::string& path) {
    std::string folder = ZelExtractFileDir(path);
    std::string prefix = ZelExtractFileName(path) + ".tmp";
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // An entry qualifies only as the file's name + ".tmp" followed by 1 to 9 digits, so stol
        // cannot overflow; for "/d/f", the entry "f.tmp1234" gives the pid 1234.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t pid = pid_t(std::stol(digits));
        // kill with signal 0 only probes. The file is deleted only on ESRCH, so a live process of
        // another user (EPERM) keeps its file, and this process's own file is never touched.
        if (pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH)
            unlink((folder.empty() ? name : folder + "/" + name).c_str());
    }
    closedir(dir);
}

} // namespace

void ZelWriteFileAtomic(const std::string& linkOrPath, std::string_view bytes, bool keepBackup) {
    // Writing the link's target keeps the link in place.
    std::string path = WriteTarget(linkOrPath);
    std::string folder = ZelExtractFileDir(path);
    ZelCreateFolders(folder);
    RemoveStaleTemporaries(path);
    struct stat old {};
    bool existed = stat(path.c_str(), &old) == 0;
    // The temporary sits in the target's folder, so the rename stays within one file system.
    std::string temp = path + ".tmp" + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        RaiseFileError(temp, errno);
    try {
        // The new file keeps the old one's permissions (a private file stays private).
        if (existed && fchmod(fd, old.st_mode & 07777) != 0)
            RaiseFileError(temp, errno);
        WriteAll(fd, bytes, temp);
        // The data is flushed before the rename, so the new name never points at unwritten
        // content.
        if (fsync(fd) != 0)
            RaiseFileError(temp, errno);
    } catch (...) {
        close(fd);
        unlink(temp.c_str());
        throw;
    }
    close(fd);
    // The backup "path~" is a hard link to the old file, so it keeps the old content after the
    // rename. The previous backup is removed first because link fails on an existing name.
    if (keepBackup && ZelFileExists(path)) {
        std::string backup = path + "~";
        unlink(backup.c_str());
        if (link(path.c_str(), backup.c_str()) != 0) {
            // A file system without hard links: copy instead.
            std::string content = ZelReadWholeFile(path);
            std::ofstream(backup, std::ios::binary)
                .write(content.data(), std::streamsize(content.size()));
        }
    }
    // rename replaces the target in one step; readers see either the old file or the new one.
    if (rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        unlink(temp.c_str());
        RaiseFileError(path, error);
    }
    SyncFolder(folder);
}

// Names come back sorted, without "." and ".."; an unreadable folder throws.
std::vector<std::string> ZelListFolder(const std::string& folder) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        RaiseFileError(folder, errno);
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Returns true when the file was removed and false when it was missing; any other failure throws.
bool ZelRemoveFile(const std::string& path) {
    if (unlink(path.c_str()) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    RaiseFileError(path, errno);
}

// lstat means a link to a folder is removed as a link, not followed. A missing path does nothing.
void ZelRemoveTree(const std::string& folder) {
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        ZelRemoveFile(folder);
        return;
    }
    for (const std::string& name : ZelListFolder(folder))
        ZelRemoveTree(folder + "/" + name);
    if (rmdir(folder.c_str()) != 0 && errno != ENOENT)
        RaiseFileError(folder, errno);
}

void ZelRenameFile(const std::string& from, const std::string& to) {
    if (rename(from.c_str(), to.c_str()) != 0)
        RaiseFileError(to, errno);
}

// mkdtemp replaces the six X characters to make a new unique folder; an empty parent gives "./" +
// prefix + "XXXXXX".
std::string ZelMakeTempFolder(const std::string& parent, const std::string& prefix) {
    ZelCreateFolders(parent);
    std::string pattern = (parent.empty() ? std::string(".") : parent) + "/" + prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        RaiseFileError(pattern, errno);
    return buffer.data();
}

std::string ZelUserConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string ZelUserDataFolder() {
    return XdgFolder("XDG_DATA_HOME", "/.local/share");
}

namespace {

struct TMount {
    std::string Point;
    std::string Type;
    std::string Source;
    // Parsed from the "major:minor" field; strtoul stops at the colon.
    unsigned Major = 0;
};

// Undoes the octal escapes of /proc/self/mountinfo ("\040" for a blank).
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Three octal digits after a backslash become one byte, e.g. "a\040b" gives "a b"; any
        // other backslash is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size()) {
            int v = 0;
            bool ok = true;
            for (size_t k = 1; k <= 3; ++k) {
                char c = s[i + k];
                if (c < '0' || c > '7')
                    ok = false;
                else
                    v = v * 8 + (c - '0');
            }
            if (ok) {
                out += char(v);
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool FindMount(const std::string& path, TMount& best) {
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    bool found = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, devices, root, point;
        // mountinfo lists the mount id, parent id, major:minor, root and mount point, then
        // optional fields ended by "-", then the file-system type and source.
        fields >> id >> parent >> devices >> root >> point;
        point = Unescape(point);
        std::string word;
        while (fields >> word && word != "-") {
        }
        TMount m;
        m.Point = point;
        fields >> m.Type >> m.Source;
        m.Major = unsigned(std::strtoul(devices.c_str(), nullptr, 10));
        // "/" contains every path; "/mnt" contains "/mnt/x" but not "/mntx".
        bool inside = point == "/" || path == point ||
                      (path.compare(0, point.size(), point) == 0 && path[point.size()] == '/');
        // The longest matching point wins; ">=" lets a later line for the same point, a mount
        // stacked over it, replace the earlier one.
        if (inside && (!found || point.size() >= best.Point.size())) {
            best = m;
            found = true;
        }
    }
    return found;
}

bool IsRemovableDevice(const std::string& source) {
    if (source.compare(0, 5, "/dev/") != 0)
        return false;
    std::string name = source.substr(5);
    // A partition's removable flag is on its disk: strip the partition number.
    for (std::string candidate = name; !candidate.empty(); candidate.pop_back()) {
        std::ifstream flag("/sys/block/" + candidate + "/removable");
        int value = 0;
        // The first readable flag decides; only a value of 1 means removable.
        if (flag >> value)
            return value == 1;
        if (!std::isdigit(uint8_t(candidate.back())) && candidate.back() != 'p')
            break;
    }
    return false;
}

} // namespace

namespace {
// A function-local static starts empty, so the built-in detection is used until a provider is set.
std::function<TZelDriveType(const std::string&)>& DriveTypeProvider() {
    static std::function<TZelDriveType(const std::string&)> provider;
    return provider;
}
} // namespace

void ZelSetDriveTypeProvider(std::function<TZelDriveType(const std::string&)> provider) {
    DriveTypeProvider() = std::move(provider);
}

TZelDriveType ZelGetDriveType(const std::string& path) {
    if (DriveTypeProvider())
        return DriveTypeProvider()(path);
    // Relative paths are not classified and count as fixed.
    if (path.empty() || path[0] != '/')
        return TZelDriveType::Fixed;
    // The nearest existing folder stands for a file that is missing.
    std::string existing = path;
    while (!existing.empty() && existing != "/" && !ZelFileExists(existing) &&
           !ZelDirectoryExists(existing))
        existing = ZelExtractFileDir(existing);
    char resolved[PATH_MAX];
    if (realpath(existing.empty() ? "/" : existing.c_str(), resolved))
        existing = resolved;
    TMount mount;
    if (!FindMount(existing, mount))
        return TZelDriveType::Fixed;
    const std::string& t = mount.Type;
    // Network and remote file-system types count as remote.
    if (t == "nfs" || t == "nfs4" || t == "cifs" || t == "smb3" || t == "smbfs" ||
        t == "fuse.sshfs" || t == "sshfs" || t == "9p" || t == "afs" || t == "ceph")
        return TZelDriveType::Remote;
    if (t == "iso9660" || t == "udf")
        return TZelDriveType::CdRom;
    // A mount under /media/ or /run/media/, or a device whose disk carries the removable flag,
    // counts as removable.
    if (mount.Point.compare(0, 7, "/media/") == 0 ||
        mount.Point.compare(0, 11, "/run/media/") == 0 || IsRemovableDevice(mount.Source))
        return TZelDriveType::Removable;
    return TZelDriveType::Fixed;
}
