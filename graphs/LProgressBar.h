#pragma once
// Segmented vertical level meter: a column of rectangular segments in three
// colour zones (top: first zone, then second, then third at the bottom).
// Setting a position lights segments counted from the bottom.

#include "graphs/BgrColor.h"

#include <QFrame>
#include <vector>

// One rectangle of the meter; its fill colour is its whole state. The meter
// draws it.
class LProgressBarSegment : public QWidget {
    Q_OBJECT
public:
    explicit LProgressBarSegment(QWidget* parent);
    BgrColor GetColor() const { return color; }
    // Repaints only when the colour really changes, so a steady level costs
    // nothing.
    void SetColor(BgrColor c);

private:
    BgrColor color = 0xFFFFFF;
};

class LProgressBar : public QFrame {
    Q_OBJECT
public:
    explicit LProgressBar(QWidget* parent = nullptr);

    int GetPosition() const { return position; }
    void SetPosition(int value);

    int GetFirstNum() const { return firstNum; }
    int GetSecondNum() const { return secondNum; }
    int GetThirdNum() const { return thirdNum; }
    void SetFirstNum(int count);
    void SetSecondNum(int count);
    void SetThirdNum(int count);

    BgrColor GetFirstColor() const { return firstColor; }
    BgrColor GetSecondColor() const { return secondColor; }
    BgrColor GetThirdColor() const { return thirdColor; }
    void SetFirstColor(BgrColor c);
    void SetSecondColor(BgrColor c);
    void SetThirdColor(BgrColor c);

    BgrColor GetLFirstColor() const { return lFirstColor; }
    BgrColor GetLSecondColor() const { return lSecondColor; }
    BgrColor GetLThirdColor() const { return lThirdColor; }
    void SetLFirstColor(BgrColor c);
    void SetLSecondColor(BgrColor c);
    void SetLThirdColor(BgrColor c);

    int GetMax() const { return maxValue; }
    int GetMin() const { return minValue; }
    void SetMax(int value) { maxValue = value; }
    void SetMin(int value) { minValue = value; }

    // Segments from the top: index 0 is "shape1".
    int SegmentCount() const { return int(segments.size()); }
    LProgressBarSegment* Segment(int index) const;
    // Number of segments showing a lit colour, counted from the bottom.
    int LitCount() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum Zone { First, Second, Third };
    Zone ZoneOf(int index) const;
    BgrColor UnlitColor(Zone z) const;
    BgrColor LitColor(Zone z) const;
    void SetZoneCount(Zone zone, int count);
    void LayoutSegments();
    void ApplyUnlitColors();
    void RenameSegments();

    BgrColor firstColor = 0x000080;
    BgrColor secondColor = 0x008080;
    BgrColor thirdColor = 0x008000;
    int firstNum = 1;
    int secondNum = 1;
    int thirdNum = 3;
    int position = 0;
    int maxValue = 100;
    int minValue = 0;
    BgrColor lFirstColor = 0x0000FF;
    BgrColor lSecondColor = 0x00FFFF;
    BgrColor lThirdColor = 0x00FF00;

    std::vector<LProgressBarSegment*> segments;
    int laidOutWidth = 14;
    int laidOutHeight = 132;
};
