#include "DbFixture.h"

#include "db/Error.h"
#include "db/Query.h"

TEST_F(DbTest, OpensAndReadsTypedFields)
{
    db::Query q(conn);
    q.sql() << "SELECT 1 AS n, 2.5::numeric AS f, 'Conferência' AS s, DATE '2024-02-29' AS d,"
            << "       TIMESTAMP '2024-02-29 13:14:15' AS ts, true AS b, NULL::text AS z";
    q.open();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("F").asFloat(), 2.5);
    EXPECT_EQ(q.fieldByName("s").asString(), QStringLiteral("Conferência"));
    EXPECT_EQ(q.fieldByName("D").asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName("TS").asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15)));
    EXPECT_TRUE(q.fieldByName("B").asBoolean());
    EXPECT_TRUE(q.fieldByName("Z").isNull());
    EXPECT_THROW(q.fieldByName("NADA"), db::Error);
}
