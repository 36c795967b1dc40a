// The entry point through the loader, as the host calls it. Modal windows that the module shows
// are answered by a timer on this side, which records what it saw.
#include "ModuleLoader.h"

#include <QApplication>
#include <QMessageBox>
#include <QTime>
#include <QThread>
#include <QTimer>
#include <QWidget>

using namespace hosttest;

namespace {

using ExFn = void (*)(void *, bool);

struct Visto {
    QStringList janelas; // object names of the modal windows closed, or "aviso:<text>"
};

// Closes every modal window the module shows, as a user would, until stopped.
class Fechador {
public:
    explicit Fechador(Visto &visto)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [&visto] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                visto.janelas << "aviso:" + box->text();
                box->accept();
            } else {
                visto.janelas << w->objectName() +
                                     (w->isMaximized() || (w->windowState() & Qt::WindowMaximized)
                                          ? ":maximizada"
                                          : "");
                w->close();
            }
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

int telasAbertas()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_ConferenciaFisicaRedespacho")
            ++n;
    return n;
}

class EntryPoint : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.exec("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) "
                  "VALUES (1, 'Matriz') ON CONFLICT DO NOTHING");
        host.exec("SELECT norax.pkg_norax_set_empresa(1)");
        exportado<DBSyncFn>("DBSync")(nullptr, host.handle(), nullptr);
    }
    void TearDown() override { exportado<LibExitFn>("LibExit")(); }

    // Moves the server's clock so that this computer is `segundos` ahead of it, starting early in
    // a second so that both clocks are read within the same one.
    void adiantaLocal(int segundos)
    {
        while (QTime::currentTime().msec() > 300)
            QThread::msleep(10);
        host.exec(QStringLiteral("SET norax.clock_offset = '%1 seconds'")
                      .arg(-segundos)
                      .toUtf8()
                      .constData());
    }

    void abre(bool modal) { exportado<ExFn>("Ex_F_ConferenciaFisicaRedespacho")(nullptr, modal); }

    HostConnection host;
};

const QString kAviso =
    QStringLiteral("aviso:Data/hora do servidor é muito diferente do computador local.");

} // namespace

TEST_F(EntryPoint, ModalOpensWithinThreeHoursEitherWay)
{
    for (int segundos : {0, 3 * 3600, -3 * 3600}) {
        Visto visto;
        Fechador fechador(visto);
        adiantaLocal(segundos);
        abre(true);
        EXPECT_EQ(visto.janelas, QStringList{"F_ConferenciaFisicaRedespacho:maximizada"})
            << segundos;
        EXPECT_EQ(telasAbertas(), 0) << "the modal screen is destroyed before the call returns";
    }
}

TEST_F(EntryPoint, ModalRefusedBeyondThreeHoursLeavesNoScreen)
{
    for (int segundos : {3 * 3600 + 1, -(3 * 3600 + 1), 5 * 3600}) {
        Visto visto;
        Fechador fechador(visto);
        adiantaLocal(segundos);
        abre(true);
        EXPECT_EQ(visto.janelas, QStringList{kAviso}) << segundos;
        EXPECT_EQ(telasAbertas(), 0);
    }
}

TEST_F(EntryPoint, NonModalIgnoresTheClockAndLivesUntilLibExit)
{
    adiantaLocal(5 * 3600);
    Visto visto;
    Fechador fechador(visto);
    abre(false);
    abre(false); // every call makes a new instance
    QApplication::processEvents();
    EXPECT_TRUE(visto.janelas.isEmpty());
    EXPECT_EQ(telasAbertas(), 2);
    exportado<LibExitFn>("LibExit")();
    EXPECT_EQ(telasAbertas(), 0);
}

TEST(EntryPointErrors, ErrorsBeforeTheScreenShowsReachTheHost)
{
    HostConnection host;
    exportado<DBSyncFn>("DBSync")(nullptr, host.handle(), nullptr);
    host.exec("ALTER TABLE norax_mat.ordem_compra RENAME TO ordem_compra_fora");
    EXPECT_ANY_THROW(exportado<ExFn>("Ex_F_ConferenciaFisicaRedespacho")(nullptr, true));
    EXPECT_EQ(telasAbertas(), 0);
    host.exec("ALTER TABLE norax_mat.ordem_compra_fora RENAME TO ordem_compra");
    exportado<LibExitFn>("LibExit")();
}

TEST_F(EntryPoint, HostSessionSettingsSurviveTheExportsAndAnOpenScreen)
{
    host.exec("SET client_encoding = 'LATIN1'");
    host.exec("SET DateStyle = 'SQL, DMY'");
    exportado<DBSyncFn>("DBSync")(nullptr, host.handle(), nullptr);
    const auto configuracao = [this] {
        return host.scalar("SHOW client_encoding") + " / " + host.scalar("SHOW DateStyle");
    };
    EXPECT_EQ(configuracao(), "LATIN1 / SQL, DMY");

    abre(false); // stays open and reads its lists on the host's session
    QApplication::processEvents();
    EXPECT_EQ(telasAbertas(), 1);
    EXPECT_EQ(configuracao(), "LATIN1 / SQL, DMY");

    Visto visto;
    Fechador fechador(visto);
    abre(true);
    EXPECT_EQ(visto.janelas, QStringList{"F_ConferenciaFisicaRedespacho:maximizada"});
    EXPECT_EQ(configuracao(), "LATIN1 / SQL, DMY");
    EXPECT_EQ(host.scalar("SELECT DATE '2024-03-05'"), "05/03/2024");
}
