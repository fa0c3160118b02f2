#pragma once
// The parts that the two band-table editors (TMyPEQGain with 50 rows and
// 0.1 dB steps, TMyPEQHpLp with 15 rows and 0.5 dB steps) have in common:
// the row controls, the layout, typed entry, selection and events.

#include "graphs/BgrColor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QLabel;

// A typed value that is no number (a gain such as "3-") is reported through
// this handler. It shows a message box unless replaced; tests replace it to
// capture the text. Returns the handler that was in force.
using PeqMessageHandler = std::function<void(const QString&)>;
PeqMessageHandler SetPeqMessageHandler(PeqMessageHandler handler);

// Value box of a row: reports Enter, leaving and mouse presses. Typing is
// limited to 7 characters while texts set from code may be longer
// ("20.16KHz").
class PeqEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PeqEdit(QWidget* parent);
    std::function<void()> onEnter;
    std::function<void()> onExit;
    std::function<void(QMouseEvent*)> onMousePress;
    // Sets the text unless it is already shown: a fill sets every box, most
    // to what they show, and laying a text out again is what a box costs.
    void ShowText(const QString& text)
    {
        if (text != this->text())
            setText(text);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

// Band type list. The wheel is offered to the owner first; a handler that
// sets Handled keeps the selection.
class PeqTypeList : public QComboBox {
    Q_OBJECT
public:
    explicit PeqTypeList(QWidget* parent);
    std::function<void(QWheelEvent*, bool& handled)> onWheel;
    // Takes the largest font, up to its own, in which every item fits the
    // closed list; called whenever the items or the size change.
    void FitTexts();
    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool popupFontSet = false;
};

// Bypass button with a plain background colour of its own.
class PeqBypassButton : public QPushButton {
    Q_OBJECT
public:
    explicit PeqBypassButton(QWidget* parent);
    // The platform's button colour until a colour is set.
    std::optional<BgrColor> BackColor() const { return backColor; }
    void SetBackColor(BgrColor c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<BgrColor> backColor;
};

// Holder of one integer value of a row (frequency step, Q index or gain
// step). Shown beside its value box only when the editor's up-downs are
// visible; a click on its upper or lower half steps the value within its
// range.
class PeqUpDown : public QWidget {
    Q_OBJECT
public:
    PeqUpDown(QWidget* parent, int min, int max);
    int position = 0;
    int min;
    int max;
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
};

class PeqEditorBase : public QGroupBox {
    Q_OBJECT
public:
    // Sender is the editor.
    std::function<void(QObject* sender)> OnChange;
    // Sender is the editor; button, modifiers and position of the press in
    // the value box.
    std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                       int x, int y)>
        OnEditMouseDown;
    // Sender is the type list under the wheel; setting handled keeps its
    // selection.
    std::function<void(QObject* sender, Qt::KeyboardModifiers shift, int wheelDelta,
                        QPoint mousePos, bool& handled)>
        OnPeqTypeMouseWheel;
    // The owner's number for this editor (the main window: its channel).
    int Tag = 0;

    // Properties.
    bool GetUpdownVisable() const { return updownVisable; }
    void SetUpdownVisable(bool b);
    bool GetTitleVisable() const { return titleVisable; }
    void SetTitleVisable(bool b);
    int GetTopBottomSpace() const { return topBottomSpace; }
    void SetTopBottomSpace(int n) { topBottomSpace = n; }
    int GetChannelNumber() const { return channelNumber; }
    BgrColor GetLabelColor() const { return labelColor; }
    void SetLabelColor(BgrColor c);
    BgrColor GetEditBackColor() const { return editBackColor; }
    void SetEditBackColor(BgrColor c);
    BgrColor GetBypassBackColor() const { return bypassBackColor; }
    void SetBypassBackColor(BgrColor c);

    // Texts of the type lists and bypass buttons; shown at the next
    // ChangeLanguage or relayout.
    void SetEqTypeString(const QString& text, int index);
    void SetBypassString(const QString& text);
    void ChangeLanguage();

    // Lays the rows out again when the size changed since the last layout.
    void RePaint();

    // Row values.
    double GetFreqValue(int row) const;
    double GetQValue(int row) const;
    double GetGainValue(int row) const;
    int GetTypeValue(int row) const;
    bool GetBypassValue(int row) const;
    void SetTypeValue(int row, int type);
    void SetBypassValue(int row, bool bypass);

    // Current row and its highlight.
    int GetNowIndex() const { return currentRow; }
    void SetNowIndex(int row);
    void SetColor(int row, BgrColor c);

    // Fires OnChange (when assigned) after recolouring the bypass buttons.
    virtual void Change();

    // The row controls, for the owner's layout and for inspection.
    int RowCount() const { return int(rows.size()); }
    QLineEdit* FreqEdit(int row) const { return Row(row).freq; }
    QLineEdit* QEdit(int row) const { return Row(row).q; }
    QLineEdit* GainEdit(int row) const { return Row(row).gain; }
    QComboBox* TypeList(int row) const { return Row(row).type; }
    PeqBypassButton* BypassButton(int row) const { return Row(row).bypass; }
    QLabel* NumberLabel(int row) const { return Row(row).number; }
    QLabel* TitleLabel(int column) const;
    PeqUpDown* FreqUpDown(int row) const { return Row(row).freqUd; }
    PeqUpDown* QUpDown(int row) const { return Row(row).qUd; }
    PeqUpDown* GainUpDown(int row) const { return Row(row).gainUd; }
    // The raw row values: frequency step (index - 170), Q index, gain step.
    int GetFreqStep(int row) const { return Row(row).freqUd->position; }
    int GetQIndex(int row) const { return Row(row).qUd->position; }
    int GetGainStep(int row) const { return Row(row).gainUd->position; }
    BgrColor NormalTextColor() const { return normalTextColor; }
    BgrColor TextColor(int row) const;
    double FreqWorkingValue() const { return freqWork; }
    double GainWorkingValue() const { return gainWork; }

    static QString FreqText(double hz);
    static QString QText(double q);
    static QString GainText(double db);

protected:
    struct Config {
        int rowCount;
        int gainStepsPerDb;      // 10 or 2
        double gainPerStep;      // 0.1 or 0.5
        bool singlePrecision;    // working values and Q table in float
        std::vector<BgrColor> numberColors;
        int gainUpDownRange;     // 120 or 24
    };
    PeqEditorBase(QWidget* parent, Config config);

    void SetChannelNumberValue(int n) { channelNumber = n; }
    void DoSetFreqValue(int row, double hz);
    void DoSetQValue(int row, double qIndex);
    void DoSetGainValue(int row, double db);
    void DoSetEqParamValue(int row, double hz, double qIndex, double db, int type, bool bypass);

    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct RowControls {
        QLabel* number = nullptr;
        PeqEdit* freq = nullptr;
        PeqEdit* q = nullptr;
        PeqEdit* gain = nullptr;
        PeqUpDown* freqUd = nullptr;
        PeqUpDown* qUd = nullptr;
        PeqUpDown* gainUd = nullptr;
        QWidget* freqFrame = nullptr;
        QWidget* qFrame = nullptr;
        QWidget* gainFrame = nullptr;
        PeqTypeList* type = nullptr;
        PeqBypassButton* bypass = nullptr;
        bool bypassFlag = false;
    };

    const RowControls& Row(int row) const;
    RowControls& Row(int row);
    int ClampRow(int row) const;
    double Precision(double v) const;
    double QTableValue(int index) const;
    void Touch(int row);
    void Layout();
    void FillTypeList(PeqTypeList* list, int selected);

    void FrequencyEntered(int row);
    void QfactorEntered(int row);
    void GainEntered(int row);
    void FrequencyUpDownClick(int row);
    void QfactorUpDownClick(int row);
    void GainUpDownClick(int row);
    void PeqTypeChange(int row);
    void PeqTypeMouseWheel(int row, QWheelEvent* e, bool& handled);
    void ByPassClick(int row);
    void EditMouseDown(int row, QMouseEvent* e);

    Config config;
    std::vector<RowControls> rows;
    std::array<QLabel*, 6> titles{};
    double gainWork = 0.0;
    double freqWork = 1000.0;
    bool titleVisable = false;
    bool updownVisable = false;
    int topBottomSpace = 15;
    int channelNumber;
    BgrColor labelColor = 0x000000;
    BgrColor editBackColor = 0x000000;
    BgrColor bypassBackColor = 0x000000;
    int laidOutWidth = 490;
    int laidOutHeight = 420;
    int currentRow = 0;
    int previousRow = 0;
    std::array<QString, 5> typeNames;
    QString bypassText;
    BgrColor normalTextColor = 0x000000;
};
