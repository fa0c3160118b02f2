#pragma once
// Whole-file writes shared by the model's unit file and the editor's saves.

#include "link/Lcmd.h"

#include <QString>

// Writes the whole content through a temporary file that replaces the
// target only once everything is written: on any failure the old file, if
// one exists, stays as it was and false is returned.
bool WriteFileBytes(const QString& path, const BSTM& content);
