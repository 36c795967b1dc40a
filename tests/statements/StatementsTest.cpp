// Each statement of the catalogue, prepared and described by the server as the module would send
// it: a typo on a path no other test takes fails here, naming the statement.
#include "Catalogue.h"

#include "db/Connection.h"
#include "db/Param.h"
#include "db/SqlScanner.h"
#include "db/StoredProc.h"
#include "db/ValueText.h"

#include "TestDatabase.h"

#include <QHash>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <ostream>

namespace db {

// A failing case names its statement, not its bytes.
void PrintTo(const Statement &statement, std::ostream *out)
{
    *out << statement.name().toStdString();
}

} // namespace db

namespace {

using PgConnection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>; // owns the result
using Kind = db::Statement::Kind;

// The OID the database layer sends a parameter of this type with (0: untyped, as strings go).
unsigned int oidOf(db::FieldType type)
{
    db::Param p;
    p.setNull(type);
    return p.wireType();
}

class Preparation {
public:
    Preparation() : m_connection(PQconnectdb(testsupport::conninfo().toUtf8().constData()), &PQfinish)
    {
        if (PQstatus(m_connection.get()) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(m_connection.get()));
    }

    // Prepares and describes `text` ("$n" parameters); the server's message, empty when it took
    // the statement. `fields` gets the result's columns as a query names and types them.
    QString prepare(const QString &text, const std::vector<unsigned int> &types,
                    QHash<QString, db::FieldType> *fields = nullptr)
    {
        PgResult r(PQprepare(m_connection.get(), "", text.toUtf8().constData(), int(types.size()),
                             types.data()),
                   &PQclear);
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            return QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed();
        PgResult d(PQdescribePrepared(m_connection.get(), ""), &PQclear);
        if (PQresultStatus(d.get()) != PGRES_COMMAND_OK)
            return QString::fromUtf8(PQresultErrorMessage(d.get())).trimmed();
        if (fields) {
            for (int i = 0; i < PQnfields(d.get()); ++i)
                fields->insert(QString::fromUtf8(PQfname(d.get(), i)).toUpper(),
                               db::valuetext::typeOfOid(PQftype(d.get(), i)));
        }
        return {};
    }

private:
    PgConnection m_connection;
};

db::FieldType typeOf(const db::Statement &statement, const QString &name)
{
    for (const auto &[param, type] : statement.paramTypes()) {
        if (param.compare(name, Qt::CaseInsensitive) == 0)
            return type;
    }
    return db::FieldType::Unknown;
}

// The parameters' OIDs in the order of the scanned text, from the types the statement gives.
std::vector<unsigned int> typesOf(const db::Statement &statement, const QStringList &names)
{
    std::vector<unsigned int> types;
    for (const QString &name : names)
        types.push_back(oidOf(typeOf(statement, name)));
    return types;
}

const db::Statement *datasetSelectOf(const db::Statement &statement)
{
    static const db::Statements all = catalogue::all();
    for (const db::Statement &other : all) {
        if (other.kind() == Kind::Query && other.name() == statement.datasetSelect())
            return &other;
    }
    return nullptr;
}

class Statements : public ::testing::TestWithParam<db::Statement> {};

TEST_P(Statements, ServerPreparesItAsTheModuleSendsIt)
{
    const db::Statement &statement = GetParam();
    Preparation server;
    QString text;
    std::vector<unsigned int> types;
    switch (statement.kind()) {
    case Kind::Procedure: {
        db::Connection connection;
        connection.open(testsupport::conninfo());
        db::StoredProc sp(connection, statement);
        try {
            text = sp.callText();
        } catch (const std::exception &e) {
            FAIL() << statement.name().toStdString() << ": " << e.what();
        }
        types.assign(size_t(text.count(QStringLiteral("$"))), 0u);
        break;
    }
    case Kind::Libpq:
        text = statement.text();
        break;
    case Kind::Sequence:
        // The name as the server resolves it when RotinasBanco's nextval binds it.
        text = QStringLiteral("SELECT nextval(CAST('%1' AS regclass))").arg(statement.text());
        break;
    case Kind::Query: {
        const auto scanned = db::sqlscanner::scan(statement.text());
        text = scanned.text;
        if (statement.datasetSelect().isEmpty()) {
            types = typesOf(statement, scanned.names);
            break;
        }
        // A cached-update statement: ":X" and ":OLD_X" take the type of the dataset's field X.
        const db::Statement *select = datasetSelectOf(statement);
        ASSERT_NE(select, nullptr) << statement.name().toStdString()
                                   << ": the dataset's select is not in the catalogue";
        const auto scannedSelect = db::sqlscanner::scan(select->text());
        QHash<QString, db::FieldType> fields;
        const QString error = server.prepare(scannedSelect.text, typesOf(*select, scannedSelect.names), &fields);
        ASSERT_TRUE(error.isEmpty()) << select->name().toStdString() << ": " << error.toStdString();
        for (const QString &name : scanned.names) {
            QString field = name.toUpper();
            if (!fields.contains(field) && field.startsWith(QLatin1String("OLD_")))
                field = field.mid(4);
            ASSERT_TRUE(fields.contains(field))
                << statement.name().toStdString() << ": parameter :" << name.toStdString()
                << " names no field of the dataset";
            const db::FieldType type = fields.value(field);
            types.push_back(oidOf(type == db::FieldType::Memo ? db::FieldType::String : type));
        }
        break;
    }
    }
    const QString error = server.prepare(text, types);
    EXPECT_TRUE(error.isEmpty()) << statement.name().toStdString() << ": " << error.toStdString()
                                 << "\n" << text.toStdString();
}

std::string caseName(const ::testing::TestParamInfo<db::Statement> &info)
{
    std::string name;
    for (const QChar c : info.param.name())
        name += c.isLetterOrNumber() && c.unicode() < 128 ? char(c.unicode()) : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Statements, ::testing::ValuesIn(catalogue::all()), caseName);

TEST(Catalogue, NamesAreUniqueAndTextsPresent)
{
    QHash<QString, int> seen;
    for (const db::Statement &s : catalogue::all()) {
        EXPECT_FALSE(s.text().trimmed().isEmpty()) << s.name().toStdString();
        EXPECT_EQ(seen[s.name()]++, 0) << "repeated name " << s.name().toStdString();
    }
}

} // namespace
