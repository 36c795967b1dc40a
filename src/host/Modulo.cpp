#include "host/Modulo.h"

#include "conference/TF_ConferenciaFisicaRedespachoImprimeEtiqueta.h"
#include "data/TDataModule_Library.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "ui/framework/ExceptionHook.h"
#include "ui/framework/ModuleObjects.h"
#include "ui/framework/TF_Erro.h"
#include "ui/framework/TF_PesquisaGlobal.h"
#include "ui/framework/TF_PesquisaGlobal2.h"
#include "ui/framework/TF_PesquisaGlobal5.h"
#include "ui/framework/TF_PesquisaGlobal5Report.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdio>

namespace modulo {
namespace {

bool g_iniciado = false;
QList<QPointer<QWidget>> g_telasNaoModais;

template <class T>
void destroi(T *&referencia)
{
    T *objeto = referencia;
    referencia = nullptr;
    delete objeto;
}

} // namespace

bool iniciado() { return g_iniciado; }

bool relogiosConferem(const QDateTime &servidor, const QDateTime &local)
{
    const qint64 diferenca = servidor.secsTo(local.addMSecs(-local.time().msec()));
    return qAbs(diferenca) <= 3 * 3600;
}

void adotaTelaNaoModal(QWidget *tela)
{
    g_telasNaoModais.append(tela);
}

bool inicia()
{
    if (g_iniciado)
        return true;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        std::fputs("conferencia: o módulo precisa de uma QApplication criada pelo aplicativo "
                   "hospedeiro antes de qualquer chamada.\n",
                   stderr);
        return false;
    }
    ui::F_PesquisaGlobal = new ui::TF_PesquisaGlobal;
    ui::F_PesquisaGlobal2 = new ui::TF_PesquisaGlobal2;
    ui::F_PesquisaGlobal5 = new ui::TF_PesquisaGlobal5;
    if (!ui::F_PesquisaGlobal5Report) {
        // Lives until the application object goes, not only until LibExit.
        ui::F_PesquisaGlobal5Report = new ui::TF_PesquisaGlobal5Report;
        qAddPostRoutine([] { destroi(ui::F_PesquisaGlobal5Report); });
    }
    ui::F_Erro = new ui::TF_Erro;
    DataModule_Library = new TDataModule_Library;
    TF_ConferenciaFisicaRedespachoImprimeEtiqueta::instalar();
    ui::F_Erro->setDatabase(&DataModule_Library->Database1);
    ui::F_PesquisaGlobal->setDatabase(&DataModule_Library->Database1);
    ui::F_PesquisaGlobal2->setDatabase(&DataModule_Library->Database1);
    ui::F_PesquisaGlobal5->setDatabase(&DataModule_Library->Database1);
    ui::F_PesquisaGlobal5Report->setDatabase(&DataModule_Library->Database1);
    g_iniciado = true;
    return true;
}

void finaliza()
{
    if (!g_iniciado)
        return;
    // Running label jobs show their messages through the dialogs and update the screens: they
    // are waited for, but not without limit (CONFERENCIA_SAIDA_LIMITE_MS, 60 s by default, longer
    // than a port write may take), and one that outlives the wait is cut off from all of them
    // before anything below is freed.
    bool ok = false;
    const int limite = qEnvironmentVariableIntValue("CONFERENCIA_SAIDA_LIMITE_MS", &ok);
    encerraTrabalhosEtiqueta(ok && limite >= 0 ? limite : 60000, stderr);
    ui::ExceptionHook::uninstall();
    for (const QPointer<QWidget> &tela : std::as_const(g_telasNaoModais))
        delete tela.data();
    g_telasNaoModais.clear();
    if (ui::F_PesquisaGlobal5Report)
        ui::F_PesquisaGlobal5Report->setDatabase(nullptr);
    destroi(ui::F_PesquisaGlobal);
    destroi(ui::F_PesquisaGlobal2);
    destroi(ui::F_PesquisaGlobal5);
    destroi(ui::F_Erro);
    destroi(DataModule_Library);
    g_iniciado = false;
}

} // namespace modulo
