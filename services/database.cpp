#include "services/database.h"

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
    return run(statement, values).value(0).value(0);
}

void Database::transaction(const std::function<void()>& work)
{
    run("SAVEPOINT work");
    try {
        work();
    } catch (...) {
        run("ROLLBACK TO work");
        run("RELEASE work");
        throw;
    }
    run("RELEASE work");
}

} // namespace services
