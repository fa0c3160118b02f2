#pragma once
// Whole-file writes shared by the model's unit file and the editor's saves.

#include "link/Lcmd.h"

#include <QString>

// Writes the whole content through a temporary file that replaces the
// target only once every byte has reached the disk: on any failure (a full
// disk included) the old file, if one exists, stays as it was and false is
// returned. Only a regular file is replaced; any other kind of file at the
// path is refused.
bool WriteFileBytes(const QString& path, const BSTM& content);
