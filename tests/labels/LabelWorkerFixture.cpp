/*
 * Gives label workers a database, a message route and a print folder through process-wide
 * settings. SetUp puts these in place before a test can start a job. TearDown waits for the jobs
 * first, because a running one still uses the data module and the folder, and only then closes the
 * connection and clears the global pointer.
 */
#include "LabelWorkerFixture.h"

#include "TestDatabase.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "ui/framework/Dialogs.h"

#include <QCoreApplication>

void LabelWorkerFixture::SetUp()
{
    LabelJobFixture::SetUp();
    ASSERT_TRUE(m_tmp.isValid());
    m_antigo = qgetenv("TMPDIR");
    m_runtimeAntigo = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", m_tmp.path().toLocal8Bit()); // print files of the test's own
    DataModule_Library = &dm;
    dm.Database1.open(testsupport::conninfo());
    dm.SetEmpresa(1);
    LabelJob::definirExibidorPadrao(qApp, [](const QString &t, int n, bool s) {
        ui::dialogs().standardMessage(t, n, s);
    });
    TGeraEtiquetaTesteira::definirPausaConfirmacao(0);
}

void LabelWorkerFixture::TearDown()
{
    EXPECT_TRUE(aguardaTrabalhosEtiqueta(60000));
    TGeraEtiquetaTesteira::definirPausaConfirmacao(800);
    LabelJob::definirExibidorPadrao(nullptr, {});
    qputenv("TMPDIR", m_antigo);
    qputenv("XDG_RUNTIME_DIR", m_runtimeAntigo);
    dm.Database1.close();
    DataModule_Library = nullptr;
    LabelJobFixture::TearDown();
}
