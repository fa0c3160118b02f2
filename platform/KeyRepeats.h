// How a held key's repeats reach the controls. X11 repeats a held key as a
// release and a press of that key, sent together and stamped alike; the
// platform flags both as repeats only when it finds the press already
// queued behind the release. Otherwise it hands on a release and a fresh
// press, neither flagged: only what follows a release tells whether the
// key came up.
#pragma once

#include <QtGlobal>

namespace KeyRepeats {

// The two halves of one repeat are stamped at most a few milliseconds apart
// (each takes the server's clock as it is made); no finger lifts a key and
// strikes it again within this.
inline constexpr quint32 kPairSpreadMs = 20;

// How long a release waits for the press that would make it half of a
// repeat. The two halves leave the window system together, so the wait
// only covers the moment between their arrivals, on a busy machine too.
inline constexpr int kPairWaitMs = 100;

// Whether a press stamped `press` is the other half of a repeat whose
// release was stamped `release`. A stamp of 0 marks an event a program
// made, never half of the window system's pair. The stamps are the window
// system's 32-bit milliseconds, which wrap.
inline bool Pairs(quint64 release, quint64 press)
{
    if (release == 0 || press == 0)
        return false;
    return quint32(press - release) <= kPairSpreadMs;
}

}  // namespace KeyRepeats
