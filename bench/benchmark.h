#pragma once

#include "bench/figures.h"
#include "services/local_services.h"

#include <QTemporaryDir>

namespace bench {

/// A first start among a few members, one of whom has the costliest photo that the app lets in, on local
/// services of its own.
class CostlyStart {
public:
    CostlyStart();

    AppFigures measure(const QString& device);

private:
    QTemporaryDir folder;
    services::LocalServices local;
};

/// A start among 1000 members whose every field is at the backends' limits, and who share one photo, on local
/// services of its own.
class FullRecordsStart {
public:
    FullRecordsStart();

    AppFigures measure(const QString& device);

private:
    QTemporaryDir folder;
    services::LocalServices local;
};

/// The local services with a full directory of members, in a temporary folder.
class Benchmark {
public:
    Benchmark();

    /// Launches the app with an empty cache and with a full one, and runs the references on the same files.
    /// One thing runs at a time.
    DeviceFigures measure(const QString& device);

    /// Fills the cache by a first start, and measures a second.
    AppFigures measureWarmStart(const QString& device);

private:
    QTemporaryDir folder;
    services::LocalServices local;
    CostlyStart costlyStart;
};

} // namespace bench
