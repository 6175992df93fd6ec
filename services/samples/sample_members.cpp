/*
 * Fills an empty directory with made-up members, each made from one number. addSampleMembers()
 * counts seeds up from 0. For each, sampleProfile() takes the look that the seed gives and throws
 * dice of its own for the other fields, while the portrait is drawn from the same seed, so that
 * the text agrees with the face. Records and photos are added within one transaction.
 */
#include "services/samples/sample_members.h"

#include "services/local_services.h"
#include "services/samples/dice.h"
#include "services/samples/look.h"
#include "services/samples/portrait.h"

#include <QDateTime>

namespace services {

namespace {

constexpr QSize photoSize(900, 1200);

// Each list holds 60 names, so seeds of the same sex that lie 60 apart share one. Seed 10 gives 70
// % 60 = 10, which is Keira or Kai. A list whose length is a multiple of 7 would leave names out.
QString nameFor(quint32 seed, bool isWoman)
{
    static const QStringList women =
        QString(
            "Amara Bea Carmen Dana Elif Freya Grace Hana Imogen Jade Keira Leila Maya Nadia Olivia Priya "
            "Quinn "
            "Rosa Sofia Tess Uma Vera Willa Ximena Yuki Zoe Alice Bianca Chloe Dina Esme Farah Gemma Holly "
            "Ines "
            "June Kiri Lucy Mei Nina Opal Paula Ruby Sana Talia Una Vivian Wren Yara Zara Aisha Billie Cora "
            "Daisy Eva Fern Gia Hazel Isla Joy")
            .split(' ');
    static const QStringList men = QString("Aaron Ben Carlos Dev Ethan Felix Gabe Hugo Idris Jonah Kai Liam "
                                           "Marco Nate Omar Pavel Quentin Rafael "
                                           "Sam Theo Umar Victor Will Xavier Yusuf Zac Andre Bruno Callum "
                                           "Diego Eli Finn George Hamish Ivan Jamal "
                                           "Kenji Leo Malik Noah Oscar Pete Ravi Seb Tariq Ugo Vince Wes "
                                           "Yann Zane Arlo Blake Cole Darius Emil "
                                           "Frank Gus Harvey Isaac Joel")
                                       .split(' ');
    const QStringList& names = isWoman ? women : men;
    // A stride that has no factor in common with the number of names goes through all before any comes again.
    constexpr qsizetype stride = 7;
    return names[seed * stride % names.size()];
}

QString aboutText(Dice& dice)
{
    const QString habit = dice.pick(
        {"Early lifter, in by six most days.", "Training for my first half marathon.",
         "Back at it after a year off.", "New in town and new to this gym.",
         "Squats, deadlifts and a long breakfast.", "Climber who keeps skipping leg day.",
         "Lunch-break circuits, three times a week.", "Yoga on Sundays, kettlebells the rest of the week.",
         "Former swimmer learning to love the barbell.", "Boxing pads and skipping ropes.",
         "Rowing machine regular.", "Chasing my first strict pull-up."});
    const QString wish = dice.pick({"Looking for a reliable spotter.", "I need someone to make me show up.",
                                    "Happy to show a beginner the ropes.", "Evenings suit me best.",
                                    "Coffee afterwards is on me.", "Up for weekend sessions too.",
                                    "Good form over big numbers.", "Bring your own playlist."});
    return habit + ' ' + wish;
}

} // namespace

QJsonObject sampleProfile(quint32 seed)
{
    const Look look = lookOf(seed);
    // Other throws than those that made the look.
    Dice dice(~seed);
    const auto shown = [&](int number) {
        return dice.oneIn(8) ? QString("Do not show") : QString::number(number);
    };

    const QString name = nameFor(seed, look.isWoman);
    const QString address = QString("%1.%2@sample.invalid").arg(name.toLower()).arg(seed);
    const int height = look.isWoman ? dice.between(155, 180) : dice.between(168, 196);
    // Weight is worked out from height, so that the two fit: an index of 22 at 180 cm gives 22 *
    // 180 * 180 / 10'000 = 71 kg, with the fraction dropped.
    const int bodyMassIndex = look.isWoman ? dice.between(20, 25) : dice.between(22, 28);
    // A braced list is evaluated from top to bottom, so these throws follow those for height and
    // body mass in a fixed order. A throw that is added or moved changes the later fields of the
    // same seed.
    return {
        {"username", address},
        {"email", address},
        {"displayname", name},
        {"gender", look.isWoman ? "Female" : "Male"},
        {"meet", dice.pick({"Either", "Either", "Female", "Male"})},
        {"age", shown(look.isGreying ? dice.between(50, 66) : dice.between(19, 44))},
        {"height", shown(height)},
        {"weight", shown(bodyMassIndex * height * height / 10'000)},
        {"postcode", dice.pick({"2000", "2010", "2026", "2042", "2060"})},
        {"about", aboutText(dice)},
    };
}

void addSampleMembers(LocalServices& services, int count)
{
    Store& store = services.store();
    // Any user at all stops this, so a second start adds nobody.
    if (!store.list(Store::userClass, 1).isEmpty())
        return;

    // If one member fails with an exception, none is kept, and the next attempt finds the
    // directory still empty.
    store.transaction([&] {
        for (int seed = 0; seed < count; ++seed) {
            QJsonObject profile = sampleProfile(seed);
            profile["photo1"] = services.backend().addPhoto(portraitJpeg(seed, photoSize));
            profile["photo1date"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
            store.addUser(profile);
        }
    });
}

} // namespace services
