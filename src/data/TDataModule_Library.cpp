/*
 * Keeps the module's one connection usable, whichever way it came to be. DBSync takes over the
 * host's handle; without one, the connector set in the constructor opens a connection when a
 * statement needs it, and Database1AfterConnect prepares it. Both paths meet in m_empresa, which
 * carries the company from one connection to its replacement, and in the connection's Params,
 * which feed conninfoProprio, the default company and the language.
 */
#include "data/TDataModule_Library.h"

#include "data/TDataModule_LibrarySql.h"

#include "data/ErroTraduzido.h"
#include "data/RotinasBanco.h"
#include "data/Settings.h"

#include "db/Error.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Sql = TDataModule_LibrarySql;

TDataModule_Library *DataModule_Library = nullptr;

db::Connection &Data_Base()
{
    if (!DataModule_Library) {
        const char *fonte = QT_TRANSLATE_NOOP("TDataModule_Library",
                                              "O banco de dados do módulo (Data_Base) não está disponível.");
        throw ErroTraduzido(QString::fromUtf8(fonte), QCoreApplication::translate("TDataModule_Library", fonte));
    }
    return DataModule_Library->Database1;
}

TDataModule_Library::TDataModule_Library()
{
    // A user whose order another user is saving is told so instead of waiting without end.
    db::Connection::setLockLimit([] { return settings::milliseconds(settings::LockLimitMs, 5000); });
    // This only installs the connector; nothing is opened until a statement finds the connection
    // missing or broken.
    Database1.setConnector([this](db::Connection &c) {
        // A lost connection is replaced by one with the same parameters.
        const QString perdida = c.lostConninfo();
        // The open comes first because Database1AfterConnect runs queries on this same connection:
        // once it is open, they do not call the connector again.
        c.open(perdida.isEmpty() ? conninfoProprio() : perdida);
        Database1AfterConnect();
    });
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    Database1.close();
}

void TDataModule_Library::DataModuleCreate()
{
    // Beside the host's executable, not beside the library.
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("traducaodevexpress.ini"));
    // Without a readable file the localiser is left as it was, not activated.
    if (!QFileInfo::exists(path) || !cxLocalizer.loadFromFile(path))
        return;
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::DBSync(PGconn *handle)
{
    Database1.closeDatasets();
    Database1.close();
    // An adopted handle stays the host's: close() lets go of it without ending it, which is why
    // the same handle can be adopted again below.
    Database1.adopt(handle);

    // The host's company, which a connection replacing a lost one takes.
    const QVariant empresa = EmpresaAtual(Database1);
    QStringList params;
    {
        db::Query q(Database1);
        q.setSql(Sql::ParametrosSessao());
        q.open();
        // A row named "*BDE*LANGUAGE" with the value 2 becomes "LANGUAGE=2", the form paramValue
        // searches.
        for (; !q.eof(); q.next())
            params << q.fieldByName(QStringLiteral("name")).asString().remove(QStringLiteral("*BDE*")) +
                          u'=' + q.fieldByName(QStringLiteral("c_value")).asString();
    }
    {
        db::Query q(Database1);
        q.setSql(Sql::ApagaParametrosSessao());
        q.execSql();
    }

    Database1.close();
    Database1.params() = params;
    Database1.adopt(handle);
    m_empresa = empresa;

    bool ok = false;
    // A missing or non-numeric LANGUAGE selects language 1.
    const int language = Database1.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    siLangDispatcher_Main.setActiveLanguage(ok ? language : 1);
}

void TDataModule_Library::SetEmpresa(double empresa)
{
    db::Query q(Database1);
    q.setSql(Sql::DefineEmpresa());
    q.paramByName(QStringLiteral("empresa")).setFloat(empresa);
    q.execSql();
    // Set only after the server accepted the company, so a failed call does not change what a
    // later reconnection restores.
    m_empresa = empresa;
}

// The role comes first, so the calls after it run with the role's privileges.
void TDataModule_Library::Database1AfterConnect()
{
    db::Query q(Database1);
    // PostgreSQL's SET ROLE takes no password: membership of the login in the role is the check.
    q.setSql(Sql::DefinePapel());
    q.execSql();
    q.setSql(Sql::DefineNls());
    q.execSql();
    // An invalid m_empresa, as after a host session without a company, leads to the default; a
    // known one skips it.
    bool ok = m_empresa.isValid();
    double empresa = m_empresa.toDouble();
    if (!ok)
        empresa = Database1.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok)
        empresa = 1;
    q.setSql(Sql::DefineEmpresa());
    q.paramByName(QStringLiteral("empresa")).setFloat(empresa);
    q.execSql();
    m_empresa = empresa;
}

namespace {

QString conninfoValue(QString v)
{
    // Backslashes are doubled before quotes are escaped; in the other order the backslash added
    // for a quote would be doubled too. The value a'b becomes 'a\'b'.
    v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

} // namespace

// With neither parameter set the string is empty and libpq uses its defaults.
QString TDataModule_Library::conninfoProprio() const
{
    QStringList parts;
    const QString service = Database1.paramValue(QStringLiteral("SERVER NAME")).trimmed();
    const QString user = Database1.paramValue(QStringLiteral("USER NAME")).trimmed();
    if (!service.isEmpty())
        parts << QStringLiteral("service=") + conninfoValue(service);
    if (!user.isEmpty())
        parts << QStringLiteral("user=") + conninfoValue(user);
    return parts.join(u' ');
}
