#pragma once

// References to the module-wide objects that start-up creates and LibExit destroys; null
// outside that time. Screens reach the shared search dialogs and the exception dialog here.
namespace ui {

class TF_Erro;
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

inline TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;
inline TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;
inline TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;
inline TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;
inline TF_Erro *F_Erro = nullptr;

} // namespace ui
