// A handler that sees a control's raw events (keys, the wheel, the mouse)
// before the control does, for the window handlers bound to such events.
// The hook belongs to the control and goes with it.
#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

class EventHook : public QObject {
public:
    // The handler returns true to keep the event from the control.
    using Handler = std::function<bool(QEvent*)>;

    static void Install(QObject* control, Handler handler)
    {
        if (control)
            control->installEventFilter(new EventHook(control, std::move(handler)));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return handler_ && handler_(event); }

private:
    EventHook(QObject* owner, Handler handler) : QObject(owner), handler_(std::move(handler)) {}

    Handler handler_;
};
