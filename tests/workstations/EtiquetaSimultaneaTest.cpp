// Label jobs of two workstations on one printer port at the same time: every label reaches the
// port whole, its bytes one after another, never mixed with a label of the other workstation.
#include "Workstations.h"
#include "PrinterCapture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Etiquetas = 3; // labels each workstation prints

// A label of the layout below: large enough that no port takes it in one go, so that a label
// of the other workstation would land in its middle if the port were not held; the two
// materials' labels differ in length, so that neither ends inside the other.
QByteArray etiqueta(int material)
{
    const QByteArray codigo = QByteArray::number(material);
    return "(2)" + codigo + "(Q)1|" + codigo.repeated(40000 + material % 2 * 10000) + "|\r\n";
}

// The labels of a port's bytes, in order: each must be one whole label of either material.
// Returns how many of each, or an empty list at the first byte that starts no whole label.
QList<int> etiquetasLidas(const QByteArray &dados, int a, int b)
{
    QList<int> n{0, 0};
    const QByteArray ea = etiqueta(a), eb = etiqueta(b);
    for (qsizetype i = 0; i < dados.size();) {
        if (dados.mid(i, ea.size()) == ea) {
            ++n[0];
            i += ea.size();
        } else if (dados.mid(i, eb.size()) == eb) {
            ++n[1];
            i += eb.size();
        } else {
            ADD_FAILURE() << "at byte " << i << " no whole label starts: "
                          << dados.mid(i, 60).toStdString();
            return {};
        }
    }
    return n;
}

// A named pipe read by the test: the port holds its labels until the test reads them.
class Fifo {
public:
    explicit Fifo(const QString &caminho) : m_caminho(caminho)
    {
        if (::mkfifo(caminho.toLocal8Bit().constData(), 0600) == 0)
            m_fd = ::open(caminho.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~Fifo()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fifo(const Fifo &) = delete;
    Fifo &operator=(const Fifo &) = delete;
    bool aberta() const { return m_fd >= 0; }
    QByteArray read(int ms)
    {
        QByteArray tudo;
        pollfd p{m_fd, POLLIN, 0};
        while (::poll(&p, 1, tudo.isEmpty() ? ms : 100) > 0 && (p.revents & POLLIN)) {
            char buffer[65536];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            tudo.append(buffer, n);
        }
        return tudo;
    }

private:
    QString m_caminho;
    int m_fd = -1;
};

class EtiquetasSimultaneas : public WorkstationsTest {
protected:
    void SetUp() override
    {
        WorkstationsTest::SetUp();
        ASSERT_TRUE(m_pasta.isValid());
        // Order 851, conferred: 3 of each material, both with a simple bar code.
        ordem(851);
        m_conferencia = conferencia(851);
        testsupport::exec(QString("UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = %1"
                                  " WHERE id_conferencia_fisica_oc = %2;"
                                  "UPDATE norax_mat.conferencia_fisica_oc SET situacao = 'F'"
                                  " WHERE id_conferencia_fisica_oc = %2;"
                                  "DELETE FROM norax_mat.material_saida_codbarras;"
                                  "INSERT INTO norax_mat.material_saida_codbarras VALUES (9001, 7, 0), (9002, 7, 0);"
                                  "DELETE FROM norax_mat.parametro_materiais;"
                                  "DELETE FROM norax_ven.layout_exp CASCADE;")
                              .arg(Etiquetas)
                              .arg(m_conferencia));
        liberacao(851, m_conferencia, 1);
        testsupport::exec(QStringLiteral(
            "INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo, id_idioma) VALUES (900,"
            " 'Material', 'SELECT concat(''(2)'', CAST(:codigo_produto AS text), ''(Q)'', CAST(:QUANTIDADE AS text),"
            " ''|'', repeat(CAST(:codigo_produto AS text), 40000 + CAST(:codigo_produto AS integer) % 2 * 10000),"
            " ''|'') AS codigo_barras', 1, 1);"
            "INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)"
            " VALUES (1, 900, 1, 0);"
            "INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)"
            " VALUES (1, 1, 'V', NULL, 30, 'CODIGO_BARRAS');"
            "INSERT INTO norax_mat.parametro_materiais (codigo_empresa, id_layout_etq_material) VALUES (7, 900)"));
        m_ambiente.insert(QStringLiteral("CONFERENCIA_PAUSA_ETIQUETA_MS"), QStringLiteral("0"));
    }

    // Both workstations ready to print their material's labels on `porta`.
    void preparaImpressao(Workstation &e, const QString &porta, int material)
    {
        e.passos({"abre", "busca", "seleciona 851", "clica B_ImprimirEtiqueta", "digita cbPorta " + porta,
                  QStringLiteral("clica-celula grdRecepcaoFisicaMaterial CODIGO_MATERIAL=%1 IMPRIMIR").arg(material)});
        ASSERT_EQ(e.janela, QStringLiteral("F_ConferenciaFisicaRedespachoImprimeEtiqueta"));
    }

    static void imprime(Workstation &e)
    {
        e.passo(QStringLiteral("clica B_Imprimir"));
        EXPECT_EQ(e.ultimas, (QStringList{"Deseja enviar os dados para impressora?", "Impressão enviada!"}));
    }

    QTemporaryDir m_pasta;
    QProcessEnvironment m_ambiente = QProcessEnvironment::systemEnvironment();
    int m_conferencia = 0;
};

} // namespace

TEST_F(EtiquetasSimultaneas, APortThatHoldsItsLabelsGetsEachLabelWhole)
{
    const struct {
        const char *nome;
        bool serial; // a pseudo-terminal as COM7, else a named pipe as a file port
    } casos[] = {{"device (COM7)", true}, {"file (a named pipe)", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<labeltest::Pty> pty;
        std::unique_ptr<Fifo> fifo;
        QString porta;
        if (c.serial) {
            pty = std::make_unique<labeltest::Pty>();
            m_ambiente.insert(QStringLiteral("CONFERENCIA_PORTA_COM7"), pty->slavePath());
            porta = QStringLiteral("COM7");
        } else {
            porta = m_pasta.filePath(QStringLiteral("porta.fifo"));
            fifo = std::make_unique<Fifo>(porta);
            ASSERT_TRUE(fifo->aberta());
        }
        const auto le = [&](int ms) { return pty ? pty->read(ms) : fifo->read(ms); };

        QByteArray recebido;
        {
            Workstation a(QStringLiteral("A"), m_ambiente), b(QStringLiteral("B"), m_ambiente);
            preparaImpressao(a, porta, 9001);
            preparaImpressao(b, porta, 9002);
            // Nothing is read until both workstations have the port open: the first one's label
            // stops in its middle, as the port takes no more, while the other's label comes.
            imprime(a);
            imprime(b);
            const QString caminho = pty ? pty->slavePath() : porta;
            const QDeadlineTimer ambas(60000);
            while (!(a.temAberto(caminho) && b.temAberto(caminho)) && !ambas.hasExpired())
                QThread::msleep(10);
            ASSERT_TRUE(a.temAberto(caminho) && b.temAberto(caminho)) << "the labels never met at the port";
            const qsizetype esperado = Etiquetas * (etiqueta(9001).size() + etiqueta(9002).size());
            const QDeadlineTimer prazo(120000);
            while (recebido.size() < esperado && !prazo.hasExpired())
                recebido += le(1000);
            for (Workstation *e : {&a, &b})
                e->passo(QStringLiteral("clica B_Sair"));
            EXPECT_TRUE(a.mensagens.size() == 2 && b.mensagens.size() == 2)
                << a.mensagens.join(" | ").toStdString() << " / " << b.mensagens.join(" | ").toStdString();
        }
        recebido += le(300);
        EXPECT_EQ(etiquetasLidas(recebido, 9001, 9002), (QList<int>{Etiquetas, Etiquetas}));
        m_ambiente.remove(QStringLiteral("CONFERENCIA_PORTA_COM7"));
    }
}

// A file as the port is rewritten by every label: whatever the order, it ends holding one whole
// label.
TEST_F(EtiquetasSimultaneas, AFilePortEndsWithOneWholeLabel)
{
    const QString porta = m_pasta.filePath(QStringLiteral("porta.prn"));
    {
        Workstation a(QStringLiteral("A"), m_ambiente), b(QStringLiteral("B"), m_ambiente);
        preparaImpressao(a, porta, 9001);
        preparaImpressao(b, porta, 9002);
        imprime(a);
        imprime(b);
        for (Workstation *e : {&a, &b})
            e->passo(QStringLiteral("clica B_Sair"));
    } // leaving, each workstation waits for its label jobs
    QFile f(porta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_TRUE(conteudo == etiqueta(9001) || conteudo == etiqueta(9002))
        << conteudo.size() << " bytes: " << conteudo.left(60).toStdString();
}
