// What the two panel-lock dialogs share: the rule for a password the unit
// takes, its entry box and its bytes on the link.
#pragma once

#include "platform/Settings.h"

#include <QString>

#include <array>
#include <cstdint>

class QLineEdit;
class QWidget;

inline constexpr int kLockPasswordLength = 4;

// Exactly four characters, each a digit or an upper-case letter A to Z.
bool IsLockPassword(const QString& text);

// Masked, at most four characters, letters forced to upper case, anything
// but letters and digits refused, no input method, and no undo history (it
// would keep the typed characters where nothing can wipe them).
void SetUpPasswordEdit(QLineEdit* edit);

// The four bytes that travel to the unit (8-bit code page, zero padded).
// The caller wipes them (WipeBytes) once they are sent.
std::array<std::uint8_t, kLockPasswordLength> LockPasswordBytes(const QString& text);

// Replaces what a password box holds by `shown` and leaves no copy of the
// typed text behind in the box: its undo history goes, and the memory that
// held the text is overwritten.
void ClearPasswordEdit(QLineEdit* edit, const QString& shown = QString());

// While the window is shown the process writes no core dump (and no other
// process of the user may read its memory), so a password being typed never
// lands on disk. Windows that do this may be shown together.
void KeepFromCoreDumpsWhileShown(QWidget* window);

// The password the set-up dialog offers first. It is a setting, not a
// constant in the program: a password built into every copy is known to
// everyone who has one, and a site that wants another starting value can set
// it without a new build. Unset, or not a valid password, it is the unit's
// factory value "8069".
QString DefaultLockPassword();
inline constexpr const char* kLockPasswordSettingKey = "lock/defaultPassword";
