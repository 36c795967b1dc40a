// PORT.INI: where a workstation's label port is read from, and how its line is read.
#include "PortTestSupport.h"
#include "labels/PortIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using labeltest::Ajuste;
using labeltest::PastaAtual;

namespace {

void grava(const QString &caminho, const QByteArray &conteudo)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(caminho).path()));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(conteudo);
}

} // namespace

TEST(PortIni, FirstLineFromItsEighthCharacterTrimmed)
{
    const struct {
        QByteArray conteudo;
        QString porta;
    } casos[] = {
        {"PORTA= LPT2\nCOM1\n", "LPT2"},
        {"1234567  LPT2  \n", "LPT2"},
        {"PORTA= COM3\r\nLPT1\r\n", "COM3"},
        {"\xEF\xBB\xBFPORTA= COM4\n", "COM4"},
        {"PORTA= \\\\srv\\Zebra", "\\\\srv\\Zebra"},
        {"PORTA= São João\n", "São João"},
        {"1234567\n", ""},
        {"abc", ""},
        {"", ""},
        {"\nPORTA= LPT2\n", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(labels::portFromIni(c.conteudo), c.porta) << c.conteudo.toStdString();
}

// The user's configuration folder first, then the application's folder; a PORT.INI in the
// working folder, which anybody who can write there could have left, is never read.
TEST(PortIni, ReadFromTheConfigurationFolderThenTheApplicationsNeverTheWorkingFolder)
{
    QTemporaryDir config, casa, trabalho;
    ASSERT_TRUE(config.isValid() && casa.isValid() && trabalho.isValid());
    const QString daAplicacao = QCoreApplication::applicationDirPath() + QStringLiteral("/PORT.INI");
    ASSERT_FALSE(QFile::exists(daAplicacao));
    Ajuste home("HOME", casa.path());
    PastaAtual aqui(trabalho.path());
    grava(trabalho.filePath(QStringLiteral("PORT.INI")), "PORTA= COM9\n");

    {
        Ajuste xdg("XDG_CONFIG_HOME", config.path());
        EXPECT_EQ(labels::portIniPath(), QString());
        EXPECT_EQ(labels::readPortIni(), QString());

        grava(config.filePath(QStringLiteral("conferencia/PORT.INI")), "PORTA= LPT2\n");
        EXPECT_EQ(labels::portIniPath(), config.filePath(QStringLiteral("conferencia/PORT.INI")));
        EXPECT_EQ(labels::readPortIni(), QStringLiteral("LPT2"));
    }
    // Unset or relative: the home folder's .config.
    for (const QString &xdgValor : {QString(), QStringLiteral("relativa")}) {
        Ajuste xdg("XDG_CONFIG_HOME", xdgValor);
        EXPECT_EQ(labels::readPortIni(), QString()) << xdgValor.toStdString();
    }
    grava(casa.filePath(QStringLiteral(".config/conferencia/PORT.INI")), "PORTA= COM5\n");
    {
        Ajuste xdg("XDG_CONFIG_HOME", QStringLiteral("relativa"));
        EXPECT_EQ(labels::readPortIni(), QStringLiteral("COM5"));
    }

    // With none in the configuration folder, the one beside the program.
    Ajuste xdg("XDG_CONFIG_HOME", config.path());
    QFile::remove(config.filePath(QStringLiteral("conferencia/PORT.INI")));
    grava(daAplicacao, "PORTA= LPT3\n");
    const QString lido = labels::readPortIni();
    QFile::remove(daAplicacao);
    EXPECT_EQ(lido, QStringLiteral("LPT3"));
}
