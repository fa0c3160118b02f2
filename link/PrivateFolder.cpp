/*
 * Finds the per-user folder. Its path lies under XDG_RUNTIME_DIR when that variable names an
 * existing absolute directory; otherwise it lies under TMPDIR or /tmp, with the uid in the name.
 * PrivateFolder can create the folder and returns it only when IsPrivateFolder accepts it.
 */
#include "link/PrivateFolder.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool IsFolder(const char* path)
{
    struct stat st{};
    return path != nullptr && *path == '/' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string PrivateFolderPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsFolder(runtime))
        return std::string(runtime) + "/quavertone-editor";
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = IsFolder(tmp) ? std::string(tmp) : std::string("/tmp");
    return base + "/quavertone-editor-" + std::to_string(::getuid());
}

bool IsPrivateFolder(const std::string& path)
{
    struct stat st{};
    // lstat keeps a symbolic link from passing as a directory. The mask 077 rejects any group or
    // other permission bit, so 0700 passes and 0750 fails.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & 077) == 0;
}

std::string PrivateFolder(bool create)
{
    const std::string path = PrivateFolderPath();
    if (create)
        ::mkdir(path.c_str(), 0700);
    return IsPrivateFolder(path) ? path : std::string();
}
