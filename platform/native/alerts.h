#pragma once

#include "platform/display/stage.h"

#include <QStringList>

namespace platform {

struct Alert {
    QString title;
    QString message;
    QStringList buttons;
    /// Gets the label of the button that was pressed.
    std::function<void(const QString& label)> listener;
};

/// The system alert, which the app may replace with one of its own.
class Alerts {
public:
    using Presenter = std::function<void(const Alert&)>;

    explicit Alerts(Stage& stage) : stage(stage) {}

    /// Shows an alert over everything, in place of an earlier one, until one of its buttons is tapped.
    void showAlert(const Alert& alert);

    /// Sends every later alert to the presenter, for as long as its owner lasts.
    void replace(const Lifetime& owner, Presenter presenter);

private:
    void showSystemAlert(const Alert& alert);

    Stage& stage;
    Handle<Group> shown;
    Lifetime::Watch replacementOwner;
    Presenter replacement;
};

} // namespace platform
