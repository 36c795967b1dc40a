#pragma once

#include <QDateTime>

class QWidget;

// Start-up and shut-down of the module: the module-wide objects, created once before the first
// export does its work (never inside the dynamic loader) and destroyed by LibExit.
namespace modulo {

// Creates, in this order, the search dialogs TF_PesquisaGlobal, TF_PesquisaGlobal2,
// TF_PesquisaGlobal5 and TF_PesquisaGlobal5Report, the exception dialog TF_Erro and the data
// module, and sets the module's date format. Does nothing when they exist. Returns false (with
// a message on standard error) when the host has created no Qt application.
bool inicia();

// Waits for the label jobs (encerraTrabalhosEtiqueta), leaving none that can still reach a
// screen, then destroys TF_PesquisaGlobal, TF_PesquisaGlobal2, TF_PesquisaGlobal5, TF_Erro and
// the data module, in this order, each reference set to null before its object goes. The exception hook
// is taken away first, so that an error after this point never reaches the destroyed dialog.
void finaliza();

bool iniciado();

// Whether this computer's clock is within 3 hours (inclusive) of the server's, either way. Both
// are taken at whole seconds, as the server gives them.
bool relogiosConferem(const QDateTime &servidor, const QDateTime &local);

// A main screen opened non-modally lives until LibExit, which destroys it before the data module
// its lists run on.
void adotaTelaNaoModal(QWidget *tela);

} // namespace modulo
