#pragma once
// Whole-file reads and writes shared by the model's unit file and the
// editor's preset files, and what became of them.

#include "link/Lcmd.h"

#include <QString>

#include <span>

// What became of reading or writing a file: done, or the reason it was not.
struct FileOutcome {
    enum Fault {
        NONE,
        NOT_FOUND,      // no such file (reading) or folder (writing)
        NO_PERMISSION,  // no read or write permission
        READ_ONLY_DISK, // writing: the disk (file system) is mounted read-only
        NO_FOLDER_PERMISSION,  // writing: no permission to make a file in the folder
        NOT_REGULAR,    // a folder, a named pipe, a device, a socket
        DISK_FULL,      // no space left, or the user's quota used up
        IO_ERROR,       // any other failure of the system
    };
    Fault fault = NONE;
    int error = 0;  // the system's errno, where one was given

    bool Ok() const { return fault == NONE; }
    explicit operator bool() const { return Ok(); }

    // The reason for a failed call's errno.
    static FileOutcome FromErrno(int error);
};

// Writes the whole content through a temporary file that replaces the
// target only once every byte has reached the disk: on any failure (a full
// disk included) the old file, if one exists, stays as it was and the
// outcome says why. Only a regular file is replaced; any other kind of file
// at the path is refused.
FileOutcome WriteFileBytes(const QString& path, const BSTM& content);

// Writes every byte to an open descriptor, going on after short writes and
// interruptions; the outcome of the first failing write otherwise.
FileOutcome WriteAllBytes(int fd, std::span<const std::uint8_t> bytes);
