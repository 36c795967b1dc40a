#pragma once

#include "labels/TParametrosEtiqueta.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

// The values a label offers to a template layout's data query, in insertion order; names need
// not be unique (the first entry of a name wins). Renders a template layout with them.
class TParametrosEtiquetaList {
public:
    TParametrosEtiquetaList() = default;
    TParametrosEtiquetaList(const TParametrosEtiquetaList &) = delete;
    TParametrosEtiquetaList &operator=(const TParametrosEtiquetaList &) = delete;
    ~TParametrosEtiquetaList() = default; // releases every entry

    // Appends an entry; the list owns it from now on. Returns its position.
    int Add(std::unique_ptr<TParametrosEtiqueta> entrada);
    int Add(const QString &nome, int tipoDados, const QVariant &valor);

    int Count() const { return int(m_itens.size()); }
    PParametrosEtiqueta Get(int posicao) const;
    PParametrosEtiqueta Items(int posicao) const { return Get(posicao); }

    // The first entry whose name equals `nome` when both are upper-cased; null when none.
    PParametrosEtiqueta GetParam(const QString &nome) const;
    PParametrosEtiqueta Params(const QString &nome) const { return GetParam(nome); }

    // Renders the template layout `idLayout` for every row of its data query (or of
    // `sqlFixa` when not empty) and sends each label to `porta`. `resolucao` is the printer
    // resolution code ("1" 203 dpi, "2" 300 dpi, "3" 600 dpi); empty reads the workstation's.
    // Runs on `bd` (the module's main connection). Every failure is thrown with its message.
    bool ImprimirZPL(db::Connection &bd, const QString &porta, const QString &sqlFixa,
                     double idLayout, const QString &resolucao);

    // The same rendering, each label handed to `enviar` instead of a port;
    // nothing is written. Failures are thrown as ImprimirZPL throws them.
    using Envio = std::function<void(const QString &texto)>;
    void RenderizarZPL(db::Connection &bd, const QString &sqlFixa, double idLayout,
                       const QString &resolucao, const Envio &enviar);

    // The printer resolution code of this workstation for the current company ("1" when the
    // workstation has no row).
    static QString CodigoResolucao(db::Connection &bd);

    // One label of a template: each "<<NAME>>" of a column, in any letter case, becomes the
    // column's value and each "<<UNICODE NAME>>" its value read by HexParaTexto, for the names
    // whose exact form the template holds; the first column of a name wins. Values are data: the
    // template is read once and a value is never read as a placeholder, nor as ZPL commands: it
    // is written as field data (labels::joinZplData). Sets `unicode` when a "<<UNICODE NAME>>"
    // was filled.
    struct Coluna {
        QString nome;
        QString valor;
    };
    static QString PreencherModelo(const QString &modelo, const std::vector<Coluna> &colunas,
                                   bool &unicode);

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> m_itens;
};
