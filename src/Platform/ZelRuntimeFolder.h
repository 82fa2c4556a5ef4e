// The user's private folder for run-time files (the companion's local sockets), and the
// user behind the other end of a local socket.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// This user's folder for sockets: "norvel" in $XDG_RUNTIME_DIR when that is a private folder
// of the user's, else "norvel-<uid>" in $TMPDIR (or /tmp). The folder is made with mode 0700
// when missing. Raises EZelError when the folder found is not private: not a folder of its
// own (a link, a file), owned by another user, or open to the group or to others; another
// user who made it first could then put or read sockets in it.
std::string ZelUserRuntimeFolder();

// Why the folder cannot be trusted as this user's private folder (a translated message);
// empty when it can.
std::string ZelPrivateFolderProblem(const std::string& path);

// The user id of the process at the other end of a connected local socket (for a server,
// the client's; for a client, the server's at the time it listened); none when the socket
// cannot tell.
std::optional<uint32_t> ZelSocketPeerUserId(intptr_t socketDescriptor);

// The real user id of this process.
uint32_t ZelCurrentUserId();
