#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class LanguageTexts;

// The state a few captions depend on at the moment the texts are applied.
// The window fills it from its own controls and the parameter model.
struct LanguageCaptionState
{
    bool unitIdentified = false; // a unit answered the identity request
    int workStatus = 0;          // model: 0 memorize, 1 forget, 2 U01; other values leave lbWorkingStatus
    int micAWord = 0;            // model: 1 = both microphones edited together
    bool micABLit = false;       // vrbMicAB lit
    bool invInADown = false;     // rzbInvInA down
    bool invInBDown = false;     // rzbInvInB down
    bool gateInADown = false;    // rzbGateInA down
    bool gateInBDown = false;    // rzbGateInB down
    bool gateInCDown = false;    // rzbGateInC down
    bool phaseOutDown[4] = {false, false, false, false}; // rzbPhaseOut1..Out4 down
    bool echoStereoDown = false; // rzbEchoStereo down
};

// Hands a band editor its five band-type texts (index 0 Peak, 1 Low Shelf,
// 2 High Shelf, 3 Low Cut, 4 High Cut) and its bypass text; the window's
// callback stores them in the editor and lets it re-fill its rows.
using BandEditorLanguageFn =
    std::function<void(QObject *editor, const QStringList &typeTexts, const QString &bypassText)>;

// Writes the current language's texts into every captioned control, menu
// entry and hint of the main window found under `window` by name (compared
// without case), in the window's fixed order, and hands the band editors
// their texts. A control that is not there is passed over.
void ApplyLanguageTexts(QObject *window, const LanguageTexts &texts,
                        const LanguageCaptionState &state,
                        const BandEditorLanguageFn &bandEditors = {});

// Names of every control, menu entry and band editor the texts are applied
// to, in order of application (a name may stand more than once).
QStringList LanguageControlNames();

// The caption of lbWorkingStatus for a work status, or an empty string for a
// status outside 0..2 (the caption is then left as it is).
QString WorkingStatusCaption(const LanguageTexts &texts, int workStatus);
// The caption of lbWorkingStatus as the menu and the fill set it: a status
// outside 0..2 names no choice after the " : ".
QString WorkingStatusLine(const LanguageTexts &texts, int workStatus);

// The language menu (items ChineseSimplified Tag 0, ChineseTraditional Tag 1,
// English Tag 2): sets the language; when the item was not yet checked, moves
// the check mark to it, calls `applyLanguage` once and repaints the band
// editors. Returns true when the texts were re-applied.
bool SelectLanguageByTag(QObject *window, LanguageTexts &texts, int tag,
                         const std::function<void()> &applyLanguage);
