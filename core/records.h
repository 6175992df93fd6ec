#pragma once

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

namespace core {

/// A text that may be absent.
using Value = std::optional<QString>;

/// A member of a JSON object; one of another type is absent.
Value textField(const QJsonObject& object, const QString& name);

/// Sets a member of a JSON object, unless the value is absent.
void setField(QJsonObject& object, const QString& name, const Value& value);

/// Whether a text can be an objectId, and so a file name and a segment of a URL.
bool isObjectId(const Value& text);

/// One member, as the backend's users class holds it.
struct UserRecord {
    /// Nothing for a record without a usable objectId.
    static std::optional<UserRecord> fromJson(const QJsonObject& object);

    QString objectId;
    /// The e-mail address in lower case.
    Value username;
    Value updatedAt;
    /// Name lists; see decodeNames.
    Value deleteuser, invited, liked, accepted;
    /// The labels of a picker, such as "25" or "Do not show".
    Value age, height, weight;
    Value gender, meet, about, postcode, body, eth, looking, status, displayname;
    Value photo1, photo2, photo3, photo4, photo5, photo1date;
};

/// A listing of members.
struct UserDirectory {
    /// Skips every entry that is no usable record.
    static UserDirectory fromJson(const QJsonObject& reply);

    /// The first member with a username or an objectId, hidden or not. Valid until the list changes.
    const UserRecord* withUsername(const Value& username) const;
    const UserRecord* withObjectId(const Value& objectId) const;

    QList<UserRecord> everyone() const { return results + hiddenBySearch; }

    QList<UserRecord> results;
    /// The search takes members off the grid, but not out of favourites, mail and invitations.
    QList<UserRecord> hiddenBySearch;
};

/// The usernames in the JSON text of a name list. An absent list is empty; one that is no array gives
/// nothing.
std::optional<QStringList> decodeNames(const Value& list);
bool holdsOnlyNames(const Value& list);
QString encodeNames(const QStringList& names);

} // namespace core
