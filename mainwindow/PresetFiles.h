// Reading and writing the preset and unit files, and choosing where a save
// goes. Paths stay Qt text throughout; nothing is converted to an 8-bit
// code page on the way to the file system.
#pragma once

#include "link/FileWrite.h"
#include "link/Lcmd.h"

#include <QString>

#include <optional>

class FileDialog;
class QWidget;

// The first bytes of a file, its size and what became of reading it.
struct FileHead {
    FileOutcome outcome;
    BSTM bytes;        // the first maxBytes bytes (all of a shorter file)
    qint64 size = 0;   // the whole file's length
};

// Reads the first maxBytes bytes of a file; the outcome says why not when
// it cannot be opened or read, or is no regular file (a folder, a named
// pipe, a device). Reading one byte more than a format's size tells a long
// file from an exact one without loading a huge file.
FileHead ReadFileHead(const QString& path, qint64 maxBytes);

// Runs a save dialog and derives the path a save writes to: the chosen
// folder, the file name up to its first "." and ext. The dialog asked about
// the chosen name only; when the derived path is another, existing file the
// user is asked again. Nothing when the user cancels either question.
std::optional<QString> ChooseSavePath(FileDialog* dialog, QWidget* owner, const QString& ext);
