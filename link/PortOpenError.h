#pragma once
// Why a serial port could not be opened, kept by the link for the message
// the user sees: a permission problem, a port that another program holds,
// or the system's error for the step that failed.

#include <string>

struct PortOpenError {
    enum Stage {
        NONE,      // nothing failed
        SETTINGS,  // the line settings asked for are not supported
        OPEN,      // open() of the device node
        EXCLUSIVE, // taking the port for ourselves
        CONFIGURE, // reading or setting the line (not a serial port?)
        START,     // the worker could not be started
    };
    Stage stage = NONE;
    int error = 0;     // errno of the failing call
    std::string group; // the node's group when its members may read and write it

    bool Failed() const { return stage != NONE; }
    bool NoAccess() const;
    bool InUse() const;
    // The system's text for the error.
    std::string ErrorText() const;

    // The failure of `stage` with the current errno; for OPEN the group that
    // owns `path` is looked up too.
    static PortOpenError FromErrno(Stage stage, const std::string& path);
};
