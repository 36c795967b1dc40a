#include "conference/TF_ConferenciaFisicaRedespachoLiberar.h"

#include "conference/TF_ConferenciaFisicaRedespachoLiberarSql.h"

#include "conference/DelegateChaveNFe.h"
#include "conference/model/SituacaoConferencia.h"
#include "data/ChaveNFe.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/DatasetModel.h"
#include "db/Query.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"
#include "ui/framework/Dialogs.h"
#include "ui/framework/HandlerGuard.h"
#include "ui/framework/OrganizaToolBar.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace Sql = TF_ConferenciaFisicaRedespachoLiberarSql;

TF_ConferenciaFisicaRedespachoLiberar::TF_ConferenciaFisicaRedespachoLiberar(
    db::Connection &connection, QWidget *parent)
    : ui::TF_Single_Form5(parent), Q_LiberacaoConferenciaFisica(connection),
      m_connection(connection)
{
    setObjectName(QStringLiteral("F_ConferenciaFisicaRedespachoLiberar"));
    resize(760, 420);

    // "&Sair" first, then the screen's own button.
    ui::setTag(B_Sair, 1);
    B_Liberar = addToolButton(QStringLiteral("B_Liberar"), QString(), 2, 70);
    connect(B_Liberar, &QToolButton::clicked, this,
            ui::guarded(this, &TF_ConferenciaFisicaRedespachoLiberar::B_LiberarClick));

    auto *layout = new QVBoxLayout(clientArea());
    auto *campos = new QGridLayout;
    auto *lblPlaca = m_lblPlaca = new QLabel(clientArea());
    edtPlaca = new QLineEdit(clientArea());
    edtPlaca->setObjectName(QStringLiteral("edtPlaca"));
    // "LLL 0A00": three letters, a blank, a digit, a letter or digit and two digits, in upper
    // case (Qt's mask letters for the same places).
    edtPlaca->setInputMask(QStringLiteral(">AAA 9N99"));
    edtPlaca->setMaximumWidth(110);
    lblPlaca->setBuddy(edtPlaca);
    auto *lblMotorista = m_lblMotorista = new QLabel(clientArea());
    edtMotorista = new QLineEdit(clientArea());
    edtMotorista->setObjectName(QStringLiteral("edtMotorista"));
    edtMotorista->setMaxLength(60);
    connect(edtMotorista, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const int cursor = edtMotorista->cursorPosition();
        edtMotorista->setText(texto.toUpper());
        edtMotorista->setCursorPosition(cursor);
    });
    lblMotorista->setBuddy(edtMotorista);
    campos->addWidget(lblPlaca, 0, 0);
    campos->addWidget(lblMotorista, 0, 1);
    campos->addWidget(edtPlaca, 1, 0);
    campos->addWidget(edtMotorista, 1, 1);
    campos->setColumnStretch(1, 1);
    layout->addLayout(campos);

    Q_LiberacaoConferenciaFisica.setSql(Sql::Ordens());

    grd_LiberacaoConferenciaFisica = new ui::BandedGrid(clientArea());
    grd_LiberacaoConferenciaFisica->setObjectName(QStringLiteral("grd_LiberacaoConferenciaFisica"));
    view_LiberacaoConferenciaFisica = new db::DatasetModel(&Q_LiberacaoConferenciaFisica, this);
    view_LiberacaoConferenciaFisica->setColumns({QStringLiteral("ANO_ORDEM_COMPRA"),
                                                 QStringLiteral("NUMERO_ORDEM_COMPRA"),
                                                 QStringLiteral("RAZAO_SOCIAL"),
                                                 QStringLiteral("CHAVE_ACESSO_NFE")});
    view_LiberacaoConferenciaFisica->setErrorHandler([this](std::exception_ptr erro) {
        ui::runGuarded(this, [&] { std::rethrow_exception(erro); });
    });
    grd_LiberacaoConferenciaFisica->setModel(view_LiberacaoConferenciaFisica);
    auto *grid = grd_LiberacaoConferenciaFisica;
    m_bandaLiberacao = grid->addBand(QString());
    m_bandaChave = grid->addBand(QString());
    grid->bandedHeader()->setBandsVisible(false);
    for (int coluna = 0; coluna < 4; ++coluna)
        grid->setColumnBand(coluna, coluna < 3 ? m_bandaLiberacao : m_bandaChave);
    for (int coluna = 0; coluna < 3; ++coluna) {
        grid->setColumnReadOnly(coluna, true);
        grid->setColumnFocusable(coluna, false);
    }
    grid->setHeaderColor(3, corCabecalhoChave());
    grid->setItemDelegateForColumn(3, new DelegateChaveNFe(grid));
    grid->setRowColors(Qt::white, corLinhaImpar());
    grid->setColumnWidth(0, 60);
    grid->setColumnWidth(1, 80);
    grid->setColumnWidth(2, 260);
    grid->setColumnWidth(3, 340);
    grid->setCellStyler([grid](const QModelIndex &index, ui::BandedGrid::CellStyle &estilo) {
        estilo.text = QApplication::palette().color(QPalette::WindowText);
        if (index.column() == 3) {
            const bool impar = grid->oddRowColor().isValid() && index.row() % 2 == 1;
            estilo.background = tonalidade(corCabecalhoChave(), impar ? 216 : 229);
        }
    });
    connect(grid, &ui::BandedGrid::cellValueChanged, this, [this](const QModelIndex &index) {
        if (index.column() == colunaChave())
            ui::runGuarded(this, [this] { ChaveAcessoEditValueChanged(); });
    });
    layout->addWidget(grid, 1);
    traduzir();
}

void TF_ConferenciaFisicaRedespachoLiberar::traduzir()
{
    setWindowTitle(tr("Liberar Conferência Física"));
    B_Liberar->setText(tr("&Liberar"));
    m_lblPlaca->setText(tr("Placa Veículo"));
    m_lblMotorista->setText(tr("Motorista"));
    auto *grid = grd_LiberacaoConferenciaFisica;
    grid->setBandCaption(m_bandaLiberacao, tr("Liberação"));
    grid->setBandCaption(m_bandaChave, tr("Chave Acesso"));
    grid->setColumnCaption(0, tr("Ano OC"));
    grid->setColumnCaption(1, tr("Número OC"));
    grid->setColumnCaption(2, tr("Fornecedor"));
    grid->setColumnCaption(3, tr("Chave Acesso"));
}

TF_ConferenciaFisicaRedespachoLiberar::~TF_ConferenciaFisicaRedespachoLiberar()
{
    grd_LiberacaoConferenciaFisica->setModel(nullptr);
}

QColor TF_ConferenciaFisicaRedespachoLiberar::corCabecalhoChave() { return QColor(0xFF, 0xFF, 0x80); }

QColor TF_ConferenciaFisicaRedespachoLiberar::corLinhaImpar() { return QColor(0xF1, 0xEF, 0xED); }

QColor TF_ConferenciaFisicaRedespachoLiberar::tonalidade(const QColor &cor, int luminosidade)
{
    float matiz = 0, saturacao = 0, claridade = 0;
    cor.getHslF(&matiz, &saturacao, &claridade);
    return QColor::fromHslF(matiz < 0 ? 0 : matiz, saturacao, luminosidade / 240.0f);
}

int TF_ConferenciaFisicaRedespachoLiberar::colunaChave() const
{
    return view_LiberacaoConferenciaFisica->columnOf(QStringLiteral("CHAVE_ACESSO_NFE"));
}

void TF_ConferenciaFisicaRedespachoLiberar::FormShow()
{
    ui::TF_Single_Form5::FormShow();
    ui::OrganizaToolBar(ToolBar1);
    AbreLista();
}

void TF_ConferenciaFisicaRedespachoLiberar::AbreLista()
{
    Q_LiberacaoConferenciaFisica.close();
    Q_LiberacaoConferenciaFisica.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC"))
        .setFloat(id_Conferencia_OC);
    Q_LiberacaoConferenciaFisica.open();
}

QString TF_ConferenciaFisicaRedespachoLiberar::ValidaChave(const QString &chave)
{
    return ValidaChaveNFe(chave.trimmed(), 0, QString(), QDateTime::currentDateTime(), 55, 0, 0,
                          QString());
}

void TF_ConferenciaFisicaRedespachoLiberar::FocaChave(int linha)
{
    auto *grid = grd_LiberacaoConferenciaFisica;
    grid->setUpdatesEnabled(false);
    grid->setFocus(Qt::OtherFocusReason);
    if (linha >= 0)
        grid->setCurrentIndex(view_LiberacaoConferenciaFisica->index(linha, colunaChave()));
    grid->setUpdatesEnabled(true);
}

void TF_ConferenciaFisicaRedespachoLiberar::ChaveAcessoEditValueChanged()
{
    auto &lista = Q_LiberacaoConferenciaFisica;
    // Moving the focus back to the grid commits the editor once more: that is not a new value.
    if (!lista.isActive() || m_validandoChave)
        return;
    const QScopedValueRollback<bool> validando(m_validandoChave, true);
    if (lista.state() == db::DatasetState::Edit || lista.state() == db::DatasetState::Insert)
        lista.post();
    const QString chave = lista.fieldByName(QStringLiteral("CHAVE_ACESSO_NFE")).asString();
    if (chave.trimmed().isEmpty())
        return;
    const QString mensagem = ValidaChave(chave);
    if (mensagem.trimmed().isEmpty())
        return;
    ui::dialogs().error(tr("Atenção! %1 Por favor, verifique!").arg(mensagem));
    FocaChave(lista.recNo() - 1);
    // After the focus moved: leaving the editor commits it once more, and that starts afresh.
    grd_LiberacaoConferenciaFisica->refuseEdit();
    throw db::Abort();
}

void TF_ConferenciaFisicaRedespachoLiberar::B_LiberarClick()
{
    if (!ui::dialogs().question(tr("Confirma a liberação das Ordens de Compra para Conferência Física?")))
        return;

    auto &lista = Q_LiberacaoConferenciaFisica;
    if (lista.state() == db::DatasetState::Edit || lista.state() == db::DatasetState::Insert)
        lista.post();

    bool faltaChave = false;
    for (int linha = 0; linha < lista.recordCount(); ++linha)
        if (lista.valueAt(linha, QStringLiteral("CHAVE_ACESSO_NFE")).toString().trimmed().isEmpty())
            faltaChave = true;
    if (edtPlaca->text().trimmed().isEmpty() || edtMotorista->text().trimmed().isEmpty() ||
        faltaChave) {
        ui::dialogs().warning(tr("Para Confirmar a Liberação é necessário informar os campos Placa Veículo, "
                                 "Motorista e preencher a Chave de Acesso em todas as Ordens de Compra!"));
        throw db::Abort();
    }

    QStringList naoLiberadas;
    if (situacao_OC != SituacaoConferencia::Compra::AguardandoChegada) {
        for (int linha = 0; linha < lista.recordCount(); ++linha)
            naoLiberadas << lista.valueAt(linha, QStringLiteral("ANO_ORDEM_COMPRA")).toString() +
                                QLatin1Char('/') +
                                lista.valueAt(linha, QStringLiteral("NUMERO_ORDEM_COMPRA")).toString();
    } else {
        // A key that fails the check is never written: the release stops on it.
        for (int linha = 0; linha < lista.recordCount(); ++linha) {
            const QString mensagem =
                ValidaChave(lista.valueAt(linha, QStringLiteral("CHAVE_ACESSO_NFE")).toString());
            if (!mensagem.trimmed().isEmpty()) {
                ui::dialogs().error(tr("Atenção! %1 Por favor, verifique!").arg(mensagem));
                lista.setRecNo(linha + 1);
                FocaChave(linha);
                throw db::Abort();
            }
        }
        const QStringList liberadas = GravaLiberacoes();
        if (!liberadas.isEmpty()) {
            const QString ordens = liberadas.join(QStringLiteral(", "));
            ui::dialogs().warning(
                liberadas.size() == 1
                    ? tr("A liberação não foi gravada: a Ordem de compra %1 já foi liberada por outro usuário "
                         "enquanto esta tela estava aberta.")
                          .arg(ordens)
                    : tr("A liberação não foi gravada: as Ordens de compra %1 já foram liberadas por outro "
                         "usuário enquanto esta tela estava aberta.")
                          .arg(ordens));
            accept();
            return;
        }
    }

    if (!naoLiberadas.isEmpty()) {
        QString ordens; // one a line
        for (const QString &ordem : std::as_const(naoLiberadas))
            ordens += ordem + QStringLiteral("\r\n");
        // The line break is an argument: the translation files hold no control characters.
        const QString quebra = QStringLiteral("\r");
        ui::dialogs().warning(
            naoLiberadas.size() == 1
                //: %1 is a line break; %2 the order, a line break after it
                ? tr("A Ordem de compra: %1%2não foi liberada porque a situação (no momento da liberação) "
                     "encontra-se diferente de \"Aguardando Chegada\".")
                      .arg(quebra, ordens)
                //: %1 is a line break; %2 the orders, one a line
                : tr("As Ordens de compra: %1%2não foram liberadas porque a situação (no momento da "
                     "liberação) encontra-se diferente de \"Aguardando Chegada\".")
                      .arg(quebra, ordens));
    }
    accept();
}

QStringList TF_ConferenciaFisicaRedespachoLiberar::GravaLiberacoes()
{
    auto &lista = Q_LiberacaoConferenciaFisica;
    // Two releases of one order wait for each other on the order's row; the check runs after the
    // wait, so it sees a release the other has just written. A release of a finished conference
    // (an earlier delivery) leaves the order awaiting its next truck.
    db::Query trava(m_connection);
    trava.setSql(Sql::TravaOrdem());
    db::Query liberada(m_connection);
    liberada.setSql(Sql::OrdemLiberada());
    db::Query insere(m_connection);
    insere.setSql(Sql::InsereLiberacao());
    // An order with a conference of its own (not yet released) takes its release row on that
    // conference, so that the list shows it released with its own plate and key; an order
    // without one carries the current order's conference until its own is generated.

    grd_LiberacaoConferenciaFisica->setUpdatesEnabled(false);
    lista.disableControls();
    const bool propria = !m_connection.inTransaction();
    // All the orders of one truck are released together or not at all.
    if (propria)
        m_connection.startTransaction();
    QStringList liberadas;
    try {
        for (int linha = 0; linha < lista.recordCount(); ++linha) {
            const double ano = lista.valueAt(linha, QStringLiteral("ANO_ORDEM_COMPRA")).toDouble();
            const double numero = lista.valueAt(linha, QStringLiteral("NUMERO_ORDEM_COMPRA")).toDouble();
            for (db::Query *q : {&trava, &liberada}) {
                q->close();
                q->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setFloat(ano);
                q->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setFloat(numero);
                q->open();
            }
            if (!liberada.isEmpty())
                liberadas << SituacaoConferencia::DocumentoOC(ano, numero);
        }
        for (int linha = 0; liberadas.isEmpty() && linha < lista.recordCount(); ++linha) {
            insere.paramByName(QStringLiteral("ANO_ORDEM_COMPRA"))
                .setFloat(lista.valueAt(linha, QStringLiteral("ANO_ORDEM_COMPRA")).toDouble());
            insere.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
                .setFloat(lista.valueAt(linha, QStringLiteral("NUMERO_ORDEM_COMPRA")).toDouble());
            insere.paramByName(QStringLiteral("PLACA_VEICULO")).setString(edtPlaca->text());
            insere.paramByName(QStringLiteral("NOME_MOTORISTA"))
                .setString(edtMotorista->text().toUpper());
            insere.paramByName(QStringLiteral("CHAVE_ACESSO_NFE"))
                .setString(lista.valueAt(linha, QStringLiteral("CHAVE_ACESSO_NFE")).toString().trimmed());
            insere.paramByName(QStringLiteral("ID_CONFERENCIA_FISICA_OC")).setFloat(id_Conferencia_OC);
            insere.execSql();
        }
        if (propria && liberadas.isEmpty())
            m_connection.commit();
        else if (propria)
            m_connection.rollback();
    } catch (...) {
        if (propria)
            m_connection.rollback();
        lista.enableControls();
        grd_LiberacaoConferenciaFisica->setUpdatesEnabled(true);
        throw;
    }
    lista.enableControls();
    grd_LiberacaoConferenciaFisica->setUpdatesEnabled(true);
    return liberadas;
}
