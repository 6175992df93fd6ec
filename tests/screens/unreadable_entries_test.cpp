#include "tests/support/app_test.h"

using namespace testing;
using namespace tests;

namespace {

/// Its parameter is how deeply a stranger has nested a value: just within what Qt reads in a listing, or not.
struct DeepEntry : AppTest, WithParamInterface<int> {
    QJsonArray nested() const
    {
        QJsonArray value;
        for (int depth = 1; depth < GetParam(); ++depth)
            value = QJsonArray{QJsonValue(value)};
        return value;
    }

    /// Lists records after a stranger's, which the backend itself would refuse.
    void list(const QString& path, const QList<QJsonObject>& records)
    {
        QJsonArray results{QJsonObject{{"objectId", "stranger"}, {"extra", nested()}}};
        std::ranges::copy(records, std::back_inserter(results));
        services.every("GET", path).answer(platform::encodeJson({{"results", results}}));
    }
};

TEST_P(DeepEntry, CostsNoOtherMemberMessageOrNotice)
{
    addMember("ann");
    addMember("bob");
    addMail("bob", "ann", "Hello");
    list("/1/users", {record("ann"), record("bob")});
    list("/1/classes/", services.objects(idOf("ann")));

    auto ann = launch();
    EXPECT_TRUE(ann.sees("Bob"));
    ann.logIn("ann");
    EXPECT_TRUE(ann.sees("Bob"));

    ann.tap("images/Home_Inbox.png");
    EXPECT_TRUE(ann.sees("Hello"));

    services.publish("my_channel", nested());
    publishNotice("INVITE:ann@gym.test:bob@gym.test");
    EXPECT_TRUE(ann.sees("Bob invited you to workout."));
}

INSTANTIATE_TEST_SUITE_P(Listings, DeepEntry, Values(1021, 1022));

} // namespace
