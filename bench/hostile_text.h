#pragma once

#include "bench/stopwatch.h"

#include <QMap>
#include <QString>

namespace bench {

constexpr double hostileTextTargetMs = 150;

/// The longest step of the event loop while the costliest texts that the backends accept are shown, by kind
/// of character.
struct HostileTextFigures {
    QString device;
    /// For each kind: a display name and an About Me at their limits shrunk into their places, a screenful of
    /// grid names, a screenful of the messages list, the alert of an invitation, a message of 50 KB in the
    /// page view, opened and dragged, and as the mail screen opens it while it fills in, 20 chat lines of
    /// 4096 characters that arrive at once, and a key typed into a box that holds 50 KB. Also 20 such chat
    /// lines of letters of two scripts in turn, and the bursts of notices of `measureNoticeBursts`.
    QMap<QString, double> longestStepMs;

    double worstMs() const;
};

/// Lays out and draws the texts as the screens do, at the screens' sizes on a device, in a window of the
/// device's full pixel size; each step is the work of one event and the repaint that follows it.
HostileTextFigures measureHostileText(const QString& device);

/// A table of the figures, and the key of the target with the worst of them.
QString hostileTextReport(const QList<HostileTextFigures>& devices, bool asJson);

/// The longest repetition of a unit that the backends accept in a field, counted as they count it.
QString atTheLimit(const QString& unit, const QString& table, const QString& field);

} // namespace bench
