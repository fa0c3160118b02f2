// The unit's signal flow as a fixed diagram: the microphone chain with its
// effect branch, the music chain and the four output chains, as captioned
// boxes joined by lit arrows. Nothing in it follows the unit; showing it
// only puts the captions into the current language.
#pragma once

#include "dialogs/ShellWindow.h"

#include <utility>
#include <vector>

class TfmBlock : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmBlock(QWidget* owner = nullptr);

    // The boxes whose captions each showing sets, with their language keys.
    static std::vector<std::pair<QString, QString>> Captions();

protected:
    void FormShow() override;
};

extern TfmBlock* fmBlock;
