/*
 * Runs SQL through a connection that Qt keeps in its registry under a random name, so two objects
 * on the same file do not share one. Statements look it up by that name and copy their rows out
 * before returning. A transaction is a flag around the same calls, which lets nested ones join the
 * outermost.
 */
#include "services/database.h"

#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace services {

Database::Database(const QString& path) : connection(QUuid::createUuid().toString())
{
    // It opens with the first statement, which also reports a failure to do so.
    QSqlDatabase::addDatabase("QSQLITE", connection).setDatabaseName(path);
}

Database::~Database()
{
    // Qt wants no query to be left on the connection by now; run() ends its own before it returns.
    QSqlDatabase::removeDatabase(connection);
}

Database::Rows Database::run(const char* statement, const QVariantList& values)
{
    QSqlQuery query(QSqlDatabase::database(connection));
    query.setForwardOnly(true);
    const bool isPrepared = query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!isPrepared || !query.exec())
        throw std::runtime_error("The database failed: " + query.lastError().text().toStdString());

    Rows rows;
    const int columns = query.record().count();
    while (query.next()) {
        QVariantList& row = rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            row << query.value(column);
    }
    return rows;
}

QVariant Database::first(const char* statement, const QVariantList& values)
{
    // Both lookups fall back to a default, so no rows give an empty row and then an invalid value.
    return run(statement, values).value(0).value(0);
}

void Database::transaction(const std::function<void()>& work)
{
    if (isInTransaction)
        return work();

    // Resets the flag on a throw too, even one from BEGIN.
    const QScopedValueRollback inside(isInTransaction, true);
    run("BEGIN");
    try {
        work();
        // Inside the try block, so that a failed commit is rolled back like failed work.
        run("COMMIT");
    } catch (...) {
        // This does not throw: after some failures SQLite has rolled back by itself.
        QSqlDatabase::database(connection).rollback();
        throw;
    }
}

} // namespace services
