// The reverb early-reflection window: the level of the reverb's early
// reflections in percent, written straight into the unit's signal
// processor. The model does not hold it; the window shows what was last set
// in it during this run.
#pragma once

#include "dialogs/ShellWindow.h"

#include <cstdint>

class TfmRvb : public ShellWindow {
    Q_OBJECT
public:
    // Where the unit's signal processor keeps the early-reflection level.
    static constexpr std::uint32_t kEarlyReflectAddress = 730595;

    explicit TfmRvb(QWidget* owner = nullptr);

    // Handler, as the window binds it.
    void isRvbEarlyReflectGainChange(QObject* sender);
};

extern TfmRvb* fmRvb;
