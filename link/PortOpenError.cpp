#include "link/PortOpenError.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

bool PortOpenError::NoAccess() const
{
    return stage == OPEN && (error == EACCES || error == EPERM);
}

bool PortOpenError::InUse() const
{
    // The tty is held exclusively (EBUSY at open) or another program has our
    // lock on it (flock).
    return (stage == OPEN && error == EBUSY)
           || (stage == EXCLUSIVE && (error == EWOULDBLOCK || error == EAGAIN || error == EBUSY));
}

std::string PortOpenError::ErrorText() const
{
    return error != 0 ? std::strerror(error) : std::string();
}

PortOpenError PortOpenError::FromErrno(Stage stage, const std::string& path)
{
    PortOpenError e;
    e.stage = stage;
    e.error = errno;
    if (stage != OPEN)
        return e;
    struct stat st{};
    // Joining the node's group only helps when the group may read and write it.
    if (::stat(path.c_str(), &st) != 0 || (st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
        return e;
    long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 4096);
    struct group gr{};
    struct group* found = nullptr;
    while (::getgrgid_r(st.st_gid, &gr, buf.data(), buf.size(), &found) == ERANGE && buf.size() < (1u << 20))
        buf.resize(buf.size() * 2);
    if (found && found->gr_name)
        e.group = found->gr_name;
    return e;
}
