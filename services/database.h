#pragma once

#include <QVariant>

#include <functional>

namespace services {

/// An SQLite file. Every failure throws std::runtime_error.
class Database {
public:
    using Rows = QList<QVariantList>;

    /// Opens the file, or makes it.
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs a statement with a value for each question mark. Its text is a literal, so that nothing from a
    /// request can become SQL.
    Rows run(const char* statement, const QVariantList& values = {});

    /// The first value that a statement gives, or an invalid one.
    QVariant first(const char* statement, const QVariantList& values = {});

    /// Keeps all that the work changes or, if it throws or the disk is full, none of it. A transaction
    /// within another is a part of that one.
    void transaction(const std::function<void()>& work);

private:
    QString connection;
    bool isInTransaction = false;
};

} // namespace services
