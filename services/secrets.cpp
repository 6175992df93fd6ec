/*
 * Makes random keys and ids, and hashes passwords into texts of the form rounds:salt:hash. Such a
 * text carries all that is needed to repeat the hashing, so matchesHash() hashes the offered
 * password the same way through hashAs() and compares the texts.
 */
#include "services/secrets.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace services {

namespace {

QString randomText(std::string_view characters, int length)
{
    QString text;
    while (text.size() < length)
        text += characters[QRandomGenerator::system()->bounded(static_cast<int>(characters.size()))];
    return text;
}

// The salt goes in as text and must hold no colon, since hashAs() splits at colons.
QString hashWithSalt(const QString& password, int rounds, const QString& salt)
{
    constexpr int hashSize = 32;
    const QByteArray hash = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                               salt.toUtf8(), rounds, hashSize);
    return QStringList{QString::number(rounds), salt, hash.toHex()}.join(':');
}

} // namespace

QString randomKey()
{
    return randomText("0123456789abcdef", 32);
}

QString randomObjectId()
{
    constexpr std::string_view characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The digits come first, so the part from 'A' on holds just the letters.
    return randomText(characters.substr(characters.find('A')), 1) + randomText(characters, 9);
}

QString hashPassword(const QString& password, int rounds)
{
    return hashWithSalt(password, rounds, randomKey());
}

QString hashAs(const QString& password, const QString& earlier)
{
    const QStringList parts = earlier.split(':');
    return parts.size() == 3 ? hashWithSalt(password, parts[0].toInt(), parts[1]) : QString();
}

bool matchesHash(const QString& password, const QString& hash)
{
    const QString again = hashAs(password, hash);
    // An empty hash makes hashAs() return an empty text too, which would equal it for every
    // password without the first test.
    return !again.isEmpty() && again == hash;
}

} // namespace services
