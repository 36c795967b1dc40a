#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace labels {

// Print jobs through CUPS: the counterpart of the system's print spooler. The "current printer"
// is the process's own choice once a raw print has selected one, else the CUPS default
// destination. CUPS is reached the usual way (CUPS_SERVER, client.conf).
class Spooler {
public:
    enum class Etapa { Nenhuma, Abrir, AdicionarTrabalho, Transferir, Escalonar };
    struct Resultado {
        Etapa falhou = Etapa::Nenhuma;
        int codigo = 0; // the CUPS (IPP) status code of the failing step
        bool ok() const { return falhou == Etapa::Nenhuma; }
    };

    static constexpr const char *formatoRaw = "application/vnd.cups-raw";
    static constexpr const char *formatoTexto = "text/plain";

    // Printer names in the order CUPS lists them.
    static QStringList impressoras();

    // The current printer; empty when there is none.
    static QString impressoraAtual();
    // Makes `nome` the current printer for the rest of the process.
    static void selecionarImpressora(const QString &nome);

    // One job of one document: find the printer (blank = the current one), create the job,
    // transfer the bytes, close the document so that the job is scheduled.
    static Resultado imprimir(const QString &impressora, const QByteArray &dados,
                              const char *formato, const QString &titulo);

    // One job of one document streamed to the queue `fila` of the CUPS server on `servidor` (a
    // host name or address, at the IPP port: ippPort(), which IPP_PORT overrides), as a shared
    // printer "\\servidor\fila" gets it. Each network wait is bounded by `limiteMs`. Every step
    // throws std::runtime_error with CUPS's reason; a job not concluded is cancelled.
    class Remessa {
    public:
        Remessa(const QString &servidor, const QString &fila, const char *formato,
                const QString &titulo, int limiteMs);
        ~Remessa();
        Remessa(const Remessa &) = delete;
        Remessa &operator=(const Remessa &) = delete;

        void escrever(const QByteArray &dados);
        void concluir(); // closes the document, so that the job is scheduled

    private:
        struct Conexao;
        std::unique_ptr<Conexao> m_conexao;
    };
};

} // namespace labels
