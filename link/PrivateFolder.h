#pragma once
// The editor's own folder for what other users of the machine must not
// reach or plant: the single-instance lock and socket, and the links that
// simulated units publish. It is $XDG_RUNTIME_DIR/quavertone-editor, or,
// without a run-time folder, quavertone-editor-<uid> in the temporary
// folder ($TMPDIR, else /tmp), which every user can write to.

#include <string>

// The path the folder has, whether or not it exists or can be trusted.
std::string PrivateFolderPath();

// The folder, made (mode 0700) when asked and missing; empty when it is not
// the user's alone: no folder, a symbolic link, owned by another user, or
// open to group or others. A folder someone else put there first is never
// used, nor put right.
std::string PrivateFolder(bool create = false);

// That test on any path.
bool IsPrivateFolder(const std::string& path);
