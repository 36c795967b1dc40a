// The Spanish and English translations against the sources: lupdate (Qt's own scanner) finds
// every text the module shows, and each must have a finished translation in translations/*.ts.
#include "data/LangDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

struct Mensagem {
    QString contexto;
    QString origem;
    QString traducao;
    bool pendente = false; // unfinished, vanished or empty
};

std::vector<Mensagem> ler(const QString &arquivo)
{
    std::vector<Mensagem> r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    QXmlStreamReader xml(&f);
    QString contexto;
    Mensagem m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name")
            contexto = xml.readElementText();
        else if (xml.name() == u"message")
            m = Mensagem{contexto, {}, {}, false};
        else if (xml.name() == u"source")
            m.origem = xml.readElementText();
        else if (xml.name() == u"translation") {
            const auto tipo = xml.attributes().value(QStringLiteral("type"));
            m.pendente = tipo == u"unfinished" || tipo == u"vanished" || tipo == u"obsolete";
            m.traducao = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (m.traducao.trimmed().isEmpty())
                m.pendente = true;
            r.push_back(m);
        }
    }
    EXPECT_FALSE(xml.hasError()) << arquivo.toStdString() << ": " << xml.errorString().toStdString();
    return r;
}

class Traducoes : public ::testing::TestWithParam<const char *> {};

// The committed file merged with what the sources say today: a text added to the code and not
// translated, or translated and left unfinished, is reported by its context and source.
TEST_P(Traducoes, EveryTextOfTheSourcesHasAFinishedTranslation)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString nome = QStringLiteral("conferencia_%1.ts").arg(QLatin1String(GetParam()));
    const QString copia = tmp.filePath(nome);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CONFERENCIA_TRANSLATIONS "/") + nome, copia));
    QProcess lupdate;
    lupdate.start(QStringLiteral(LUPDATE_EXECUTABLE),
                  {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-silent"), QStringLiteral(CONFERENCIA_SOURCES),
                   QStringLiteral("-ts"), copia});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    const std::vector<Mensagem> mensagens = ler(copia);
    QStringList faltam;
    for (const Mensagem &m : mensagens)
        if (m.pendente)
            faltam << m.contexto + QStringLiteral(": ") + m.origem;
    EXPECT_TRUE(faltam.isEmpty()) << faltam.size() << " text(s) without a finished translation:\n"
                                  << faltam.join(u'\n').toStdString();
    // Nothing the sources no longer say stays behind in the committed file.
    EXPECT_EQ(ler(QStringLiteral(CONFERENCIA_TRANSLATIONS "/") + nome).size(), mensagens.size());
}

// Words the glossary rules out (translations/README.md, "Glossary"): a message whose source has
// a word of `termo` must not translate it by `proibida`, unless the source also has a word of
// `salvo`, whose own translation that is (English "check in" is liberar's, not conferir's).
struct PalavraProibida {
    const char *idioma;
    const char *termo;    // words of the Portuguese source, whole and case-insensitive
    const char *proibida; // words of the translation
    const char *salvo;    // words of the source that sanction `proibida`; empty for none
};

const PalavraProibida kProibidas[] = {
    {"es", "libera\\w*", "libera(r|ci[oó]n|ciones|dos?|das?)", ""},
    {"es", "confer\\w*", "conferencias?", ""},
    {"en", "libera\\w*", "releas(e|ed|es|ing)", ""},
    {"en", "confer\\w*", "check(ed|ing)?[ -]?ins?|checked", "libera\\w*"},
};

// A text as a user reads it: accelerators gone ("&&" is a plain "&").
QString semAtalho(QString texto)
{
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    texto.replace(u'\x01', u'&');
    return texto;
}

QRegularExpression palavras(const char *padrao)
{
    return QRegularExpression(QStringLiteral("(?<!\\w)(%1)(?!\\w)").arg(QString::fromUtf8(padrao)),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
}

// The committed file names each process in the glossary's words: every message that says
// "liberação" or "conferência" in Portuguese is reported with the word it was translated by.
TEST_P(Traducoes, TheGlossarysTermsAreNotTranslatedByWordsItRulesOut)
{
    const QString idioma = QLatin1String(GetParam());
    const std::vector<Mensagem> mensagens =
        ler(QStringLiteral(CONFERENCIA_TRANSLATIONS "/conferencia_%1.ts").arg(idioma));
    ASSERT_GT(mensagens.size(), 100u) << "the translations file was read";
    QStringList erradas;
    for (const PalavraProibida &regra : kProibidas) {
        if (idioma != QLatin1String(regra.idioma))
            continue;
        const QRegularExpression termo = palavras(regra.termo);
        const QRegularExpression proibida = palavras(regra.proibida);
        const QString salvo = QString::fromUtf8(regra.salvo);
        for (const Mensagem &m : mensagens) {
            const QString origem = semAtalho(m.origem);
            if (!termo.match(origem).hasMatch())
                continue;
            if (!salvo.isEmpty() && palavras(regra.salvo).match(origem).hasMatch())
                continue;
            const QRegularExpressionMatch achada = proibida.match(semAtalho(m.traducao));
            if (achada.hasMatch())
                erradas << QStringLiteral("%1: %2 -> %3 (\"%4\")")
                               .arg(m.contexto, m.origem, m.traducao, achada.captured(1));
        }
    }
    EXPECT_TRUE(erradas.isEmpty()) << erradas.size() << " message(s) with a word the glossary rules out:\n"
                                   << erradas.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Idiomas, Traducoes, ::testing::Values("es", "en"));

// The dispatcher installs the language the host chose and takes it back for Portuguese.
TEST(LangDispatcher, InstallsTheChosenTranslation)
{
    LangDispatcher d;
    for (const int idioma : {2, 3, 1, 3}) {
        d.setActiveLanguage(idioma);
        EXPECT_EQ(d.activeLanguage(), idioma);
        EXPECT_EQ(LangDispatcher::installedLanguage(), idioma);
    }
    d.setActiveLanguage(9); // not a language: nothing changes
    EXPECT_EQ(LangDispatcher::installedLanguage(), 3);
    d.setActiveLanguage(1);
    EXPECT_EQ(LangDispatcher::installedLanguage(), 1);
}

} // namespace
